// The cost of the operator's language: a price written in the monetary locale's money (every
// priced line and the price label do it), beside the same number formatted alone; a message
// looked up by identifier (its translation and its English), beside copying its original.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/CurrencyText.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ResourceStrings.h"
#include "platform/rtl/RtlStrings.h"

namespace {

// The Brazilian Portuguese catalogue beside the runtime library, as a till under pt_BR uses it.
void UseBrazilianPortuguese(benchmark::State& state) {
    const std::string fileName = ResourceCatalogueFileName({"pt_BR"});
    if (fileName.empty()) {
        state.SkipWithError("no pt_BR catalogue beside the runtime library");
        return;
    }
    UseResourceCatalogue(TLanguageResource::LoadFromFile(fileName));
    FormatSettings() = UserFormatSettings();
}

void BM_PriceAlone(benchmark::State& state) {
    UseBrazilianPortuguese(state);
    double amount = 45.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFloat("#,##0.00", amount));
        amount += 0.01;
    }
}
BENCHMARK(BM_PriceAlone);

void BM_PriceInTheUsersCurrency(benchmark::State& state) {
    UseBrazilianPortuguese(state);
    double amount = 45.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CurrencyText(amount));
        amount += 0.01;
    }
}
BENCHMARK(BM_PriceInTheUsersCurrency);

void BM_MessageOriginalCopied(benchmark::State& state) {
    UseBrazilianPortuguese(state);
    for (auto _ : state) benchmark::DoNotOptimize(std::string(SInvalidFloat.Text));
}
BENCHMARK(BM_MessageOriginalCopied);

void BM_MessageLookedUp(benchmark::State& state) {
    UseBrazilianPortuguese(state);
    for (auto _ : state) benchmark::DoNotOptimize(FormatResourceString(SInvalidFloat, {std::string("'abc'")}));
}
BENCHMARK(BM_MessageLookedUp);

}  // namespace

BENCHMARK_MAIN();
