#include "host/mtext_content.h"

#include "host/displayed_text.h"

#include <algorithm>
#include <vector>

namespace qv::host {

namespace {

// Codes whose value runs to the next semicolon: font, height, colour, true colour, width factor, oblique angle,
// tracking, vertical alignment and paragraph layout.
bool takesValue(char16_t code) {
    return std::u16string_view(u"fFHCcWQTAp").find(code) != std::u16string_view::npos;
}

// Switches for underline, overline and strike-through, and the break of a dimension text's lines.
bool isSwitch(char16_t code) {
    return std::u16string_view(u"LlOoKkX").find(code) != std::u16string_view::npos;
}

struct Token {
    enum Kind { Characters, Format, Open, Close } kind = Characters;
    std::size_t begin = 0;
    std::size_t end = 0;
    UString shown;  // what a Characters token shows
    UString format; // a Format token's name ("\C", "\S")
};

std::size_t valueEnd(std::u16string_view content, std::size_t from) {
    const std::size_t semicolon = content.find(u';', from);
    return semicolon == std::u16string_view::npos ? content.size() : semicolon + 1;
}

// A stack ("\S1^2;", "\S1/2;", "\S1#2;") shows its two parts with a slash between them.
UString stackShown(std::u16string_view value) {
    UString shown;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (c == u'\\' && i + 1 < value.size())
            shown += value[++i];
        else if (c == u'^' || c == u'/' || c == u'#')
            shown += u'/';
        else
            shown += c;
    }
    // "1^" stacks over nothing: the part that is there is all it shows.
    while (!shown.empty() && shown.back() == u'/')
        shown.pop_back();
    return shown;
}

// The token starting at i, which is not the end of the content.
Token tokenAt(std::u16string_view content, std::size_t i) {
    const char16_t c = content[i];
    if (c == u'{')
        return {Token::Open, i, i + 1, {}, {}};
    if (c == u'}')
        return {Token::Close, i, i + 1, {}, {}};
    if (c == u'^' && i + 1 < content.size() && (content[i + 1] == u'J' || content[i + 1] == u'I'))
        return {Token::Characters, i, i + 2, content[i + 1] == u'J' ? u"\n" : u"\t", {}};
    if (c != u'\\') {
        // A run of ordinary characters: "%%" codes inside it show what a one-line text shows for them.
        std::size_t end = i + 1;
        while (end < content.size() && std::u16string_view(u"\\{}^").find(content[end]) == std::u16string_view::npos)
            ++end;
        return {Token::Characters, i, end, DisplayedText(content.substr(i, end - i)), {}};
    }
    if (i + 1 >= content.size())
        return {Token::Characters, i, i + 1, u"\\", {}};
    const char16_t code = content[i + 1];
    switch (code) {
    case u'P':
    case u'N':
        return {Token::Characters, i, i + 2, u"\n", {}};
    case u'~':
        return {Token::Characters, i, i + 2, u"\u00A0", {}};
    case u'U':
    case u'u': {
        // "\U+XXXX", a pair of them for a character beyond the first plane.
        const UString two = DisplayedText(content.substr(i, 14));
        if (two.size() == 2 && two[0] >= 0xD800 && two[0] <= 0xDBFF)
            return {Token::Characters, i, i + 14, two, {}};
        const UString one = DisplayedText(content.substr(i, 7));
        if (one.size() == 1)
            return {Token::Characters, i, i + 7, one, {}};
        break;
    }
    case u'S': {
        const std::size_t end = valueEnd(content, i + 2);
        const std::size_t valueLast = content[end - 1] == u';' ? end - 1 : end;
        Token token{Token::Format, i, end, stackShown(content.substr(i + 2, valueLast - i - 2)), u"\\S"};
        return token;
    }
    default:
        break;
    }
    if (takesValue(code))
        return {Token::Format, i, valueEnd(content, i + 2), {}, UString(u"\\") + code};
    if (isSwitch(code))
        return {Token::Format, i, i + 2, {}, UString(u"\\") + code};
    // "\\", "\{", "\}" and any other escaped character stand for the character itself.
    return {Token::Characters, i, i + 2, UString(1, code), {}};
}

template <class Visit>
void forEachToken(std::u16string_view content, Visit visit) {
    for (std::size_t i = 0; i < content.size();) {
        const Token token = tokenAt(content, i);
        visit(token);
        i = token.end;
    }
}

// The brace closing the group opened at open; npos when it is never closed.
std::size_t matchingClose(std::u16string_view content, std::size_t open) {
    int depth = 0;
    std::size_t found = std::u16string_view::npos;
    std::size_t i = open;
    while (i < content.size() && found == std::u16string_view::npos) {
        const Token token = tokenAt(content, i);
        if (token.kind == Token::Open)
            ++depth;
        else if (token.kind == Token::Close && --depth == 0)
            found = token.begin;
        i = token.end;
    }
    return found;
}

} // namespace

UString DecodeMText(std::u16string_view content) {
    UString plain;
    plain.reserve(content.size());
    forEachToken(content, [&](const Token& token) { plain += token.shown; });
    return plain;
}

MTextFrame WholeContentFrame(std::u16string_view content) {
    std::size_t begin = 0;
    std::size_t end = content.size();
    while (begin < end) {
        const Token token = tokenAt(content.substr(0, end), begin);
        if (token.kind == Token::Open) {
            if (matchingClose(content.substr(0, end), begin) != end - 1)
                break;
            --end;
        } else if (token.kind != Token::Format || !token.shown.empty()) {
            break;
        }
        begin = token.end;
    }
    return {UString(content.substr(0, begin)), UString(content.substr(end))};
}

UString EncodeMText(std::u16string_view original, std::u16string_view plain) {
    const MTextFrame frame = WholeContentFrame(original);
    UString content = frame.prefix;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char16_t c = plain[i];
        switch (c) {
        case u'\r':
            if (i + 1 < plain.size() && plain[i + 1] == u'\n')
                ++i;
            content += u"\\P";
            break;
        case u'\n':
            content += u"\\P";
            break;
        case u'\t':
            content += u"^I";
            break;
        case u'\u00A0':
            content += u"\\~";
            break;
        case u'\\':
            // "\U+XXXX" names a character in every text of a drawing, before the paragraph text's own codes are
            // read: escaping its backslash would leave the drawing a lone "\" before the character, the start
            // of a code that swallows what follows. It stays the character code it is in a single-line text.
            if (DisplayedText(plain.substr(i, 7)).size() != 1)
                content += u'\\';
            content += c;
            break;
        case u'{':
        case u'}':
            content += u'\\';
            content += c;
            break;
        default:
            content += c;
        }
    }
    return content + frame.suffix;
}

UString InnerMTextFormatting(std::u16string_view original) {
    const MTextFrame frame = WholeContentFrame(original);
    const std::u16string_view inner =
        original.substr(frame.prefix.size(), original.size() - frame.prefix.size() - frame.suffix.size());
    std::vector<UString> kinds;
    const auto note = [&](const UString& kind) {
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            kinds.push_back(kind);
    };
    forEachToken(inner, [&](const Token& token) {
        if (token.kind == Token::Format)
            note(token.format);
        else if (token.kind == Token::Open)
            note(u"{}");
    });
    UString names;
    for (const UString& kind : kinds)
        names += (names.empty() ? u"" : u" ") + kind;
    return names;
}

} // namespace qv::host
