#include "ui/qt/status_panels.h"

#include "ui/qt/qt_text.h"

#include <QPointer>

namespace qv::qt {

StatusPanels::StatusPanels(StatusBarModel& model, QWidget* parent) : QStatusBar(parent) {
    struct Design {
        int width;
        Qt::Alignment alignment;
    };
    // The fourth panel, beside the three of the design, counts the cells 更新 has yet to write.
    constexpr std::array<Design, 4> designs{
        {{120, Qt::AlignLeft}, {120, Qt::AlignHCenter}, {250, Qt::AlignHCenter}, {130, Qt::AlignHCenter}}};
    for (std::size_t i = 0; i < designs.size(); ++i) {
        auto* label = new QLabel(this);
        label->setFixedWidth(designs[i].width);
        label->setAlignment(designs[i].alignment | Qt::AlignVCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        addWidget(label);
        panels_[i] = label;
    }
    // The hint is part of the design, not of the status the form reports.
    panels_[2]->setText(toQString(kHint));

    auto show = [&model, panels = panels_] {
        for (int i : {0, 1, 3})
            panels[static_cast<std::size_t>(i)]->setText(toQString(model.panel(i)));
    };
    show();
    model.observe([bar = QPointer<StatusPanels>(this), show] {
        if (bar)
            show();
    });
}

} // namespace qv::qt
