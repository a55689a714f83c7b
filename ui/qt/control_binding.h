#pragma once
// Ties a Qt widget to its control model: the widget shows what the model holds from then on, and what the user
// does goes to the model or to the form's handler, through the form's dispatcher.
#include "app/controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <functional>

namespace qv {
class TzarnVNTForm;
}

namespace qv::qt {

// Widgets die with their window while the models live on with the form; every binding holds its widget
// weakly so that a late notification finds nothing to update rather than a dangling pointer.
// A button or menu item whose handler is not given shows its caption and state and takes no clicks yet.
void bindButton(QAbstractButton& button, CaptionedControl& model, TzarnVNTForm& form, std::function<void()> click);
void bindCheckBox(QCheckBox& box, CheckBoxModel& model, TzarnVNTForm& form);
void bindLabel(QLabel& label, LabelModel& model);
void bindEdit(QLineEdit& edit, EditModel& model, TzarnVNTForm& form);
void bindMenuItem(QAction& action, MenuItemModel& model, TzarnVNTForm& form, std::function<void()> click);
void bindProgressBar(QProgressBar& bar, ProgressBarModel& model);

} // namespace qv::qt
