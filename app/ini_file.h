#pragma once
// The settings file with the semantics of a Windows INI file: sections of keys with text values.
#include "base/ustring.h"

#include <optional>

namespace qv {

class IniFile {
public:
    virtual ~IniFile() = default;
    virtual std::optional<UString> read(const UString& section, const UString& key) = 0;
    virtual void write(const UString& section, const UString& key, const UString& value) = 0;
    // Puts what was written into the file; throws std::runtime_error with the reason when it cannot.
    virtual void flush() = 0;

    // An integer value; def when absent or not an integer.
    int readInteger(const UString& section, const UString& key, int def);
    // True when the stored integer is not 0.
    bool readBool(const UString& section, const UString& key, bool def);
    UString readString(const UString& section, const UString& key, const UString& def);
    void writeInteger(const UString& section, const UString& key, int value);
    void writeBool(const UString& section, const UString& key, bool value);
};

} // namespace qv
