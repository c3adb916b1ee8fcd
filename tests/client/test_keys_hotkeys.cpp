// The key-down table: hot keys act only with their modifiers and only while their button is
// enabled at the moment of the key; Alt+F4 is discarded; F1 opens the fiscal reports unless one
// of the three flags is set; the grid never deletes a line on Ctrl+Delete.

#include "tests/client/KeysFixture.h"

namespace {

using KeyDowns = KeysFixture;

// The members stand in the order Shift, Alt, Ctrl, so {false, true, true} is Ctrl+Alt.
constexpr TShiftState kNone{};
constexpr TShiftState kAlt{false, true, false};
constexpr TShiftState kCtrl{false, false, true};
constexpr TShiftState kShift{true, false, false};
constexpr TShiftState kCtrlAlt{false, true, true};
constexpr TShiftState kShiftAlt{true, true, false};
constexpr TShiftState kAll{true, true, true};

// What a key-down left behind.
struct Outcome {
    // The defaults describe the screen just after set-up, when nothing has happened yet. A table
    // row names only what its key changes, and {} means that the key did nothing.
    int fiscalReports = 0;
    int searches = 0;
    // Starts at 1, not 0, because KeysWithOneLine adds the CALG line before the key is pressed.
    int lines = 1;
    bool confirmed = false;
    // Compares all four members, so a row also fails when its key does something beyond what it
    // expects, such as a search on top of a removed line.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest prints both outcomes through this when a row fails.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{fiscal reports " << o.fiscalReports << ", searches " << o.searches << ", lines " << o.lines
              << ", confirmed " << o.confirmed << "}";
}

// One row: prepare changes the screen after set-up, then the key goes down with the given
// modifiers, and outcome is what must be found afterwards.
struct HotKeyCase {
    const char* name;
    WORD key;
    TShiftState shift;
    void (*prepare)(TfrmProdCombinado&);
    Outcome outcome;
    // Last and defaulted to false, so that only the row whose key must come back as 0 has to give
    // it.
    bool discarded = false;
};

void PrintTo(const HotKeyCase& c, std::ostream* os) { *os << c.name; }

void nothing(TfrmProdCombinado&) {}
void callerFlagSet(TfrmProdCombinado& f) { f.callerFlag = true; }
void kostavendeSet(TfrmProdCombinado& f) { f.kostavendeSystem = true; }
void zelNfceSet(TfrmProdCombinado& f) { f.zelNfceSystem = true; }
void exitDisabled(TfrmProdCombinado& f) { f.spbSair->SetEnabled(false); }
void searchDisabled(TfrmProdCombinado& f) { f.tcbPesquisar->SetEnabled(false); }
void removeDisabled(TfrmProdCombinado& f) { f.sbtRetorna->SetEnabled(false); }
void confirmDisabled(TfrmProdCombinado& f) { f.sbtConfirma->SetEnabled(false); }
// The code is typed before the key is disabled. QQJG is a candidate that Enter would add, so a
// list still at 1 line is due to the disabled key and not to an empty code.
void enterDisabled(TfrmProdCombinado& f) {
    f.SetTypedCode("QQJG");
    f.sbtEnter->SetEnabled(false);
}
void codeTyped(TfrmProdCombinado& f) { f.SetTypedCode("QQJG"); }

// Leaving shows as an emptied list, hence lines = 0 for Esc and Alt+S. Adding QQJG to the line
// from set-up gives lines = 2. Rows with one modifier too many or too few check that the match is
// exact: Alt+P searches, while Ctrl+Alt+P and P alone do not.
const HotKeyCase kHotKeyCases[] = {
    {"F1 opens the fiscal reports", VK_F1, kNone, nothing, {.fiscalReports = 1}},
    {"F1 ignores the modifiers", VK_F1, kAll, nothing, {.fiscalReports = 1}},
    {"F1 with the caller's flag does nothing", VK_F1, kNone, callerFlagSet, {}},
    {"F1 in the seller system does nothing", VK_F1, kNone, kostavendeSet, {}},
    {"F1 in the invoice system does nothing", VK_F1, kNone, zelNfceSet, {}},
    {"Esc leaves", VK_ESCAPE, kNone, nothing, {.lines = 0}},
    {"Esc ignores the modifiers", VK_ESCAPE, kShift, nothing, {.lines = 0}},
    {"Esc with the exit button disabled does nothing", VK_ESCAPE, kNone, exitDisabled, {}},
    {"Enter adds the typed code", VK_RETURN, kNone, codeTyped, {.lines = 2}},
    {"Enter ignores the modifiers", VK_RETURN, kCtrl, codeTyped, {.lines = 2}},
    {"Enter with its key disabled does nothing", VK_RETURN, kNone, enterDisabled, {}},
    {"Alt+F4 is discarded", VK_F4, kAlt, nothing, {}, true},
    {"F4 alone goes on", VK_F4, kNone, nothing, {}},
    {"Ctrl+Alt+F4 goes on", VK_F4, kCtrlAlt, nothing, {}},
    {"Shift+Alt+F4 goes on", VK_F4, kShiftAlt, nothing, {}},
    {"Alt+P searches", 'P', kAlt, nothing, {.searches = 1}},
    {"Alt+P with the search button disabled does nothing", 'P', kAlt, searchDisabled, {}},
    {"Ctrl+Alt+P does nothing", 'P', kCtrlAlt, nothing, {}},
    {"Shift+Alt+P does nothing", 'P', kShiftAlt, nothing, {}},
    {"P alone does nothing", 'P', kNone, nothing, {}},
    {"Alt+R removes the line", 'R', kAlt, nothing, {.lines = 0}},
    {"Alt+R with the remove button disabled does nothing", 'R', kAlt, removeDisabled, {}},
    {"Shift+Alt+R does nothing", 'R', kShiftAlt, nothing, {}},
    {"Ctrl+R does nothing", 'R', kCtrl, nothing, {}},
    {"Alt+C confirms", 'C', kAlt, nothing, {.confirmed = true}},
    {"Alt+C with the confirm button disabled does nothing", 'C', kAlt, confirmDisabled, {}},
    {"Ctrl+Alt+C does nothing", 'C', kCtrlAlt, nothing, {}},
    {"C alone does nothing", 'C', kNone, nothing, {}},
    {"Alt+S leaves", 'S', kAlt, nothing, {.lines = 0}},
    {"Alt+S with the exit button disabled does nothing", 'S', kAlt, exitDisabled, {}},
    {"Ctrl+Alt+S does nothing", 'S', kCtrlAlt, nothing, {}},
    {"Shift+Alt+S does nothing", 'S', kShiftAlt, nothing, {}},
};

// Every row runs on a screen of its own, built by the set-up, so no row sees the flags or disabled
// buttons of another.
class HotKey : public KeysWithOneLine, public testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKey, actsAsTheTableSays) {
    const HotKeyCase& c = GetParam();
    c.prepare(*m_screen);
    // A copy, because FormKeyDown can change the key it is given: 0 afterwards means discarded,
    // and the unchanged value means that it goes on.
    WORD key = c.key;
    // Called directly rather than through sendKeyDown, which has no way to pass modifiers; the
    // fixture's key state source answers 0 for every key.
    m_screen->FormKeyDown(m_screen.get(), key, c.shift);

