// The screen as created from its layout, before it is started: every control's geometry,
// caption, font, colours per state, tag, state and handler; the grid, the lists, the message
// table and the animation resource.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/Cli_tav52817.h"
#include "client/Layout_p.h"
#include "client/TfrmProdCombinado.h"
#include "host/TBlendedBitBtn.h"
#include "host/TDBSortGrid.h"
#include "host/TMessages.h"
#include "platform/rtl/Modules.h"

namespace {

using Form = TfrmProdCombinado;
using Handler = layout::ClickHandler;

// A TColor holds red in its lowest byte, then green, then blue: 2907084 is 204 + 91 * 256 + 44 *
// 65536, so red 204, green 91, blue 44.
constexpr TColor kOrange = 2907084;
constexpr TColor kGreen = 6610210;
constexpr TColor kLightGrey = 13421772;

// The expected side of a font comparison; expectFont checks these four properties and no others.
struct Font {
    const char* name;
    int height;
    TColor color;
    bool bold;
};

// The fill and text colour of a button in one of its states.
struct Colors {
    TColor fill, text;
};

const Font kKeyFont{"Arial", 24, clWhite, false};
// The smaller key font, for the keys captioned with a word (Enter, Shift, Caps Lock) and for the
// percent key.
const Font kKeyFont21{"Arial", 21, clWhite, false};
const Font kSideFont{"Arial", 11, clWhite, true};
// Has the same values as the form's own font, checked further down; the four round navigation
// buttons carry it.
const Font kFormFont{"MS Sans Serif", 11, clWindowText, false};
// Every character key types the character its Tag holds.
const Handler kTypes = &Form::sbt1Click;

// A button as the operator sees it. Cases are written with designated initializers; the defaults
// describe a keyboard key, so each case names only what sets it apart.
struct ButtonCase {
    // The component name by which the test looks the button up. Designated initializers must
    // follow the order of declaration, so moving a field here stops the rows below from compiling.
    const char* name;
    int left, top;
    // The size of an ordinary key. Wider keys override only the width, while Enter, which reaches
    // over two rows, sets both.
    int width = 57;
    int height = 46;
    // Stays empty for buttons that show only a picture, for the space bar and for the group
    // buttons.
    const char* caption = "";
    Font font = kKeyFont;
    TButtonShape shape = TButtonShape::RoundRect;
    Colors normal = {clGray, clWhite};
    Colors pressed = {clWindowText, clWindow};
    // The text colour differs per group: black on the group buttons, white on ordinary keys.
    Colors disabled = {kLightGrey, clWhite};
    // One flag stands for two pictures: the test expects a normal and a disabled glyph together,
    // or neither.
    bool glyph = false;
    // Letter keys hold the capital's code although their caption is small, for example 'Q' under
    // "q"; the screen's case state decides what is typed. Buttons with a handler of their own
    // leave it 0.
    std::intptr_t tag = 0;
    // Independent of the handler: the underscore key is disabled and still has one.
    bool enabled = true;
    bool visible = true;
    // Left null by three keys, the two arrows and the percent key, which are disabled as well.
    Handler handler = nullptr;  // null: none
};

// One button per row, its fields by name: kept as written.
// clang-format off
const ButtonCase kButtons[] = {
    // The group buttons, hidden until the menu names them, and the search and remove buttons.
    {.name = "tcb1", .left = 6, .top = 30, .width = 75, .height = 40, .font = kSideFont,
     .disabled = {kLightGrey, clBlack}, .visible = false, .handler = &Form::tcb1Click},
    {.name = "tcb2", .left = 85, .top = 30, .width = 75, .height = 40, .font = kSideFont,
     .disabled = {kLightGrey, clBlack}, .visible = false, .handler = &Form::tcb2Click},
    {.name = "tcb3", .left = 164, .top = 30, .width = 75, .height = 40, .font = kSideFont,
     .disabled = {kLightGrey, clBlack}, .visible = false, .handler = &Form::tcb3Click},
    {.name = "tcb4", .left = 243, .top = 30, .width = 75, .height = 40, .font = kSideFont,
     .disabled = {kLightGrey, clBlack}, .visible = false, .handler = &Form::tcb4Click},
    {.name = "tcb5", .left = 322, .top = 30, .width = 75, .height = 40, .font = kSideFont,
     .disabled = {kLightGrey, clBlack}, .visible = false, .handler = &Form::tcb5Click},
    {.name = "tcb6", .left = 401, .top = 30, .width = 75, .height = 40, .font = kSideFont,
     .disabled = {kLightGrey, clBlack}, .visible = false, .handler = &Form::tcb6Click},
    {.name = "tcb7", .left = 480, .top = 30, .width = 75, .height = 40, .font = kSideFont,
     .disabled = {kLightGrey, clBlack}, .visible = false, .handler = &Form::tcb7Click},
    {.name = "tcb8", .left = 559, .top = 30, .width = 75, .height = 40, .font = kSideFont,
     .disabled = {kLightGrey, clBlack}, .visible = false, .handler = &Form::tcb8Click},
    {.name = "tcb9", .left = 638, .top = 30, .width = 75, .height = 40, .font = kSideFont,
     .disabled = {kLightGrey, clBlack}, .visible = false, .handler = &Form::tcb9Click},
    {.name = "tcbPesquisar", .left = 730, .top = 13, .width = 64, .height = 58, .caption = "Alt+P", .font = kSideFont,
     .normal = {kOrange, clWhite}, .pressed = {clGray, clWindow}, .glyph = true, .handler = &Form::tcbPesquisarClick},
    {.name = "sbtRetorna", .left = 730, .top = 89, .width = 64, .height = 58, .caption = "Alt+R", .font = kSideFont,
     .normal = {kOrange, clWhite}, .pressed = {clGray, clWindow}, .glyph = true, .enabled = false,
     .handler = &Form::sbtRetornaClick},

    // The list's navigation.
    {.name = "sbtPrimeiro", .left = 662, .top = 101, .width = 49, .font = kFormFont, .shape = TButtonShape::Circle,
     .normal = {clWindow, clWindowText}, .disabled = {clWhite, clWindowText}, .glyph = true,
     .handler = &Form::sbtPrimeiroClick},
    {.name = "sbtRolarCima", .left = 662, .top = 150, .width = 49, .font = kFormFont, .shape = TButtonShape::Circle,
     .normal = {clWindow, clWindowText}, .disabled = {clWhite, clWindowText}, .glyph = true,
     .handler = &Form::sbtRolarCimaClick},
    {.name = "sbtRolarBaixo", .left = 662, .top = 207, .width = 49, .font = kFormFont, .shape = TButtonShape::Circle,
     .normal = {clWindow, clWindowText}, .disabled = {clWhite, clWindowText}, .glyph = true,
     .handler = &Form::sbtRolarBaixoClick},
    {.name = "sbtUltimo", .left = 662, .top = 259, .width = 49, .font = kFormFont, .shape = TButtonShape::Circle,
     .normal = {clWindow, clWindowText}, .disabled = {clWhite, clWindowText}, .glyph = true,
     .handler = &Form::sbtUltimoClick},

    // The keyboard, row by row.
    {.name = "sbt1", .left = 8, .top = 326, .caption = "1", .tag = '1', .handler = kTypes},
    {.name = "sbt2", .left = 68, .top = 326, .caption = "2", .tag = '2', .handler = kTypes},
    {.name = "sbt3", .left = 128, .top = 326, .caption = "3", .tag = '3', .handler = kTypes},
    {.name = "sbt4", .left = 188, .top = 326, .caption = "4", .tag = '4', .handler = kTypes},
    {.name = "sbt5", .left = 248, .top = 326, .caption = "5", .tag = '5', .handler = kTypes},
    {.name = "sbt6", .left = 308, .top = 326, .caption = "6", .tag = '6', .handler = kTypes},
    {.name = "sbt7", .left = 368, .top = 326, .caption = "7", .tag = '7', .handler = kTypes},
    {.name = "sbt8", .left = 428, .top = 326, .caption = "8", .tag = '8', .handler = kTypes},
    {.name = "sbt9", .left = 488, .top = 326, .caption = "9", .tag = '9', .handler = kTypes},
    {.name = "sbt0", .left = 548, .top = 326, .width = 58, .caption = "0", .tag = '0', .handler = kTypes},
    {.name = "sbtSetaEsquerda", .left = 608, .top = 326, .glyph = true, .enabled = false},
    {.name = "sbtSetDireita", .left = 668, .top = 326, .glyph = true, .enabled = false},

    {.name = "sbtq", .left = 8, .top = 375, .caption = "q", .tag = 'Q', .handler = kTypes},
    {.name = "BlendedBitBtn8", .left = 68, .top = 375, .caption = "w", .tag = 'W', .handler = kTypes},
    {.name = "BlendedBitBtn11", .left = 128, .top = 375, .caption = "e", .tag = 'E', .handler = kTypes},
    {.name = "BlendedBitBtn16", .left = 188, .top = 375, .caption = "r", .tag = 'R', .handler = kTypes},
    {.name = "BlendedBitBtn19", .left = 248, .top = 375, .caption = "t", .tag = 'T', .handler = kTypes},
    {.name = "BlendedBitBtn25", .left = 308, .top = 375, .caption = "y", .tag = 'Y', .handler = kTypes},
    {.name = "BlendedBitBtn28", .left = 368, .top = 375, .caption = "u", .tag = 'U', .handler = kTypes},
    {.name = "BlendedBitBtn33", .left = 428, .top = 375, .caption = "i", .tag = 'I', .handler = kTypes},
    {.name = "BlendedBitBtn36", .left = 488, .top = 375, .caption = "o", .tag = 'O', .handler = kTypes},
    {.name = "BlendedBitBtn37", .left = 548, .top = 375, .caption = "p", .tag = 'P', .handler = kTypes},
    {.name = "sbtPercentual", .left = 608, .top = 376, .caption = "%", .font = kKeyFont21, .enabled = false},
    {.name = "spdBackSpace", .left = 668, .top = 376, .glyph = true, .handler = &Form::sbtBackSpaceClick},

    {.name = "sbta", .left = 8, .top = 425, .caption = "a", .tag = 'A', .handler = kTypes},
    {.name = "BlendedBitBtn7", .left = 68, .top = 425, .caption = "s", .tag = 'S', .handler = kTypes},
    {.name = "BlendedBitBtn12", .left = 128, .top = 425, .caption = "d", .tag = 'D', .handler = kTypes},
    {.name = "BlendedBitBtn15", .left = 188, .top = 425, .caption = "f", .tag = 'F', .handler = kTypes},
    {.name = "BlendedBitBtn20", .left = 248, .top = 425, .caption = "g", .tag = 'G', .handler = kTypes},
    {.name = "BlendedBitBtn24", .left = 308, .top = 425, .caption = "h", .tag = 'H', .handler = kTypes},
    {.name = "BlendedBitBtn29", .left = 368, .top = 425, .caption = "j", .tag = 'J', .handler = kTypes},
    {.name = "BlendedBitBtn32", .left = 428, .top = 425, .caption = "k", .tag = 'K', .handler = kTypes},
    {.name = "BlendedBitBtn40", .left = 488, .top = 425, .caption = "l", .tag = 'L', .handler = kTypes},
    {.name = "sbtCCdil", .left = 548, .top = 425, .caption = "ç", .handler = &Form::sbtCCdilClick},
    {.name = "sbt_", .left = 608, .top = 426, .caption = "_", .tag = '_', .enabled = false, .handler = kTypes},
    {.name = "sbtlimpar", .left = 668, .top = 426, .disabled = {clGray, clSilver}, .glyph = true,
     .handler = &Form::sbtLimparClick},

    {.name = "sbtz", .left = 8, .top = 475, .caption = "z", .tag = 'Z', .handler = kTypes},
    {.name = "sbtx", .left = 68, .top = 475, .caption = "x", .tag = 'X', .handler = kTypes},
    {.name = "sbtc", .left = 128, .top = 475, .caption = "c", .tag = 'C', .handler = kTypes},
    {.name = "sbtv", .left = 188, .top = 475, .caption = "v", .tag = 'V', .handler = kTypes},
    {.name = "sbtb", .left = 248, .top = 475, .caption = "b", .tag = 'B', .handler = kTypes},
    {.name = "sbtn", .left = 308, .top = 475, .caption = "n", .tag = 'N', .handler = kTypes},
    {.name = "sbtm", .left = 368, .top = 475, .caption = "m", .tag = 'M', .handler = kTypes},
    {.name = "sbtvirgula", .left = 428, .top = 475, .caption = ",", .tag = ',', .handler = kTypes},
    {.name = "sbtponto", .left = 488, .top = 475, .caption = ".", .tag = '.', .handler = kTypes},
    {.name = "sbtBarraD", .left = 548, .top = 475, .caption = "/", .tag = '/', .handler = kTypes},
    {.name = "sbtEnter", .left = 608, .top = 475, .width = 119, .height = 95, .caption = "Enter", .font = kKeyFont21,
     .handler = &Form::sbtEnterClick},

    {.name = "spbSair", .left = 8, .top = 524, .glyph = true, .handler = &Form::spbSairClick},
    {.name = "sbtShift", .left = 68, .top = 524, .width = 114, .caption = "Shift", .font = kKeyFont21,
     .handler = &Form::sbtShiftClick},
    {.name = "sbtEspaco", .left = 188, .top = 524, .width = 237, .tag = ' ', .handler = kTypes},
    {.name = "sbtCapsLock", .left = 428, .top = 524, .width = 117, .caption = "Caps Lock", .font = kKeyFont21,
     .handler = &Form::sbtCapsLockClick},
    {.name = "sbtBarraE", .left = 548, .top = 524, .caption = "\\", .tag = '\\', .handler = kTypes},

    {.name = "sbtConfirma", .left = 729, .top = 508, .width = 70, .height = 62, .caption = "Confirmar",
     .font = {"Arial", 12, clWhite, true}, .normal = {kGreen, clWhite}, .glyph = true,
     .handler = &Form::sbtConfirmaClick},
};
// clang-format on

class Layout : public testing::Test {
protected:
    // Builds a new screen for each test, so captions changed by one test cannot reach another.
    // Nothing here starts the screen; the tests see it as the constructor leaves it.
    void SetUp() override { form = std::make_unique<Form>(nullptr); }
    template <class T>
    T* control(const std::string& name) const {
        // The cast gives null both for an unknown name and for a control of another type, so one
        // check covers both.
        auto* found = dynamic_cast<T*>(form->FindComponent(name));
        // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
        // Callers therefore have to test the pointer themselves before using it.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    std::unique_ptr<Form> form;
};

// The font is passed without its control, so the caller supplies the name that a failure message
// shows.
void expectFont(const TFont& actual, const Font& expected, const std::string& what) {
    EXPECT_EQ(actual.Name, expected.name) << what;
    EXPECT_EQ(actual.Height, expected.height) << what;
    EXPECT_EQ(actual.Color, expected.color) << what;
    EXPECT_EQ(actual.Bold, expected.bold) << what;
}

// Left and top are relative to the control's parent: the grid's 0, 1 is a place inside its panel,
// not on the form.
void expectBounds(const TControl& control, int left, int top, int width, int height) {
    EXPECT_EQ(control.Left(), left) << control.Name();
    EXPECT_EQ(control.Top(), top) << control.Name();
    EXPECT_EQ(control.Width(), width) << control.Name();
    EXPECT_EQ(control.Height(), height) << control.Name();
}

// The member function a control's click runs, or null when it runs none.
Handler clickTarget(const TControl& control, const Form& form) {
    // An empty handler is a valid result, not a failure: it matches the rows whose handler is
    // null.
    if (!control.OnClick()) return nullptr;
    // target() returns a pointer only if the stored callable is exactly a BoundClick; a lambda
    // calling the same method would give null. This is what lets the test read the method out of
    // the handler without running it.
    const auto* bound = control.OnClick().target<layout::BoundClick>();
    // The form is compared too, because a handler bound to another instance would name the right
    // method but act on the wrong screen.
    if (!bound || bound->form != &form) {
        // Records the failure and goes on. The null returned next could equal a row that expects
        // no handler, so the return value alone would not reveal the wrong binding.
        ADD_FAILURE() << control.Name() << "'s click is not bound to the screen";
        return nullptr;
    }
    return bound->handler;
}

TEST_F(Layout, everyButtonHasItsPlaceLookColoursStateAndHandler) {
    // Each cast result counts as 0 or 1. The loop over the rows proves that the listed buttons
    // exist; only this count can notice a button that no row lists.
    int buttons = 0;
    for (int i = 0; i < form->ComponentCount(); ++i)
        buttons += dynamic_cast<TBlendedBitBtn*>(form->Components(i)) != nullptr;
    // Not fatal, so that the rows are still compared and show which button differs.
    EXPECT_EQ(buttons, static_cast<int>(std::size(kButtons))) << "buttons on the screen that the layout does not list";

    for (const ButtonCase& c : kButtons) {
        // Adds the button's name to failures reported inside this pass, including those from the
        // helpers.
        SCOPED_TRACE(c.name);
        // If the name is unknown, the assertion below ends the whole test, and the remaining rows
        // are not compared.
        auto* button = control<TBlendedBitBtn>(c.name);
        ASSERT_NE(button, nullptr);
        // The buttons sit directly on the form, so their positions are form coordinates.
        EXPECT_EQ(button->Parent(), form.get());
        expectBounds(*button, c.left, c.top, c.width, c.height);
        EXPECT_EQ(button->Caption(), c.caption);
        expectFont(button->Font(), c.font, c.name);
        EXPECT_EQ(button->FillColor(TButtonState::Normal), c.normal.fill);
        EXPECT_EQ(button->TextColor(TButtonState::Normal), c.normal.text);
        EXPECT_EQ(button->FillColor(TButtonState::Pressed), c.pressed.fill);
        EXPECT_EQ(button->TextColor(TButtonState::Pressed), c.pressed.text);
        EXPECT_EQ(button->FillColor(TButtonState::Disabled), c.disabled.fill);
        EXPECT_EQ(button->TextColor(TButtonState::Disabled), c.disabled.text);
        EXPECT_EQ(button->Tag(), c.tag);
        EXPECT_EQ(button->Enabled(), c.enabled);
        EXPECT_EQ(button->Visible(), c.visible);
        EXPECT_EQ(button->HasGlyph(), c.glyph);
        EXPECT_EQ(button->HasDisabledGlyph(), c.glyph);
        EXPECT_EQ(button->Shape(), c.shape);
        EXPECT_FALSE(button->ShowHint());
        // Compared inside EXPECT_TRUE because a pointer to a member function has no readable
        // printed form; the trace tells which button failed.
        EXPECT_TRUE(clickTarget(*button, *form) == c.handler);
    }
}

TEST_F(Layout, theSearchAndRemoveButtonsKeepTheirHintsHidden) {
    // The texts are set even though they are not displayed, so switching ShowHint on would be
    // enough to show them.
    EXPECT_EQ(form->tcbPesquisar->Hint(), "Pesquisar Produtos");
    EXPECT_EQ(form->sbtRetorna->Hint(), "Excluir Produtos");
    EXPECT_FALSE(form->tcbPesquisar->ShowHint());
}

TEST_F(Layout, theFortyTwoCharacterKeysCarryTheirCodes) {
    // A multiset keeps duplicates, so two keys with the same code would show up; a plain set would
    // merge them.
    std::multiset<std::intptr_t> tags;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* button = dynamic_cast<TBlendedBitBtn*>(form->Components(i));
        // Keys are chosen by their handler, not by having a tag. The cedilla key runs a handler of
        // its own and is left out; the disabled underscore key is counted.
        if (button && clickTarget(*button, *form) == &Form::sbt1Click) tags.insert(button->Tag());
    }
    // Six signs, ten digits and twenty-six capitals make the 42 codes.
    std::multiset<std::intptr_t> expected{' ', ',', '.', '/', '\\', '_'};
    for (int c = '0'; c <= '9'; ++c) expected.insert(c);
    for (int c = 'A'; c <= 'Z'; ++c) expected.insert(c);
    EXPECT_EQ(tags.size(), 42u);
    EXPECT_EQ(tags, expected);
}

TEST_F(Layout, theMemberPointersNameTheControlsTheyHold) {
    // Each layout row pairs a name with the form member that holds the control. A row pointing at
    // the wrong member would still compile if the types match, so this is checked at run time.
    for (const layout::ControlRow& row : layout::Rows()) {
        // The slot is a variant over pointers to members of different control types. The visitor
        // applies whichever it holds to this form and returns the common base pointer, so one loop
        // serves them all.
        const TControl* held = std::visit([&](auto slot) -> const TControl* { return form.get()->*slot; }, row.slot);
        // Fatal, because the next line reads the control's name through this pointer.
        ASSERT_NE(held, nullptr) << row.name;
        EXPECT_EQ(held->Name(), row.name);
        // Compares addresses: the lookup must give the very object the member holds, not another
        // control of the same name.
        EXPECT_EQ(form->FindComponent(row.name), held);
    }
}

TEST_F(Layout, labelsShowTheirTextsInTheirFonts) {
    // The defaults describe a left-aligned label of fixed width. The labels that size themselves
    // have their own tests below, since their width depends on the text.
    const struct {
        const char* name;
        int left, top, width, height;
        const char* caption;
        Font font;
        TAlignment alignment = TAlignment::taLeftJustify;
        bool autoSize = false;
    } cases[] = {
        // clang-format off
        {.name = "lblMenu", .left = 6, .top = 5, .width = 685, .height = 23, .caption = "Nome",
         .font = {"Arial", 19, clBlack, true}, .alignment = TAlignment::taCenter},
        {.name = "Label1", .left = 11, .top = 81, .width = 61, .height = 19, .caption = "Código ",
         .font = {"Tahoma", 16, clBlack, true}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = control<TLabel>(c.name);
        ASSERT_NE(label, nullptr);
        expectBounds(*label, c.left, c.top, c.width, c.height);
        // The caption "Código " ends in a blank, which is part of the expected text.
        EXPECT_EQ(label->Caption(), c.caption);
        expectFont(label->Font(), c.font, c.name);
        EXPECT_EQ(label->Alignment(), c.alignment);
        EXPECT_EQ(label->AutoSize(), c.autoSize);
        EXPECT_TRUE(label->Transparent());
    }
}

TEST_F(Layout, theTypedCodeLabelStartsEmptyAndGrowsToTheRight) {
    TLabel* code = form->lblCod;
    EXPECT_EQ(code->Caption(), "");
    EXPECT_EQ(code->Left(), 84);
    EXPECT_EQ(code->Top(), 81);
    EXPECT_TRUE(code->AutoSize());
    EXPECT_TRUE(code->Transparent());
    expectFont(code->Font(), {"Tahoma", 19, clNavy, true}, "lblCod");
    // Measured before the text is set. Only growth is compared, as the exact width depends on the
    // fonts of the machine.
    const int emptyWidth = code->Width();
    code->SetCaption("CALG");
    // The left edge must stay at 84, so that a longer code extends away from the "Código" label,
    // which ends at 11 + 61 = 72.
    EXPECT_EQ(code->Left(), 84);
    EXPECT_GT(code->Width(), emptyWidth);
}

TEST_F(Layout, theFooterLabelKeepsItsRightEdgeAsItsTextGrows) {
    TLabel* footer = form->lblCodTela;
    EXPECT_EQ(footer->Caption(), "Tav52817");
    expectFont(footer->Font(), {"Arial", 11, clGray, false}, "lblCodTela");
    EXPECT_EQ(footer->Alignment(), TAlignment::taRightJustify);
    EXPECT_TRUE(footer->AutoSize());
    EXPECT_TRUE(footer->Transparent());
    EXPECT_EQ(footer->Top(), 573);
    // The right edge is what stays fixed, at 748 + 49 = 797. Left alone cannot be checked against
    // a number: a caption measured 46 wide would start at 751 and still end at 797.
    EXPECT_EQ(footer->Left() + footer->Width(), 748 + 49);
    // The tolerance of 4 pixels absorbs differences in font measurement between machines.
    EXPECT_NEAR(footer->Width(), 49, 4) << "the caption's own width";
    const int shortWidth = footer->Width();
    // A much longer text, to make the label resize; it must then start further left and still end
    // at 797.
    footer->SetCaption("TAV52817 - v1.0.0 - 01/01/2025");
    EXPECT_EQ(footer->Left() + footer->Width(), 748 + 49);
    EXPECT_GT(footer->Width(), shortWidth);
}

TEST_F(Layout, thePriceLabelStartsEmptyAndGrowsLeftFromThePanelsRightEdge) {
    TLabel* price = form->lblPreco;
    EXPECT_EQ(price->Caption(), "");
    expectFont(price->Font(), {"Arial", 19, clNavy, true}, "lblPreco");
    EXPECT_EQ(price->Alignment(), TAlignment::taRightJustify);
    EXPECT_TRUE(price->AutoSize());
    EXPECT_TRUE(price->Transparent());
    EXPECT_EQ(price->Top(), 81);
    // 9 + 642 = 651 is the left edge plus the width of Panel2, whose bounds the grid test checks.
    // If the panel moves, this number must move with it.
    EXPECT_EQ(price->Left() + price->Width(), 9 + 642) << "ends at the list panel's right edge";
    price->SetCaption("45.50");
    EXPECT_EQ(price->Left() + price->Width(), 9 + 642);
    EXPECT_GT(price->Width(), 30);
    // Label1 ends at 72, so a price of this length must start to the right of that.
    EXPECT_GT(price->Left(), form->Label1->Left() + form->Label1->Width()) << "stays in the code line's free space";
}

TEST_F(Layout, aWhitePanelWithAThinOrangeFrameFillsTheScreen) {
    EXPECT_EQ(form->ClientWidth(), 809);
    EXPECT_EQ(form->ClientHeight(), 591);
    // Covers the whole client area, 809 by 591, measured from the corner.
    expectBounds(*form->Shape1, 0, 0, 809, 591);
    EXPECT_EQ(form->Shape1->BrushColor(), clWhite);
    EXPECT_EQ(form->Shape1->Pen().Color, kOrange);
    EXPECT_EQ(form->Shape1->Pen().Width, 2);
    // Being first among the components puts it at the bottom. As it is filled white and as large
    // as the screen, it would hide whatever lay below it.
    EXPECT_EQ(form->Components(0), form->Shape1) << "the frame lies below every other control";
}

TEST_F(Layout, theFormPreviewsKeysAndRunsItsHandlers) {
    // With the preview on, the form gets key events before the focused control, which its hot keys
    // rely on.
    EXPECT_TRUE(form->KeyPreview());
    expectFont(form->Font(), {"MS Sans Serif", 11, clWindowText, false}, "form");
    // The create event is read through the same wrapper type as a click; the key events below have
    // one type each, and asking target() for the wrong type would give null.
    const auto* create = form->OnCreate().target<layout::BoundClick>();
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->handler == &Form::FormCreate);
    const auto* keyDown = form->OnKeyDown().target<layout::BoundKeyDown>();
    ASSERT_NE(keyDown, nullptr);
    EXPECT_TRUE(keyDown->handler == &Form::FormKeyDown);
    // Confirms the instance as well as the method, as clickTarget does for the buttons.
    EXPECT_EQ(keyDown->form, form.get());
    const auto* keyPress = form->OnKeyPress().target<layout::BoundKeyPress>();
    ASSERT_NE(keyPress, nullptr);
    EXPECT_TRUE(keyPress->handler == &Form::FormKeyPress);
}

TEST_F(Layout, theGridShowsTheCombinationInThreeColumnsClippedByItsPanel) {
    // The panel is smaller than the grid inside it and cuts it off: 725 - 642 = 83 pixels on the
    // right, and 1 + 281 - 195 = 87 at the bottom.
    expectBounds(*form->Panel2, 9, 108, 642, 195);
    TDBSortGrid* grid = form->dbgListDest;
    EXPECT_EQ(grid->Parent(), form->Panel2);
    expectBounds(*grid, 0, 1, 725, 281);
    EXPECT_EQ(grid->DataSource(), form->dtsListaDest);
    // Compares with the address of the form's own list, so records added to cdsListaDest are the
    // ones the grid shows.
    EXPECT_EQ(form->dtsListaDest->DataSet(), &form->cdsListaDest);
    EXPECT_EQ(form->dtsListaDest->Name(), "dtsListaDest");
    EXPECT_EQ(grid->Color(), clWhite);
    EXPECT_EQ(grid->FixedColor(), clWhite);
    EXPECT_TRUE(grid->ShowTitles());
    expectFont(grid->Font(), {"Arial", 13, clWindowText, true}, "cells");
    expectFont(grid->TitleFont(), {"Arial", 13, clWhite, true}, "titles");
    EXPECT_EQ(grid->TitleColor(), kOrange);

    // The widths add up to 149 + 402 + 90 = 641, just within the 642 pixels the panel leaves
    // visible; widening a column pushes the quantity out of sight.
    const struct {
        const char* field;
        int width;
        const char* title;
    } columns[] = {{"CDARVPROD", 149, "Código"}, {"NMPRODUTO", 402, "Nome"}, {"VRQUANT", 90, "Quantidade"}};
    // Fatal, so that the loop does not ask for columns that do not exist.
    ASSERT_EQ(grid->ColumnCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grid->Columns(i).FieldName, columns[i].field);
        EXPECT_EQ(grid->Columns(i).Width, columns[i].width);
        // The title is read through the grid rather than from the column, and is the text a
        // translation can replace; the field name above stays the same.
        EXPECT_EQ(grid->ColumnTitle(i), columns[i].title);
    }
    // The grid has a key handler of its own, distinct from the form's.
    const auto* keyDown = grid->OnKeyDown().target<layout::BoundKeyDown>();
    ASSERT_NE(keyDown, nullptr);
    EXPECT_TRUE(keyDown->handler == &Form::dbgListDestKeyDown);
}

