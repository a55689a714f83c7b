#pragma once
// Makes the host's typed interfaces (application, line, polyline, text) cross process boundaries in a prefix
// that has no host installed: COM marshals an interface only when a type library describes it. The library
// written here declares each one as a dispinterface, which the standard marshaller carries as IDispatch.
#include <string>

namespace qv::wincom {

// Writes the type library to path and registers it; throws ComError on failure.
void registerHostInterfaces(const std::wstring& path);

} // namespace qv::wincom
