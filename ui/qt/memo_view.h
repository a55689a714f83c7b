#pragma once
// The message log: a read-only text view that follows the log model.
#include "app/controls.h"

#include <QPlainTextEdit>

#include <vector>

namespace qv::qt {

class MemoView : public QPlainTextEdit {
public:
    MemoView(MemoModel& model, QWidget* parent = nullptr);

    // Brings the view up to the model at once instead of at the next pass of the event loop.
    void synchronise();

private:
    void scheduleSynchronise();
    void showCaret();

    MemoModel& model_;
    // The lines the view shows, to tell an append from a rewrite.
    std::vector<UString> shown_;
    bool scheduled_ = false;
};

} // namespace qv::qt
