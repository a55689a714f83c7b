#pragma once
// The questions and reports the host window puts to the user. Tests replace them to answer without a person.
#include <QMessageBox>
#include <QString>

#include <functional>

namespace qv::standin {

struct HostPrompts {
    // Save, Discard or Cancel, asked before unsaved changes would be dropped; the argument names the drawing.
    std::function<QMessageBox::StandardButton(const QString& drawingName)> askToSave;
    std::function<void(const QString& message)> showError;
};

// Message boxes over the given window.
HostPrompts messageBoxPrompts(QWidget* parent);

} // namespace qv::standin
