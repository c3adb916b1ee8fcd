// The demo point of sale run as a user runs it: its command line, --init, and --once offscreen.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <ostream>

#include "platform/data/PacketXml.h"

namespace {

// Runs the pos program as a child process and judges it by its exit code, its two output streams
// and the files it leaves. Every start goes through Pos::run, which fixes the platform to
// offscreen and controls POS_CONNECTION; init() uses it to seed the test's own database. The exit
// codes checked are 0 for a completed run, 1 for one that failed and 2 for a refused command line.
// The database lives in a temporary folder per test, but the parameters file lies beside the
// program and is shared by all tests that run --init.
struct PosOutput {
    // Stays at -1 when the program crashed or did not end, a value that no test here expects.
    int exitCode = -1;
    std::string out, err;
};

// Gives each test a fresh folder and a connection string that points into it.
class Pos : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // This names the database file without creating it; tests that need a seeded one call
        // init() first.
        m_connection = "Provider=SQLite;Data Source=" + m_folder.filePath("pos.db");
    }

    // Runs the program offscreen with POS_CONNECTION set (or removed when empty); fails the
    // test when it does not end by itself.
    PosOutput run(const QStringList& arguments, const QString& connection, const QByteArray& input = {}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Removing the variable keeps a POS_CONNECTION from the developer's own shell out of the
        // run.
        if (connection.isEmpty())
            environment.remove("POS_CONNECTION");
        else
            environment.insert("POS_CONNECTION", connection);
        process.setProcessEnvironment(environment);
        process.start(TAV_POS_PROGRAM, arguments);
        process.write(input);
        // Closing the channel sends end of file after the input, so a program that reads standard
        // input to its end does not wait for more.
        process.closeWriteChannel();
        PosOutput result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            // Waits for the killed process to go before the QProcess object is destroyed.
            process.waitForFinished();
            // ADD_FAILURE records the failure and lets the function return a value; the fatal
            // macros can be used only in functions that return void.
            ADD_FAILURE() << "pos " << arguments.join(' ').toStdString() << " did not end";
            return result;
        }
        // After a crash exitCode() has no meaning, so the exit status is checked first.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput().toStdString();
        result.err = process.readAllStandardError().toStdString();
        return result;
    }

    void init() {
        // The empty second argument removes POS_CONNECTION, so the option alone names the
        // database.
        const PosOutput seeded = run({"--init", "--connection", m_connection}, "");
        // A fatal failure leaves init() but not the calling test, which goes on and is still
        // reported as failed.
        ASSERT_EQ(seeded.exitCode, 0) << seeded.err;
    }

    QTemporaryDir m_folder;
    QString m_connection;
};

TEST_F(Pos, leavingTheScreenWithEscPrintsNullAndSavesThePictureOfTheScreen) {
    init();
    const QString shot = m_folder.filePath("shot.png");
    const PosOutput once = run({"--once", "--screenshot", shot}, m_connection);
    EXPECT_EQ(once.exitCode, 0) << once.err;
    // The whole output is compared, so nothing but the result may be printed there.
    EXPECT_EQ(once.out, "null\n") << once.err;
    const QImage picture(shot);
    // An image that could not be loaded has size 0 by 0, so this also fails when the file was not
    // written.
    EXPECT_EQ(picture.size(), QSize(809, 591));
}

TEST_F(Pos, aProviderThatIsNotInstalledEndsTheCallWithEmptyAndItsMessage) {
    const PosOutput once = run({"--once", "--screenshot", m_folder.filePath("shot.png")},
                               "Provider=MSDAORA.1;Data Source=store;User ID=pos;Password=s3cret-word");
    // The call's failure is reported by the word empty and a message; the program itself still
    // ends normally.
    EXPECT_EQ(once.exitCode, 0) << once.err;
    EXPECT_EQ(once.out, "empty\n");
    EXPECT_NE(once.err.find("MSDAORA.1"), std::string::npos) << once.err;
    // The message may name the provider but must not repeat the connection string with its
    // password.
    EXPECT_EQ(once.err.find("s3cret-word"), std::string::npos) << "the password was shown: " << once.err;
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath("shot.png"))) << "no screen was shown";
}

TEST_F(Pos, aMissingDatabaseFileEndsTheCallWithEmpty) {
    const PosOutput once = run({"--once", "--screenshot", m_folder.filePath("shot.png")},
                               "Provider=SQLite;Data Source=" + m_folder.filePath("missing.db"));
    EXPECT_EQ(once.exitCode, 0) << once.err;
    EXPECT_EQ(once.out, "empty\n");
    // SQLite by default creates a missing file when it opens it, so the program has to notice the
    // absence beforehand.
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath("missing.db"))) << "--once must not create a database";
}

