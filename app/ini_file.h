#pragma once
// The settings file with the semantics of a Windows INI file: sections of keys with text values.
#include "base/ustring.h"

#include <optional>
#include <stdexcept>

namespace qv {

// The settings file could not be written. The message names the file and gives the system's reason after the
// tool's own words.
class SettingsNotSaved : public std::runtime_error {
public:
    SettingsNotSaved(const UString& path, const UString& reason)
        : std::runtime_error(toUtf8(UString(kMessage) + u"\n" + path + u"\n" + reason)) {}
    static constexpr char16_t kMessage[] = u"設定ファイルを保存できませんでした。";
};

class IniFile {
public:
    virtual ~IniFile() = default;
    virtual std::optional<UString> read(const UString& section, const UString& key) = 0;
    virtual void write(const UString& section, const UString& key, const UString& value) = 0;
    // Puts what was written into the file; throws SettingsNotSaved when it cannot.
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
