#pragma once
// Acquisition, update and the conversions let the window process pending input once per item so it repaints.
// A command that changed the grid or the drawing data meanwhile would change them under the running loop, and
// queuing it would run it against a table that is no longer the one the user saw. So while one of those loops
// runs, every other command is refused: not queued, not run half-way.
namespace qv {

class CommandGate {
public:
    bool busy() const { return held_; }

    // Held by a long command for as long as it runs; a second long command gets a hold that is not entered.
    class Hold {
    public:
        explicit Hold(CommandGate& gate) : gate_(gate), entered_(!gate.held_) { gate_.held_ = true; }
        ~Hold() {
            if (entered_)
                gate_.held_ = false;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        bool entered() const { return entered_; }

    private:
        CommandGate& gate_;
        bool entered_;
    };

private:
    bool held_ = false;
};

} // namespace qv
