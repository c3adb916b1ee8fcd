// The combination screen, offscreen: the call of ProdCombinado until the screen is shown and
// ready for the operator, by number of candidates (names of 20 to 40 characters); an Enter action
// that adds a sixteenth line under the highest-price rule with the reference price function
// (16 price requests), on SQLite and on PostgreSQL (the test command's server, TAV_PG_CONNECTION),
// beside the catalogue alone and among 100,000 and 1,000,000 more candidates (the code filter runs
// over them); the start with its first line (a group's real search, painted and left, then a typed
// code and Enter); and the removal of one of 16 lines (15 price requests).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchDatabase.h"
#include "bench/Candidates.h"
#include "client/Cli_tav52817.h"
#include "client/TfrmProdCombinado.h"
#include "host/Mensagem.h"
#include "host/Pesquisa.h"
#include "host/ReferenceDatabase.h"
#include "host/SearchDialog.h"
#include "host/Session.h"
#include "host/TBlendedBitBtn.h"
#include "platform/ado/ADODB.h"
#include "platform/rtl/ProgramFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/WindowMessages.h"
#include "records/ParametersFile.h"
#include "records/Records.h"
#include "server/Srv_tav52817.h"

namespace {

using bench::FillCandidates;
using bench::FillMenu;

enum Backend { SQLite = 0, PostgreSQL = 1 };

// A folder beside a fake host program: the parameters file, and a seeded database: SQLite in the
// folder, or the benchmarks' own on the PostgreSQL server.
class HostFolder {
public:
    explicit HostFolder(Backend backend = SQLite) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        Application().qt();
        std::random_device random;
        m_dir = std::filesystem::temp_directory_path() / ("tav-bench-screen-" + std::to_string(random()));
        std::filesystem::create_directories(m_dir);
        SetProgramFileNameForTesting((m_dir / "pos").string());
        writeParameters();
        std::string connection;
        if (backend == PostgreSQL) {
            connection = bench::PostgresConnection();
        } else {
            connection = "Provider=SQLite;Data Source=" + (m_dir / "pos.db").string();
            bench::Seed(connection);
        }
        m_ready = !connection.empty();
        SetStringConexZel(connection);
        SetMensagemHandler([](const TMensagemCall&) {});
        SetMessageDlgHandler([](const std::string&, TMsgDlgType, TMsgDlgButtons, int) { return mrOk; });
        SetKeyStateSource([](int) -> short { return 0; });
        SetPesquisaHandler(
            [](TClientDataSet*, const std::string&, const std::string&, int, int, int, int, int) { return false; });
    }
    ~HostFolder() {
        SetProgramFileNameForTesting("");
        SetStringConexZel("");
        SetMensagemHandler({});
        SetPesquisaHandler({});
        SetMessageDlgHandler({});
        SetKeyStateSource({});
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // False on PostgreSQL without a server.
    bool Ready() const { return m_ready; }

private:
    void writeParameters() {
        // IDTIPCOBRA "A": the highest-price rule.
        WriteParametersFile((m_dir / "PARAMETROSZEL.CDS").string(),
                            {.branch = "0001", .store = "01", .scheme = "002", .chargeType = "A"});
    }

    std::filesystem::path m_dir;
    bool m_ready = false;
};

// From the call of ProdCombinado to the first event the shown screen handles; Exit then ends
// the call, outside the measured time. The candidates' order by name is made when a record is
// first read in it, which the start does not do: BM_StartAndFirstEnter shows the next step.
void BM_ProdCombinadoUntilReady(benchmark::State& state) {
    HostFolder host;
    TClientDataSet candidates;
    TClientDataSet menu;
    FillCandidates(candidates, static_cast<int>(state.range(0)));
    FillMenu(menu);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Clock::time_point ready{};
        const Clock::time_point called = Clock::now();
        QTimer::singleShot(0, [&ready] {
            ready = Clock::now();
            if (frmProdCombinado) frmProdCombinado->spbSair->Click();
        });
        const Variant result = ProdCombinado(false, &candidates, &menu, "", "");
        if (!result.IsNull()) state.SkipWithError("the call did not end with Exit");
        state.SetIterationTime(std::chrono::duration<double>(ready - called).count());
    }
}
BENCHMARK(BM_ProdCombinadoUntilReady)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The seeded catalogue's candidates and menu, with more candidates after them, and the code of a
// priced product of the group without a limit.
class Catalogue {
public:
    explicit Catalogue(int moreCandidates) {
        TADOConnection reader(nullptr);
        reader.SetConnectionString(_GetStringConexZel(""));
        reader.SetConnected(true);
        LoadCandidates(reader, candidates);
        LoadMenu(reader, menu);
        reader.SetConnected(false);
        FillCandidates(candidates, moreCandidates, 900000);
        FindPricedCode();
    }

    TClientDataSet candidates;
    TClientDataSet menu;
    std::string code;

private:
    void FindPricedCode();
};

