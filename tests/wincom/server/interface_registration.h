#pragma once
// Registers the test host in a wine prefix that has no host installed: the host's ProgID maps to the test host's
// class, and the host's typed interfaces (application, line, polyline, text) get a type library, without which
// COM does not carry them across processes. The library declares each one as a dispinterface, which the standard
// marshaller carries as IDispatch.
#include <string>

namespace qv::wincom {

// Writes the type library to typeLibraryPath and registers it with the ProgID; throws ComError on failure.
void registerTestHost(const std::wstring& typeLibraryPath);

} // namespace qv::wincom