// Returns the names in the order of definition, so comparing the vectors checks the order of the
// fields as well as their presence.
std::vector<std::string> definedFields(const TClientDataSet& list) {
    std::vector<std::string> names;
    for (const TFieldDef& def : list.FieldDefs()) names.push_back(def.name);
    return names;
}

TEST_F(Layout, theScreenOwnsItsListsWithTheirRecordLayouts) {
    // One layout shared by three lists: the items, the combination and the result. A field added
    // to one of them has to be added to the others for this test to pass.
    const std::vector<std::string> item{"CDARVPROD",    "NMPRODUTO",  "VRQUANT",      "CDPRODUTO",    "CDBARPRODUTO",
                                        "CDPRODINTE",   "IDTIPOPROD", "VRCOMISVENDE", "NRSEQPRODCOM", "IDPESAPROD",
                                        "CDFAMILISALD", "SGUNIDADE",  "VRPRECO"};
    EXPECT_EQ(definedFields(form->cdsItens), item);
    EXPECT_EQ(definedFields(form->cdsListaDest), item);
    EXPECT_EQ(definedFields(form->cdsDestRetorno), item);
    EXPECT_EQ(definedFields(form->cdsMenu),
              (std::vector<std::string>{"CDFILIAL", "NRCONFTELA", "IDTPBUTTON", "DSBUTTON", "NRBUTTON", "NRCOLORTEXT",
                                        "NRCOLORBACK", "NRLIMPRODCOM"}));
    EXPECT_EQ(definedFields(form->cdsRetornaPreco),
              (std::vector<std::string>{"VRPRECO", "VRDESCONTO", "VRACRESCIMO", "VRPRECOCLIE", "IDPRECVARIA",
                                        "IDPERCVALOR", "IDACREDESC", "VRPRECODIA"}));
    // This list is created without field definitions, unlike the others checked here.
    EXPECT_TRUE(form->cdsParametrosZel.FieldDefs().empty());
    // Both the combination and the result are indexed by quantity, so their records follow VRQUANT
    // rather than the order in which they were added.
    EXPECT_EQ(form->cdsListaDest.IndexFieldNames(), "VRQUANT");
    EXPECT_EQ(form->cdsDestRetorno.IndexFieldNames(), "VRQUANT");
    EXPECT_FALSE(form->cdsDestRetorno.Active()) << "only Confirm creates the result";
}

