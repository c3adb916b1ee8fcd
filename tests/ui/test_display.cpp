// Whether windows can be shown, from the environment a program runs in: a display for the
// platform Qt would choose, or a platform the program chose that needs none.

#include <gtest/gtest.h>

#include <QByteArray>
#include <array>

#include "platform/ui/Application.h"

namespace {

struct DisplayCase {
    const char* name;
    const char* platform;  // QT_QPA_PLATFORM; "" leaves it unset
    const char* x;         // DISPLAY
    const char* wayland;   // WAYLAND_DISPLAY
    bool available;
};

class DisplayAvailability : public testing::TestWithParam<DisplayCase> {
protected:
    static constexpr std::array<const char*, 3> kVariables{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    void SetUp() override {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            m_saved[i] = qgetenv(kVariables[i]);
            m_wasSet[i] = qEnvironmentVariableIsSet(kVariables[i]);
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
    static void set(const char* variable, const char* value) {
        if (*value)
            qputenv(variable, value);
        else
            qunsetenv(variable);
    }

private:
    std::array<QByteArray, 3> m_saved;
    std::array<bool, 3> m_wasSet{};
};

TEST_P(DisplayAvailability, followsThePlatformAndItsDisplay) {
    const DisplayCase& c = GetParam();
    set("QT_QPA_PLATFORM", c.platform);
    set("DISPLAY", c.x);
    set("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(DisplayAvailable(), c.available);
}

INSTANTIATE_TEST_SUITE_P(Environments, DisplayAvailability,
                         testing::Values(DisplayCase{"nothing", "", "", "", false},
                                         DisplayCase{"anXDisplay", "", ":0", "", true},
                                         DisplayCase{"aWaylandDisplay", "", "", "wayland-0", true},
                                         DisplayCase{"offscreenAskedFor", "offscreen", "", "", true},
                                         DisplayCase{"platformWithOptions", "vnc:size=800x600", "", "", true},
                                         DisplayCase{"xcbWithoutDisplay", "xcb", "", "wayland-0", false},
                                         DisplayCase{"xcbWithDisplay", "xcb", ":1", "", true},
                                         DisplayCase{"waylandWithoutItsDisplay", "wayland", ":1", "", false},
                                         DisplayCase{"fallbackListReachesOne", "wayland;xcb", ":1", "", true},
                                         DisplayCase{"fallbackListReachesNone", "wayland;xcb", "", "", false}),
                         [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
