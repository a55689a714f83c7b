/*
 * Turns the options of a harvest into register text and turns that text back into options for a
 * push. recordedPick writes the four settings; pushPick reads them one by one, lets a recorded
 * value take the place of a missing option, and throws PickMismatch when a given option disagrees.
 * Blank recorded values leave the push's option as it was. Comparisons are made on the meaning,
 * not the spelling, wherever a value can be written in more than one way.
 */
#include "standin/batch/pick_settings.h"

#include "standin/drawing/layouts.h"
#include "standin/dxf/code_page.h"
#include "standin/dxf/tag_cursor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace qv::standin {

namespace {

constexpr char kWholeDrawing[] = "all";
constexpr char kReaderDecides[] = "auto";

std::string numberText(double value) {
    char text[32];
    // to_chars without a precision writes the shortest text that reads back as the same double, so
    // a window passes through the register unchanged and sameBox can compare exactly.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Spreadsheets and people add spaces around a value and may write "ALL" or "Auto".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // A cell of nothing but spaces becomes empty and so counts as not recorded.
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool sameWord(const std::string& text, const char* word) {
    return lowered(text) == word;
}

// Returns nullopt for "all" and throws on text it cannot read. Corners may come in any order and
// be separated by commas or spaces: "10,5 2,8" gives minX 2, minY 5, maxX 10, maxY 8.
std::optional<Box> recordedWindow(const std::string& text) {
    if (sameWord(text, kWholeDrawing))
        return std::nullopt;
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream words(spaced);
    std::vector<double> values;
    bool numbers = true;
    for (std::string word; words >> word;) {
        double value = 0;
        // One bad word makes numbers false for good; the loop goes on only to split the rest.
        numbers = numbers && parseDouble(word, value) && std::isfinite(value);
        values.push_back(value);
    }
    if (!numbers || values.size() != 4)
        throw PickMismatch("the register's window \"" + text + "\" is neither four numbers nor \"all\"");
    return Box{std::min(values[0], values[2]), std::min(values[1], values[3]), std::max(values[0], values[2]),
               std::max(values[1], values[3])};
}

double recordedTolerance(const std::string& text) {
    double value = 0;
    if (!parseDouble(text, value) || !std::isfinite(value) || value <= 0)
        throw PickMismatch("the register's tolerance \"" + text + "\" is not a positive number");
    return value;
}

bool sameBox(const std::optional<Box>& a, const std::optional<Box>& b) {
    // Two absent windows both mean the whole drawing and are equal; one absent and one given are
    // not.
    if (!a || !b)
        return !a && !b;
    return a->minX == b->minX && a->minY == b->minY && a->maxX == b->maxX && a->maxY == b->maxY;
}

// Two names of one encoding ("cp932", "shift_jis") are the same.
bool sameEncoding(const std::string& a, const std::string& b) {
    // Names are compared as text only when at least one of them is unknown to converterForName.
    const std::optional<std::string> first = converterForName(a), second = converterForName(b);
    return first && second ? *first == *second : lowered(trimmed(a)) == lowered(trimmed(b));
}

std::string mismatch(const std::string& option, const std::string& given, const std::string& recorded) {
    return "--" + option + " " + given + " was given, but the register records the " + option +
           " the drawing was harvested with, " + recorded;
}

} // namespace

std::string windowText(const std::optional<Box>& window) {
    if (!window)
        return kWholeDrawing;
    return numberText(window->minX) + ' ' + numberText(window->minY) + ' ' + numberText(window->maxX) + ' ' +
           numberText(window->maxY);
}

PickSettings recordedPick(const BatchArguments& args, const std::string& toleranceUsed) {
    // Missing options are recorded as explicit words, "all" and "auto", not as blanks. A harvest
    // without a window therefore makes a later push with a window fail, where a blank would have
    // let it through.
    return {windowText(args.window), toleranceUsed, args.encoding.value_or(kReaderDecides),
            args.layout.value_or(toUtf8(kModelLayoutName))};
}

Pick pushPick(const PickSettings& recorded, const BatchArguments& args) {
    // Starts from the push's own options; the blocks below replace those the register records.
    Pick pick{args.layout, args.window, args.tolerance, args.encoding};
    if (const std::string layout = trimmed(recorded.layout); !layout.empty()) {
        pick.layout = layout;
        if (args.layout && lowered(*args.layout) != lowered(layout))
            throw PickMismatch(mismatch("layout", *args.layout, layout));
    }
    if (const std::string window = trimmed(recorded.window); !window.empty()) {
        pick.window = recordedWindow(window);
        // With "all" recorded, pick.window is empty here, so any window given is refused.
        if (args.window && !sameBox(args.window, pick.window))
            throw PickMismatch(mismatch("window", windowText(args.window),
                                        pick.window ? windowText(pick.window) : "all (the whole drawing)"));
    }
    if (const std::string tolerance = trimmed(recorded.tolerance); !tolerance.empty()) {
        pick.tolerance = recordedTolerance(tolerance);
        // Compared as numbers, so a recorded "0.50" agrees with an option of 0.5.
        if (args.tolerance && *args.tolerance != *pick.tolerance)
            throw PickMismatch(mismatch("tolerance", numberText(*args.tolerance), tolerance));
    }
    if (const std::string encoding = trimmed(recorded.encoding); !encoding.empty()) {
        // "auto" clears the encoding, and the check below then refuses any encoding named for the
        // push.
        pick.encoding = sameWord(encoding, kReaderDecides) ? std::nullopt : std::optional(encoding);
        if (args.encoding && (!pick.encoding || !sameEncoding(*args.encoding, *pick.encoding)))
            throw PickMismatch(
                mismatch("encoding", *args.encoding,
                         pick.encoding ? *pick.encoding : "auto (as the drawing declares or its bytes show)"));
    }
    return pick;
}

} // namespace qv::standin