TEST_F(Layout, theMessageTableHoldsItsThirteenLinesInOrder) {
    // Each line is a code, a bar and the text. The %s in the last line is a placeholder and must
    // survive unchanged.
    const std::vector<std::string> expected{
        "PROD_N|Produto não encontrado.",
        "PROD_C|Não existe produto para o grupo informado. ",
        "Preco_deve|Preço do produto deve ser cadastrado.",
        "TabePrec|Tabela de preço deve ser parametrizada.",
        "Preco_Zero|Preço do produto deve ser maior que zero.",
        "VigenciaPar|Não há tabela de preço padrão vigente.",
        "VigenciaCli|Não há tabela de preço do cliente vigente.",
        "VigenciaLoj|Não há tabela de preço da loja vigente.",
        "Prod_bloqueado|Operação bloqueada. Produto indisponivel no momento.",
        "Qtde_Inv|Operação bloqueada. A combinação de produtos deve ter pelo menos dois produtos.",
        "NOME|Nome",
        "CODIGO|Código",
        "LIM_COMB|Operação bloqueada. O limite de %s produto(s) foi atingido.",
    };
    EXPECT_EQ(form->msgPadrao->Name(), "msgPadrao");
    EXPECT_EQ(form->msgPadrao->Lines(), expected);
    // Looking up a code returns only the part after the bar, with the trailing blank kept.
    EXPECT_EQ(form->msgPadrao->Msg("PROD_C"), "Não existe produto para o grupo informado. ");
}