TEST_F(Pos, initCanRunAgainAndWritesTheParametersFileBesideTheProgram) {
    init();
    // The second run meets a database that is already seeded and must accept it.
    init();
    const TDataPacketPtr parameters =
        LoadPacketFile(QFileInfo(TAV_POS_PROGRAM).absolutePath().toStdString() + "/PARAMETROSZEL.CDS");
    // Fatal, because the two lambdas below index the first row without a check.
    ASSERT_EQ(parameters->rows.size(), 1u);
    const auto text = [&](const char* name) {
        // std::get throws when the column holds another type, so each check covers the field's
        // type as well as its value.
        return std::get<std::string>(parameters->rows[0][static_cast<std::size_t>(parameters->FieldIndex(name))]);
    };
    const auto truth = [&](const char* name) {
        return std::get<bool>(parameters->rows[0][static_cast<std::size_t>(parameters->FieldIndex(name))]);
    };
    EXPECT_EQ(text("CDFILIAL"), "0001");
    EXPECT_EQ(text("CDLOJA"), "01");
    EXPECT_EQ(text("IDESQUEMA"), "001");
    // An empty string is expected here as a value; a field holding something other than text would
    // throw.
    EXPECT_EQ(text("IDTIPCOBRA"), "");
    EXPECT_FALSE(truth("SISTEMAKOSTAVENDE"));
    EXPECT_FALSE(truth("SISTEMAZELNFCE"));
}

TEST_F(Pos, initWritesTheParametersFileInTheBinaryFormAndKeepsItUnlessForced) {
    const std::string file = QFileInfo(TAV_POS_PROGRAM).absolutePath().toStdString() + "/PARAMETROSZEL.CDS";
    // Reads the file afresh at each call, in binary mode so that the bytes come through unchanged.
    const auto contents = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Starting with --force gives a known file whatever an earlier test left beside the program.
    const PosOutput forced = run({"--init", "--force", "--connection", m_connection}, "");
    ASSERT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_NE(forced.out.find("parameters written to " + file), std::string::npos) << forced.out;
    EXPECT_TRUE(contents().starts_with("\x96\x19\xE0\xBD"));

    // A file the host changed (here: saved again as XML) stays as it is.
    SavePacketFile(*LoadPacketFile(file), file, TDataPacketFormat::dfXML);
    // Taken after the file was saved as XML, so the comparison below is with the host's version,
    // byte for byte.
    const std::string changed = contents();
    const PosOutput kept = run({"--init", "--connection", m_connection}, "");
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_NE(kept.out.find("parameters kept in " + file), std::string::npos) << kept.out;
    EXPECT_EQ(contents(), changed);

    // Shows that --force overwrites a changed file too, and leaves the shared file in its binary
    // form for the tests that follow.
    ASSERT_EQ(run({"--init", "--force", "--connection", m_connection}, "").exitCode, 0);
    EXPECT_TRUE(contents().starts_with("\x96\x19\xE0\xBD"));
}

TEST_F(Pos, initReportsADatabaseItCannotOpen) {
    const PosOutput seeded = run({"--init", "--connection", "Provider=MSDAORA.1;Data Source=x"}, "");
    // The same provider under --once ends with code 0 and the word empty; --init has no result to
    // print and reports failure through its code.
    EXPECT_EQ(seeded.exitCode, 1);
    EXPECT_NE(seeded.err.find("MSDAORA.1"), std::string::npos) << seeded.err;
}

// A database that opens but lacks the catalogue, or part of it: the run says what is missing and
// names pos --init, after which the same database works. Before, it ended with the driver's raw
// "no such table: VW_PRODCOMBINADO".
struct DamagedCase {
    const char* name;
    // Compared together with the closing bracket, so both the names and their order must match and
    // nothing may follow them.
    const char* missing;                  // the list the message gives
    // A plain function pointer, so the lambdas in the cases cannot capture anything and get the
    // file as their argument.
    void (*damage)(const QString& file);  // makes the database from nothing
    // True for the cases that drop something, since it must exist first.
    bool seededFirst;                     // the damage is done to a seeded database
};

// Runs the statements over a named connection of its own, so the default connection stays
// untouched.
void runSql(const QString& file, const QStringList& statements) {
    const QString name = QStringLiteral("damage");
    {
        // The handle lives in an inner block because removeDatabase expects that no QSqlDatabase
        // object still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        // Each statement gets a temporary query that is gone before the database is closed.
        for (const QString& sql : statements) ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
        db.close();
    }
    // Frees the name, so the next case can add a connection under it again.
    QSqlDatabase::removeDatabase(name);
}

