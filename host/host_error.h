#pragma once
#include "base/ustring.h"

#include <stdexcept>

namespace qv::host {

// A call into the host that failed, carrying the host's own message so the error report can show it.
class HostError : public std::runtime_error {
public:
    explicit HostError(const UString& message) : std::runtime_error(toUtf8(message)), message_(message) {}
    const UString& message() const { return message_; }

private:
    UString message_;
};

// The host's automation server is not registered on this machine: the host is not installed, or not as the
// tool needs it. The user reads it in the tool's words, with the system's own after them.
class HostNotInstalled : public HostError {
public:
    explicit HostNotInstalled(const UString& detail) : HostError(UString(kMessage) + u"\n" + detail) {}
    static constexpr char16_t kMessage[] = u"ホスト CAD が見つかりません。インストールされているか確認してください。";
};

// The host took a call and gave no answer in time: it hangs. Deliberately not a HostError, which is the host's
// refusal of one call and may be confined to one cell or one entity; a host that does not answer ends the whole
// command, and the user is told so plainly.
class HostNotAnswering : public std::runtime_error {
public:
    HostNotAnswering() : std::runtime_error(toUtf8(kMessage)) {}
    static constexpr char16_t kMessage[] = u"ホスト CAD が応答しません。処理を中止しました。";
};

// The host went away during a command: it was closed or crashed, or the link to it broke. Like a host that does
// not answer, this ends the whole command rather than one cell or one entity; the user reads it in the tool's
// words, with the host's or the system's own after them.
class HostGone : public std::runtime_error {
public:
    explicit HostGone(const UString& detail) : std::runtime_error(toUtf8(UString(kMessage) + u"\n" + detail)) {}
    static constexpr char16_t kMessage[] = u"ホスト CAD との接続が切れました。処理を中止しました。";
};

} // namespace qv::host