// The module's language resource replaces the screen's own texts where it has a translation.
class TranslatedLayout : public testing::Test {
protected:
    void SetUp() override {
        // The module registry outlives a single test, so the current entry is saved before it is
        // replaced.
        m_savedFile = ModuleFileName(kModuleName);
        m_savedResource = ModuleResource(kModuleName);
        // Must be read before RegisterModule below, after which the answer would be yes in any
        // case.
        m_wasRegistered = IsModuleRegistered(kModuleName);
        // Keeps the file name and swaps only the language resource. Each line of the resource maps
        // a source text, before the equals sign, to its translation.
        RegisterModule(kModuleName, m_savedFile,
                       TLanguageResource::FromText("Confirmar=Confirm\nProduto não encontrado.=Product not found.\n"
                                                   "Código=Code\n"));
    }
    void TearDown() override {
        // Puts back exactly what SetUp found. A module that was not registered is removed again,
        // because registering it with the saved values would leave an entry that was not there
        // before.
        if (m_wasRegistered)
            RegisterModule(kModuleName, m_savedFile, m_savedResource);
        else
            UnregisterModule(kModuleName);
    }

private:
    std::string m_savedFile;
    // Shared ownership keeps the replaced resource alive until TearDown registers it again.
    std::shared_ptr<const TLanguageResource> m_savedResource;
    bool m_wasRegistered = false;
};

