#pragma once
// An application object that passes everything to another one, except that its picks can be held open until the
// test lets them go or cancels them, or made to kill the process, as a host killed during the pick.
#include "host/automation.h"

#include <QEventLoop>

namespace qv::testing {

struct PickHold {
    enum class Next { Run, Hold, Die };
    Next next = Next::Run;
    QEventLoop* waiting = nullptr;
    // The end may come before the held pick has started waiting; it must not be lost then.
    bool ended = false;
    bool cancelled = false;

    void hold() {
        next = Next::Hold;
        ended = cancelled = false;
    }
    void end(bool cancel) {
        if (ended)
            return;
        ended = true;
        cancelled = cancel;
        if (waiting)
            waiting->quit();
    }
};

class HoldingApplication : public host::Application {
public:
    HoldingApplication(std::unique_ptr<host::Application> inner, PickHold& hold)
        : inner_(std::move(inner)), hold_(hold) {}

    std::unique_ptr<host::Document> ActiveDocument() override;
    host::WindowHandle HWND() override { return inner_->HWND(); }

private:
    std::unique_ptr<host::Application> inner_;
    PickHold& hold_;
};

} // namespace qv::testing