// A started screen on the catalogue, on the group without a limit, with the given lines of the
// catalogue's code.
class Screen {
public:
    Screen(Catalogue& catalogue, int lines) : m_code(catalogue.code) {
        m_screen = std::make_unique<TfrmProdCombinado>(nullptr);
        frmProdCombinado = m_screen.get();
        m_screen->InicializaForm(false, catalogue.candidates, catalogue.menu, "", "");
        m_screen->tcb3->Click();  // the search chooses nothing
        for (int i = 0; i < lines; ++i) Enter();
    }
    ~Screen() {
        delete rdmProdCombinado;
        rdmProdCombinado = nullptr;
        m_screen.reset();
        frmProdCombinado = nullptr;
    }

    void Enter() {
        m_screen->SetTypedCode(m_code);
        SendMessageA(m_screen.get(), WM_KEYDOWN, VK_RETURN, 0);
    }
    void Remove() { m_screen->sbtRetorna->Click(); }
    int Lines() const { return m_screen->cdsListaDest.RecordCount(); }

    std::string FirstPricedCodeOfGroup(TClientDataSet& candidates, const std::string& group) {
        for (candidates.First(); !candidates.Eof(); candidates.Next()) {
            if (candidates.FieldByName("IDTIPOPROD").AsString() != group) continue;
            const std::string code = candidates.FieldByName("CDPRODUTO").AsString();
            try {
                m_screen->PedePreco(code, "1200");
                return code;
            } catch (const Exception&) {
            }
        }
        return {};
    }

private:
    std::unique_ptr<TfrmProdCombinado> m_screen;
    std::string m_code;
};

void Catalogue::FindPricedCode() { code = Screen(*this, 0).FirstPricedCodeOfGroup(candidates, "3"); }

// The real search while it lives: each opening is painted (its rows, and their prices) and left
// without a choice, as soon as its modal run starts.
class RealSearch {
public:
    RealSearch() {
        SetPesquisaHandler([](TClientDataSet* list, const std::string& title, const std::string& multiSelect, int a,
                              int b, int c, int d, int e) {
            QTimer::singleShot(0, [] {
                if (auto* dialog = qobject_cast<SearchDialog*>(QApplication::activeModalWidget())) {
                    benchmark::DoNotOptimize(dialog->results()->viewport()->grab());
                    dialog->reject();
                }
            });
            return referencePesquisa(list, title, multiSelect, a, b, c, d, e);
        });
    }
    ~RealSearch() {
        SetPesquisaHandler(
            [](TClientDataSet*, const std::string&, const std::string&, int, int, int, int, int) { return false; });
    }
};

// From the start of the screen to its first line, the operator's first steps: the group chosen,
// whose search opens over the group's candidates in name order and is painted and left, then a
// typed code and Enter, which filters the candidates by the code and prices the line.
void BM_StartAndFirstEnter(benchmark::State& state) {
    HostFolder host;
    Catalogue catalogue(static_cast<int>(state.range(0)));
    RealSearch search;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const Clock::time_point started = Clock::now();
        Screen screen(catalogue, 1);
        const Clock::time_point added = Clock::now();
        if (screen.Lines() != 1) state.SkipWithError("the Enter action added no line");
        state.SetIterationTime(std::chrono::duration<double>(added - started).count());
    }
}
BENCHMARK(BM_StartAndFirstEnter)->Arg(0)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arguments: the backend, the candidates beside the catalogue.
void BM_EnterAddsTheSixteenthLine(benchmark::State& state) {
    HostFolder host(static_cast<Backend>(state.range(0)));
    if (!host.Ready()) {
        state.SkipWithError("no PostgreSQL server: TAV_PG_CONNECTION is not set");
        return;
    }
    Catalogue catalogue(static_cast<int>(state.range(1)));
    Screen screen(catalogue, 15);
    if (screen.Lines() != 15) state.SkipWithError("could not build 15 priced lines");
    for (auto _ : state) {
        screen.Enter();
        state.PauseTiming();
        if (screen.Lines() != 16) state.SkipWithError("the Enter action added no line");
        screen.Remove();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterAddsTheSixteenthLine)
    ->ArgNames({"postgres", "candidates"})
    ->Args({SQLite, 0})
    ->Args({SQLite, 100000})
    ->Args({SQLite, 1000000})
    ->Args({PostgreSQL, 0})
    ->Args({PostgreSQL, 100000})
    ->Args({PostgreSQL, 1000000})
    ->Unit(benchmark::kMillisecond);

void BM_RemoveOneOfSixteenLines(benchmark::State& state) {
    HostFolder host;
    Catalogue catalogue(0);
    Screen screen(catalogue, 15);
    if (screen.Lines() != 15) state.SkipWithError("could not build 15 priced lines");
    for (auto _ : state) {
        state.PauseTiming();
        screen.Enter();
        state.ResumeTiming();
        screen.Remove();
    }
}
BENCHMARK(BM_RemoveOneOfSixteenLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
