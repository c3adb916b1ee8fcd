// The combination screen, offscreen: the call of ProdCombinado until the screen is shown and
// ready for the operator, by number of candidates (names of 20 to 40 characters); an Enter action
// that adds a sixteenth line under the highest-price rule with the reference price function
// (16 price requests), on SQLite and on PostgreSQL (the test command's server, TAV_PG_CONNECTION),
// beside the catalogue alone and among 100,000 more candidates (the code filter runs over them);
// and the removal of one of 16 lines (15 price requests).

#include <benchmark/benchmark.h>

#include <QTimer>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchDatabase.h"
#include "client/Cli_tav52817.h"
#include "client/TfrmProdCombinado.h"
#include "host/HostServices.h"
#include "host/ReferenceDatabase.h"
#include "host/TBlendedBitBtn.h"
#include "platform/ado/ADODB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Windows.h"
#include "records/Records.h"
#include "server/Srv_tav52817.h"

namespace {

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
        Pesquisa = [](TClientDataSet*, const std::string&, const std::string&, int, int, int, int, int) {
            return false;
        };
    }
    ~HostFolder() {
        SetProgramFileNameForTesting("");
        SetStringConexZel("");
        SetMensagemHandler({});
        SetMessageDlgHandler({});
        SetKeyStateSource({});
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // False on PostgreSQL without a server.
    bool Ready() const { return m_ready; }

private:
    void writeParameters() {
        TClientDataSet file;
        file.SetFieldDefs(ParametersFields());
        file.CreateDataSet();
        file.Append();
        file.FieldByName(ParamCDFILIAL).SetAsString("0001");
        file.FieldByName(ParamCDLOJA).SetAsString("01");
        file.FieldByName(ParamIDESQUEMA).SetAsString("002");
        file.FieldByName(ParamIDTIPCOBRA).SetAsString("A");  // the highest-price rule
        file.FieldByName(ParamSISTEMAKOSTAVENDE).SetAsBoolean(false);
        file.FieldByName(ParamSISTEMAZELNFCE).SetAsBoolean(false);
        file.Post();
        file.SaveToFile((m_dir / "PARAMETROSZEL.CDS").string());
    }

    std::filesystem::path m_dir;
    bool m_ready = false;
};

const char* const kWords[] = {"Pizza",      "Calabresa", "Mussarela", "Portuguesa", "Frango",   "Catupiry", "Atum",
                              "Marguerita", "Quatro",    "Queijos",   "Napolitana", "Bacon",    "Milho",    "Palmito",
                              "Meia",       "Grande",    "Broto",     "Borda",      "Recheada", "Especial"};

// A product name of 20 to 40 characters, as a catalogue has them: words, then a number.
std::string ProductName(std::mt19937& random, std::int64_t number) {
    const std::size_t length = 20 + random() % 21;
    std::string name;
    while (name.size() < length) name += std::string(kWords[random() % std::size(kWords)]) + " ";
    const std::string suffix = std::to_string(number);
    name.resize(length - suffix.size());
    return name + suffix;
}

// Candidates appended to the list (created when inactive), with codes from 100000 + first on.
void FillCandidates(TClientDataSet& list, int count, int first = 0) {
    if (!list.Active()) {
        list.SetFieldDefs(CombinationItemFields());
        list.CreateDataSet();
    }
    std::mt19937 random(20261218u);
    for (int i = first; i < first + count; ++i) {
        const std::string code = std::to_string(100000 + i);
        list.Append();
        list.FieldByName("CDARVPROD").SetAsString("A" + code);
        list.FieldByName("NMPRODUTO").SetAsString(ProductName(random, (std::int64_t{i} * 7919) % (first + count)));
        list.FieldByName("CDPRODUTO").SetAsString(code);
        list.FieldByName("CDBARPRODUTO").SetAsString("789" + code);
        list.FieldByName("CDPRODINTE").SetAsString("I" + code);
        list.FieldByName("IDTIPOPROD").SetAsString(std::to_string(1 + i % 9));
        list.FieldByName("CDFAMILISALD").SetAsString("F01");
        list.FieldByName("SGUNIDADE").SetAsString("UN");
        list.Post();
    }
}

void FillMenu(TClientDataSet& list) {
    list.SetFieldDefs(MenuButtonFields());
    list.CreateDataSet();
    for (int n = 1; n <= 9; ++n) {
        list.Append();
        list.FieldByName("NRBUTTON").SetAsString("0" + std::to_string(n));
        list.FieldByName("DSBUTTON").SetAsString("Grupo " + std::to_string(n));
        list.FieldByName("NRCOLORBACK").SetAsFloat(2907084);
        list.FieldByName("NRLIMPRODCOM").SetAsFloat(0);
        list.Post();
    }
}

// From the call of ProdCombinado to the first event the shown screen handles; Exit then ends
// the call, outside the measured time.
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

// A started screen on the seeded catalogue, with more candidates after it, and 15 lines of one
// group without a limit.
class ScreenWithFifteenLines {
public:
    explicit ScreenWithFifteenLines(int moreCandidates) {
        TADOConnection reader(nullptr);
        reader.SetConnectionString(_GetStringConexZel(""));
        reader.SetConnected(true);
        LoadCandidates(reader, m_candidates);
        LoadMenu(reader, m_menu);
        reader.SetConnected(false);
        FillCandidates(m_candidates, moreCandidates, 900000);
        m_screen = std::make_unique<TfrmProdCombinado>(nullptr);
        frmProdCombinado = m_screen.get();
        m_screen->InicializaForm(false, m_candidates, m_menu, "", "");
        m_screen->tcb3->Click();  // the group without a limit; the search chooses nothing
        m_code = FirstPricedCodeOfGroup("3");
        for (int i = 0; i < 15; ++i) Enter();
    }
    ~ScreenWithFifteenLines() {
        delete rdmProdCombinado;
        rdmProdCombinado = nullptr;
        m_screen.reset();
        frmProdCombinado = nullptr;
    }

    void Enter() {
        m_screen->lblCod->SetCaption(m_code);
        SendMessageA(m_screen.get(), WM_KEYDOWN, VK_RETURN, 0);
    }
    void Remove() { m_screen->sbtRetorna->Click(); }
    int Lines() const { return m_screen->cdsListaDest.RecordCount(); }

private:
    std::string FirstPricedCodeOfGroup(const std::string& group) {
        for (m_candidates.First(); !m_candidates.Eof(); m_candidates.Next()) {
            if (m_candidates.FieldByName("IDTIPOPROD").AsString() != group) continue;
            const std::string code = m_candidates.FieldByName("CDPRODUTO").AsString();
            try {
                m_screen->PedePreco(code, "1200");
                return code;
            } catch (const Exception&) {
            }
        }
        return {};
    }

    TClientDataSet m_candidates;
    TClientDataSet m_menu;
    std::unique_ptr<TfrmProdCombinado> m_screen;
    std::string m_code;
};

// Arguments: the backend, the candidates beside the catalogue.
void BM_EnterAddsTheSixteenthLine(benchmark::State& state) {
    HostFolder host(static_cast<Backend>(state.range(0)));
    if (!host.Ready()) {
        state.SkipWithError("no PostgreSQL server: TAV_PG_CONNECTION is not set");
        return;
    }
    ScreenWithFifteenLines screen(static_cast<int>(state.range(1)));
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
    ->Args({PostgreSQL, 0})
    ->Args({PostgreSQL, 100000})
    ->Unit(benchmark::kMillisecond);

void BM_RemoveOneOfSixteenLines(benchmark::State& state) {
    HostFolder host;
    ScreenWithFifteenLines screen(0);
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
