// The combination screen as laid out once for a touch screen of 809 × 591: every control from
// one table (position, size, caption, font, colours per state, tag, enabled and visible state,
// image, handler), the grid's columns, the screen's lists and its message table.

#include <array>
#include <string>
#include <utility>

#include "client/Cli_tav52817.h"
#include "client/Layout_p.h"
#include "client/TfrmProdCombinado.h"
#include "host/TBlendedBitBtn.h"
#include "host/TDBSortGrid.h"
#include "host/TMessages.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Modules.h"
#include "platform/ui/Forms.h"
#include "records/Records.h"

namespace layout {
namespace {

// The numbers in these styles are the height field that MakeFont hands to TFont, and the last
// value is the bold flag. This style serves the nine group buttons and the two Alt+ buttons, so
// changing it here changes all eleven at once.
constexpr FontStyle kArial11BoldWhite{"Arial", 11, clWhite, true};
// Taller and not bold, for keys that show a whole word such as Enter, Shift and Caps Lock, and for
// the % key.
constexpr FontStyle kArial21White{"Arial", 21, clWhite, false};
// For rows that show no text of their own: the frame, the list panel and the four round scroll
// buttons. It repeats the font BuildForm gives the window.
constexpr FontStyle kNoCaption{"MS Sans Serif", 11, clWindowText, false};

// Every character key types the character its Tag holds.
constexpr ClickHandler kTypes = &Form::sbt1Click;

// The group buttons, 75 wide on a pitch of 79 from the left edge 6.
constexpr int GroupLeft(int n) { return 6 + 79 * (n - 1); }

// Key pitch: 60 pixels from the left edge 8.
constexpr int Column(int n) { return 8 + 60 * n; }

// The right edge of the list panel Panel2 (at 9, 642 wide).
constexpr int kPanel2Right = 9 + 642;

// Tops of the five keyboard rows. The steps are 49, 50, 50 and 49, so they are listed rather than
// computed as Column does for the left edges.
constexpr int kRow1 = 326;
constexpr int kRow2 = 375;
constexpr int kRow3 = 425;
// The Enter key starts here with height 95 and so ends at 475 + 95 = 570, reaching past kRow5
// (524). It also covers the last two columns: Column(10) is 608, and 608 + 119 = 727, just left of
// the confirm button at 729. Moving this row or the next means checking that key as well.
constexpr int kRow4 = 475;
constexpr int kRow5 = 524;

// One control per row, its fields by name: kept as written.
// clang-format off
constexpr auto kRows = std::to_array<ControlRow>({
    // The white panel with its orange frame, below everything else.
    {.slot = &Form::Shape1, .name = "Shape1", .left = 0, .top = 0, .width = 809, .height = 591, .font = kNoCaption,
     .normal = {clWhite, kOrange}, .outlineWidth = 2},

    // Code line, below every button: however long the typed code, it never covers the Remove
    // button or takes its clicks, and its text stops at the list panel's right edge.
    {.slot = &Form::Label1, .name = "Label1", .left = 11, .top = 81, .width = 61, .height = 19, .caption = "Código ",
     .font = {"Tahoma", 16, clBlack, true}},
    {.slot = &Form::lblCod, .name = "lblCod", .left = 84, .top = 81, .width = 0, .height = 19,
     .font = {"Tahoma", 19, clNavy, true}, .autoSize = true, .maxWidth = kPanel2Right - 84},
    // The combination's price, right-aligned at the list panel's right edge: it grows to the left
    // into the free space of the code line, at most half of it.
    {.slot = &Form::lblPreco, .name = "lblPreco", .left = kPanel2Right, .top = 81, .width = 0, .height = 23,
     .font = {"Arial", 19, clNavy, true}, .alignment = TAlignment::taRightJustify, .autoSize = true,
     .maxWidth = (kPanel2Right - 84) / 2},

    // Header: the group's name, then the group buttons, hidden until the menu names them.
    {.slot = &Form::lblMenu, .name = "lblMenu", .left = 6, .top = 5, .width = 685, .height = 23, .caption = "Nome",
     .font = {"Arial", 19, clBlack, true}, .alignment = TAlignment::taCenter},
    {.slot = &Form::tcb1, .name = "tcb1", .left = GroupLeft(1), .top = 30, .width = 75, .height = 40,
     .font = kArial11BoldWhite, .disabled = {kLightGrey, clBlack}, .visible = false, .onClick = &Form::tcb1Click},
    {.slot = &Form::tcb2, .name = "tcb2", .left = GroupLeft(2), .top = 30, .width = 75, .height = 40,
     .font = kArial11BoldWhite, .disabled = {kLightGrey, clBlack}, .visible = false, .onClick = &Form::tcb2Click},
    {.slot = &Form::tcb3, .name = "tcb3", .left = GroupLeft(3), .top = 30, .width = 75, .height = 40,
     .font = kArial11BoldWhite, .disabled = {kLightGrey, clBlack}, .visible = false, .onClick = &Form::tcb3Click},
    {.slot = &Form::tcb4, .name = "tcb4", .left = GroupLeft(4), .top = 30, .width = 75, .height = 40,
     .font = kArial11BoldWhite, .disabled = {kLightGrey, clBlack}, .visible = false, .onClick = &Form::tcb4Click},
    {.slot = &Form::tcb5, .name = "tcb5", .left = GroupLeft(5), .top = 30, .width = 75, .height = 40,
     .font = kArial11BoldWhite, .disabled = {kLightGrey, clBlack}, .visible = false, .onClick = &Form::tcb5Click},
    {.slot = &Form::tcb6, .name = "tcb6", .left = GroupLeft(6), .top = 30, .width = 75, .height = 40,
     .font = kArial11BoldWhite, .disabled = {kLightGrey, clBlack}, .visible = false, .onClick = &Form::tcb6Click},
    {.slot = &Form::tcb7, .name = "tcb7", .left = GroupLeft(7), .top = 30, .width = 75, .height = 40,
     .font = kArial11BoldWhite, .disabled = {kLightGrey, clBlack}, .visible = false, .onClick = &Form::tcb7Click},
    {.slot = &Form::tcb8, .name = "tcb8", .left = GroupLeft(8), .top = 30, .width = 75, .height = 40,
     .font = kArial11BoldWhite, .disabled = {kLightGrey, clBlack}, .visible = false, .onClick = &Form::tcb8Click},
    {.slot = &Form::tcb9, .name = "tcb9", .left = GroupLeft(9), .top = 30, .width = 75, .height = 40,
     .font = kArial11BoldWhite, .disabled = {kLightGrey, clBlack}, .visible = false, .onClick = &Form::tcb9Click},
    {.slot = &Form::tcbPesquisar, .name = "tcbPesquisar", .left = 730, .top = 13, .width = 64, .height = 58,
     .caption = "Alt+P", .hint = "Pesquisar Produtos", .font = kArial11BoldWhite, .normal = {kOrange, clWhite},
     .pressed = {clGray, clWindow}, .glyph = "magnifier", .onClick = &Form::tcbPesquisarClick},
    {.slot = &Form::sbtRetorna, .name = "sbtRetorna", .left = 730, .top = 89, .width = 64, .height = 58,
     .caption = "Alt+R", .hint = "Excluir Produtos", .font = kArial11BoldWhite, .normal = {kOrange, clWhite},
     .pressed = {clGray, clWindow}, .glyph = "remove", .enabled = false, .onClick = &Form::sbtRetornaClick},

    // List area: the panel clips the larger grid, whose scroll bars so stay out of sight.
    {.slot = &Form::Panel2, .name = "Panel2", .left = 9, .top = 108, .width = 642, .height = 195,
     .font = kNoCaption, .normal = {clWhite, clWindowText}},
    {.slot = &Form::dbgListDest, .name = "dbgListDest", .parent = "Panel2", .left = 0, .top = 1, .width = 725,
     .height = 281, .font = {"Arial", 13, clWindowText, true}, .normal = {clWhite, clWindowText},
     .onKeyDown = &Form::dbgListDestKeyDown},
    {.slot = &Form::sbtPrimeiro, .name = "sbtPrimeiro", .left = 662, .top = 101, .width = 49, .font = kNoCaption,
     .shape = ButtonShape::Circle, .normal = {clWindow, clWindowText}, .disabled = {clWhite, clWindowText},
     .glyph = "nav_first", .onClick = &Form::sbtPrimeiroClick},
    {.slot = &Form::sbtRolarCima, .name = "sbtRolarCima", .left = 662, .top = 150, .width = 49, .font = kNoCaption,
     .shape = ButtonShape::Circle, .normal = {clWindow, clWindowText}, .disabled = {clWhite, clWindowText},
     .glyph = "nav_up", .onClick = &Form::sbtRolarCimaClick},
    {.slot = &Form::sbtRolarBaixo, .name = "sbtRolarBaixo", .left = 662, .top = 207, .width = 49, .font = kNoCaption,
     .shape = ButtonShape::Circle, .normal = {clWindow, clWindowText}, .disabled = {clWhite, clWindowText},
     .glyph = "nav_down", .onClick = &Form::sbtRolarBaixoClick},
    {.slot = &Form::sbtUltimo, .name = "sbtUltimo", .left = 662, .top = 259, .width = 49, .font = kNoCaption,
     .shape = ButtonShape::Circle, .normal = {clWindow, clWindowText}, .disabled = {clWhite, clWindowText},
     .glyph = "nav_last", .onClick = &Form::sbtUltimoClick},

    // Keyboard, row 1
    {.slot = &Form::sbt1, .name = "sbt1",
     .left = Column(0), .top = kRow1, .caption = "1", .tag = '1', .onClick = kTypes},
    {.slot = &Form::sbt2, .name = "sbt2",
     .left = Column(1), .top = kRow1, .caption = "2", .tag = '2', .onClick = kTypes},
    {.slot = &Form::sbt3, .name = "sbt3",
     .left = Column(2), .top = kRow1, .caption = "3", .tag = '3', .onClick = kTypes},
    {.slot = &Form::sbt4, .name = "sbt4",
     .left = Column(3), .top = kRow1, .caption = "4", .tag = '4', .onClick = kTypes},
    {.slot = &Form::sbt5, .name = "sbt5",
     .left = Column(4), .top = kRow1, .caption = "5", .tag = '5', .onClick = kTypes},
    {.slot = &Form::sbt6, .name = "sbt6",
     .left = Column(5), .top = kRow1, .caption = "6", .tag = '6', .onClick = kTypes},
    {.slot = &Form::sbt7, .name = "sbt7",
     .left = Column(6), .top = kRow1, .caption = "7", .tag = '7', .onClick = kTypes},
    {.slot = &Form::sbt8, .name = "sbt8",
     .left = Column(7), .top = kRow1, .caption = "8", .tag = '8', .onClick = kTypes},
    {.slot = &Form::sbt9, .name = "sbt9",
     .left = Column(8), .top = kRow1, .caption = "9", .tag = '9', .onClick = kTypes},
    {.slot = &Form::sbt0, .name = "sbt0", .left = Column(9), .top = kRow1, .width = 58, .caption = "0", .tag = '0',
     .onClick = kTypes},
    // The grey placeholders: disabled for good, wired to nothing.
    {.slot = &Form::sbtSetaEsquerda, .name = "sbtSetaEsquerda", .left = Column(10), .top = kRow1,
     .glyph = "arrow_left", .enabled = false},
    {.slot = &Form::sbtSetDireita, .name = "sbtSetDireita", .left = Column(11), .top = kRow1, .glyph = "arrow_right",
     .enabled = false},

    // Row 2
    {.slot = &Form::sbtq, .name = "sbtq",
     .left = Column(0), .top = kRow2, .caption = "q", .tag = 'Q', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn8, .name = "BlendedBitBtn8",
     .left = Column(1), .top = kRow2, .caption = "w", .tag = 'W', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn11, .name = "BlendedBitBtn11",
     .left = Column(2), .top = kRow2, .caption = "e", .tag = 'E', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn16, .name = "BlendedBitBtn16",
     .left = Column(3), .top = kRow2, .caption = "r", .tag = 'R', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn19, .name = "BlendedBitBtn19",
     .left = Column(4), .top = kRow2, .caption = "t", .tag = 'T', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn25, .name = "BlendedBitBtn25",
     .left = Column(5), .top = kRow2, .caption = "y", .tag = 'Y', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn28, .name = "BlendedBitBtn28",
     .left = Column(6), .top = kRow2, .caption = "u", .tag = 'U', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn33, .name = "BlendedBitBtn33",
     .left = Column(7), .top = kRow2, .caption = "i", .tag = 'I', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn36, .name = "BlendedBitBtn36",
     .left = Column(8), .top = kRow2, .caption = "o", .tag = 'O', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn37, .name = "BlendedBitBtn37",
     .left = Column(9), .top = kRow2, .caption = "p", .tag = 'P', .onClick = kTypes},
    {.slot = &Form::sbtPercentual, .name = "sbtPercentual", .left = Column(10), .top = kRow2 + 1, .caption = "%",
     .font = kArial21White, .enabled = false},
    {.slot = &Form::spdBackSpace, .name = "spdBackSpace", .left = Column(11), .top = kRow2 + 1, .glyph = "backspace",
     .onClick = &Form::sbtBackSpaceClick},

    // Row 3
    {.slot = &Form::sbta, .name = "sbta",
     .left = Column(0), .top = kRow3, .caption = "a", .tag = 'A', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn7, .name = "BlendedBitBtn7",
     .left = Column(1), .top = kRow3, .caption = "s", .tag = 'S', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn12, .name = "BlendedBitBtn12",
     .left = Column(2), .top = kRow3, .caption = "d", .tag = 'D', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn15, .name = "BlendedBitBtn15",
     .left = Column(3), .top = kRow3, .caption = "f", .tag = 'F', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn20, .name = "BlendedBitBtn20",
     .left = Column(4), .top = kRow3, .caption = "g", .tag = 'G', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn24, .name = "BlendedBitBtn24",
     .left = Column(5), .top = kRow3, .caption = "h", .tag = 'H', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn29, .name = "BlendedBitBtn29",
     .left = Column(6), .top = kRow3, .caption = "j", .tag = 'J', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn32, .name = "BlendedBitBtn32",
     .left = Column(7), .top = kRow3, .caption = "k", .tag = 'K', .onClick = kTypes},
    {.slot = &Form::BlendedBitBtn40, .name = "BlendedBitBtn40",
     .left = Column(8), .top = kRow3, .caption = "l", .tag = 'L', .onClick = kTypes},
    {.slot = &Form::sbtCCdil, .name = "sbtCCdil", .left = Column(9), .top = kRow3, .caption = "ç",
     .onClick = &Form::sbtCCdilClick},
    {.slot = &Form::sbt_, .name = "sbt_", .left = Column(10), .top = kRow3 + 1, .caption = "_", .tag = '_',
     .enabled = false, .onClick = kTypes},
    {.slot = &Form::sbtlimpar, .name = "sbtlimpar", .left = Column(11), .top = kRow3 + 1,
     .disabled = {clGray, clSilver}, .glyph = "clear", .onClick = &Form::sbtLimparClick},

    // Row 4
    {.slot = &Form::sbtz, .name = "sbtz",
     .left = Column(0), .top = kRow4, .caption = "z", .tag = 'Z', .onClick = kTypes},
    {.slot = &Form::sbtx, .name = "sbtx",
     .left = Column(1), .top = kRow4, .caption = "x", .tag = 'X', .onClick = kTypes},
    {.slot = &Form::sbtc, .name = "sbtc",
     .left = Column(2), .top = kRow4, .caption = "c", .tag = 'C', .onClick = kTypes},
    {.slot = &Form::sbtv, .name = "sbtv",
     .left = Column(3), .top = kRow4, .caption = "v", .tag = 'V', .onClick = kTypes},
    {.slot = &Form::sbtb, .name = "sbtb",
     .left = Column(4), .top = kRow4, .caption = "b", .tag = 'B', .onClick = kTypes},
    {.slot = &Form::sbtn, .name = "sbtn",
     .left = Column(5), .top = kRow4, .caption = "n", .tag = 'N', .onClick = kTypes},
    {.slot = &Form::sbtm, .name = "sbtm",
     .left = Column(6), .top = kRow4, .caption = "m", .tag = 'M', .onClick = kTypes},
    {.slot = &Form::sbtvirgula, .name = "sbtvirgula",
     .left = Column(7), .top = kRow4, .caption = ",", .tag = ',', .onClick = kTypes},
    {.slot = &Form::sbtponto, .name = "sbtponto",
     .left = Column(8), .top = kRow4, .caption = ".", .tag = '.', .onClick = kTypes},
    {.slot = &Form::sbtBarraD, .name = "sbtBarraD",
     .left = Column(9), .top = kRow4, .caption = "/", .tag = '/', .onClick = kTypes},
    {.slot = &Form::sbtEnter, .name = "sbtEnter", .left = Column(10), .top = kRow4, .width = 119, .height = 95,
     .caption = "Enter", .font = kArial21White, .onClick = &Form::sbtEnterClick},

    // Row 5
    {.slot = &Form::spbSair, .name = "spbSair", .left = Column(0), .top = kRow5, .glyph = "exit",
     .onClick = &Form::spbSairClick},
    {.slot = &Form::sbtShift, .name = "sbtShift", .left = Column(1), .top = kRow5, .width = 114, .caption = "Shift",
     .font = kArial21White, .onClick = &Form::sbtShiftClick},
    {.slot = &Form::sbtEspaco, .name = "sbtEspaco", .left = Column(3), .top = kRow5, .width = 237, .tag = ' ',
     .onClick = kTypes},
    {.slot = &Form::sbtCapsLock, .name = "sbtCapsLock", .left = Column(7), .top = kRow5, .width = 117,
     .caption = "Caps Lock", .font = kArial21White, .onClick = &Form::sbtCapsLockClick},
    {.slot = &Form::sbtBarraE, .name = "sbtBarraE", .left = Column(9), .top = kRow5, .caption = "\\", .tag = '\\',
     .onClick = kTypes},

    // Footer
    {.slot = &Form::sbtConfirma, .name = "sbtConfirma", .left = 729, .top = 508, .width = 70, .height = 62,
     .caption = "Confirmar", .font = {"Arial", 12, clWhite, true}, .normal = {kGreen, clWhite}, .glyph = "confirm",
     .onClick = &Form::sbtConfirmaClick},
    // Sized to its text and anchored at its right edge: the footer text that replaces the
    // caption at start is longer and grows to the left instead of being cut.
    {.slot = &Form::lblCodTela, .name = "lblCodTela", .left = 748, .top = 573, .width = 49, .height = 14,
     .caption = "Tav52817", .font = {"Arial", 11, clGray, false}, .alignment = TAlignment::taRightJustify,
     .autoSize = true},
});
// clang-format on

struct GridColumn {
    // Name of the cdsListaDest field the column shows. It must be one of the fields
    // ListaDestFields defines, because the grid is bound to that list.
    const char* field;
    // Width of the column inside the grid, which starts at the left edge of Panel2.
    int width;
    // Source text of the heading. Build passes it through Text, so the operator sees the looked-up
    // string.
    const char* title;
};

// The widths add up to 149 + 402 + 90 = 641, against a panel 642 wide. The grid itself is 725 wide
// and is clipped by the panel, so a wider column here pushes the quantity out of sight; take the
// same amount from another column.
constexpr std::array<GridColumn, 3> kGridColumns{{
    {"CDARVPROD", 149, "Código"},
    {"NMPRODUTO", 402, "Nome"},
    {"VRQUANT", 90, "Quantidade"},
}};

// One entry of the message table. BuildLists joins both parts as key|text, so a key must not
// contain the separator.
struct MessageLine {
    // Goes into the list unchanged, unlike the text, which is looked up first. Keys therefore stay
    // the same whatever string the lookup returns.
    const char* key;
    // Source text handed to Text. The LIM_COMB entry carries a %s for the limit, which a
    // replacement string has to keep.
    const char* text;
};

// Every text the screen shows the operator, looked up by key; keys are spelled as stored.
constexpr std::array<MessageLine, 13> kMessages{{
    {"PROD_N", "Produto não encontrado."},
    {"PROD_C", "Não existe produto para o grupo informado. "},
    {"Preco_deve", "Preço do produto deve ser cadastrado."},
    {"TabePrec", "Tabela de preço deve ser parametrizada."},
    {"Preco_Zero", "Preço do produto deve ser maior que zero."},
    {"VigenciaPar", "Não há tabela de preço padrão vigente."},
    {"VigenciaCli", "Não há tabela de preço do cliente vigente."},
    {"VigenciaLoj", "Não há tabela de preço da loja vigente."},
    {"Prod_bloqueado", "Operação bloqueada. Produto indisponivel no momento."},
    {"Qtde_Inv", "Operação bloqueada. A combinação de produtos deve ter pelo menos dois produtos."},
    {"NOME", "Nome"},
    {"CODIGO", "Código"},
    {"LIM_COMB", "Operação bloqueada. O limite de %s produto(s) foi atingido."},
}};

// Gives the string LoadResString finds for a source text in this module. An empty text returns an
// empty string without a lookup, which is how rows without a caption or hint are handled. The
// pointer is read at once, so the text fields of a row may be empty but never null.
std::string Text(const char* text) { return *text ? LoadResString(kModuleName, text) : std::string(); }

// Turns the constexpr style of a row into the TFont a control takes, field by field in the order
// name, height, colour, bold.
TFont MakeFont(const FontStyle& style) { return TFont{style.name, style.height, style.color, style.bold}; }

// Maps the table's own shape type to the control's. Anything other than Circle becomes a rounded
// rectangle, so a new ButtonShape value would need a case here to look different.
TButtonShape ShapeOf(ButtonShape shape) {
    return shape == ButtonShape::Circle ? TButtonShape::Circle : TButtonShape::RoundRect;
}

// The part of the setup that every kind of control shares; each Build overload calls it right
// after creating its control and storing the pointer.
void ApplyCommon(TControl& control, const ControlRow& row, TWinControl& parent) {
    // The name is what ParentOf searches for: Panel2 can be the parent of the grid only because it
    // was given its name here when its own row was built.
    control.SetName(row.name);
    control.SetParent(&parent);
    // The bounds are relative to the parent. The grid's left 0 and top 1 are therefore counted
    // from the corner of Panel2, which itself stands at 9, 108 on the form.
    control.SetBounds(row.left, row.top, row.width, row.height);
    control.SetFont(MakeFont(row.font));
    // sbt1Click reads the character to type from the low byte of the Tag. Letter rows hold
    // capitals while their captions are small; the handler folds the case itself. The q key holds
    // 'Q' (81), which is sent as 'q' (113) when neither Shift nor Caps Lock is on.
    control.SetTag(row.tag);
    control.SetHint(Text(row.hint));
    // The hint text is stored but its display is switched off, also for the two buttons whose rows
    // give one.
    control.SetShowHint(false);
}

// Each Build overload ends with this, once the control has its look and handlers. The rows' values
// are only the starting state: the Remove button starts disabled and the group buttons start
// hidden.
void ApplyState(TControl& control, const ControlRow& row) {
    control.SetEnabled(row.enabled);
    control.SetVisible(row.visible);
}

// The overloads of Build differ in the type of the slot, and that type selects the control to
// create. This one reads the normal colour pair as brush and pen: for Shape1, white fill and an
// orange outline 2 wide.
void Build(Form& form, const ControlRow& row, TShape* Form::*slot, TWinControl& parent) {
    // The form is passed as owner, so the control is released with the form's components and
    // nothing here deletes it. The same holds for the other overloads.
    auto* shape = new TShape(&form);
    // The slot is a pointer to a member of the form; this assignment is what makes the control
    // reachable as form.Shape1 and the like. It comes before the remaining setup, so the member is
    // set as soon as the control exists.
    form.*slot = shape;
    ApplyCommon(*shape, row, parent);
    shape->SetBrushColor(row.normal.fill);
    shape->SetPen(TPen{row.normal.text, row.outlineWidth});
    ApplyState(*shape, row);
}

// Builds a label, fixed or fitted to its text. For a fitted one the row gives only the anchor:
// lblPreco starts with width 0 at 651, the right edge of the list panel, and being right-aligned
// it grows to the left from there.
void Build(Form& form, const ControlRow& row, TLabel* Form::*slot, TWinControl& parent) {
    auto* label = new TLabel(&form);
    form.*slot = label;
    label->SetAutoSize(false);  // the bounds first, then the label may fit itself to its text
    ApplyCommon(*label, row, parent);
    // Labels have no fill of their own, so the white of Shape1 shows through behind the text.
    label->SetTransparent(true);
    label->SetAlignment(row.alignment);
    label->SetCaption(Text(row.caption));
    // The limit is set before the label may fit itself, so that it already holds at the first
    // fitting. For lblCod it is 651 - 84 = 567, for lblPreco half of that, 283 in whole pixels.
    label->SetConstraints(TSizeConstraints{row.maxWidth});
    label->SetAutoSize(row.autoSize);
    ApplyState(*label, row);
}

// A panel takes only the fill of its normal colours; the text colour in the row has no effect
// here.
void Build(Form& form, const ControlRow& row, TPanel* Form::*slot, TWinControl& parent) {
    auto* panel = new TPanel(&form);
    form.*slot = panel;
    ApplyCommon(*panel, row, parent);
    panel->SetColor(row.normal.fill);
    ApplyState(*panel, row);
}

// Builds the list grid with its columns but without data. The data source does not exist yet at
// this point; BuildLists creates it and connects the two.
void Build(Form& form, const ControlRow& row, TDBSortGrid* Form::*slot, TWinControl& parent) {
    auto* grid = new TDBSortGrid(&form);
    form.*slot = grid;
    ApplyCommon(*grid, row, parent);
    grid->SetColor(row.normal.fill);
    grid->SetFixedColor(clWhite);
    // Title font and colours are fixed here instead of in the row, whose font and normal fill
    // apply to the grid's body.
    grid->SetTitleFont(TFont{"Arial", 13, clWhite, true});
    grid->SetTitleColor(kOrange);
    grid->SetShowTitles(true);
    // Columns appear in the order of kGridColumns, since each call adds one.
    for (const GridColumn& column : kGridColumns) grid->AddColumn(column.field, column.width, Text(column.title));
    // The row's handler is a pointer to a form method, so it has to be bound to this form before
    // the grid can call it. For the grid it is dbgListDestKeyDown, which discards Ctrl+Delete.
    if (row.onKeyDown) grid->SetOnKeyDown(BoundKeyDown{&form, row.onKeyDown});
    ApplyState(*grid, row);
}

// Builds every key and button of the screen. Colours are set per state, so a button that is
// disabled later, like the Remove button, changes its look without code in the handlers.
void Build(Form& form, const ControlRow& row, TBlendedBitBtn* Form::*slot, TWinControl& parent) {
    auto* button = new TBlendedBitBtn(&form);
    form.*slot = button;
    ApplyCommon(*button, row, parent);
    button->SetShape(ShapeOf(row.shape));
    button->SetColors(TButtonState::Normal, row.normal.fill, row.normal.text);
    button->SetColors(TButtonState::Pressed, row.pressed.fill, row.pressed.text);
    button->SetColors(TButtonState::Disabled, row.disabled.fill, row.disabled.text);
    // The caption is only the starting one. AtualizaLetras later replaces those of the letter keys
    // and sets them directly, without the lookup done by Text.
    button->SetCaption(Text(row.caption));
    // A glyph name stands for two images, one for the enabled and one for the disabled look, so a
    // new glyph needs both. A row with an empty name loads neither.
    if (*row.glyph) {
        button->LoadGlyph(GlyphPath(row.glyph, false));
        button->LoadDisabledGlyph(GlyphPath(row.glyph, true));
    }
    // The arrow and % placeholders have no handler in their rows, so nothing is bound for them.
    // The other buttons get their method bound to this form.
    if (row.onClick) button->SetOnClick(BoundClick{&form, row.onClick});
    ApplyState(*button, row);
}

// Finds the control a row is placed on: the form itself when the row names no parent, otherwise
// the component built earlier under that name.
TWinControl& ParentOf(Form& form, const ControlRow& row) {
    if (!*row.parent) return form;
    auto* parent = dynamic_cast<TWinControl*>(form.FindComponent(row.parent));
    // The cast gives null both for a name that was not found and for a control that cannot hold
    // others. A row that stands before its parent's row therefore ends here too, and the exception
    // stops the construction of the screen.
    if (!parent)
        throw Exception(std::string("The layout places ") + row.name + " on " + row.parent +
                        ", which holds no controls");
    return *parent;
}

// Builds the controls in table order, and that order matters twice: a parent must come before the
// rows placed on it, and controls meant to lie underneath, such as Shape1 and the code line, must
// come before those that cover them.
void BuildControls(Form& form) {
    for (const ControlRow& row : kRows) {
        TWinControl& parent = ParentOf(form, row);
        // The slot is a variant of member pointers. The visit passes on the one it holds with its
        // exact type, and overload resolution then picks the matching Build; a new kind of control
        // needs an overload of its own.
        std::visit([&](auto slot) { Build(form, row, slot, parent); }, row.slot);
    }
}

// Defines the fields of the screen's lists, connects the grid and fills the message table. It must
// run after BuildControls, because it uses dbgListDest, which is created there.
void BuildLists(Form& form) {
    form.cdsItens.SetFieldDefs(ItensFields());
    form.cdsListaDest.SetName("cdsListaDest");
    form.cdsListaDest.SetFieldDefs(ListaDestFields());
    // The list is ordered by quantity, so the grid, the scroll buttons and the copying loop in
    // TrataCdsRetorno all go through the lines in that order.
    form.cdsListaDest.SetIndexFieldNames("VRQUANT");
    // The result list has the same fields and the same index as the shown list, so TrataCdsRetorno
    // can copy by field name and the rows sort by the same key. A field missing from
    // ListaDestFields would be missing on both sides. The dataset itself is created only on
    // confirming, when TrataCdsRetorno calls CreateDataSet.
    form.cdsDestRetorno.SetFieldDefs(ListaDestFields());
    form.cdsDestRetorno.SetIndexFieldNames("VRQUANT");
    form.cdsMenu.SetFieldDefs(MenuButtonFields());
    form.cdsRetornaPreco.SetFieldDefs(PriceReplyFields());

    // The data source passes the list's rows and current position on to the grid. It is owned by
    // the form but refers to a list that is a member of the form, which is why the constructor and
    // destructor release components explicitly.
    form.dtsListaDest = new TDataSource(&form);
    form.dtsListaDest->SetName("dtsListaDest");
    form.dtsListaDest->SetDataSet(&form.cdsListaDest);
    form.dbgListDest->SetDataSource(form.dtsListaDest);

    form.msgPadrao = new TMessages(&form);
    form.msgPadrao->SetName("msgPadrao");
    // Each entry becomes one line, for example CODIGO|Código, with the text already looked up.
    for (const MessageLine& line : kMessages)
        form.msgPadrao->Lines().push_back(std::string(line.key) + "|" + Text(line.text));
}

// Sets up the window itself. The client size equals the size of Shape1, 809 by 591, so the frame
// runs along the window's edge; change both together.
void BuildForm(Form& form) {
    form.SetName("frmProdCombinado");
    form.SetClientSize(809, 591);
    // With key preview the form receives keys before the focused control. FormKeyDown and
    // FormKeyPress depend on it: without it, hot keys and typed characters would go straight to
    // the grid or button that has the focus.
    form.SetKeyPreview(true);
    form.SetFont(TFont{"MS Sans Serif", 11, clWindowText, false});
    // This only stores the handler. The constructor calls it after the controls and lists exist.
    form.SetOnCreate(BoundClick{&form, &Form::FormCreate});
    form.SetOnKeyDown(BoundKeyDown{&form, &Form::FormKeyDown});
    form.SetOnKeyPress(BoundKeyPress{&form, &Form::FormKeyPress});
}

}  // namespace

// Gives read access to the table outside this unnamed namespace. The span points into constant
// data with static lifetime, so it stays valid for the whole run and copies nothing.
std::span<const ControlRow> Rows() { return kRows; }

// Builds the resource path of an image: "exit" gives :/tav52817/images/exit.png, or
// exit_disabled.png in the same place for the disabled look. Both the buttons and GlyphPaths use
// it, so the two cannot drift apart.
std::string GlyphPath(const char* glyph, bool disabled) {
    return std::string(":/tav52817/images/") + glyph + (disabled ? "_disabled" : "") + ".png";
}

// Lists the images the table refers to, two for each row with a glyph. The twelve glyph names in
// the table give 24 paths, in table order with the enabled image first.
std::vector<std::string> GlyphPaths() {
    std::vector<std::string> paths;
    for (const ControlRow& row : kRows) {
        if (!*row.glyph) continue;
        paths.push_back(GlyphPath(row.glyph, false));
        paths.push_back(GlyphPath(row.glyph, true));
    }
    return paths;
}

}  // namespace layout

// Builds the whole screen before returning: window, controls, lists, then the creation handler. A
// caller therefore gets either a finished screen or an exception.
TfrmProdCombinado::TfrmProdCombinado(TComponent* owner) : TForm(owner) {
    try {
        layout::BuildForm(*this);
        layout::BuildControls(*this);
        // Last of the three, since the grid it binds is created by BuildControls; the creation
        // handler below in turn finds both controls and lists in place.
        layout::BuildLists(*this);
        // The creation handler runs here, not through the dispatcher (DoCreate), so that a
        // failure reaches whoever creates the screen: ProdCombinado shows it in its one handler
        // and returns no result, instead of showing a screen that never finished its start.
        if (OnCreate()) OnCreate()(this);
    } catch (...) {
        // The grid and the data source follow lists that are members of this class and go before
        // the components the base class destroys; release those first.
        DestroyComponents();
        // Passes the same exception on after the release. The destructor does not run for an
        // object whose constructor throws, so the release above cannot be left to it.
        throw;
    }
}

// The body runs before the member lists are destroyed, so the grid and the data source are gone
// while the lists they refer to still exist. Left to the base class, they would be released only
// after those lists.
TfrmProdCombinado::~TfrmProdCombinado() { DestroyComponents(); }
