// Hosts of every kind call the module as programs of their own (module_host): one without a
// display gets a clear message and the empty value at once instead of a screen nobody sees; one
// running a QCoreApplication gets a clear error, not a crash; one with its own QApplication has
// it used as it is.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace {

struct HostCase {
    const char* name;
    QStringList arguments;  // after the module's file
    const char* platform;   // QT_QPA_PLATFORM; "" leaves it unset
    std::string printed;    // expected on standard output
    std::string logged;     // expected on standard error ("" for nothing of the module's)
};

// The environment of a machine without a display: no DISPLAY, no WAYLAND_DISPLAY.
QProcessEnvironment withoutDisplay(const char* platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    if (*platform) environment.insert("QT_QPA_PLATFORM", platform);
    return environment;
}

class HostProgram : public testing::TestWithParam<HostCase> {};

TEST_P(HostProgram, endsAtOnceWithAClearMessageOrUsesTheHostsApplication) {
    const HostCase& c = GetParam();
    QProcess host;
    host.setProcessEnvironment(withoutDisplay(c.platform));
    host.start(TAV_MODULE_HOST, QStringList{TAV_MODULE_FILE} + c.arguments);
    ASSERT_TRUE(host.waitForStarted(10000)) << host.errorString().toStdString();
    const bool ended = host.waitForFinished(60000);
    if (!ended) {
        host.kill();
        host.waitForFinished(5000);
    }
    const std::string out = host.readAllStandardOutput().toStdString();
    const std::string err = host.readAllStandardError().toStdString();
    ASSERT_TRUE(ended) << "the call waited on a screen nobody can see";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(host.exitCode(), 0) << err;
    EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    if (c.logged.empty()) {
        EXPECT_EQ(err.find("tav52817:"), std::string::npos) << err;
    } else {
        EXPECT_NE(err.find("tav52817: " + c.logged), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostProgram,
    testing::Values(
        HostCase{"noDisplayLogsWhereNoMessageBoxCanShow", {"none"}, "", "result: empty\n", "No display is available"},
        HostCase{"noDisplayTellsTheHostsOwnMensagem", {"none", "--notices"}, "", "notice: No display is available", ""},
        HostCase{"coreApplicationGetsAClearError",
                 {"core"},
                 "",
                 "result: empty\napplication: the host's\n",
                 "No window can be shown: the program runs a Qt application without windows (QCoreApplication)"},
        HostCase{
            "ownApplicationIsUsedAsItIs", {"widgets"}, "offscreen", "result: null\napplication: the host's\n", ""}),
    [](const testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

}  // namespace