// GoogleTest finds this by the argument's type. Without it a failing case would be described by
// the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

// Pos already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class PosDamagedDatabase : public Pos, public testing::WithParamInterface<DamagedCase> {};

TEST_P(PosDamagedDatabase, saysWhatIsMissingAndNamesInitWhichMendsIt) {
    const DamagedCase& c = GetParam();
    const QString file = m_folder.filePath("pos.db");
    if (c.seededFirst) init();
    // Comes after the seeding, as init() would put back what the damage removes.
    c.damage(file);
    const PosOutput once = run({"--once", "--screenshot", m_folder.filePath("shot.png")}, m_connection);
    // A missing file gives code 0 and the word empty, but a file that opens without its catalogue
    // gives code 1 and no result.
    EXPECT_EQ(once.exitCode, 1) << once.err;
    EXPECT_EQ(once.out, "");
    EXPECT_NE(once.err.find("No catalogue in the database file '" + file.toStdString() + "' (missing: " + c.missing +
                            "): run pos --init to create it"),
              std::string::npos)
        << once.err;
    EXPECT_EQ(once.err.find("no such table"), std::string::npos) << once.err;

    // Runs on the damaged file as it is, without deleting it, so --init has to add what is
    // missing.
    init();
    const PosOutput mended = run({"--once", "--screenshot", m_folder.filePath("shot.png")}, m_connection);
    EXPECT_EQ(mended.exitCode, 0) << mended.err;
    EXPECT_EQ(mended.out, "null\n") << mended.err;
}

