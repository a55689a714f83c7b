/*
 * Turns failed HRESULTs into exceptions whose text can be shown to a user. check is the common
 * route: success codes pass, codes that mean the server is gone become HostGone, and other
 * failures become ComError. exceptionError covers an Invoke that filled in an EXCEPINFO; it
 * returns its error and leaves the throw to the caller. All of these texts are worded by
 * composeMessage, so they share one layout.
 */
#include "host/com/com_error.h"

#include "host/com/bstr.h"

#include <cstdio>

namespace qv::host::com {
namespace {

UString hexResult(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return ascii(text);
}

// Takes the first text that is not empty: the description, the system's text, then a fixed phrase.
// E_POINTER with "Item" and "No object." gives "No object. (Item, HRESULT 0x80004003)".
UString composeMessage(HRESULT result, std::u16string_view what, std::u16string_view description) {
    UString message(description);
    if (message.empty())
        message = systemMessage(result);
    if (message.empty())
        message = u"Automation error";
    return message + u" (" + UString(what) + u", HRESULT " + hexResult(result) + u")";
}

// The EXCEPINFO strings belong to the caller once Invoke returns.
struct ExcepInfoStrings {
    explicit ExcepInfoStrings(EXCEPINFO& info)
        : source(Bstr::adopt(info.bstrSource)), description(Bstr::adopt(info.bstrDescription)),
          helpFile(Bstr::adopt(info.bstrHelpFile)) {
        info.bstrSource = info.bstrDescription = info.bstrHelpFile = nullptr;
    }
    Bstr source, description, helpFile;
};

} // namespace

ComError::ComError(HRESULT result, std::u16string_view what, std::u16string_view description)
    : HostError(composeMessage(result, what, description)), result_(result) {}

UString systemMessage(HRESULT result) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Zero means that FormatMessageW failed and allocated no buffer, so there is nothing to free.
    if (length == 0)
        return {};
    UString text(reinterpret_cast<const char16_t*>(buffer), length);
    LocalFree(buffer);
    // System messages usually end in a line break, which would separate the text from the
    // parenthesis that composeMessage appends.
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' '))
        text.pop_back();
    return text;
}

namespace {

// The results COM gives for a call into a server process that ended or was disconnected from its objects.
bool hostIsGone(HRESULT result) {
    switch (result) {
    case RPC_E_DISCONNECTED:
    case RPC_E_SERVER_DIED:
    case RPC_E_SERVER_DIED_DNE:
    case CO_E_OBJNOTCONNECTED:
    // The RPC_S_ codes are Win32 errors, so they must be wrapped before they can equal an HRESULT.
    case HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE):
    case HRESULT_FROM_WIN32(RPC_S_CALL_FAILED):
    case HRESULT_FROM_WIN32(RPC_S_CALL_FAILED_DNE):
        return true;
    default:
        return false;
    }
}

} // namespace

UString failureText(HRESULT result, std::u16string_view what) {
    return composeMessage(result, what, {});
}

void check(HRESULT result, std::u16string_view what) {
    if (!FAILED(result))
        return;
    if (hostIsGone(result))
        throw HostGone(composeMessage(result, what, {}));
    throw ComError(result, what, {});
}

ComError exceptionError(std::u16string_view what, EXCEPINFO& info) {
    // Must run before the strings are adopted, since this callback is what writes them.
    if (info.pfnDeferredFillIn)
        info.pfnDeferredFillIn(&info);
    const ExcepInfoStrings strings(info);
    // A server may report through wCode and leave scode at zero; the fallback keeps a success code
    // out of the error.
    const HRESULT result = FAILED(info.scode) ? info.scode : DISP_E_EXCEPTION;
    return ComError(result, what, toUString(strings.description.get()));
}

} // namespace qv::host::com
