#pragma once
// A pair of arrow buttons that step a number shown in a separate edit field, either side by side (left and
// right arrows) or stacked (up and down).
#include <QToolButton>
#include <QWidget>

namespace qv::qt {

class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    explicit UpDownButtons(Qt::Orientation orientation, QWidget* parent = nullptr);

    QToolButton& increaseButton() { return *increase_; }
    QToolButton& decreaseButton() { return *decrease_; }

signals:
    // +1 for the up or right arrow, -1 for the down or left arrow.
    void stepped(int delta);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Qt::Orientation orientation_;
    QToolButton* increase_;
    QToolButton* decrease_;
};

} // namespace qv::qt
