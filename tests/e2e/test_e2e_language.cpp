// A till whose user speaks English (LANG=en_US.UTF-8): the demo chooses the English catalogues
// beside the libraries, and the real window shows the screen's captions and its notices in
// English, as read from the window's pixels.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PosRun.h"
#include "RealWindowTest.h"
#include "WindowText.h"
#include "XDisplay.h"
#include "tests/support/RtlSeams.h"

namespace {

class LanguageInRealWindow : public RealWindowTest {
protected:
    void SetUp() override {
        RealWindowTest::SetUp();
        if (IsSkipped()) return;
        if (const std::optional<std::string> why = WindowTextUnavailable()) GTEST_SKIP() << *why;
        // The program inherits this process's environment.
        m_language.emplace(nullptr, nullptr, "en_US.UTF-8");
    }
    void TearDown() override {
        m_language.reset();
        RealWindowTest::TearDown();
    }

    // The text in an area of the window that has the keyboard focus (the one PosRun last waited
    // for), the whole window by default.
    std::string focusedWindowText(const WindowArea& area = {}) const {
        const std::string id = display->xdotool({"getwindowfocus"});
        return WindowText(*display, id.substr(0, id.find('\n')), area);
    }

private:
    std::optional<testsupport::ScopedLocaleEnvironment> m_language;
};

TEST_F(LanguageInRealWindow, showsTheScreensCaptionsAndItsNoticesInEnglish) {
    PosRun pos(*display);
    // The code's label, the grid's column titles (light on the title colour), the confirm
    // button's caption (light on the button).
    const std::string label = focusedWindowText({5, 78, 200, 22});
    EXPECT_NE(label.find("Code"), std::string::npos) << label;
    const std::string titles = focusedWindowText({9, 109, 641, 19, true});
    for (const char* title : {"Code", "Name", "Quantity"}) EXPECT_NE(titles.find(title), std::string::npos) << titles;
    const std::string confirm = focusedWindowText({729, 545, 70, 22, true});
    EXPECT_NE(confirm.find("Confirm"), std::string::npos) << confirm;
    EXPECT_EQ(confirm.find("Confirmar"), std::string::npos) << confirm;

    pos.type("ZZZZ");  // no product has this code
    pos.key("Return");
    pos.waitForDialog();
    const std::string notice = focusedWindowText();
    EXPECT_NE(notice.find("Product not found."), std::string::npos) << notice;
    EXPECT_EQ(notice.find("Produto"), std::string::npos) << notice;
    pos.key("Return");
    pos.waitForScreen();
    pos.key("Escape");
    EXPECT_EQ(pos.output(), "null\n");
}

}  // namespace
