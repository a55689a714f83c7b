#pragma once
// The core keeps texts as UTF-16 code units, as QString does: the two convert without decoding.
#include "base/ustring.h"

#include <QString>

namespace qv::qt {

inline QString toQString(const UString& text) {
    return QString::fromStdU16String(text);
}
inline UString fromQString(const QString& text) {
    return text.toStdU16String();
}

} // namespace qv::qt