// The first two cases begin without a seeded database and expect every name in the list. The last
// two drop one object from a seeded database, so the message must name that one and no other.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosDamagedDatabase,
    testing::Values(
        DamagedCase{"EmptyFile",
                    "PRODUTO, PRODCOMBINADO, MENUCOMBINADO, TABELAPRECO, FILIAL, LOJA, CLIENTE, ITEMTABELAPRECO, "
                    "VW_PRODCOMBINADO",
                    [](const QString& file) {
                        // Truncate leaves a file of zero length, which SQLite opens without an
                        // error though it has no tables.
                        QFile empty(file);
                        ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    },
                    false},
        DamagedCase{"AnotherProgramsDatabase",
                    "PRODUTO, PRODCOMBINADO, MENUCOMBINADO, TABELAPRECO, FILIAL, LOJA, CLIENTE, ITEMTABELAPRECO, "
                    "VW_PRODCOMBINADO",
                    [](const QString& file) { runSql(file, {"CREATE TABLE NOTES (TEXT VARCHAR(80))"}); }, false},
        DamagedCase{"ViewDropped", "VW_PRODCOMBINADO",
                    [](const QString& file) { runSql(file, {"DROP VIEW VW_PRODCOMBINADO"}); }, true},
        DamagedCase{"MenuDropped", "MENUCOMBINADO",
                    [](const QString& file) { runSql(file, {"DROP TABLE MENUCOMBINADO"}); }, true}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// The ways to give --init a connection string that holds a password without showing it in the
// process list: the environment, a file of the owner's alone, standard input.
TEST_F(Pos, initTakesTheConnectionFromTheEnvironmentAFileOrStandardInput) {
    // The existence of the database file serves as proof that --init reached it through the given
    // string.
    const auto seeded = [this](const char* name) { return QFileInfo(m_folder.filePath(name)).exists(); };
    const PosOutput fromEnvironment = run({"--init"}, "Provider=SQLite;Data Source=" + m_folder.filePath("env.db"));
    EXPECT_EQ(fromEnvironment.exitCode, 0) << fromEnvironment.err;
    EXPECT_TRUE(seeded("env.db"));

    const QString file = m_folder.filePath("connection");
    QFile connection(file);
    ASSERT_TRUE(connection.open(QIODevice::WriteOnly));
    // The line ends in a newline that must not become part of the file name; otherwise file.db
    // would not be found below.
    connection.write(("Provider=SQLite;Data Source=" + m_folder.filePath("file.db") + "\n").toUtf8());
    connection.close();
    // Read permission for the group is enough for a refusal, even when the owner's rights are
    // right.
    connection.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const PosOutput readable = run({"--init", "--connection-file", file}, "");
    EXPECT_EQ(readable.exitCode, 1);
    EXPECT_NE(readable.err.find("may be read by other users; make it its owner's alone (chmod 600)"), std::string::npos)
        << readable.err;
    // The refusal comes before the database is opened, so no file may have appeared.
    EXPECT_FALSE(seeded("file.db"));
    connection.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const PosOutput fromFile = run({"--init", "--connection-file", file}, "");
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_TRUE(seeded("file.db"));

    // A single dash stands for standard input. The text has no newline here, so the end of input
    // has to end the string.
    const PosOutput fromInput = run({"--init", "--connection-file", "-"}, "",
                                    ("Provider=SQLite;Data Source=" + m_folder.filePath("in.db")).toUtf8());
    EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err;
    EXPECT_TRUE(seeded("in.db"));
}

// One refused command line: its arguments and a piece of the message that must explain it.
struct Refusal {
    const char* name;
    QStringList arguments;
    const char* says;
};

class PosCommandLine : public Pos, public testing::WithParamInterface<Refusal> {};

// Nothing runs: a wrong command line, or a mode that needs a display nobody has here.
TEST_P(PosCommandLine, isRefusedSayingWhy) {
    // A usable connection is set, so a refusal cannot come from a missing one.
    const PosOutput refused = run(GetParam().arguments, m_connection);
    // Code 2 sets a refused command line apart from a run that started and failed with 1.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find(GetParam().says), std::string::npos) << refused.err;
}

// The string with the unclosed quote cannot be parsed, yet its password key must still be noticed.
// The last two cases are valid modes refused because run() sets the offscreen platform, under
// which a window would be seen by nobody; with --screenshot the same --once is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosCommandLine,
    testing::Values(Refusal{"unknownArgument", {"--bogus"}, "unknown argument \"--bogus\""},
                    Refusal{"missingValue", {"--once", "--text1"}, "--text1 needs a value"},
                    Refusal{"twoModes", {"--init", "--once"}, "only one of --init and --once"},
                    Refusal{"onceOptionWithoutOnce", {"--flag"}, "go with --once"},
                    Refusal{"forceWithoutInit", {"--once", "--force"}, "--force goes with --init"},
                    Refusal{"connectionWithoutInit", {"--once", "--connection", "x"}, "--connection goes with --init"},
                    Refusal{"passwordOnTheCommandLine",
                            {"--init", "--connection", "Provider=PostgreSQL;Host=h;User ID=u;Password=s3cr3t"},
                            "--connection would show the password to every user of this machine"},
                    Refusal{"passwordInAStringThatDoesNotParse",
                            {"--init", "--connection", "Provider=x;PASSWORD='s3"},
                            "pass the string in POS_CONNECTION"},
                    Refusal{"bothConnectionOptions",
                            {"--init", "--connection", "x", "--connection-file", "f"},
                            "one of --connection and --connection-file"},
                    Refusal{"onceWithoutDisplayOrScreenshot", {"--once"}, "--screenshot FILE"},
                    Refusal{"windowWithoutDisplay", {}, "QT_QPA_PLATFORM=offscreen pos --once --screenshot shot.png"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(Pos, anUnknownArgumentPrintsTheUsage) {
    const PosOutput refused = run({"--bogus"}, m_connection);
    EXPECT_EQ(refused.exitCode, 2);
    // The usage comes on standard error here, while --help prints it on standard output.
    EXPECT_NE(refused.err.find("usage: pos "), std::string::npos) << refused.err;
}

// One question the program answers by itself, with a piece of the expected answer.
struct Information {
    const char* name;
    QStringList arguments;
    const char* prints;
};

class PosInformation : public Pos, public testing::WithParamInterface<Information> {};

// Answered at once on standard output, also beside other arguments, and nothing else runs.
TEST_P(PosInformation, isPrintedAndNothingRuns) {
    const PosOutput answered = run(GetParam().arguments, m_connection);
    EXPECT_EQ(answered.exitCode, 0) << answered.err;
    EXPECT_EQ(answered.err, "");
    EXPECT_NE(answered.out.find(GetParam().prints), std::string::npos) << answered.out;
    // The case that puts --init beside --help matters most: the connection is set, so had --init
    // run, it would have created this file.
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath("pos.db"))) << "no database was touched";
}

// The version text is checked up to the build stamp, which changes from build to build.
INSTANTIATE_TEST_SUITE_P(Cases, PosInformation,
                         testing::Values(Information{"help", {"--help"}, "usage: pos "},
                                         Information{"helpShort", {"-h"}, "pos --help | --version"},
                                         Information{"helpBesideAMode", {"--init", "--help"}, "pos --init"},
                                         Information{"version", {"--version"}, "pos 1.0.0 (built "}),
                         [](const testing::TestParamInfo<Information>& info) { return std::string(info.param.name); });

}  // namespace
