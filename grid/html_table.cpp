/*
 * Reads the first outermost table of an HTML text into rows of cell texts, in one forward pass
 * that tolerates missing end tags. The reader sends each position to the tag, character reference
 * or plain text handler, which share the position, the table depth and the open cell. Tags open
 * and close cells and rows, while text and references feed the open cell through one white space
 * rule. Input with no table gives no value, while a table without rows gives an empty list.
 */
#include "grid/html_table.h"

#include <algorithm>
#include <cstdint>

namespace qv {

namespace {

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

void appendCodePoint(UString& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out.push_back(u'\uFFFD');
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Above 0xFFFF the value is split into a surrogate pair: 0x1F600 leaves 0xF600, whose high
        // bits 0x3D and low bits 0x200 give 0xD83D and 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// One tag: its lower-case name, whether it closes, and its attributes' text.
struct Tag {
    UString name;
    bool closing = false;
    std::u16string_view attributes;
};

// The value of a numeric attribute such as colspan="3"; 1 when it is missing or not a positive number.
int spanOf(std::u16string_view attributes, std::u16string_view name) {
    for (std::size_t at = 0; at + name.size() <= attributes.size(); ++at) {
        if (!equalsIgnoreCase(attributes.substr(at, name.size()), name))
            continue;
        std::size_t p = at + name.size();
        while (p < attributes.size() && isSpace(attributes[p]))
            ++p;
        if (p >= attributes.size() || attributes[p] != u'=')
            continue;
        ++p;
        while (p < attributes.size() && (isSpace(attributes[p]) || attributes[p] == u'"' || attributes[p] == u'\''))
            ++p;
        int value = 0;
        // The bound stops the reading once value reaches 10000, so the int cannot overflow; 0 or
        // no digits becomes 1 below.
        while (p < attributes.size() && attributes[p] >= u'0' && attributes[p] <= u'9' && value < 10000)
            value = value * 10 + (attributes[p++] - u'0');
        return std::max(value, 1);
    }
    return 1;
}

// Holds a view of the caller's text, which has to outlive it, and gives its rows away, so one
// reader serves one read.
class TableReader {
public:
    explicit TableReader(std::u16string_view html) : html_(html) {}

    std::optional<std::vector<ClipboardLine>> read() {
        while (pos_ < html_.size() && !done_) {
            if (html_[pos_] == u'<')
                markup();
            else if (html_[pos_] == u'&')
                reference();
            else
                text(html_[pos_++]);
        }
        if (!found_)
            return std::nullopt;
        // Input that ends inside a cell still yields that cell.
        endCell();
        return std::move(rows_);
    }

private:
    void markup() {
        if (html_.substr(pos_, 4) == u"<!--") {
            const std::size_t end = html_.find(u"-->", pos_ + 4);
            pos_ = end == std::u16string_view::npos ? html_.size() : end + 3;
            return;
        }
        const std::size_t end = html_.find(u'>', pos_);
        if (end == std::u16string_view::npos) {
            pos_ = html_.size();
            return;
        }
        const std::u16string_view inside = html_.substr(pos_ + 1, end - pos_ - 1);
        // The position moves past the tag before element runs, as its skip of style, script and
        // title contents searches from here.
        pos_ = end + 1;
        if (inside.empty() || inside[0] == u'!' || inside[0] == u'?')
            return;
        Tag tag;
        std::size_t p = 0;
        if (inside[0] == u'/') {
            tag.closing = true;
            p = 1;
        }
        // A slash ends the name, so br/ reads as br.
        while (p < inside.size() && !isSpace(inside[p]) && inside[p] != u'/' && inside[p] != u'>')
            tag.name.push_back(lower(inside[p++]));
        tag.attributes = inside.substr(p);
        element(tag);
    }

    void element(const Tag& tag) {
        // Their contents are no text of a cell.
        if (!tag.closing && (tag.name == u"style" || tag.name == u"script" || tag.name == u"title")) {
            const UString close = u"</" + tag.name;
            for (std::size_t p = pos_; p < html_.size(); ++p) {
                if (html_[p] == u'<' && equalsIgnoreCase(html_.substr(p, close.size()), close)) {
                    // Stopping at the end tag rather than after it lets markup consume it as
                    // usual; with no end tag the rest of the input is dropped.
                    pos_ = p;
                    return;
                }
            }
            pos_ = html_.size();
            return;
        }
        if (tag.name == u"table") {
            if (!tag.closing) {
                found_ = true;
                ++depth_;
            } else if (depth_ > 0 && --depth_ == 0) {
                // Only the end of the outermost table finishes the read; an inner one just lowers
                // the depth.
                endCell();
                done_ = true;
            }
            return;
        }
        // Tables inside a cell are that cell's text.
        if (depth_ != 1) {
            if (depth_ > 1 && inCell_ && (tag.name == u"td" || tag.name == u"th" || tag.name == u"tr"))
                softBreak();
            return;
        }
        if (tag.name == u"tr" && !tag.closing) {
            endCell();
            rows_.emplace_back();
        } else if ((tag.name == u"td" || tag.name == u"th") && !tag.closing) {
            endCell();
            // A cell may come before any row tag, and endCell needs a row to push into.
            if (rows_.empty())
                rows_.emplace_back();
            inCell_ = true;
            span_ = spanOf(tag.attributes, u"colspan");
            cell_.clear();
            pendingSpace_ = false;
        } else if ((tag.name == u"td" || tag.name == u"th" || tag.name == u"tr") && tag.closing) {
            endCell();
        } else if (inCell_ && tag.name == u"br") {
            cell_.push_back(u'\n');
            pendingSpace_ = false;
        } else if (inCell_ && (tag.name == u"p" || tag.name == u"div" || tag.name == u"li")) {
            softBreak();
        }
    }

    // A block inside a cell begins on a line of its own.
    void softBreak() {
        pendingSpace_ = false;
        // The check keeps adjoining blocks, such as an end tag followed by a start tag, from
        // leaving an empty line.
        if (!cell_.empty() && cell_.back() != u'\n')
            cell_.push_back(u'\n');
    }

    void endCell() {
        // Start and end tags both come here, so a second call finds no open cell and does nothing.
        if (!inCell_)
            return;
        while (!cell_.empty() && cell_.back() == u'\n')
            cell_.pop_back();
        rows_.back().push_back(std::move(cell_));
        // Empty cells fill the rest of the span so that later cells keep their column: colspan 3
        // with text A gives A and two empty cells.
        for (int i = 1; i < span_; ++i)
            rows_.back().emplace_back();
        cell_.clear();
        inCell_ = false;
    }

    // Runs of white space are one space, and none at the start of a line or at the end of the cell.
    void text(char16_t c) {
        if (!inCell_ || depth_ == 0)
            return;
        if (isSpace(c)) {
            // A space is only remembered here and written before the next character, so one at the
            // end of the cell is never written.
            pendingSpace_ = !cell_.empty() && cell_.back() != u'\n';
            return;
        }
        if (pendingSpace_)
            cell_.push_back(u' ');
        pendingSpace_ = false;
        cell_.push_back(c);
    }

    void reference() {
        const std::size_t end = html_.find(u';', pos_);
        // The semicolon must come within ten units of the ampersand; otherwise the ampersand is
        // plain text and reading resumes right after it.
        if (end == std::u16string_view::npos || end - pos_ > 10) {
            text(html_[pos_++]);
            return;
        }
        const std::u16string_view name = html_.substr(pos_ + 1, end - pos_ - 1);
        UString value;
        if (!name.empty() && name[0] == u'#') {
            const bool hex = name.size() > 1 && lower(name[1]) == u'x';
            std::uint32_t cp = 0;
            for (std::size_t i = hex ? 2 : 1; i < name.size(); ++i) {
                const char16_t d = lower(name[i]);
                const int digit = d >= u'0' && d <= u'9'          ? d - u'0'
                                  : hex && d >= u'a' && d <= u'f' ? d - u'a' + 10
                                                                  : -1;
                // Testing before the multiplication keeps cp within 32 bits, as 0x10FFFF * 16 + 15
                // still fits.
                if (digit < 0 || cp > 0x10FFFF) {
                    cp = 0xFFFD;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            }
            appendCodePoint(value, cp);
        } else if (name == u"amp") {
            value = u"&";
        } else if (name == u"lt") {
            value = u"<";
        } else if (name == u"gt") {
            value = u">";
        } else if (name == u"quot") {
            value = u"\"";
        } else if (name == u"apos") {
            value = u"'";
        } else if (name == u"nbsp") {
            value = u"\u00A0";
        } else {
            text(html_[pos_++]);
            return;
        }
        // Decoded characters go to the cell and are not scanned again, so a decoded less-than sign
        // cannot start a tag.
        pos_ = end + 1;
        // A no-break space is a space the white space rule keeps.
        for (char16_t c : value) {
            if (c == u'\u00A0') {
                if (inCell_ && depth_ == 1) {
                    if (pendingSpace_)
                        cell_.push_back(u' ');
                    pendingSpace_ = false;
                    // Written directly as an ordinary space, past the collapsing in text, so two
                    // in a row give two spaces.
                    cell_.push_back(u' ');
                }
            } else {
                text(c);
            }
        }
    }

    std::u16string_view html_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    bool found_ = false;
    bool done_ = false;
    bool inCell_ = false;
    bool pendingSpace_ = false;
    int span_ = 1;
    UString cell_;
    std::vector<ClipboardLine> rows_;
};

} // namespace

std::optional<std::vector<ClipboardLine>> ReadHtmlTable(std::u16string_view html) {
    return TableReader(html).read();
}

} // namespace qv
