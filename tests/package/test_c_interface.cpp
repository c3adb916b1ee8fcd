// A host in C (c_interface_checks.c) that loads the module with dlopen and ends calls in every way
// that needs no operator: what the module answers through the C interface, which of the host's
// services it called, and that every error reaches the host's message box and
// tav52817_last_error alike. Each run ends with dlclose and a normal exit: a module that left its
// callbacks installed in the host library would crash the host at exit.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <string>
#include <tuple>
#include <vector>

#include "platform/data/PacketBinary.h"
#include "platform/data/TClientDataSet.h"
#include "records/Records.h"

namespace {

struct ChecksRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ChecksRun runChecks(const QStringList& arguments, const QString& locale = {}) {
    QProcess process;
    if (!locale.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", locale);
        process.setProcessEnvironment(environment);
    }
    process.start(TAV_C_CHECKS_PROGRAM, QStringList{TAV_MODULE_FILE} + arguments);
    if (!process.waitForFinished(60000)) process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

struct CallCase {
    const char* name;
    std::vector<std::string> lines;  // printed by the host, in this order
};

class CInterfaceCall : public testing::TestWithParam<CallCase> {};

TEST_P(CInterfaceCall, endsWithTheStateTheErrorAndTheNoticeTheHostExpects) {
    const ChecksRun run = runChecks({GetParam().name});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::size_t from = 0;
    for (const std::string& line : GetParam().lines) {
        const std::size_t at = run.out.find(line + "\n", from);
        ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\nprinted:\n" << run.out;
        from = at + line.size();
    }
}

// The state numbers are those of tav52817.h: 0 packet, 1 null, 2 error. The notice comes first:
// the module shows an error before the call returns. A reader's detail goes to the host's log,
// the operator's notice says it short, and tav52817_last_error keeps the whole.
const CallCase kCallCases[] = {
    {"notAPacket",
     {"log: candidate list: the document is not a data packet (no DATAPACKET element)",
      "notice: candidate list cannot be read: it is damaged or not a list (scheme 002)", "state: 2",
      "error: candidate list: the document is not a data packet (no DATAPACKET element)", "result: none 0"}},
    {"noCandidates",
     {"notice: The host gave no bytes for the candidate list (scheme 002)", "state: 2",
      "error: The host gave no bytes for the candidate list"}},
    {"binaryInput",
     {"log: candidate list: at byte offset 8: the file ends inside the header (4 bytes needed, 0 left)",
      "notice: candidate list cannot be read: it is damaged or not a list (scheme 002)", "state: 2",
      "error: candidate list: at byte offset 8: the file ends inside the header (4 bytes needed, 0 left)"}},
    {"unknownForm", {"state: 2", "error: tav52817_prod_combinado was asked for an unknown packet form 7"}},
    {"noResultPlace",
     {"notice: tav52817_prod_combinado was called without a place for the result (scheme 002)", "state: 2"}},
    {"connectionRefused",
     {"connection asked: ''", "notice: this terminal has no database configured (scheme 002)", "state: 2",
      "error: this terminal has no database configured", "result: none 0"}},
};

std::string CaseName(const testing::TestParamInfo<CallCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, CInterfaceCall, testing::ValuesIn(kCallCases), CaseName);

// The module's own texts, and the list names inside the reader's, follow the till's language.
TEST(CInterfaceLanguage, aTillInBrazilianPortugueseReadsTheCallsErrorsInPortuguese) {
    for (const auto& [name, notice] : {
             std::pair{"noCandidates",
                       "notice: O sistema não entregou nenhum dado para a lista de produtos (scheme 002)"},
             std::pair{
                 "notAPacket",
                 "notice: Não é possível ler a lista de produtos: está danificada ou não é uma lista (scheme 002)"},
             std::pair{"noResultPlace",
                       "notice: tav52817_prod_combinado foi chamado sem lugar para o resultado (scheme 002)"},
         }) {
        const ChecksRun run = runChecks({name}, "pt_BR.UTF-8");
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(std::string(notice) + "\n"), std::string::npos) << name << " printed:\n" << run.out;
    }
}

// A till that names no language shows the screen's Portuguese in its notices, while what the host
// reads of the error for its developers stays English.
TEST(CInterfaceLanguage, aTillWithoutALanguageShowsPortugueseAndKeepsTheErrorInEnglish) {
    for (const auto& [name, notice, error] : {
             std::tuple{"noCandidates",
                        "notice: O sistema não entregou nenhum dado para a lista de produtos (scheme 002)",
                        "error: The host gave no bytes for the candidate list"},
             std::tuple{
                 "notAPacket",
                 "notice: Não é possível ler a lista de produtos: está danificada ou não é uma lista (scheme 002)",
                 "error: candidate list: the document is not a data packet (no DATAPACKET element)"},
             std::tuple{"unknownForm", "state: 2",
                        "error: tav52817_prod_combinado was asked for an unknown packet form 7"},
         }) {
        for (const char* locale : {"C", "POSIX", "fr_FR.UTF-8"}) {
            const ChecksRun run = runChecks({name}, locale);
            ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
            EXPECT_NE(run.out.find(std::string(notice) + "\n"), std::string::npos) << name << " printed:\n" << run.out;
            EXPECT_NE(run.out.find(std::string(error) + "\n"), std::string::npos) << name << " printed:\n" << run.out;
        }
    }
}

// A list in the binary form is read as the XML one is: the call gets past the lists to the
// connection, which this host refuses.
TEST(CInterfaceBinary, aCandidateListInTheBinaryFormIsRead) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TClientDataSet candidates;
    candidates.SetFieldDefs(ItensFields());
    candidates.CreateDataSet();
    candidates.Append();
    candidates.FieldByName("CDPRODUTO").SetAsString("101");
    candidates.Post();
    const QString file = folder.filePath("candidates.cds");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const std::string bytes = WritePacketBinary(*candidates.Data());
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    const ChecksRun run = runChecks({"listFile", file});

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("connection asked: ''\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("error: this terminal has no database configured\n"), std::string::npos) << run.out;
}

TEST(CInterfaceVersion, theLibraryLoadedIsTheVersionItsHeaderNames) {
    const ChecksRun run = runChecks({"version"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "version: 1.0.0 header: 1.0.0\n");
}

// The host's session preparation runs on the call's open connection: its statements reach the
// database, a failing one is reported to it, and its own refusal ends the call with its text.
TEST(CInterfaceSession, theHostsPreparationRunsOnTheOpenConnectionAndItsRefusalEndsTheCall) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.filePath("host.db");
    QFile(database).open(QIODevice::WriteOnly);

    const ChecksRun run = runChecks({"sessionRefused", database});

    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("provider: SQLite\nexecute: 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("bad statement: refused (The statement failed: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("notice: session refused by the host (scheme 002)\nstate: 2\n"
                           "error: session refused by the host\n"),
              std::string::npos)
        << run.out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "checkSession");
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("SELECT count(*) FROM seen_by_host")) << "the host's statement created its table";
    }
    QSqlDatabase::removeDatabase("checkSession");
}

}  // namespace
