#pragma once
// An INI file held as its lines of text, read and written the way Windows reads and writes profile files: names
// compare without regard to ASCII case, blanks around names and values do not count, and writing a key leaves
// every other line (comments, unknown sections and keys) as it was.
#include "app/ini_file.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class IniDocument : public IniFile {
public:
    // Receives the whole file as UTF-8 on flush; throws SettingsNotSaved when it cannot keep it.
    using Store = std::function<void(const std::string& utf8)>;

    // The file's present content (UTF-8, with or without a byte order mark; CR LF or LF line ends).
    IniDocument(std::string_view utf8, Store store);

    std::optional<UString> read(const UString& section, const UString& key) override;
    void write(const UString& section, const UString& key, const UString& value) override;
    void flush() override;

    // The file as it would be stored: UTF-8, every line ended by CR LF, as a Windows editor expects it.
    std::string text() const;

private:
    struct Position {
        std::size_t sectionHeader;
        std::size_t keyLine;  // npos when the section lacks the key
        std::size_t insertAt; // after the section's last non-blank line
    };
    // npos in sectionHeader when the section is missing.
    Position find(const UString& section, const UString& key) const;

    std::vector<UString> lines_;
    Store store_;
};

} // namespace qv
