/*
 * Tells whether an entity type name passes a pick filter, and gives the automation class name of a
 * type. matchesTypeFilter cuts the filter at its commas, trims each item and hands it to
 * wildcardMatch, stopping at the first item that matches. automationClassName stands apart: it
 * looks the type up in a table and falls back on a naming rule. No state is kept between calls.
 */
#include "standin/automation/type_filter.h"

#include <array>
#include <utility>

namespace qv::standin {

namespace {

char16_t upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Remembers the last * passed: on a mismatch it goes back there and lets the star take one more
// character. For MLINE against *LINE the star first takes nothing, M differs from L, then the star
// takes M and the rest matches.
bool wildcardMatch(std::u16string_view text, std::u16string_view pattern) {
    std::size_t t = 0, p = 0, starP = std::u16string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || upper(pattern[p]) == upper(text[t]))) {
            ++t, ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starT = t;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up here, so the rest of the pattern may only be stars, each standing for
    // nothing.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

std::u16string_view trimmed(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

bool matchesTypeFilter(std::u16string_view typeName, std::u16string_view filter) {
    while (true) {
        const std::size_t comma = filter.find(u',');
        if (wildcardMatch(typeName, trimmed(filter.substr(0, comma))))
            return true;
        if (comma == std::u16string_view::npos)
            return false;
        filter.remove_prefix(comma + 1);
    }
}

UString automationClassName(std::u16string_view typeName) {
    // The size must equal the number of pairs listed: a larger one would add empty pairs, which an
    // empty type name would match.
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 21> kKnown{{
        {u"LINE", u"AcDbLine"},     {u"LWPOLYLINE", u"AcDbPolyline"},   {u"POLYLINE", u"AcDb2dPolyline"},
        {u"TEXT", u"AcDbText"},     {u"MTEXT", u"AcDbMText"},           {u"CIRCLE", u"AcDbCircle"},
        {u"ARC", u"AcDbArc"},       {u"INSERT", u"AcDbBlockReference"}, {u"ATTDEF", u"AcDbAttributeDefinition"},
        {u"SPLINE", u"AcDbSpline"}, {u"ELLIPSE", u"AcDbEllipse"},       {u"HATCH", u"AcDbHatch"},
        {u"POINT", u"AcDbPoint"},   {u"SOLID", u"AcDbSolid"},           {u"XLINE", u"AcDbXline"},
        {u"RAY", u"AcDbRay"},       {u"VIEWPORT", u"AcDbViewport"},     {u"3DFACE", u"AcDbFace"},
        {u"MLINE", u"AcDbMline"},   {u"DIMENSION", u"AcDbDimension"},   {u"ACAD_TABLE", u"AcDbTable"},
    }};
    for (const auto& [type, className] : kKnown)
        if (type == typeName)
            return UString(className);
    // Other types by the pattern the known ones follow: the type name in capitalised form.
    UString name = u"AcDb";
    // LEADER, which the table lacks, becomes AcDbLeader; the first character is kept as it is.
    for (std::size_t i = 0; i < typeName.size(); ++i) {
        const char16_t c = typeName[i];
        name += i == 0 || c < u'A' || c > u'Z' ? c : static_cast<char16_t>(c - u'A' + u'a');
    }
    return name;
}

} // namespace qv::standin
