// The on-screen keyboard and the characters that reach the screen: what the typed code becomes,
// the screen's Caps Lock and one-shot Shift, and the letter captions that show the next case.

#include "tests/client/KeysFixture.h"

namespace {

using Typing = KeysFixture;

// One click sequence and the state it must leave. The captions have no field because the test
// derives them from the two flags.
struct TypingCase {
    const char* name;
    const char* keys;  // on-screen keys clicked, in order (see KeysFixture::clickKeys)
    const char* code;  // the typed code afterwards
    // Both flags are expected values after the last click, not a starting state; a row that wants
    // Caps Lock on has to click <caps> itself.
    bool capsLockOn;
    bool shiftOn;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// TypingCase. Without it a failing row would be reported as raw bytes instead of its name.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

// A letter is a capital when exactly one of the flags is on, and an accepted character then uses
// up the Shift. For "<caps><shift>ab" both flags are on at the first letter, giving "a"; the Shift
// is then spent, Caps Lock alone gives "B", and the row ends with true, false.
const TypingCase kTypingCases[] = {
    {"plain keys are small", "a1ç", "a1ç", false, false},
    {"shift makes one capital", "<shift>ab", "Ab", false, false},
    {"a digit uses up the shift", "<shift>1a", "1a", false, false},
    {"shift twice cancels itself", "<shift><shift>", "", false, false},
    {"a pending shift shows capitals", "<shift>", "", false, true},
    {"caps lock makes capitals", "<caps>qw", "QW", true, false},
    {"caps lock twice is small again", "<caps>q<caps>w", "Qw", false, false},
    {"shift under caps lock shows small letters", "<caps><shift>", "", true, true},
    {"shift under caps lock makes one small letter", "<caps><shift>ab", "aB", true, false},
    {"caps lock clears a pending shift", "<shift><caps>a", "A", true, false},
    {"caps lock clears a pending shift under caps lock", "<caps><shift><caps>a", "a", false, false},
    {"cedilla with shift is capital and uses it up", "<shift>çç", "Çç", false, false},
    {"cedilla with caps lock is capital", "<caps>ç", "Ç", true, false},
    {"cedilla with caps lock and shift is small", "<caps><shift>ç", "ç", true, false},
    {"space and punctuation", "<space>,./", " ,./", false, false},
    {"punctuation uses up the shift", "<shift>.a", ".a", false, false},
    {"backslash adds nothing and keeps the shift", "<shift>\\", "", false, true},
    {"backspace removes the last character", "ab<bs>", "a", false, false},
    {"backspace removes a whole cedilla", "açç<bs>", "aç", false, false},
    {"backspace on an empty code keeps it empty", "<bs><bs>a<bs><bs>", "", false, false},
    {"backspace keeps a pending shift", "a<shift><bs>b", "B", false, false},
    {"the clear key empties the code", "ab1<clear>", "", false, false},
    {"the clear key keeps the case state", "<caps>a<clear>b", "B", true, false},
    {"the code grows without limit", "1234567890qwertyuiopasdfghjklzxcvbnm", "1234567890qwertyuiopasdfghjklzxcvbnm",
     false, false},
};

class OnScreenTyping : public KeysFixture, public testing::WithParamInterface<TypingCase> {};

TEST_P(OnScreenTyping, leavesTheCodeTheFlagsAndTheCaptions) {
    const TypingCase& c = GetParam();
    clickKeys(c.keys);
    EXPECT_EQ(typedCode(), c.code);
    EXPECT_EQ(m_screen->capsLockOn, c.capsLockOn);
    EXPECT_EQ(m_screen->shiftOn, c.shiftOn);
    // Comparing the flags with != is an exclusive or: both on or both off shows small letters, one
    // of them on shows capitals.
    EXPECT_EQ(letterCaptions(), c.capsLockOn != c.shiftOn ? capitalCaptions() : smallCaptions());
}

// No name generator is given, so the test names end in the row's index; a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Keys, OnScreenTyping, testing::ValuesIn(kTypingCases));

// Characters as the physical keyboard delivers them (a character message to the screen's
// window): the screen's own flags decide the case of letters; cedillas keep theirs.
struct CharacterCase {
    const char* name;
    const char* before;  // on-screen keys clicked first
    // A single unsigned byte, so that 199 and 231, the two cedillas, keep their values where a
    // signed char would turn them negative.
    unsigned char sent;  // Windows-1252
    const char* code;
    // Caps Lock has no field here; the test reads it from the screen when it checks the captions.
    bool shiftOn;
};

void PrintTo(const CharacterCase& c, std::ostream* os) { *os << c.name; }

const CharacterCase kCharacterCases[] = {
    {"a capital arrives small without caps lock or shift", "", 'A', "a", false},
    {"a small letter arrives capital under caps lock", "<caps>", 'a', "A", false},
    {"a small letter arrives capital under shift", "<shift>", 'a', "A", false},
    {"a capital arrives small under caps lock and shift", "<caps><shift>", 'A', "a", false},
    {"a digit passes unchanged and uses up the shift", "<shift>", '7', "7", false},
    {"a capital cedilla keeps its case", "", 199, "Ç", false},
    {"a small cedilla keeps its case under caps lock", "<caps>", 231, "ç", false},
    {"a hyphen adds nothing and keeps the shift", "<shift>", '-', "", true},
    {"an apostrophe adds nothing", "", '\'', "", false},
    {"an underscore adds nothing", "", '_', "", false},
    {"a backslash adds nothing", "", '\\', "", false},
    {"an accented letter adds nothing", "", 233, "", false},
    {"enter as a character adds nothing", "", 13, "", false},
    {"backspace as a character adds nothing", "", 8, "", false},
    {"a control character adds nothing and keeps the shift", "<shift>", 1, "", true},
};

class ArrivingCharacter : public KeysFixture, public testing::WithParamInterface<CharacterCase> {};

TEST_P(ArrivingCharacter, isAcceptedInTheScreensCase) {
    const CharacterCase& c = GetParam();
    clickKeys(c.before);
    // The clicks must come first, since they set the flags that decide what this character
    // becomes.
    sendChar(c.sent);
    EXPECT_EQ(typedCode(), c.code);
    EXPECT_EQ(m_screen->shiftOn, c.shiftOn);
    // Uses the screen's live flags rather than the row's, so this checks that captions and flags
    // agree after the character.
    EXPECT_EQ(letterCaptions(), m_screen->capsLockOn != m_screen->shiftOn ? capitalCaptions() : smallCaptions());
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrivingCharacter, testing::ValuesIn(kCharacterCases));

// Exactly the 68 characters of the code set are ever added.
TEST_F(Typing, onlyTheCodeCharacterSetIsAccepted) {
    std::string accepted;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end. Zero is left out.
    for (int c = 1; c < 256; ++c) {
        // Emptying the code first makes a non-empty code afterwards prove that this one character
        // was accepted.
        m_screen->SetTypedCode("");
        sendChar(static_cast<unsigned char>(c));
        // Records the byte sent, not the code it produced: 'A' arrives as "a" without Caps Lock or
        // Shift but still counts as 'A'.
        if (!typedCode().empty()) accepted += static_cast<char>(c);
    }
    // Listed in ascending code order because the loop collects them that way: 4 signs, 10 digits,
    // 52 letters and the 2 cedillas appended below make 68.
    std::string expected = " ,./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    expected += static_cast<char>(199);
    expected += static_cast<char>(231);
    EXPECT_EQ(accepted, expected);
}

TEST_F(Typing, postTextSendsEachCharacterAndEnterLast) {
    m_screen->PostText("ab", false, true);
    EXPECT_EQ(typedCode(), "ab");
    // Each call works on what the previous one left: "ab" loses its last character here, and the
    // full stop below then clears the remaining "a".
    m_screen->PostText("\b", false, false);
    EXPECT_EQ(typedCode(), "a");
    m_screen->PostText(".", false, false);  // 46 as a key-down: the Delete key
    EXPECT_EQ(typedCode(), "");
}

TEST_F(Typing, theUnderscoreKeyStaysDisabledAndTypesNothing) {
    // Fatal on purpose: with an enabled key, the empty code below would say nothing about clicks
    // on a disabled one.
    ASSERT_FALSE(m_screen->sbt_->Enabled());
    m_screen->sbt_->Click();
    EXPECT_EQ(typedCode(), "");
}

}  // namespace
