/*
 * Keeps the file as raw lines and interprets them only when a key is looked up, which is how
 * untouched lines survive a write. The constructor splits the text, find locates a section and key
 * by scanning from the top, and read and write both act on the position it returns. Writes change
 * the lines in memory only; the store sees them when flush hands over the whole text.
 */
#include "app/ini_document.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::size_t npos = std::u16string::npos;

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string_view trimBlanks(std::u16string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char16_t foldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool sameName(std::u16string_view a, std::u16string_view b) {
    // Names of different length never match, and letters outside A to Z must be identical.
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return foldAscii(x) == foldAscii(y); });
}

// The name of a "[name]" line, or nothing when the line is no section header.
std::optional<std::u16string_view> sectionName(std::u16string_view line) {
    line = trimBlanks(line);
    if (line.empty() || line.front() != u'[')
        return std::nullopt;
    const std::size_t close = line.find(u']');
    if (close == npos)
        return std::nullopt;
    // "[ Main ] x" gives "Main": whatever follows the first closing bracket is ignored.
    return trimBlanks(line.substr(1, close - 1));
}

// The key of a "key=value" line; comments and lines without '=' have none.
std::optional<std::u16string_view> keyName(std::u16string_view line) {
    const std::u16string_view trimmed = trimBlanks(line);
    if (trimmed.empty() || trimmed.front() == u';')
        return std::nullopt;
    const std::size_t equals = line.find(u'=');
    if (equals == npos)
        return std::nullopt;
    // The first '=' divides the line, so "a=b=c" has the key "a" and the value "b=c".
    return trimBlanks(line.substr(0, equals));
}

// A value written between matching quotes is read without them, as Windows does.
UString valueOf(std::u16string_view line) {
    // The line must contain '=', which holds for any line find reports as a key line.
    std::u16string_view value = trimBlanks(line.substr(line.find(u'=') + 1));
    // The size test keeps a lone quote from matching itself. Only the outer pair goes, and blanks
    // inside it stay.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return UString(value);
}

UString keyLine(const UString& key, const UString& value) {
    return key + u"=" + value;
}

} // namespace

IniDocument::IniDocument(std::string_view utf8, Store store) : store_(std::move(store)) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first line, and a section header there
    // would not be recognised.
    if (utf8.starts_with(bom))
        utf8.remove_prefix(bom.size());
    const UString text = fromUtf8(utf8);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == npos)
            end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == u'\r')
            --stop;
        lines_.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
}

// One pass that remembers the last non-blank line of the section as it goes. For the lines "[A]",
// "x=1", "", "[B]", looking up y in A gives header 0, no key line and insertAt 1, so write inserts
// at index 2, ahead of the blank line that separates the sections.
IniDocument::Position IniDocument::find(const UString& section, const UString& key) const {
    Position at{npos, npos, npos};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = sectionName(lines_[i])) {
            // The first section of the name is the one read and written; a later duplicate is left alone.
            if (at.sectionHeader != npos)
                break;
            if (sameName(*name, section))
                at.sectionHeader = at.insertAt = i;
            continue;
        }
        if (at.sectionHeader == npos)
            continue;
        if (!trimBlanks(lines_[i]).empty())
            at.insertAt = i;
        const auto name = keyName(lines_[i]);
        // When a key is repeated in the section, its first line is the one used.
        if (name && at.keyLine == npos && sameName(*name, key))
            at.keyLine = i;
    }
    return at;
}

std::optional<UString> IniDocument::read(const UString& section, const UString& key) {
    const Position at = find(section, key);
    if (at.keyLine == npos)
        return std::nullopt;
    return valueOf(lines_[at.keyLine]);
}

void IniDocument::write(const UString& section, const UString& key, const UString& value) {
    const Position at = find(section, key);
    if (at.keyLine != npos) {
        // The whole line is replaced, so the caller's spelling of the key and plain "key=value"
        // spacing take over.
        lines_[at.keyLine] = keyLine(key, value);
    } else if (at.sectionHeader != npos) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at.insertAt + 1), keyLine(key, value));
    } else {
        // A new section is set off by one blank line, unless the file is empty or already ends in
        // one.
        if (!lines_.empty() && !trimBlanks(lines_.back()).empty())
            lines_.emplace_back();
        lines_.push_back(u"[" + section + u"]");
        lines_.push_back(keyLine(key, value));
    }
}

void IniDocument::flush() {
    // The lines stay as they are if the store throws, so flush can be called again.
    store_(text());
}

std::string IniDocument::text() const {
    std::string out;
    for (const UString& line : lines_)
        out += toUtf8(line) + "\r\n";
    return out;
}

} // namespace qv
