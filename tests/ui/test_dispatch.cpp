/*
 * Runs handlers that throw through the application's dispatcher and checks what the user would be
 * shown and whether anything escapes. The fixture replaces the message dialog with a function that
 * records its arguments in `shown` and answers mrOk, so the tests read that list instead of facing
 * a window. Where a test needs a dialog that fails or gives another answer, it installs a second
 * replacement, which takes precedence while it is in scope.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/WindowMessages.h"
#include "tests/support/UiSeams.h"

namespace {

struct ShownDialog {
    std::string text;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
};

class Dispatch : public testing::Test {
protected:
    std::vector<ShownDialog> shown;

private:
    // Declared after `shown`, so it is destroyed first: the replacement is gone before the vector
    // its lambda writes to.
    testsupport::ScopedMessageDlg m_dialog{
        [this](const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
            shown.push_back({text, type, buttons});
            return mrOk;
        }};
};

TEST_F(Dispatch, silentAbortShowsNothingAndEndsTheHandler) {
    bool reachedAfterAbort = false;
    Application().Dispatch([&] {
        Abort();
        reachedAfterAbort = true;
    });
    EXPECT_FALSE(reachedAfterAbort);
    EXPECT_TRUE(shown.empty());
}

TEST_F(Dispatch, errorsAreShownAsErrorWithOkAndDoNotEscape) {
    // The last case throws an int, which carries no message to show, so a fixed text is expected
    // for it.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { throw Exception("Produto não encontrado."); }, "Produto não encontrado."},
        {[] { throw EConvertError("'x' is not a valid integer value"); }, "'x' is not a valid integer value"},
        {[] { throw std::runtime_error("disk full"); }, "disk full"},
        {[] { throw 42; }, "An unknown error occurred."},
    };
    for (const auto& [raise, message] : cases) {
        // The cases share one fixture; without this the second case would already find two
        // dialogs.
        shown.clear();
        EXPECT_NO_THROW(Application().Dispatch(raise));
        ASSERT_EQ(shown.size(), 1u) << message;
        EXPECT_EQ(shown[0].text, message);
        EXPECT_EQ(shown[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(shown[0].buttons, TMsgDlgButtons{mbOK});
    }
}

TEST_F(Dispatch, aFailingErrorDialogDoesNotEscapeEither) {
    testsupport::ScopedMessageDlg failing(
        [](const std::string&, TMsgDlgType, TMsgDlgButtons, int) -> int { throw std::runtime_error("no dialog"); });
    EXPECT_NO_THROW(Application().Dispatch([] { throw Exception("x"); }));
}

TEST_F(Dispatch, messageDialogSeamReceivesItsArgumentsAndAnswers) {
    int helpSeen = -1;
    // Answers mrNo, which the fixture's own replacement never returns, so the result proves which
    // of the two was asked.
    testsupport::ScopedMessageDlg answering([&](const std::string&, TMsgDlgType, TMsgDlgButtons, int help) {
        helpSeen = help;
        return mrNo;
    });
    EXPECT_EQ(MessageDlg("Apagar?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 7), mrNo);
    EXPECT_EQ(helpSeen, 7);
}

TEST_F(Dispatch, errorInsideASentMessageIsShownByThatMessageAndTheCallerGoesOn) {
    TForm form(nullptr);
    form.SetOnKeyDown([](TObject*, WORD&, TShiftState) { throw Exception("inner"); });
    bool callerWentOn = false;
    // Two dispatches are nested here. If the exception reached the outer one there would still be
    // one dialog, so only `callerWentOn` tells that the inner one caught it.
    Application().Dispatch([&] {
        SendMessageA(&form, WM_KEYDOWN, VK_RETURN, 0);
        callerWentOn = true;
    });
    EXPECT_TRUE(callerWentOn);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "inner");
}

TEST_F(Dispatch, clickRunsTheHandlerThroughTheDispatcherOnlyWhenEnabled) {
    TForm form(nullptr);
    int clicks = 0;
    form.SetOnClick([&](TObject* sender) {
        EXPECT_EQ(sender, &form);
        ++clicks;
        throw Exception("shown, not thrown");
    });
    EXPECT_NO_THROW(form.Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shown.size(), 1u);
    form.SetEnabled(false);
    form.Click();
    // Still 1: the click on the disabled form did not reach the handler.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
