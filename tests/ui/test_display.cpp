// Whether windows can be shown, found out before Qt tries (Qt ends the process when it cannot
// start a platform): the platforms Qt would try from the environment, and for each its plugin and,
// for X and Wayland, a display that really answers.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "platform/ui/Application.h"

namespace {

// Gives each test an environment without the five variables and puts the old one back afterwards.
// The environment belongs to the whole process, so a value left behind would change what later
// tests find.
class DisplayEnvironment : public testing::Test {
protected:
    static constexpr std::array<const char*, 5> kVariables{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                                           "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};
    void SetUp() override {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            m_saved[i] = qgetenv(kVariables[i]);
            // Kept apart from the value, because qgetenv gives an empty array both for an unset
            // variable and for one set to nothing, and TearDown must restore the right one of the
            // two.
            m_wasSet[i] = qEnvironmentVariableIsSet(kVariables[i]);
            qunsetenv(kVariables[i]);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (m_wasSet[i])
                qputenv(kVariables[i], m_saved[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }
    // An empty value removes the variable, so the tables below can write "" for unset. The pointer
    // is read at once and must not be null.
    static void set(const char* variable, const char* value) {
        if (*value)
            qputenv(variable, value);
        else
            qunsetenv(variable);
    }
    // The X server the end-to-end runs share, when there is one.
    std::string realXDisplay() const {
        // Looks in the saved values, since SetUp has already removed DISPLAY from the environment
        // by the time a test asks. A DISPLAY that was set but empty counts as none.
        for (std::size_t i = 0; i < kVariables.size(); ++i)
            if (std::string(kVariables[i]) == "DISPLAY" && m_wasSet[i] && !m_saved[i].isEmpty())
                return m_saved[i].toStdString();
        // This variable is not among the five, so it still has its value here; when it is unset
        // the result is empty and the caller skips its test.
        return qEnvironmentVariable("TAV_E2E_DISPLAY").toStdString();
    }

private:
    std::array<QByteArray, kVariables.size()> m_saved;
    std::array<bool, kVariables.size()> m_wasSet{};
};

// One environment and the platforms expected from it, first choice first. An empty string in any
// of the four variables means unset.
struct OrderCase {
    const char* name;
    const char* platform;  // QT_QPA_PLATFORM; "" leaves it unset
    const char* x;         // DISPLAY
    const char* wayland;   // WAYLAND_DISPLAY
    const char* session;   // XDG_SESSION_TYPE
    std::vector<std::string> order;
};

class PlatformOrder : public DisplayEnvironment, public testing::WithParamInterface<OrderCase> {};

TEST_P(PlatformOrder, isTheOneQtTries) {
    const OrderCase& c = GetParam();
    set("QT_QPA_PLATFORM", c.platform);
    set("DISPLAY", c.x);
    set("WAYLAND_DISPLAY", c.wayland);
    set("XDG_SESSION_TYPE", c.session);
    EXPECT_EQ(QtPlatformOrder(), c.order);
}

// QT_QPA_PLATFORM overrules the rest: "askedFor" gives only offscreen although X, Wayland and the
// session type are all set. Without it, a Wayland display or session puts wayland ahead of xcb,
// and xcb is also the answer when nothing is set. A list is split at the semicolons and its empty
// parts dropped, so ";xcb;" leaves one entry, while options after a colon stay with their
// platform.
INSTANTIATE_TEST_SUITE_P(
    Environments, PlatformOrder,
    testing::Values(OrderCase{"nothing", "", "", "", "", {"xcb"}}, OrderCase{"anXDisplay", "", ":0", "", "", {"xcb"}},
                    OrderCase{"aWaylandDisplay", "", ":0", "wayland-0", "", {"wayland", "xcb"}},
                    OrderCase{"aWaylandSession", "", "", "", "wayland", {"wayland", "xcb"}},
                    OrderCase{"askedFor", "offscreen", ":0", "wayland-0", "wayland", {"offscreen"}},
                    OrderCase{"withOptions", "vnc:size=800x600", "", "", "", {"vnc:size=800x600"}},
                    OrderCase{"aFallbackList", "wayland;xcb", "", "", "", {"wayland", "xcb"}},
                    OrderCase{"emptyEntries", ";xcb;", "", "", "", {"xcb"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

struct ReachCase {
    const char* name;
    const char* platform;
    const char* x;
    const char* wayland;
    bool available;
    // Looked for as a part of the reason, so the rest of the wording is free to change. Rows that
    // are available leave it empty and it is not read.
    const char* reasonNames;  // what the reason must name when not available
};

class DisplayReach : public DisplayEnvironment, public testing::WithParamInterface<ReachCase> {};

// Displays that nothing answers: no X server listens on display 4242, no Wayland compositor on a
// socket in a folder that does not exist.
TEST_P(DisplayReach, isFoundOutBeforeQtTries) {
    const ReachCase& c = GetParam();
    set("QT_QPA_PLATFORM", c.platform);
    set("DISPLAY", c.x);
    set("WAYLAND_DISPLAY", c.wayland);
    set("XDG_RUNTIME_DIR", "/nonexistent/run");
    const std::string reason = WhyNoDisplay();
    // An empty reason is how WhyNoDisplay says that a display can be used; DisplayAvailable must
    // agree with it in every row.
    EXPECT_EQ(reason.empty(), c.available) << reason;
    EXPECT_EQ(DisplayAvailable(), c.available);
    if (!c.available) {
        EXPECT_NE(reason.find(c.reasonNames), std::string::npos) << reason;
    }
}

// The platform asked for decides which variables count: xcb without DISPLAY fails even though
// WAYLAND_DISPLAY is set, and wayland fails without turning to DISPLAY. A list is available as
// soon as one entry is, so "xcb;offscreen" passes although nothing answers on :4242, because
// offscreen needs no display. When the whole list fails, the reason must still name the X display
// that was tried.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayReach,
    testing::Values(ReachCase{"nothingSet", "", "", "", false, "neither DISPLAY nor WAYLAND_DISPLAY"},
                    ReachCase{"anXDisplayNobodyAnswers", "", ":4242", "", false, "':4242'"},
                    ReachCase{"anXDisplayOverTheNetworkNobodyAnswers", "", "127.0.0.1:4242", "", false,
                              "'127.0.0.1:4242'"},
                    ReachCase{"xcbAskedForWithoutDisplay", "xcb", "", "wayland-0", false, "DISPLAY is not set"},
                    ReachCase{"xcbAskedForNobodyAnswers", "xcb", ":4242", "", false, "':4242'"},
                    ReachCase{"waylandNobodyAnswers", "wayland", ":4242", "wayland-9", false, "wayland"},
                    ReachCase{"aPlatformNotInstalled", "nosuchplatform", ":4242", "", false, "'nosuchplatform'"},
                    ReachCase{"offscreenAskedFor", "offscreen", "", "", true, ""},
                    ReachCase{"offscreenWithOptions", "offscreen:nothing=1", "", "", true, ""},
                    ReachCase{"aFallbackListReachingNone", "wayland;xcb", ":4242", "wayland-9", false, "':4242'"},
                    ReachCase{"aFallbackListReachingOne", "xcb;offscreen", ":4242", "", true, ""}),
    [](const testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayEnvironment, anXServerThatAnswersCanBeUsed) {
    const std::string display = realXDisplay();
    // Needs a running X server, so it is skipped rather than failed on a machine without one.
    if (display.empty()) GTEST_SKIP() << "no X server here (DISPLAY and TAV_E2E_DISPLAY are unset)";
    set("DISPLAY", display.c_str());
    // QT_QPA_PLATFORM is still unset from SetUp, so this checks the choice made from DISPLAY
    // alone.
    EXPECT_EQ(WhyNoDisplay(), "") << display;
    set("QT_QPA_PLATFORM", "wayland;xcb");
    // WAYLAND_DISPLAY and XDG_RUNTIME_DIR are still unset, so the second entry of the list has to
    // be the one that answers.
    EXPECT_EQ(WhyNoDisplay(), "") << "the list reaches X";
}

}  // namespace