    const Outcome outcome{m_fiscalReports, m_searches, m_screen->cdsListaDest.RecordCount(),
                          m_screen->cdsDestRetorno.Active()};
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(key, c.discarded ? 0 : c.key) << "only Alt+F4 is discarded";
}

INSTANTIATE_TEST_SUITE_P(Keys, HotKey, testing::ValuesIn(kHotKeyCases));

// The buttons are asked at the moment of the key, not remembered.
TEST_F(KeysWithOneLine, aButtonEnabledAgainActsAgain) {
    // One variable serves all three presses, since only a discarded key is set to 0 and Alt+R is
    // not one.
    WORD key = 'R';
    m_screen->sbtRetorna->SetEnabled(false);
    m_screen->FormKeyDown(m_screen.get(), key, kAlt);
    EXPECT_EQ(m_screen->cdsListaDest.RecordCount(), 1);
    m_screen->sbtRetorna->SetEnabled(true);
    m_screen->FormKeyDown(m_screen.get(), key, kAlt);
    EXPECT_EQ(m_screen->cdsListaDest.RecordCount(), 0);
    EXPECT_FALSE(m_screen->sbtRetorna->Enabled()) << "an empty list disables Remove again";
    // With Remove disabled by the empty list, a further Alt+R must not try to remove a line that
    // is not there.
    m_screen->FormKeyDown(m_screen.get(), key, kAlt);
    EXPECT_EQ(m_screen->cdsListaDest.RecordCount(), 0);
}

