// The reference search dialog, offscreen, opened over N candidates and painted once, as the
// operator first sees it: without prices (the anchor), with the current price of the rows on
// screen from the reference price function on a seeded SQLite database, and the alternative of
// pricing every candidate before the dialog shows; and a word typed into it, on a fresh content
// and again.

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QTableView>
#include <filesystem>
#include <random>
#include <string>

#include "host/CandidatePrices.h"
#include "host/ReferenceDatabase.h"
#include "host/SearchDialog.h"
#include "host/SearchPrices.h"
#include "host/Session.h"
#include "platform/ado/ADODB.h"
#include "platform/ui/Application.h"
#include "records/Records.h"

namespace {

const char* const kProducts[] = {"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008"};

// A seeded database with its session open, and a candidate list of n rows over its products.
class PricedCatalogue {
public:
    explicit PricedCatalogue(int n) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        Application().qt();
        std::random_device random;
        m_file = std::filesystem::temp_directory_path() / ("tav-bench-search-" + std::to_string(random()) + ".db");
        m_connection.SetConnectionString("Provider=SQLite;Data Source=" + m_file.string());
        m_connection.SetCreateDatabaseFile(true);
        m_connection.SetConnected(true);
        CreateSchema(m_connection);
        SeedCatalogue(m_connection);
        SetADODBSession(&m_connection);
        candidates.SetFieldDefs(ItensFields());
        candidates.CreateDataSet();
        for (int i = 0; i < n; ++i) {
            candidates.Append();
            candidates.FieldByName("CDARVPROD").SetAsString(std::to_string(100000 + i));
            candidates.FieldByName("NMPRODUTO").SetAsString("Sabor " + std::to_string(i));
            candidates.FieldByName("CDPRODUTO").SetAsString(kProducts[i % 8]);
            candidates.FieldByName("IDTIPOPROD").SetAsString("1");
            candidates.Post();
        }
        candidates.First();
    }
    ~PricedCatalogue() {
        SetSearchPriceContext(std::nullopt);
        m_connection.SetConnected(false);
        std::error_code ignored;
        std::filesystem::remove(m_file, ignored);
    }

    TClientDataSet candidates{"candidates"};

private:
    std::filesystem::path m_file;
    TADOConnection m_connection{nullptr};
};

const TSearchPriceContext kContext{"0001", "", "01", ""};

void OpenAndPaint(TClientDataSet& list) {
    SearchDialog dialog(list, "Pesquisa");
    benchmark::DoNotOptimize(dialog.results()->viewport()->grab());
}

void BM_SearchWithoutPrices(benchmark::State& state) {
    PricedCatalogue catalogue(static_cast<int>(state.range(0)));
    SetSearchPriceContext(std::nullopt);
    for (auto _ : state) OpenAndPaint(catalogue.candidates);
}
BENCHMARK(BM_SearchWithoutPrices)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SearchPricingTheRowsOnScreen(benchmark::State& state) {
    PricedCatalogue catalogue(static_cast<int>(state.range(0)));
    SetSearchPriceContext(kContext);
    for (auto _ : state) OpenAndPaint(catalogue.candidates);
}
BENCHMARK(BM_SearchPricingTheRowsOnScreen)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SearchPricingEveryCandidateFirst(benchmark::State& state) {
    PricedCatalogue catalogue(static_cast<int>(state.range(0)));
    SetSearchPriceContext(std::nullopt);
    for (auto _ : state) {
        CandidatePrices prices(catalogue.candidates, kContext);
        for (int row = 0; row < catalogue.candidates.RecordCount(); ++row) benchmark::DoNotOptimize(prices.of(row));
        OpenAndPaint(catalogue.candidates);
    }
}
BENCHMARK(BM_SearchPricingEveryCandidateFirst)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// A word typed into an open search over N candidates, until the narrowed rows are painted: the
// first search over a content folds its texts then; a later one over the same content and view
// finds them kept.
void TypeAndPaint(benchmark::State& state, bool fresh) {
    PricedCatalogue catalogue(static_cast<int>(state.range(0)));
    SetSearchPriceContext(std::nullopt);
    const TDataPacketPtr packet = catalogue.candidates.Data();
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh) catalogue.candidates.SetData(MakePacket(TDataPacket(*packet)));
        SearchDialog dialog(catalogue.candidates, "Pesquisa");
        state.ResumeTiming();
        dialog.searchText()->setText("sabor 12");
        benchmark::DoNotOptimize(dialog.results()->viewport()->grab());
    }
}
void BM_SearchFirstWordTyped(benchmark::State& state) { TypeAndPaint(state, true); }
void BM_SearchWordTypedAgain(benchmark::State& state) { TypeAndPaint(state, false); }
BENCHMARK(BM_SearchFirstWordTyped)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWordTypedAgain)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
