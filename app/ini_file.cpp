/*
 * Builds typed access on the virtual read and write: integers are stored as decimal text and
 * booleans as 1 or 0.
 */
#include "app/ini_file.h"

#include <charconv>
#include <string>

namespace qv {

int IniFile::readInteger(const UString& section, const UString& key, int def) {
    const auto value = read(section, key);
    if (!value)
        return def;
    const std::string text = toUtf8(trimControls(*value));
    int result = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a leading minus but no plus.
    if (first != last && *first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, last, result);
    // The number must fill the whole text: "12px" gives def, as do an empty text and a value too
    // large for int.
    return ec == std::errc() && ptr == last && first != last ? result : def;
}

bool IniFile::readBool(const UString& section, const UString& key, bool def) {
    // A stored 2 reads as true, while "yes" gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

UString IniFile::readString(const UString& section, const UString& key, const UString& def) {
    return read(section, key).value_or(def);
}

void IniFile::writeInteger(const UString& section, const UString& key, int value) {
    write(section, key, decimal(value));
}

void IniFile::writeBool(const UString& section, const UString& key, bool value) {
    write(section, key, value ? u"1" : u"0");
}

} // namespace qv
