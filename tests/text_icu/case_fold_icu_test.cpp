// The compiled-in case folding against ICU, the source it was generated from: every code unit of the plane.
#include "text/case_fold.h"

#include <unicode/uchar.h>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(CaseFoldAgainstIcu, EveryCodeUnitFoldsAsIcuSaysOrStaysWhenIcuLeavesThePlane) {
    int differences = 0;
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            // Halves of surrogate pairs are no letters.
            EXPECT_EQ(FoldCase(static_cast<char16_t>(c)), static_cast<char16_t>(c));
            continue;
        }
        const UChar32 icu = u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT);
        const char16_t expected = icu > 0xFFFF ? static_cast<char16_t>(c) : static_cast<char16_t>(icu);
        if (FoldCase(static_cast<char16_t>(c)) != expected && ++differences <= 10)
            ADD_FAILURE() << std::hex << "U+" << c << " folds to U+" << unsigned(FoldCase(static_cast<char16_t>(c)))
                          << ", ICU says U+" << icu;
    }
    EXPECT_EQ(differences, 0);
}

} // namespace
} // namespace qv