TEST_F(TranslatedLayout, captionsColumnTitlesAndMessagesComeFromTheResource) {
    // Built in the test body, after SetUp has registered the resource, so that its texts are
    // looked up in the translation.
    Form form(nullptr);
    EXPECT_EQ(form.sbtConfirma->Caption(), "Confirm");
    EXPECT_EQ(form.msgPadrao->Msg("PROD_N"), "Product not found.");
    EXPECT_EQ(form.dbgListDest->ColumnTitle(0), "Code");
    // The label's text ends in a blank and the resource's key "Código" does not, so they do not
    // match. The column title above has no blank and is translated: the whole text has to agree.
    EXPECT_EQ(form.Label1->Caption(), "Código ") << "no translation: the screen's own text";
    EXPECT_EQ(form.msgPadrao->Msg("PROD_C"), "Não existe produto para o grupo informado. ");
}

// Reads four bytes, lowest first, as RIFF stores its numbers. The frame time in the header is the
// bytes 133, 69, 1, 0, which give 133 + 69 * 256 + 65536 = 83333.
std::uint32_t u32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Starts at the highest byte and shifts it up as the others follow. The cast stops a byte
    // above 127, such as 133, from being extended with its sign, and at() throws instead of
    // reading past the end.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}
// The 16-bit counterpart, with the same byte order; the sum is computed as an int and narrowed
// back.
std::uint16_t u16At(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                      (static_cast<unsigned char>(bytes.at(at + 1)) << 8));
}

