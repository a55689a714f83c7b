#pragma once
// A way through the modal message boxes the program's windows open.
#include <QStringList>

#include <functional>

namespace qv::scripted {

// Runs action and answers every message box it opens with OK; returns the boxes' texts in order.
QStringList acceptMessageBoxes(const std::function<void()>& action);

} // namespace qv::scripted
