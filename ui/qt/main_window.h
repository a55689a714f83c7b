#pragma once
// zarnVNTForm on screen: the controls of the main window at their design places, each tied to its model in
// the form, kept in place by their anchors when the window is resized.
#include "ui/qt/grid_widget.h"
#include "ui/qt/memo_view.h"
#include "ui/qt/status_panels.h"

#include <QMenu>
#include <QWidget>

#include <vector>

namespace qv {
class TzarnVNTForm;
}

namespace qv::qt {

class ZarnVNTWindow : public QWidget {
public:
    static constexpr QSize kClientSize{635, 349};

    explicit ZarnVNTWindow(TzarnVNTForm& form, QWidget* parent = nullptr);

    GridWidget& grid() { return *grid_; }
    MemoView& memo() { return *memo_; }
    StatusPanels& statusPanels() { return *status_; }
    QMenu& popupMenu() { return *popup_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Anchor { TopLeft, AllSides, LeftRightBottom, Bottom };
    struct Placed {
        QWidget* widget;
        QRect design;
        Anchor anchor;
    };
    void place(QWidget* widget, QRect design, Anchor anchor = Anchor::TopLeft);
    void buildTopStrip();
    QWidget* buildFixedCountsPanel();
    QWidget* buildOptionsPanel();
    void showWindowModel();

    TzarnVNTForm& form_;
    GridWidget* grid_ = nullptr;
    MemoView* memo_ = nullptr;
    StatusPanels* status_ = nullptr;
    QMenu* popup_ = nullptr;
    std::vector<Placed> placed_;
    bool showingModel_ = false;
};

} // namespace qv::qt
