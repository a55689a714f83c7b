// The ten width conversions over 10,000 cell texts of 20 characters each (katakana, digits, letters and
// symbols, both widths mixed, so that every operation finds work). The conversion command converts one selected
// cell at a time; the goal is under 100 ms for 10,000 cells per operation.
#include "text/portable_width_mapping.h"
#include "text/zen_han_util.h"

#include <benchmark/benchmark.h>

#include <random>
#include <span>
#include <vector>

namespace {

using qv::UString;

constexpr int kTexts = 10000;
constexpr int kCharacters = 20;

const std::vector<UString>& texts() {
    static const std::vector<UString> all = [] {
        const std::span<const std::u16string_view> tables[] = {qv::zenKana,  qv::hanKana,  qv::zenSuji, qv::hanSuji,
                                                               qv::zenAlpha, qv::hanAlpha, qv::zenKigo, qv::hanKigo};
        std::mt19937 random(42);
        std::uniform_int_distribution<std::size_t> pickTable(0, std::size(tables) - 1);
        std::vector<UString> out(kTexts);
        for (UString& text : out) {
            for (int k = 0; k < kCharacters; ++k) {
                const auto table = tables[pickTable(random)];
                text += table[std::uniform_int_distribution<std::size_t>(0, table.size() - 1)(random)];
            }
        }
        return out;
    }();
    return all;
}

void convertAll(benchmark::State& state, void (*convert)(UString&)) {
    const std::vector<UString>& source = texts();
    for (auto _ : state) {
        for (const UString& cell : source) {
            UString text = cell; // the caller converts a copy of the cell text and stores it back
            convert(text);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void toZenPortable(UString& text) {
    qv::toZen(text, qv::portableWidthMapping());
}
void toHanPortable(UString& text) {
    qv::toHan(text, qv::portableWidthMapping());
}

} // namespace

BENCHMARK_CAPTURE(convertAll, toZen, toZenPortable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convertAll, toHan, toHanPortable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convertAll, hanKanaToZen, qv::hanKanaToZen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convertAll, hanSujiToZen, qv::hanSujiToZen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convertAll, hanAlphaToZen, qv::hanAlphaToZen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convertAll, hanKigoToZen, qv::hanKigoToZen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convertAll, zenKanaToHan, qv::zenKanaToHan)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convertAll, zenSujiToHan, qv::zenSujiToHan)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convertAll, zenAlphaToHan, qv::zenAlphaToHan)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convertAll, zenKigoToHan, qv::zenKigoToHan)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
