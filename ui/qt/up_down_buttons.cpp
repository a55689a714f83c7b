/*
 * Two tool buttons turn clicks into stepped(+1) or stepped(-1); the number itself is kept
 * elsewhere, and the receiver of the signal has to apply the step and any limits. The orientation
 * given at construction decides both the arrows and how resizeEvent divides the area.
 */
#include "ui/qt/up_down_buttons.h"

namespace qv::qt {

UpDownButtons::UpDownButtons(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation), increase_(new QToolButton(this)), decrease_(new QToolButton(this)) {
    const bool horizontal = orientation == Qt::Horizontal;
    increase_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    decrease_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* button : {increase_, decrease_}) {
        // Held down, an arrow keeps stepping, as the arrows of a spin control do.
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(increase_, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(decrease_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void UpDownButtons::resizeEvent(QResizeEvent*) {
    const int w = width();
    const int h = height();
    // The second button takes the odd pixel, so no gap is left: a width of 35 splits into 17 and
    // 18.
    if (orientation_ == Qt::Horizontal) {
        decrease_->setGeometry(0, 0, w / 2, h);
        increase_->setGeometry(w / 2, 0, w - w / 2, h);
    } else {
        increase_->setGeometry(0, 0, w, h / 2);
        decrease_->setGeometry(0, h / 2, w, h - h / 2);
    }
}

} // namespace qv::qt
