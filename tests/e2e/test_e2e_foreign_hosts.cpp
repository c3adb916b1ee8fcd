// Hosts written in other languages that load the built module with dlopen, call it on its error,
// null and packet paths, unload and load it again, and exit: the process must end with status 0
// (a crash at exit is what a host meets first when the module's unload work touches state that
// the exit handlers already destroyed). Under the sanitizer build the C host is instrumented too,
// so LeakSanitizer checks the whole run at exit.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "Process.h"
#include "RealWindowTest.h"
#include "WindowedProgram.h"
#include "XDisplay.h"

namespace {

std::vector<std::string> resultLines(const std::string& out) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        if (line.rfind("result: ", 0) == 0) lines.push_back(line.substr(8));
        start = end + 1;
    }
    return lines;
}

bool holdsCode(const std::string& packet, const std::string& code) {
    return packet.find("CDPRODINTE=\"" + code + "\"") != std::string::npos;
}

class ForeignHost : public RealWindowTest {
protected:
    void SetUp() override {
        RealWindowTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(folder.isValid());
        environment = display->environment();
        environment.insert("POS_CONNECTION", QString::fromStdString(seedDemoDatabase(*display, folder.path())));
    }

    // The steps every host runs: two calls that end in an error (each shown in a message box that
    // the operator closes), one left with Esc, then the module unloaded and loaded again and a
    // combination of two flavours confirmed.
    static QStringList steps() { return {"nolist", "badxml", "call", "reload", "call"}; }

    WindowedProgram::Ended runHost(const QString& host, const QStringList& arguments) {
        WindowedProgram program(*display, folder.path(), environment, host, arguments, 60000);
        driveSteps(program);
        return program.waitForEnd();
    }

    void driveSteps(WindowedProgram& host) {
        for (int error = 0; error < 2; ++error) {
            host.waitForNextWindow();
            host.key("Return");
        }
        host.waitForWindow(kScreenWidth, kScreenHeight);
        host.key("Escape");
        host.waitForWindow(kScreenWidth, kScreenHeight);
        for (const char* code : {"CALG", "QQJG"}) {
            host.type(code);
            host.key("Return");
        }
        host.key("alt+c");
    }

    void expectResults(const WindowedProgram::Ended& ended) {
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        const std::vector<std::string> results = resultLines(ended.out);
        ASSERT_EQ(results.size(), 4u) << ended.out << ended.err;
        EXPECT_EQ(results[0], "empty");
        EXPECT_EQ(results[1], "empty");
        EXPECT_EQ(results[2], "null");
        EXPECT_TRUE(holdsCode(results[3], "CALG") && holdsCode(results[3], "QQJG")) << results[3];
        EXPECT_EQ(packetRows(results[3]), (ConfirmedRows{{"CALG", "0.500"}, {"QQJG", "0.500"}}));
    }

    QStringList listArguments() const {
        const QString lists = QString(TAV_HOST_LISTS);
        return {QString(TAV_MODULE_FILE), lists + "/candidates.xml", lists + "/menu.xml"};
    }

    QTemporaryDir folder;
    QProcessEnvironment environment;
};

// The module finds the parameters file beside the host's executable, so the host runs from the
// till's folder.
TEST_F(ForeignHost, cHostCallsEveryPathReloadsAndExitsCleanly) {
    const QString host = folder.filePath("c_host");
    ASSERT_TRUE(QFile::copy(QString(TAV_C_HOST), host));
    expectResults(runHost(host, listArguments() + steps()));
}

// Debian's interpreter, copied into the till's folder: the executable beside which the module
// looks for its parameters file. It finds its standard library at its configured prefix.
TEST_F(ForeignHost, pythonHostCallsEveryPathReloadsAndExitsCleanly) {
#ifdef TAV_SANITIZED
    GTEST_SKIP() << "an uninstrumented interpreter cannot load the sanitizer build of the module";
#endif
    const QString interpreter = QFileInfo("/usr/bin/python3").canonicalFilePath();
    if (interpreter.isEmpty()) GTEST_SKIP() << "no /usr/bin/python3 (Debian package python3)";
    const QString host = folder.filePath("python3");
    ASSERT_TRUE(QFile::copy(interpreter, host));
    QFile::setPermissions(host, QFile::permissions(host) | QFileDevice::ExeOwner);
    expectResults(runHost(host, QStringList{QString(TAV_HOST_LISTS) + "/python_host.py"} + listArguments() + steps()));
}

// The plainest host of all: it loads the module and exits. The module's load and unload work
// runs around the exit handlers with no call in between.
TEST(ForeignHostWithoutCalls, loadsTheModuleAndExitsCleanly) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList lists{QString(TAV_MODULE_FILE), QString(TAV_HOST_LISTS) + "/candidates.xml",
                            QString(TAV_HOST_LISTS) + "/menu.xml"};
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const ProcessOutput c = runProgram(QString(TAV_C_HOST), lists, environment, 30000);
    EXPECT_TRUE(c.finished && c.exitCode == 0) << c.exitCode << c.err;
    const ProcessOutput reloaded = runProgram(QString(TAV_C_HOST), lists + QStringList{"reload"}, environment, 30000);
    EXPECT_TRUE(reloaded.finished && reloaded.exitCode == 0) << reloaded.exitCode << reloaded.err;
#ifndef TAV_SANITIZED
    const ProcessOutput python = runProgram(
        "/usr/bin/python3", QStringList{QString(TAV_HOST_LISTS) + "/python_host.py"} + lists, environment, 30000);
    EXPECT_TRUE(python.finished && python.exitCode == 0) << python.exitCode << python.err;
#endif
}

}  // namespace
