// The host that bench_latency drives in a real X server: a program that holds N candidates in
// memory and, each time a line "call" arrives on its standard input, either calls ProdCombinado
// on them (--screen) or shows a plain Qt dialog with a table of the first group's rows sorted by
// name, the counterpart a Qt developer would write without the module. That dialog comes in two
// forms, one for each thing it is set beside:
//   --plain         its rows taken from the candidates before the first call, outside every timed
//                   span: the counterpart of the screen, which shows no group's rows;
//   --plain-search  its rows taken from the candidates, filtered and sorted, at the first call,
//                   inside its timed span, and kept for the later calls: the counterpart of the
//                   search, which filters and sorts the group at its first opening over the
//                   candidates and keeps that order for the later ones.
// It prints "ready" when it waits for a call and "done" when a call has ended; it draws nothing
// before the first call, so that the first one is cold. With --screen it loads the module as the
// demo till does (dlopen, once its application exists); the plain counterpart never loads it.
//   latency_host --screen|--plain|--plain-search --candidates N --folder DIR
// DIR receives the parameters file and the seeded SQLite database that the price requests read.

#include <dlfcn.h>
#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTableView>
#include <QVBoxLayout>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench/BenchDatabase.h"
#include "bench/Candidates.h"
#include "bench/Latency.h"
#include "client/Cli_tav52817.h"
#include "host/SearchPrices.h"
#include "host/Session.h"
#include "platform/rtl/ProgramFile.h"
#include "records/Records.h"

namespace {

void writeParameters(const std::filesystem::path& folder) {
    TClientDataSet file;
    file.SetFieldDefs(ParametersFields());
    file.CreateDataSet();
    file.Append();
    file.FieldByName(ParamCDFILIAL).SetAsString(latency::kBranch);
    file.FieldByName(ParamCDLOJA).SetAsString(latency::kStore);
    file.FieldByName(ParamIDESQUEMA).SetAsString("002");
    file.FieldByName(ParamIDTIPCOBRA).SetAsString("A");  // the highest-price rule: every line priced
    file.FieldByName(ParamSISTEMAKOSTAVENDE).SetAsBoolean(false);
    file.FieldByName(ParamSISTEMAZELNFCE).SetAsBoolean(false);
    file.Post();
    file.SaveToFile((folder / "PARAMETROSZEL.CDS").string());
}

// The plain counterpart's rows: code and name, already in the order shown.
class PlainRows : public QAbstractTableModel {
public:
    explicit PlainRows(std::vector<std::pair<QString, QString>> rows) : m_rows(std::move(rows)) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const auto& row = m_rows[static_cast<std::size_t>(index.row())];
        return index.column() == 0 ? row.first : row.second;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        return section == 0 ? QStringLiteral("Código") : QStringLiteral("Nome");
    }

private:
    std::vector<std::pair<QString, QString>> m_rows;
};

// The first group's code and name, in name order, read through the list's own fields.
std::vector<std::pair<QString, QString>> firstGroupByName(TClientDataSet& candidates) {
    std::vector<std::pair<QString, QString>> rows;
    const TField& group = candidates.FieldByName("IDTIPOPROD");
    const TField& code = candidates.FieldByName("CDARVPROD");
    const TField& name = candidates.FieldByName("NMPRODUTO");
    for (candidates.First(); !candidates.Eof(); candidates.Next()) {
        if (group.AsString() != "1") continue;
        rows.emplace_back(QString::fromStdString(code.AsString()), QString::fromStdString(name.AsString()));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return rows;
}

// A frameless dialog of the search's size, its table's first row selected; Esc leaves.
void showPlainDialog(PlainRows& rows) {
    QDialog dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    dialog.resize(latency::kSearchWidth, latency::kSearchHeight);
    auto* table = new QTableView(&dialog);
    table->setModel(&rows);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(latency::kRowHeight);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 160);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    table->selectRow(0);
    dialog.exec();
}

}  // namespace

int main(int argc, char** argv) {
    bool plain = false;
    bool rowsAtCall = false;  // --plain-search
    int count = 1000;
    std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--plain") plain = true;
        if (argument == "--plain-search") plain = rowsAtCall = true;
        if (argument == "--candidates" && i + 1 < argc) count = std::stoi(argv[++i]);
        if (argument == "--folder" && i + 1 < argc) folder = argv[++i];
    }
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);  // the next call needs the program still running
    TProdCombinadoFunction prodCombinado = nullptr;
    if (!plain) {
        void* module = dlopen(TAV_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
        if (module != nullptr) prodCombinado = reinterpret_cast<TProdCombinadoFunction>(dlsym(module, "ProdCombinado"));
        if (prodCombinado == nullptr) {
            std::cerr << "latency_host: cannot load " << TAV_MODULE_FILE << ": " << dlerror() << '\n';
            return 1;
        }
    }

    TClientDataSet candidates;
    TClientDataSet menu;
    bench::FillCandidates(candidates, count, 0, true);
    bench::FillMenu(menu);
    std::unique_ptr<PlainRows> rows;
    if (plain && !rowsAtCall) {
        rows = std::make_unique<PlainRows>(firstGroupByName(candidates));
    } else if (!plain) {
        SetProgramFileNameForTesting((folder / "pos").string());
        writeParameters(folder);
        const std::string connection = "Provider=SQLite;Data Source=" + (folder / "pos.db").string();
        bench::Seed(connection);
        SetStringConexZel(connection);
        SetSearchPriceContext(TSearchPriceContext{latency::kBranch, "", latency::kStore, ""});
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0) {
            application.quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(read));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (command != "call") continue;
            input.setEnabled(false);
            if (plain) {
                if (!rows) rows = std::make_unique<PlainRows>(firstGroupByName(candidates));
                showPlainDialog(*rows);
            } else {
                prodCombinado(false, &candidates, &menu, "", "");
            }
            std::cout << "done" << std::endl;
            input.setEnabled(true);
        }
    });
    std::cout << "ready" << std::endl;
    return application.exec();
}