// The chunks of a RIFF list's body, as (code, offset of the chunk's data, size).
struct Chunk {
    std::string code;
    // Points behind the 8 bytes of code and size. In a LIST chunk the data begins with a
    // four-character list type, so callers add 4 to reach the chunks inside.
    std::size_t data;
    // The size as stored in the file, without the 8 header bytes and without a padding byte.
    std::uint32_t size;
};
// Walks the range from 'from' up to but not including 'to', one level deep; nested lists are
// opened by calling it again on their data.
std::vector<Chunk> chunksIn(const std::string& bytes, std::size_t from, std::size_t to) {
    std::vector<Chunk> chunks;
    // Goes on only while a complete 8-byte header still fits.
    while (from + 8 <= to) {
        const std::uint32_t size = u32At(bytes, from + 4);
        chunks.push_back({bytes.substr(from, 4), from + 8, size});
        // Chunks start at even offsets, so an odd size is followed by one padding byte: a size of
        // 5 advances by 8 + 5 + 1 = 14, a size of 1460 by 1468.
        from += 8 + size + (size & 1);
    }
    // The walk must end exactly on the boundary. A size that is too large steps over it, and a few
    // leftover bytes stop short of it; both fail here.
    EXPECT_EQ(from, to) << "chunks overrun their list";
    return chunks;
}

