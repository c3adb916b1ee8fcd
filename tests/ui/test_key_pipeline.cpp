/*
 * Sends key messages to a form and checks who sees them and in what order: the form's preview
 * handlers, then the focused control's handlers, then that control's own reaction. Each stage
 * appends a line to one shared log, so a single comparison covers both the order and the absence
 * of a stage. A handler stops a key by setting it to zero, which the tests request through
 * `formDiscards` and `controlDiscards`.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/WindowMessages.h"

namespace {

// A focusable control that records its own reaction to keys.
class RecordingControl : public TWinControl {
public:
    RecordingControl(TComponent* owner, std::vector<std::string>& log) : TWinControl(owner, new QWidget), m_log(log) {}
    // Neither override calls the base class, so the log line is the control's whole reaction.
    void DefaultKeyDown(WORD& key, TShiftState) override { m_log.push_back("default-down " + std::to_string(key)); }
    void DefaultKeyPress(unsigned char& key) override { m_log.push_back("default-press " + std::to_string(key)); }

private:
    std::vector<std::string>& m_log;
};

class KeyPipeline : public testing::Test {
protected:
    KeyPipeline() : form(nullptr) {
        form.SetKeyPreview(true);
        control = new RecordingControl(&form, log);
        control->SetParent(&form);
        // Focus makes this control the form's active one, which is where the messages sent to the
        // form end up after the preview.
        control->SetFocus();
        form.SetOnKeyDown([this](TObject* sender, WORD& key, TShiftState) {
            EXPECT_EQ(sender, &form);
            log.push_back("form-down " + std::to_string(key));
            if (key == formDiscards) key = 0;
        });
        form.SetOnKeyPress([this](TObject*, unsigned char& key) {
            log.push_back("form-press " + std::to_string(key));
            if (key == formDiscards) key = 0;
        });
        control->SetOnKeyDown([this](TObject* sender, WORD& key, TShiftState) {
            EXPECT_EQ(sender, control);
            log.push_back("control-down " + std::to_string(key));
            if (key == controlDiscards) key = 0;
        });
        control->SetOnKeyPress([this](TObject*, unsigned char& key) {
            log.push_back("control-press " + std::to_string(key));
            if (key == controlDiscards) key = 0;
        });
    }

    TForm form;
    RecordingControl* control;
    std::vector<std::string> log;
    // -1 discards nothing: the key is widened to int before the comparison and is never negative.
    int formDiscards = -1;
    int controlDiscards = -1;
};

using Log = std::vector<std::string>;

TEST_F(KeyPipeline, previewRunsFirstThenTheFocusedControlThenItsOwnReaction) {
    ASSERT_EQ(form.ActiveControl(), control);
    SendMessageA(&form, WM_KEYDOWN, VK_F1, 0);
    SendMessageA(&form, WM_CHAR, 'a', 0);
    EXPECT_EQ(log, (Log{"form-down 112", "control-down 112", "default-down 112", "form-press 97", "control-press 97",
                        "default-press 97"}));
}

TEST_F(KeyPipeline, aZeroedKeyGoesNoFurther) {
    formDiscards = VK_ESCAPE;
    controlDiscards = 'x';
    SendMessageA(&form, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageA(&form, WM_CHAR, VK_ESCAPE, 0);
    SendMessageA(&form, WM_CHAR, 'x', 0);
    // The form zeroes Escape on its way down, yet "form-press 27" follows, because WM_CHAR is a
    // message of its own and starts again at the form. The 'x' (120) passes the form and is zeroed
    // by the control's handler, so no "default-press 120" appears.
    EXPECT_EQ(log, (Log{"form-down 27", "form-press 27", "form-press 120", "control-press 120"}));
}

TEST_F(KeyPipeline, withoutPreviewOnlyTheFocusedControlSeesTheKey) {
    form.SetKeyPreview(false);
    SendMessageA(&form, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(log, (Log{"control-down 13", "default-down 13"}));
}

TEST_F(KeyPipeline, aFormWithoutFocusedControlHandlesTheKeyOnce) {
    delete control;
    // With its control deleted the form is its own active control. It is then both previewer and
    // target, and must still run its handler once, not twice.
    ASSERT_EQ(form.ActiveControl(), &form);
    SendMessageA(&form, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(log, (Log{"form-down 13"}));
}

TEST_F(KeyPipeline, modifiersOfASentKeyComeFromTheKeyDataAlone) {
    std::vector<TShiftState> seen;
    form.SetOnKeyDown([&](TObject*, WORD&, TShiftState shift) { seen.push_back(shift); });
    SendMessageA(&form, WM_KEYDOWN, 'P', 0);
    // Bit 29 of the key data is the flag Windows sets while Alt is held. The same key with data 0
    // reports no modifiers, whether sent or performed.
    SendMessageA(&form, WM_KEYDOWN, 'P', LPARAM(1) << 29);
    form.Perform(WM_KEYDOWN, 'P', 0);
    EXPECT_EQ(seen, (std::vector<TShiftState>{TShiftState{}, TShiftState::AltOnly(), TShiftState{}}));
}

TEST_F(KeyPipeline, onlyTheLowByteOfACharacterIsSent) {
    // 0x1E7 cut to its low byte is 0xE7, which is 231.
    SendMessageA(&form, WM_CHAR, 0x1E7, 0);  // ç with stray high bits
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "form-press 231");
}

}  // namespace
