// The host's contract as a C host meets it (tests/e2e/hosts/c_host.c, loading the built module
// with dlopen): a display nobody answers, two threads calling at once, a call on a wrong thread,
// every error code reached by a real failure, the host's message box and log told what the
// module shows, the exported names found by dlsym. The host must never die of what it is told.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "PosRun.h"
#include "Process.h"
#include "RealWindowTest.h"
#include "WindowedProgram.h"
#include "XDisplay.h"

namespace {

using Fields = std::vector<std::string>;

// The tab-separated lines the host printed whose first field is kind, without that field.
std::vector<Fields> linesOf(const std::string& out, const std::string& kind) {
    std::vector<Fields> lines;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        Fields fields;
        std::size_t field = start;
        while (field <= end) {
            const std::size_t tab = std::min(out.find('\t', field), end);
            fields.push_back(out.substr(field, tab - field));
            field = tab + 1;
        }
        if (!fields.empty() && fields.front() == kind) lines.emplace_back(fields.begin() + 1, fields.end());
        start = end + 1;
    }
    return lines;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class HostContract : public RealWindowTest {
protected:
    void SetUp() override {
        RealWindowTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(folder.isValid());
        environment = display->environment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("LANG", "en_US.UTF-8");  // the language the assertions are written in
        environment.remove("LC_ALL");
        environment.remove("LC_MESSAGES");
        environment.remove("POS_CONNECTION");  // each run names its database, or none
        QFile(QString::fromStdString(path("empty.db"))).open(QIODevice::WriteOnly);  // the smallest working database
    }

public:  // for the cases' tables
    std::string path(const std::string& name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string lists() const { return std::string(TAV_HOST_LISTS) + "/candidates.xml"; }
    std::string menu() const { return std::string(TAV_HOST_LISTS) + "/menu.xml"; }
    std::string emptyDatabase() const { return "connection=Provider=SQLite;Data Source=" + path("empty.db"); }

    // A file in the test's folder, made of the shipped candidate list with one text replaced.
    std::string listLike(const std::string& name, const std::string& from, const std::string& to) const {
        QFile shipped(QString::fromStdString(lists()));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        std::string text = shipped.readAll().toStdString();
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        QFile file(QString::fromStdString(path(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path(name);
    }

protected:
    QStringList arguments(const std::vector<std::string>& steps) const {
        QStringList all{QString(TAV_MODULE_FILE), QString::fromStdString(lists()), QString::fromStdString(menu())};
        for (const std::string& step : steps) all << QString::fromStdString(step);
        return all;
    }

    // A run that shows no window: it must end by itself.
    ProcessOutput run(const std::vector<std::string>& steps, const QProcessEnvironment& env) const {
        return runProgram(QString(TAV_C_HOST), arguments(steps), env, 60000);
    }
    ProcessOutput run(const std::vector<std::string>& steps) const { return run(steps, environment); }

    // A run whose calls show the combination screen, driven by drive; returns once it ended.
    WindowedProgram::Ended runWithScreen(const std::vector<std::string>& steps,
                                         const std::function<void(WindowedProgram&)>& drive,
                                         const QProcessEnvironment* env = nullptr) const {
        WindowedProgram host(*display, folder.path(), env ? *env : environment, QString(TAV_C_HOST), arguments(steps),
                             60000);
        drive(host);
        return host.waitForEnd();
    }

    static void leaveTheScreen(WindowedProgram& host) {
        host.waitForWindow(kScreenWidth, kScreenHeight);
        host.key("Escape");
    }

    QTemporaryDir folder;
    QProcessEnvironment environment;
};

// --- Displays that cannot be had ------------------------------------------------------------------

struct DisplayCase {
    const char* name;
    const char* display;   // DISPLAY; "" unset; "real": the test's X server
    const char* platform;  // QT_QPA_PLATFORM; "" unset
    const char* named;     // what the message must name
};

class UnusableDisplay : public HostContract, public testing::WithParamInterface<DisplayCase> {};

// Qt itself would print "could not connect to display" and end the host (status 134).
TEST_P(UnusableDisplay, endsTheCallWithNoDisplayAndTheHostGoesOn) {
    const DisplayCase& c = GetParam();
    QProcessEnvironment env = environment;
    const std::string displayName = c.display == std::string("real") ? display->name() : c.display;
    if (displayName.empty())
        env.remove("DISPLAY");
    else
        env.insert("DISPLAY", QString::fromStdString(displayName));
    env.remove("XDG_SESSION_TYPE");
    if (*c.platform)
        env.insert("QT_QPA_PLATFORM", c.platform);
    else
        env.remove("QT_QPA_PLATFORM");
    const ProcessOutput out = run({"box", emptyDatabase(), "c-call", "c-call"}, env);
    ASSERT_TRUE(out.finished) << out.err;
    EXPECT_EQ(out.exitCode, 0) << out.out << out.err;
    const std::vector<Fields> states = linesOf(out.out, "state");
    ASSERT_EQ(states.size(), 2u) << "the host made its second call too: " << out.out << out.err;
    for (const Fields& state : states) {
        ASSERT_EQ(state.size(), 3u) << out.out;
        EXPECT_EQ(state[0], "ERROR");
        EXPECT_EQ(state[1], "TAV52817_ERR_NO_DISPLAY");
        EXPECT_TRUE(contains(state[2], c.named)) << state[2];
    }
    const std::vector<Fields> notices = linesOf(out.out, "notice");
    ASSERT_EQ(notices.size(), 2u) << "the host's message box is told: " << out.out;
    EXPECT_TRUE(contains(notices[0][1], c.named)) << notices[0][1];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableDisplay,
    testing::Values(DisplayCase{"anXDisplayNobodyAnswers", ":4242", "", "the X display ':4242'"},
                    DisplayCase{"xcbAskedForOnADisplayNobodyAnswers", ":4242", "xcb", "the X display ':4242'"},
                    DisplayCase{"noDisplayAtAll", "", "", "neither DISPLAY nor WAYLAND_DISPLAY"},
                    DisplayCase{"aPlatformThatIsNotInstalled", "real", "nosuchplatform", "'nosuchplatform'"},
                    DisplayCase{"waylandWithoutACompositor", "real", "wayland", "wayland"}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

// --- Threads ----------------------------------------------------------------------------------------

struct RaceCase {
    const char* name;
    std::vector<std::string> box;  // the message box step: the host's, or none (the reference box)
};

class TwoThreadsAtOnce : public HostContract, public testing::WithParamInterface<RaceCase> {};

// Two threads released together by a barrier, in a fresh process each time, as a host starting
// two tills' worth of work at once: exactly one call runs (and shows its screen, which the
// operator leaves), the other is refused at once as busy, building no window and showing no
// message; the process ends cleanly.
TEST_P(TwoThreadsAtOnce, oneCallRunsAndTheOtherIsRefusedAsBusy) {
    constexpr int kRuns = 30;
    for (int runNumber = 1; runNumber <= kRuns; ++runNumber) {
        std::vector<std::string> steps = GetParam().box;
        steps.insert(steps.end(), {"log", emptyDatabase(), "c-race"});
        const WindowedProgram::Ended ended = runWithScreen(steps, leaveTheScreen);
        ASSERT_EQ(ended.exitCode, 0) << "run " << runNumber << ": " << ended.out << ended.err;
        const std::vector<Fields> races = linesOf(ended.out, "race");
        ASSERT_EQ(races.size(), 2u) << "run " << runNumber << ": " << ended.out;
        int refused = 0, left = 0;
        for (const Fields& race : races) {
            if (race[1] == "ERROR" && race[2] == "TAV52817_ERR_BUSY") ++refused;
            if (race[1] == "NULL" && race[2] == "TAV52817_ERR_NONE") ++left;
        }
        ASSERT_EQ(refused, 1) << "run " << runNumber << ": " << ended.out;
        ASSERT_EQ(left, 1) << "run " << runNumber << ": " << ended.out;
        EXPECT_TRUE(linesOf(ended.out, "notice").empty()) << "the refusal shows nothing: " << ended.out;
        const std::vector<Fields> logged = linesOf(ended.out, "log");
        ASSERT_EQ(logged.size(), 1u) << ended.out;
        EXPECT_TRUE(contains(logged[0][0], "one call at a time")) << logged[0][0];
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, TwoThreadsAtOnce,
                         testing::Values(RaceCase{"theHostsMessageBox", {"box"}},
                                         RaceCase{"theReferenceMessageBox", {}}),
                         [](const testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

// The Qt application is the main thread's once its first call made it; a call from another
// thread is refused at once, the next call on the main thread runs as usual.
TEST_F(HostContract, aCallOnAnotherThreadThanTheApplicationsIsRefused) {
    for (const bool hostsBox : {true, false}) {
        std::vector<std::string> steps;
        if (hostsBox) steps.push_back("box");
        steps.insert(steps.end(), {"log", emptyDatabase(), "c-call", "c-thread", "c-call"});
        const WindowedProgram::Ended ended = runWithScreen(steps, [](WindowedProgram& host) {
            leaveTheScreen(host);
            leaveTheScreen(host);
        });
        ASSERT_EQ(ended.exitCode, 0) << ended.out << ended.err;
        const std::vector<Fields> states = linesOf(ended.out, "state");
        ASSERT_EQ(states.size(), 3u) << ended.out;
        EXPECT_EQ(states[0], (Fields{"NULL", "TAV52817_ERR_NONE", ""}));
        EXPECT_EQ(states[1][0], "ERROR");
        EXPECT_EQ(states[1][1], "TAV52817_ERR_WRONG_THREAD");
        EXPECT_TRUE(contains(states[1][2], "thread other than the one that owns the Qt application")) << states[1][2];
        EXPECT_EQ(states[2], (Fields{"NULL", "TAV52817_ERR_NONE", ""}));
        EXPECT_TRUE(linesOf(ended.out, "notice").empty()) << ended.out;
        EXPECT_EQ(linesOf(ended.out, "log"), (std::vector<Fields>{{states[1][2]}}));
    }
}

// --- Every error code, each reached by a real failure ---------------------------------------------

struct CodeCase {
    const char* name;
    std::function<std::vector<std::string>(const HostContract&)> steps;  // before the call
    const char* code;
    const char* textContains;
    const char* call = "c-call";
};

class ErrorCode : public HostContract, public testing::WithParamInterface<CodeCase> {};

// Each ends the call with TAV52817_ERROR; the host's message box shows the error while
// tav52817_last_error_code() and tav52817_last_error() already say it, and keep saying it after.
TEST_P(ErrorCode, endsTheCallWithItsCodeAndItsWholeText) {
    const CodeCase& c = GetParam();
    std::vector<std::string> steps{"box"};
    for (const std::string& step : c.steps(*this)) steps.push_back(step);
    steps.push_back(c.call);
    const ProcessOutput out = run(steps);
    ASSERT_TRUE(out.finished) << out.err;
    ASSERT_EQ(out.exitCode, 0) << out.out << out.err;
    const std::vector<Fields> states = linesOf(out.out, "state");
    ASSERT_EQ(states.size(), 1u) << out.out << out.err;
    EXPECT_EQ(states[0][0], "ERROR");
    EXPECT_EQ(states[0][1], c.code);
    EXPECT_TRUE(contains(states[0][2], c.textContains)) << states[0][2];
    const std::vector<Fields> notices = linesOf(out.out, "notice");
    ASSERT_EQ(notices.size(), 1u) << out.out;
    EXPECT_EQ(notices[0][0], c.code) << "the code is known while the box shows the error";
    EXPECT_EQ(notices[0][2], states[0][2]);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorCode,
    testing::Values(
        CodeCase{"noPlaceForTheResult",
                 [](const HostContract& t) { return std::vector<std::string>{t.emptyDatabase()}; },
                 "TAV52817_ERR_BAD_ARGUMENT", "without a place for the result", "c-noresult"},
        CodeCase{"anUnknownResultForm",
                 [](const HostContract& t) { return std::vector<std::string>{t.emptyDatabase()}; },
                 "TAV52817_ERR_BAD_ARGUMENT", "unknown packet form 9", "c-form=9"},
        CodeCase{"aCandidateListThatIsNoPacket",
                 [](const HostContract& t) {
                     return std::vector<std::string>{"lists=" + t.listLike("broken.xml", "<ROWDATA>", "<ROWDATA") +
                                                     "," + t.menu()};
                 },
                 "TAV52817_ERR_BAD_CANDIDATE_LIST", "candidate list: malformed XML"},
        CodeCase{
            "aCandidateListWithAFieldTooMany",
            [](const HostContract& t) {
                return std::vector<std::string>{
                    t.emptyDatabase(), "lists=" +
                                           t.listLike("extra.xml", "</FIELDS>",
                                                      "<FIELD attrname=\"EXTRA\" fieldtype=\"string\" WIDTH=\"5\"/>"
                                                      "</FIELDS>") +
                                           "," + t.menu()};
            },
            "TAV52817_ERR_BAD_CANDIDATE_LIST", "The candidate list has a field 'EXTRA' that its records do not have"},
        CodeCase{"aMenuListThatIsNoPacket",
                 [](const HostContract& t) {
                     QFile file(QString::fromStdString(t.path("menu.txt")));
                     EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                     file.write("not a list");
                     return std::vector<std::string>{"lists=" + t.lists() + "," + t.path("menu.txt")};
                 },
                 "TAV52817_ERR_BAD_MENU_LIST", "menu list"},
        CodeCase{"aParametersFileThatIsNoList",
                 [](const HostContract& t) {
                     QFile file(QString::fromStdString(t.path("PARAMETROSZEL.CDS")));
                     EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                     file.write("not a list");
                     return std::vector<std::string>{t.emptyDatabase(), "params=" + t.path("PARAMETROSZEL.CDS")};
                 },
                 "TAV52817_ERR_BAD_PARAMETERS_FILE", "PARAMETROSZEL.CDS"},
        CodeCase{"aDatabaseFileThatIsMissing",
                 [](const HostContract& t) {
                     return std::vector<std::string>{"connection=Provider=SQLite;Data Source=" + t.path("none.db")};
                 },
                 "TAV52817_ERR_DATABASE_UNREACHABLE", "none.db' does not exist"},
        CodeCase{"noConnectionStringAtAll", [](const HostContract&) { return std::vector<std::string>{}; },
                 "TAV52817_ERR_DATABASE_UNREACHABLE", "The connection string is empty"},
        CodeCase{"aConnectionStringSourceThatFails",
                 [](const HostContract&) { return std::vector<std::string>{"connection-fail"}; },
                 "TAV52817_ERR_CALLBACK", "the host's settings are not readable"}),
    [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

TEST_F(HostContract, anUnreadableTranslationCatalogueIsRefusedWithItsCode) {
    const ProcessOutput out = run({"catalogue=" + path("absent.lng")});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    const std::vector<Fields> lines = linesOf(out.out, "catalogue");
    ASSERT_EQ(lines.size(), 1u) << out.out;
    EXPECT_EQ(lines[0], (Fields{"FAILED", "TAV52817_ERR_CATALOGUE",
                                "Cannot read the language resource \"" + path("absent.lng") + "\""}));
}

// A host that allows its process only so much memory: the candidate list does not fit, the call
// ends with its code and the host goes on (its next call runs).
TEST_F(HostContract, memoryThatRunsOutEndsTheCallWithItsCode) {
#ifdef TAV_SANITIZED
    GTEST_SKIP() << "the sanitizers' allocator does not give memory back to a limit of the address space";
#endif
    const WindowedProgram::Ended ended =
        runWithScreen({"box", emptyDatabase(), "oom", "c-call"}, [](WindowedProgram& host) { leaveTheScreen(host); });
    ASSERT_EQ(ended.exitCode, 0) << ended.out << ended.err;
    const std::vector<Fields> states = linesOf(ended.out, "state");
    ASSERT_EQ(states.size(), 2u) << ended.out;
    EXPECT_EQ(states[0][0], "ERROR");
    EXPECT_EQ(states[0][1], "TAV52817_ERR_OUT_OF_MEMORY");
    EXPECT_EQ(states[1], (Fields{"NULL", "TAV52817_ERR_NONE", ""}));
}

// A statement of the host's own on the call's session, through tav52817_session_execute: one the
// server does not answer within the connection's Command Timeout, and one it refuses.
TEST_F(HostContract, theHostsOwnStatementsGiveTheDatabaseCodes) {
    const QByteArray server = qgetenv("TAV_PG_CONNECTION");
    if (server.isEmpty()) GTEST_SKIP() << "TAV_PG_CONNECTION is unset: no PostgreSQL server";
    QProcessEnvironment env = environment;
    env.insert("TAV_HOST_CONNECTION", QString::fromUtf8(server) + ";Command Timeout=1");
    const struct {
        const char* sql;
        const char* code;
        const char* textContains;
    } statements[] = {
        {"SELECT pg_sleep(5)", "TAV52817_ERR_DATABASE_TIMEOUT", "statement timeout"},
        {"SELEKT 1", "TAV52817_ERR_DATABASE", "syntax error"},
    };
    for (const auto& statement : statements) {
        const ProcessOutput out = run(
            {"box", "connection=env:TAV_HOST_CONNECTION", std::string("session-sql=") + statement.sql, "c-call"}, env);
        ASSERT_EQ(out.exitCode, 0) << out.err;
        const std::vector<Fields> sessions = linesOf(out.out, "session");
        ASSERT_EQ(sessions.size(), 1u) << out.out << out.err;
        EXPECT_EQ(sessions[0][0], statement.code) << statement.sql;
        EXPECT_TRUE(contains(sessions[0][1], statement.textContains)) << sessions[0][1];
        EXPECT_FALSE(contains(out.out + out.err, server.toStdString().substr(server.indexOf("Password=") + 9)))
            << "the password is never shown";
        // The preparation answered the failure: the call ends as a failed callback.
        const std::vector<Fields> states = linesOf(out.out, "state");
        ASSERT_EQ(states.size(), 1u) << out.out;
        EXPECT_EQ(states[0][1], "TAV52817_ERR_CALLBACK");
    }
}

// While the screen runs, a notice is an error too: the host's box shows the refused price, and
// asked from the box, the code and the whole text say what it is; the call then ends well.
TEST_F(HostContract, aRefusedPriceIsShownWithItsCodeAndTheCallGoesOn) {
    const WindowedProgram::Ended ended =
        runWithScreen({"box", "price-refuse", emptyDatabase(), "c-call"}, [](WindowedProgram& host) {
            host.waitForWindow(kScreenWidth, kScreenHeight);
            host.type("CALG");
            host.key("Return");
            host.key("Escape");
        });
    ASSERT_EQ(ended.exitCode, 0) << ended.out << ended.err;
    const std::vector<Fields> notices = linesOf(ended.out, "notice");
    ASSERT_EQ(notices.size(), 1u) << ended.out;
    EXPECT_EQ(notices[0], (Fields{"TAV52817_ERR_PRICE_FUNCTION", "Preço do produto deve ser cadastrado.", "PRECNCAD"}));
    EXPECT_EQ(linesOf(ended.out, "state"), (std::vector<Fields>{{"NULL", "TAV52817_ERR_NONE", ""}}));
}

// --- The whole error message ---------------------------------------------------------------------

// The operator reads the summary in their language followed by the cause (the driver's text); the
// host's log keeps it; tav52817_last_error keeps the whole English text.
TEST_F(HostContract, aDatabaseErrorIsShownWholeInTheOperatorsLanguage) {
    QFile corrupt(QString::fromStdString(path("corrupt.db")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(QByteArray(4096, 'x'));
    corrupt.close();
    QProcessEnvironment env = environment;
    env.insert("LANG", "pt_BR.UTF-8");
    const ProcessOutput out =
        run({"box", "log", "connection=Provider=SQLite;Data Source=" + path("corrupt.db"), "c-call"}, env);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    const std::vector<Fields> notices = linesOf(out.out, "notice");
    ASSERT_EQ(notices.size(), 1u) << out.out;
    EXPECT_EQ(notices[0][0], "TAV52817_ERR_DATABASE_UNREACHABLE");
    // The cause as SQLite's driver gives it.
    const std::string cause = "Unable to execute statement: file is not a database";
    EXPECT_EQ(notices[0][1],
              "O arquivo '" + path("corrupt.db") + "' não é um banco de dados SQLite utilizável: " + cause);
    const std::string english = "The file '" + path("corrupt.db") + "' is not a usable SQLite database: " + cause;
    EXPECT_EQ(notices[0][2], english);
    EXPECT_EQ(linesOf(out.out, "state"),
              (std::vector<Fields>{{"ERROR", "TAV52817_ERR_DATABASE_UNREACHABLE", english}}));
    EXPECT_EQ(linesOf(out.out, "log"), (std::vector<Fields>{{english}}));
}

// The reference price function on a database without the catalogue: the price query fails, and
// the notice says why.
TEST_F(HostContract, aFailedPriceRequestIsShownWithItsCause) {
    QProcessEnvironment env = environment;
    env.insert("LANG", "pt_BR.UTF-8");
    const WindowedProgram::Ended ended = runWithScreen(
        {"box", "log", emptyDatabase(), "c-call"},
        [](WindowedProgram& host) {
            host.waitForWindow(kScreenWidth, kScreenHeight);
            host.type("CALG");
            host.key("Return");
            host.key("Escape");
        },
        &env);
    ASSERT_EQ(ended.exitCode, 0) << ended.out << ended.err;
    const std::vector<Fields> notices = linesOf(ended.out, "notice");
    ASSERT_EQ(notices.size(), 1u) << ended.out;
    EXPECT_EQ(notices[0][0], "TAV52817_ERR_PRICE_FUNCTION");
    EXPECT_EQ(notices[0][1].rfind("A consulta de preço falhou: ", 0), 0u) << notices[0][1];
    EXPECT_EQ(notices[0][2].rfind("The price query failed: ", 0), 0u) << notices[0][2];
    EXPECT_TRUE(contains(notices[0][2], "no such table")) << notices[0][2];
    EXPECT_EQ(notices[0][1].substr(notices[0][1].find(": ")), notices[0][2].substr(notices[0][2].find(": ")))
        << "the same cause";
    EXPECT_EQ(linesOf(ended.out, "log"), (std::vector<Fields>{{notices[0][2]}}));
}

// --- The host's log and the exports ---------------------------------------------------------------

TEST_F(HostContract, aFailingMessageBoxIsReportedToTheHostsLog) {
    const ProcessOutput out = run({"log", "box-fail", "connection-fail", "c-call"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(linesOf(out.out, "log"),
              (std::vector<Fields>{
                  {"The host's message box failed (code 7) showing: the host's settings are not readable"}}));
    EXPECT_FALSE(contains(out.err, "message box failed")) << "not on standard error: " << out.err;
}

TEST_F(HostContract, releaseCallStateIsFoundByItsPlainName) {
    const ProcessOutput out = run({"dlsym"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(linesOf(out.out, "dlsym"), (std::vector<Fields>{{"ReleaseCallState", "found"}}));
}

TEST_F(HostContract, everyCodeHasItsNameAndAnUnknownOneSaysSo) {
    const ProcessOutput out = run({"names"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    const std::vector<Fields> names = linesOf(out.out, "name");
    const std::vector<std::string> expected{"TAV52817_ERR_NONE",
                                            "TAV52817_ERR_NO_DISPLAY",
                                            "TAV52817_ERR_BUSY",
                                            "TAV52817_ERR_WRONG_THREAD",
                                            "TAV52817_ERR_BAD_ARGUMENT",
                                            "TAV52817_ERR_BAD_CANDIDATE_LIST",
                                            "TAV52817_ERR_BAD_MENU_LIST",
                                            "TAV52817_ERR_BAD_PARAMETERS_FILE",
                                            "TAV52817_ERR_DATABASE_UNREACHABLE",
                                            "TAV52817_ERR_DATABASE_TIMEOUT",
                                            "TAV52817_ERR_DATABASE",
                                            "TAV52817_ERR_PRICE_FUNCTION",
                                            "TAV52817_ERR_CALLBACK",
                                            "TAV52817_ERR_CATALOGUE",
                                            "TAV52817_ERR_OUT_OF_MEMORY",
                                            "TAV52817_ERR_INTERNAL",
                                            "TAV52817_ERR_UNKNOWN"};
    ASSERT_EQ(names.size(), expected.size()) << out.out;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(names[i], (Fields{std::to_string(i), expected[i]}));
}

}  // namespace