TEST(ShowAvi, isAValidAviOfThirtyOneFramesOf145By5InSixteenBitColour) {
    const std::string& avi = Form::SHOWAVI();
    // Fatal, because the checks below read at offsets that need the whole resource.
    ASSERT_EQ(avi.size(), 66524u);
    EXPECT_EQ(avi.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own code and size fields, hence the 8 less.
    EXPECT_EQ(u32At(avi, 4), 66524u - 8);
    EXPECT_EQ(avi.substr(8, 4), "AVI ");

    // The first 12 bytes are "RIFF", the size and "AVI "; the chunks follow them.
    const std::vector<Chunk> top = chunksIn(avi, 12, avi.size());
    std::vector<std::string> codes;
    // A list is shown with its type, such as "LIST movi", since the code alone would not tell the
    // two lists apart.
    for (const Chunk& c : top) codes.push_back(c.code == "LIST" ? "LIST " + avi.substr(c.data, 4) : c.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"LIST hdrl", "JUNK", "LIST movi", "idx1"}));
    // Fatal, as the entries 0, 2 and 3 are used by index from here on.
    ASSERT_EQ(top.size(), 4u);

    // The added 4 skips the list type "hdrl". What remains is the main header, followed by the
    // list that describes the one stream.
    const std::vector<Chunk> header = chunksIn(avi, top[0].data + 4, top[0].data + top[0].size);
    ASSERT_EQ(header.size(), 2u);
    ASSERT_EQ(header[0].code, "avih");
    const std::size_t avih = header[0].data;
    // 83333 microseconds a frame is 12 frames a second, so the 31 frames run for about 2.6
    // seconds.
    EXPECT_EQ(u32At(avi, avih), 83333u) << "microseconds per frame";
    EXPECT_EQ(u32At(avi, avih + 16), 31u) << "frames";
    EXPECT_EQ(u32At(avi, avih + 24), 1u) << "streams";
    // The width in pixels, with the height four bytes further on.
    EXPECT_EQ(u32At(avi, avih + 32), 145u);
    EXPECT_EQ(u32At(avi, avih + 36), 5u);

    // The stream's list holds two chunks: the stream header, checked first, and the format, which
    // for video is a bitmap header.
    const std::vector<Chunk> stream = chunksIn(avi, header[1].data + 4, header[1].data + header[1].size);
    ASSERT_EQ(stream.size(), 2u);
    EXPECT_EQ(avi.substr(stream[0].data, 4), "vids");
    EXPECT_EQ(u32At(avi, stream[0].data + 32), 31u) << "stream length";
    const std::size_t bitmap = stream[1].data;
    EXPECT_EQ(u32At(avi, bitmap + 4), 145u);
    // The height is positive, which in a bitmap header means that the rows are stored from the
    // bottom up.
    EXPECT_EQ(u32At(avi, bitmap + 8), 5u);
    EXPECT_EQ(u16At(avi, bitmap + 14), 16u) << "bits per pixel";
    EXPECT_EQ(u32At(avi, bitmap + 16), 0u) << "uncompressed";

    // Opens the "movi" list, again skipping its type, to get one chunk for each frame.
    const std::vector<Chunk> frames = chunksIn(avi, top[2].data + 4, top[2].data + top[2].size);
    EXPECT_EQ(frames.size(), 31u);
    for (const Chunk& frame : frames) {
        EXPECT_EQ(frame.code, "00db");
        // A row takes 145 * 2 = 290 bytes, padded to 292, so a frame of 5 rows has 1460.
        EXPECT_EQ(frame.size, 292u * 5) << "rows of 145 pixels, padded to four bytes";
    }
    // An index entry takes 16 bytes, so the 31 frames need 496.
    EXPECT_EQ(top[3].size, 31u * 16) << "one index entry a frame";
    // Equal addresses show that a second call returns the same string object rather than a new
    // copy.
    EXPECT_EQ(&Form::SHOWAVI(), &avi) << "built once";
}

}  // namespace
