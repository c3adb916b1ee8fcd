// Hosts that are not C++ (examples/c-host, examples/python-host) run the combination screen
// through the module's C interface in a real X server: each installs its own price function and
// search, and the operator builds a combination with the group button and Confirm.
//
// The hosts are those of the build tree, loading the built module, unless the environment names
// others, so that the same cases serve an installed package: TAV_C_HOST_PROGRAM (the C host),
// TAV_PYTHON_HOST_SCRIPT (the Python host, run by python3), and TAV52817_MODULE (the module they
// load; unset there, they find the installed one themselves).

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ConfirmedPacket.h"
#include "PosRun.h"
#include "WindowedProgram.h"
#include "XDisplay.h"
#include "platform/data/DataPacket.h"
#include "platform/data/PacketXml.h"

namespace {

struct Host {
    const char* name;
    const char* variable;  // names the program or script
    const char* built;     // the one of the build tree
    bool script;           // run by python3
};

constexpr struct {
    int x, y;
} kGroupButton1{6 + 75 / 2, 30 + 40 / 2}, kConfirmButton{729 + 70 / 2, 508 + 62 / 2},
    kExitKey{8 + 57 / 2, 524 + 46 / 2};

struct Line {
    double share = 0;
    double price = 0;
};

// The confirmed lines by CDPRODINTE, from the packet the host printed (in either form).
std::map<std::string, Line> confirmedLines(const std::string& output) {
    const auto packet = ReadPacket(output, "host output");
    const int code = packet->FieldIndex("CDPRODINTE");
    const int share = packet->FieldIndex("VRQUANT");
    const int price = packet->FieldIndex("VRPRECO");
    std::map<std::string, Line> lines;
    for (const auto& row : packet->rows) {
        lines[std::get<std::string>(row[code])] = {std::get<double>(row[share]), std::get<double>(row[price])};
    }
    return lines;
}

class HostInRealWindow : public testing::TestWithParam<Host> {
protected:
    void SetUp() override {
        display = XDisplay::fromEnvironment();
        if (!display) GTEST_SKIP() << "TAV_E2E_DISPLAY is unset: no X server for the end-to-end runs";
        installed = qEnvironmentVariableIsSet(GetParam().variable);
        program = installed ? qgetenv(GetParam().variable) : QByteArray(GetParam().built);
        ASSERT_TRUE(folder.isValid());
        display->setCapsLock(false);
    }
    WindowedProgram& start(QStringList arguments = {}) {
        arguments << folder.filePath("host.db");
        QString command = QString::fromLocal8Bit(program);
        if (GetParam().script) {
            arguments.prepend(command);
            command = "python3";
        }
        QProcessEnvironment environment = display->environment();
        if (!installed) environment.insert("TAV52817_MODULE", TAV_BUILT_MODULE);
#ifdef TAV_SANITIZER_RUNTIMES
        // The interpreter is not built with the sanitizers: their runtimes come first, and its
        // own allocations are not this project's to check for leaks.
        if (GetParam().script) {
            environment.insert("LD_PRELOAD", TAV_SANITIZER_RUNTIMES);
            environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        }
#endif
        run = std::make_unique<WindowedProgram>(*display, folder.path(), environment, command, arguments);
        run->waitForWindow(kScreenWidth, kScreenHeight);
        return *run;
    }

    std::optional<XDisplay> display;
    QByteArray program;
    bool installed = false;
    QTemporaryDir folder;
    std::unique_ptr<WindowedProgram> run;
};

// Each press of the group button opens the host's search, which chooses the next row it is
// offered, in the order the screen shows them (by name: Calabresa, Margherita, Mussarela); the
// host prices both, and the highest-price rule gives both lines the higher price.
TEST_P(HostInRealWindow, twoFlavoursChosenThroughTheHostsSearchArePricedByTheHost) {
    WindowedProgram& screen = start();
    screen.click(kGroupButton1.x, kGroupButton1.y);
    screen.click(kGroupButton1.x, kGroupButton1.y);
    screen.click(kConfirmButton.x, kConfirmButton.y);

    const WindowedProgram::Ended ended = screen.waitForEnd();
    ASSERT_EQ(ended.exitCode, 0) << ended.out << ended.err;
    const std::map<std::string, Line> lines = confirmedLines(ended.out);
    ASSERT_EQ(lines.size(), 2u) << ended.out << ended.err;
    ASSERT_TRUE(lines.count("PZCA") && lines.count("PZMA")) << ended.out << ended.err;
    EXPECT_DOUBLE_EQ(lines.at("PZCA").share, 0.5);
    EXPECT_DOUBLE_EQ(lines.at("PZMA").share, 0.5);
    EXPECT_DOUBLE_EQ(lines.at("PZCA").price, 34.5);
    EXPECT_DOUBLE_EQ(lines.at("PZMA").price, 34.5);
    EXPECT_EQ(packetRows(ended.out), (ConfirmedRows{{"PZCA", "0.500"}, {"PZMA", "0.500"}}));
}

TEST_P(HostInRealWindow, theResultComesInTheBinaryFormWhenTheHostAsksForIt) {
    WindowedProgram& screen = start({"--binary"});
    screen.click(kGroupButton1.x, kGroupButton1.y);
    screen.click(kConfirmButton.x, kConfirmButton.y);

    const WindowedProgram::Ended ended = screen.waitForEnd();
    ASSERT_EQ(ended.exitCode, 0) << ended.err;
    ASSERT_EQ(ended.out.substr(0, 4), std::string("\x96\x19\xE0\xBD", 4)) << "not the binary form";
    const std::map<std::string, Line> lines = confirmedLines(ended.out);
    ASSERT_EQ(lines.size(), 1u) << ended.err;
    EXPECT_DOUBLE_EQ(lines.at("PZCA").share, 1.0);
    EXPECT_DOUBLE_EQ(lines.at("PZCA").price, 34.5);
    EXPECT_EQ(packetRows(ended.out), (ConfirmedRows{{"PZCA", "1.000"}}));
}

TEST_P(HostInRealWindow, leavingWithExitPrintsNull) {
    WindowedProgram& screen = start();
    screen.click(kExitKey.x, kExitKey.y);

    const WindowedProgram::Ended ended = screen.waitForEnd();
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(ended.out, "null\n");
}

const Host kHosts[] = {
    {"CHost", "TAV_C_HOST_PROGRAM", TAV_BUILT_C_HOST, false},
    {"PythonHost", "TAV_PYTHON_HOST_SCRIPT", TAV_SOURCE_PYTHON_HOST, true},
};

std::string hostName(const testing::TestParamInfo<Host>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Hosts, HostInRealWindow, testing::ValuesIn(kHosts), hostName);

}  // namespace