TEST_F(KeysWithOneLine, enterWithAnUnknownCodeShowsTheNoticeAndEmptiesTheCode) {
    // Set-up turned Caps Lock on and off again, so this click turns it on and the code becomes
    // XYZ, which matches neither CALG nor QQJG.
    clickKeys("<caps>xyz");
    sendKeyDown(VK_RETURN);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Produto não encontrado."});
    EXPECT_EQ(typedCode(), "");
    EXPECT_EQ(m_screen->cdsListaDest.RecordCount(), 1);
}

TEST_F(KeyDowns, capsLockAndShiftKeyDownsActLikeTheirKeys) {
    sendKeyDown(VK_CAPITAL);
    EXPECT_TRUE(m_screen->capsLockOn);
    EXPECT_EQ(letterCaptions(), capitalCaptions());
    // Shift inverts Caps Lock rather than adding to it: with both on, the letter keys go back to
    // small.
    sendKeyDown(VK_SHIFT);
    EXPECT_TRUE(m_screen->shiftOn);
    EXPECT_EQ(letterCaptions(), smallCaptions());
    sendKeyDown(VK_CAPITAL);
    EXPECT_FALSE(m_screen->capsLockOn);
    EXPECT_FALSE(m_screen->shiftOn) << "Caps Lock clears a pending Shift";
    EXPECT_EQ(letterCaptions(), smallCaptions());
}

// A held Shift key repeats its key-down: each one flips the one-shot Shift.
TEST_F(KeyDowns, aHeldShiftFlipsOncePerRepeatedKeyDown) {
    // Three key-downs, an odd number, leave Shift on, so the 'a' sent after the loop must arrive
    // as 'A'.
    for (const bool expected : {true, false, true}) {
        sendKeyDown(VK_SHIFT);
        EXPECT_EQ(m_screen->shiftOn, expected);
        EXPECT_EQ(letterCaptions(), expected ? capitalCaptions() : smallCaptions());
    }
    sendChar('a');
    EXPECT_EQ(typedCode(), "A");
}

TEST_F(KeyDowns, keyDownsWithoutAnActionLeaveTheCodeAndTheFlags) {
    // Shift comes last because it holds for one character only; a key clicked after it would use
    // it up and leave no flag to check.
    clickKeys("a1<shift>");
    // Letters are typed by WM_CHAR, not by the key-down, so even 'A' must leave the code at "a1".
    // The casts give the list a single element type.
    for (const WORD key : {VK_TAB, VK_SPACE, VK_LEFT, VK_F12, WORD('A'), WORD(190)}) {
        WORD pressed = key;
        m_screen->FormKeyDown(m_screen.get(), pressed, kNone);
        EXPECT_EQ(pressed, key);
    }
    EXPECT_EQ(typedCode(), "a1");
    EXPECT_TRUE(m_screen->shiftOn);
}

struct GridKeyCase {
    WORD key;
    TShiftState shift;
    // The key's value once the handler returns: 0 if discarded, otherwise the same as key.
    WORD after;
};

void PrintTo(const GridKeyCase& c, std::ostream* os) {
    *os << "key " << c.key << (c.shift.Shift ? " Shift" : "") << (c.shift.Alt ? " Alt" : "")
        << (c.shift.Ctrl ? " Ctrl" : "");
}

class GridKey : public KeysFixture, public testing::WithParamInterface<GridKeyCase> {};

TEST_P(GridKey, onlyCtrlDeleteIsDiscarded) {
    const GridKeyCase& c = GetParam();
    WORD key = c.key;
    // The handler is called directly on the next line, so the test has to stop here if none is
    // set.
    ASSERT_TRUE(m_screen->dbgListDest->OnKeyDown()) << "the grid's key-down is wired";
    m_screen->dbgListDest->OnKeyDown()(m_screen->dbgListDest, key, c.shift);
    EXPECT_EQ(key, c.after);
}

// Ctrl must be the only modifier: Shift+Ctrl+Delete and Ctrl+Alt+Delete pass unchanged, as do
// Delete alone and other keys with Ctrl.
INSTANTIATE_TEST_SUITE_P(Keys, GridKey,
                         testing::Values(GridKeyCase{VK_DELETE, kCtrl, 0}, GridKeyCase{VK_DELETE, kNone, VK_DELETE},
                                         GridKeyCase{VK_DELETE, {true, false, true}, VK_DELETE},
                                         GridKeyCase{VK_DELETE, kCtrlAlt, VK_DELETE},
                                         GridKeyCase{VK_BACK, kCtrl, VK_BACK}, GridKeyCase{VK_DOWN, kCtrl, VK_DOWN}));

}  // namespace
