// The combination screen as laid out once for a touch screen of 809 × 591: every control from
// one table (position, size, caption, font, colours per state, tag, enabled and visible state,
// image, handler), the grid's columns, the screen's lists and its message table.

#include <array>
#include <string>
#include <utility>

#include "client/Cli_tav52817.h"
#include "client/Layout_p.h"
#include "client/TfrmProdCombinado.h"
#include "host/HostServices.h"
#include "host/TBlendedBitBtn.h"
#include "host/TDBSortGrid.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Modules.h"
#include "platform/ui/Forms.h"
#include "records/Records.h"

namespace layout {
namespace {

constexpr TColor kOrange = 2907084;    // #CC5B2C
constexpr TColor kGreen = 6610210;     // #22DD64
constexpr TColor kLightGrey = 0xCCCCCC;

constexpr FontStyle kArial11BoldWhite{"Arial", 11, clWhite, true};
constexpr FontStyle kNoCaption{"MS Sans Serif", 11, clWindowText, false};
constexpr StateColors kPressed{clWindowText, clWindow};

constexpr ControlRow GroupButton(TBlendedBitBtn* Form::*slot, const char* name, int n, ClickHandler onClick) {
    return {slot, name, "", 6 + 79 * (n - 1), 30, 75, 40, "", kArial11BoldWhite, {clGray, clWhite}, kPressed,
            {kLightGrey, clBlack}, 0, true, false, "", onClick, nullptr};
}

constexpr ControlRow SideButton(TBlendedBitBtn* Form::*slot, const char* name, int top, const char* caption,
                                const char* glyph, const char* hint, bool enabled, ClickHandler onClick) {
    ControlRow row{slot, name, "", 730, top, 64, 58, caption, kArial11BoldWhite, {kOrange, clWhite},
                   {clGray, clWindow}, {kLightGrey, clWhite}, 0, enabled, true, glyph, onClick, nullptr};
    row.hint = hint;
    return row;
}

constexpr ControlRow NavigationButton(TBlendedBitBtn* Form::*slot, const char* name, int top, const char* glyph,
                                      ClickHandler onClick) {
    ControlRow row{slot, name, "", 662, top, 49, 46, "", kNoCaption, {clWindow, clWindowText}, kPressed,
                   {clWhite, clWindowText}, 0, true, true, glyph, onClick, nullptr};
    row.shape = ButtonShape::Circle;
    return row;
}

// A keyboard key: grey, white "Arial" caption, 57 × 46 unless given.
struct KeySize {
    int width = 57;
    int height = 46;
};

constexpr ControlRow Key(TBlendedBitBtn* Form::*slot, const char* name, int left, int top, const char* caption,
                         int tag, ClickHandler onClick, int fontHeight = 24, KeySize size = {}) {
    return {slot, name, "", left, top, size.width, size.height, caption, {"Arial", fontHeight, clWhite, false},
            {clGray, clWhite}, kPressed, {kLightGrey, clWhite}, tag, true, true, "", onClick, nullptr};
}

constexpr ControlRow CharacterKey(TBlendedBitBtn* Form::*slot, const char* name, int left, int top,
                                  const char* caption, char code) {
    return Key(slot, name, left, top, caption, code, &Form::sbt1Click);
}

constexpr ControlRow ImageKey(TBlendedBitBtn* Form::*slot, const char* name, int left, int top, const char* glyph,
                              ClickHandler onClick) {
    ControlRow row = Key(slot, name, left, top, "", 0, onClick);
    row.glyph = glyph;
    return row;
}

constexpr ControlRow Disabled(ControlRow row) {
    row.enabled = false;
    return row;
}

constexpr ControlRow Label(TLabel* Form::*slot, const char* name, int left, int top, int width, int height,
                           const char* caption, FontStyle font, TAlignment alignment, bool autoSize) {
    ControlRow row{slot, name, "", left, top, width, height, caption, font, {}, {}, {}, 0, true, true, "",
                   nullptr, nullptr};
    row.alignment = alignment;
    row.autoSize = autoSize;
    return row;
}

// Key pitch: 60 pixels from the left edge 8.
constexpr int Column(int n) { return 8 + 60 * n; }

// The right edge of the list panel Panel2 (at 9, 642 wide).
constexpr int kPanel2Right = 9 + 642;

constexpr int kRow1 = 326;
constexpr int kRow2 = 375;
constexpr int kRow3 = 425;
constexpr int kRow4 = 475;
constexpr int kRow5 = 524;

constexpr auto kRows = std::to_array<ControlRow>({
    // The white panel with its orange frame, below everything else.
    [] {
        ControlRow row{&Form::Shape1, "Shape1", "", 0, 0, 809, 591, "", kNoCaption, {clWhite, kOrange}, {}, {}, 0,
                       true, true, "", nullptr, nullptr};
        row.outlineWidth = 2;
        return row;
    }(),

    // Code line, below every button: however long the typed code, it never covers the Remove
    // button or takes its clicks, and its text stops at the list panel's right edge.
    Label(&Form::Label1, "Label1", 11, 81, 61, 19, "Código ", {"Tahoma", 16, clBlack, true},
          TAlignment::taLeftJustify, false),
    [] {
        ControlRow row = Label(&Form::lblCod, "lblCod", 84, 81, 0, 19, "", {"Tahoma", 19, clNavy, true},
                               TAlignment::taLeftJustify, true);
        row.maxWidth = kPanel2Right - 84;
        return row;
    }(),
    // The combination's price, right-aligned at the list panel's right edge: it grows to the left
    // into the free space of the code line.
    Label(&Form::lblPreco, "lblPreco", kPanel2Right, 81, 0, 23, "", {"Arial", 19, clNavy, true},
          TAlignment::taRightJustify, true),

    // Header
    Label(&Form::lblMenu, "lblMenu", 6, 5, 685, 23, "Nome", {"Arial", 19, clBlack, true}, TAlignment::taCenter,
          false),
    GroupButton(&Form::tcb1, "tcb1", 1, &Form::tcb1Click),
    GroupButton(&Form::tcb2, "tcb2", 2, &Form::tcb2Click),
    GroupButton(&Form::tcb3, "tcb3", 3, &Form::tcb3Click),
    GroupButton(&Form::tcb4, "tcb4", 4, &Form::tcb4Click),
    GroupButton(&Form::tcb5, "tcb5", 5, &Form::tcb5Click),
    GroupButton(&Form::tcb6, "tcb6", 6, &Form::tcb6Click),
    GroupButton(&Form::tcb7, "tcb7", 7, &Form::tcb7Click),
    GroupButton(&Form::tcb8, "tcb8", 8, &Form::tcb8Click),
    GroupButton(&Form::tcb9, "tcb9", 9, &Form::tcb9Click),
    SideButton(&Form::tcbPesquisar, "tcbPesquisar", 13, "Alt+P", "magnifier", "Pesquisar Produtos", true,
               &Form::tcbPesquisarClick),
    SideButton(&Form::sbtRetorna, "sbtRetorna", 89, "Alt+R", "remove", "Excluir Produtos", false,
               &Form::sbtRetornaClick),

    // List area: the panel clips the larger grid, whose scroll bars so stay out of sight.
    ControlRow{&Form::Panel2, "Panel2", "", 9, 108, 642, 195, "", kNoCaption, {clWhite, clWindowText}, {}, {}, 0,
               true, true, "", nullptr, nullptr},
    ControlRow{&Form::dbgListDest, "dbgListDest", "Panel2", 0, 1, 725, 281, "", {"Arial", 13, clWindowText, true},
               {clWhite, clWindowText}, {}, {}, 0, true, true, "", nullptr, &Form::dbgListDestKeyDown},
    NavigationButton(&Form::sbtPrimeiro, "sbtPrimeiro", 101, "nav_first", &Form::sbtPrimeiroClick),
    NavigationButton(&Form::sbtRolarCima, "sbtRolarCima", 150, "nav_up", &Form::sbtRolarCimaClick),
    NavigationButton(&Form::sbtRolarBaixo, "sbtRolarBaixo", 207, "nav_down", &Form::sbtRolarBaixoClick),
    NavigationButton(&Form::sbtUltimo, "sbtUltimo", 259, "nav_last", &Form::sbtUltimoClick),

    // Keyboard, row 1
    CharacterKey(&Form::sbt1, "sbt1", Column(0), kRow1, "1", '1'),
    CharacterKey(&Form::sbt2, "sbt2", Column(1), kRow1, "2", '2'),
    CharacterKey(&Form::sbt3, "sbt3", Column(2), kRow1, "3", '3'),
    CharacterKey(&Form::sbt4, "sbt4", Column(3), kRow1, "4", '4'),
    CharacterKey(&Form::sbt5, "sbt5", Column(4), kRow1, "5", '5'),
    CharacterKey(&Form::sbt6, "sbt6", Column(5), kRow1, "6", '6'),
    CharacterKey(&Form::sbt7, "sbt7", Column(6), kRow1, "7", '7'),
    CharacterKey(&Form::sbt8, "sbt8", Column(7), kRow1, "8", '8'),
    CharacterKey(&Form::sbt9, "sbt9", Column(8), kRow1, "9", '9'),
    Key(&Form::sbt0, "sbt0", Column(9), kRow1, "0", '0', &Form::sbt1Click, 24, {58, 46}),
    // The grey placeholders: disabled for good, wired to nothing.
    Disabled(ImageKey(&Form::sbtSetaEsquerda, "sbtSetaEsquerda", Column(10), kRow1, "arrow_left", nullptr)),
    Disabled(ImageKey(&Form::sbtSetDireita, "sbtSetDireita", Column(11), kRow1, "arrow_right", nullptr)),

    // Row 2
    CharacterKey(&Form::sbtq, "sbtq", Column(0), kRow2, "q", 'Q'),
    CharacterKey(&Form::BlendedBitBtn8, "BlendedBitBtn8", Column(1), kRow2, "w", 'W'),
    CharacterKey(&Form::BlendedBitBtn11, "BlendedBitBtn11", Column(2), kRow2, "e", 'E'),
    CharacterKey(&Form::BlendedBitBtn16, "BlendedBitBtn16", Column(3), kRow2, "r", 'R'),
    CharacterKey(&Form::BlendedBitBtn19, "BlendedBitBtn19", Column(4), kRow2, "t", 'T'),
    CharacterKey(&Form::BlendedBitBtn25, "BlendedBitBtn25", Column(5), kRow2, "y", 'Y'),
    CharacterKey(&Form::BlendedBitBtn28, "BlendedBitBtn28", Column(6), kRow2, "u", 'U'),
    CharacterKey(&Form::BlendedBitBtn33, "BlendedBitBtn33", Column(7), kRow2, "i", 'I'),
    CharacterKey(&Form::BlendedBitBtn36, "BlendedBitBtn36", Column(8), kRow2, "o", 'O'),
    CharacterKey(&Form::BlendedBitBtn37, "BlendedBitBtn37", Column(9), kRow2, "p", 'P'),
    Disabled(Key(&Form::sbtPercentual, "sbtPercentual", Column(10), kRow2 + 1, "%", 0, nullptr, 21)),
    ImageKey(&Form::spdBackSpace, "spdBackSpace", Column(11), kRow2 + 1, "backspace", &Form::sbtBackSpaceClick),

    // Row 3
    CharacterKey(&Form::sbta, "sbta", Column(0), kRow3, "a", 'A'),
    CharacterKey(&Form::BlendedBitBtn7, "BlendedBitBtn7", Column(1), kRow3, "s", 'S'),
    CharacterKey(&Form::BlendedBitBtn12, "BlendedBitBtn12", Column(2), kRow3, "d", 'D'),
    CharacterKey(&Form::BlendedBitBtn15, "BlendedBitBtn15", Column(3), kRow3, "f", 'F'),
    CharacterKey(&Form::BlendedBitBtn20, "BlendedBitBtn20", Column(4), kRow3, "g", 'G'),
    CharacterKey(&Form::BlendedBitBtn24, "BlendedBitBtn24", Column(5), kRow3, "h", 'H'),
    CharacterKey(&Form::BlendedBitBtn29, "BlendedBitBtn29", Column(6), kRow3, "j", 'J'),
    CharacterKey(&Form::BlendedBitBtn32, "BlendedBitBtn32", Column(7), kRow3, "k", 'K'),
    CharacterKey(&Form::BlendedBitBtn40, "BlendedBitBtn40", Column(8), kRow3, "l", 'L'),
    Key(&Form::sbtCCdil, "sbtCCdil", Column(9), kRow3, "ç", 0, &Form::sbtCCdilClick),
    Disabled(CharacterKey(&Form::sbt_, "sbt_", Column(10), kRow3 + 1, "_", '_')),
    [] {
        ControlRow row = ImageKey(&Form::sbtlimpar, "sbtlimpar", Column(11), kRow3 + 1, "clear",
                                  &Form::sbtLimparClick);
        row.disabled = {clGray, clSilver};
        return row;
    }(),

    // Row 4
    CharacterKey(&Form::sbtz, "sbtz", Column(0), kRow4, "z", 'Z'),
    CharacterKey(&Form::sbtx, "sbtx", Column(1), kRow4, "x", 'X'),
    CharacterKey(&Form::sbtc, "sbtc", Column(2), kRow4, "c", 'C'),
    CharacterKey(&Form::sbtv, "sbtv", Column(3), kRow4, "v", 'V'),
    CharacterKey(&Form::sbtb, "sbtb", Column(4), kRow4, "b", 'B'),
    CharacterKey(&Form::sbtn, "sbtn", Column(5), kRow4, "n", 'N'),
    CharacterKey(&Form::sbtm, "sbtm", Column(6), kRow4, "m", 'M'),
    CharacterKey(&Form::sbtvirgula, "sbtvirgula", Column(7), kRow4, ",", ','),
    CharacterKey(&Form::sbtponto, "sbtponto", Column(8), kRow4, ".", '.'),
    CharacterKey(&Form::sbtBarraD, "sbtBarraD", Column(9), kRow4, "/", '/'),
    Key(&Form::sbtEnter, "sbtEnter", Column(10), kRow4, "Enter", 0, &Form::sbtEnterClick, 21, {119, 95}),

    // Row 5
    ImageKey(&Form::spbSair, "spbSair", Column(0), kRow5, "exit", &Form::spbSairClick),
    Key(&Form::sbtShift, "sbtShift", Column(1), kRow5, "Shift", 0, &Form::sbtShiftClick, 21, {114, 46}),
    Key(&Form::sbtEspaco, "sbtEspaco", Column(3), kRow5, "", ' ', &Form::sbt1Click, 24, {237, 46}),
    Key(&Form::sbtCapsLock, "sbtCapsLock", Column(7), kRow5, "Caps Lock", 0, &Form::sbtCapsLockClick, 21,
        {117, 46}),
    CharacterKey(&Form::sbtBarraE, "sbtBarraE", Column(9), kRow5, "\\", '\\'),

    // Footer
    [] {
        ControlRow row{&Form::sbtConfirma, "sbtConfirma", "", 729, 508, 70, 62, "Confirmar",
                       {"Arial", 12, clWhite, true}, {kGreen, clWhite}, kPressed, {kLightGrey, clWhite}, 0,
                       true, true, "confirm", &Form::sbtConfirmaClick, nullptr};
        return row;
    }(),
    // Sized to its text and anchored at its right edge: the footer text that replaces the
    // caption at start is longer and grows to the left instead of being cut.
    Label(&Form::lblCodTela, "lblCodTela", 748, 573, 49, 14, "Tav52817", {"Arial", 11, clGray, false},
          TAlignment::taRightJustify, true),
});

struct GridColumn {
    const char* field;
    int width;
    const char* title;
};

constexpr std::array<GridColumn, 3> kGridColumns{{
    {"CDARVPROD", 149, "Código"},
    {"NMPRODUTO", 402, "Nome"},
    {"VRQUANT", 90, "Quantidade"},
}};

struct MessageLine {
    const char* key;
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

std::string Text(const char* text) { return *text ? LoadResString(kModuleName, text) : std::string(); }

TFont MakeFont(const FontStyle& style) { return TFont{style.name, style.height, style.color, style.bold}; }

TButtonShape ShapeOf(ButtonShape shape) {
    return shape == ButtonShape::Circle ? TButtonShape::Circle : TButtonShape::RoundRect;
}

void ApplyCommon(TControl& control, const ControlRow& row, TWinControl& parent) {
    control.SetName(row.name);
    control.SetParent(&parent);
    control.SetBounds(row.left, row.top, row.width, row.height);
    control.SetFont(MakeFont(row.font));
    control.SetTag(row.tag);
    control.SetHint(Text(row.hint));
    control.SetShowHint(false);
}

void ApplyState(TControl& control, const ControlRow& row) {
    control.SetEnabled(row.enabled);
    control.SetVisible(row.visible);
}

void Build(Form& form, const ControlRow& row, TShape* Form::*slot, TWinControl& parent) {
    auto* shape = new TShape(&form);
    form.*slot = shape;
    ApplyCommon(*shape, row, parent);
    shape->SetBrushColor(row.normal.fill);
    shape->SetPen(TPen{row.normal.text, row.outlineWidth});
    ApplyState(*shape, row);
}

void Build(Form& form, const ControlRow& row, TLabel* Form::*slot, TWinControl& parent) {
    auto* label = new TLabel(&form);
    form.*slot = label;
    label->SetAutoSize(false);  // the bounds first, then the label may fit itself to its text
    ApplyCommon(*label, row, parent);
    label->SetTransparent(true);
    label->SetAlignment(row.alignment);
    label->SetCaption(Text(row.caption));
    label->SetConstraints(TSizeConstraints{row.maxWidth});
    label->SetAutoSize(row.autoSize);
    ApplyState(*label, row);
}

void Build(Form& form, const ControlRow& row, TPanel* Form::*slot, TWinControl& parent) {
    auto* panel = new TPanel(&form);
    form.*slot = panel;
    ApplyCommon(*panel, row, parent);
    panel->SetColor(row.normal.fill);
    ApplyState(*panel, row);
}

void Build(Form& form, const ControlRow& row, TDBSortGrid* Form::*slot, TWinControl& parent) {
    auto* grid = new TDBSortGrid(&form);
    form.*slot = grid;
    ApplyCommon(*grid, row, parent);
    grid->SetColor(row.normal.fill);
    grid->SetFixedColor(clWhite);
    grid->SetTitleFont(TFont{"Arial", 13, clWhite, true});
    grid->SetTitleColor(kOrange);
    grid->SetShowTitles(true);
    for (const GridColumn& column : kGridColumns) grid->AddColumn(column.field, column.width, Text(column.title));
    if (row.onKeyDown) grid->SetOnKeyDown(BoundKeyDown{&form, row.onKeyDown});
    ApplyState(*grid, row);
}

void Build(Form& form, const ControlRow& row, TBlendedBitBtn* Form::*slot, TWinControl& parent) {
    auto* button = new TBlendedBitBtn(&form);
    form.*slot = button;
    ApplyCommon(*button, row, parent);
    button->SetShape(ShapeOf(row.shape));
    button->SetColors(TButtonState::Normal, row.normal.fill, row.normal.text);
    button->SetColors(TButtonState::Pressed, row.pressed.fill, row.pressed.text);
    button->SetColors(TButtonState::Disabled, row.disabled.fill, row.disabled.text);
    button->SetCaption(Text(row.caption));
    if (*row.glyph) {
        button->LoadGlyph(GlyphPath(row.glyph, false));
        button->LoadDisabledGlyph(GlyphPath(row.glyph, true));
    }
    if (row.onClick) button->SetOnClick(BoundClick{&form, row.onClick});
    ApplyState(*button, row);
}

TWinControl& ParentOf(Form& form, const ControlRow& row) {
    if (!*row.parent) return form;
    auto* parent = dynamic_cast<TWinControl*>(form.FindComponent(row.parent));
    if (!parent) throw Exception(std::string("The layout places ") + row.name + " on " + row.parent +
                                 ", which holds no controls");
    return *parent;
}

void BuildControls(Form& form) {
    for (const ControlRow& row : kRows) {
        TWinControl& parent = ParentOf(form, row);
        std::visit([&](auto slot) { Build(form, row, slot, parent); }, row.slot);
    }
}

void BuildLists(Form& form) {
    form.cdsItens.SetFieldDefs(ItensFields());
    form.cdsListaDest.SetFieldDefs(ListaDestFields());
    form.cdsListaDest.SetIndexFieldNames("VRQUANT");
    form.cdsDestRetorno.SetFieldDefs(ListaDestFields());
    form.cdsDestRetorno.SetIndexFieldNames("VRQUANT");
    form.cdsMenu.SetFieldDefs(MenuButtonFields());
    form.cdsRetornaPreco.SetFieldDefs(PriceReplyFields());

    form.dtsListaDest = new TDataSource(&form);
    form.dtsListaDest->SetName("dtsListaDest");
    form.dtsListaDest->SetDataSet(&form.cdsListaDest);
    form.dbgListDest->SetDataSource(form.dtsListaDest);

    form.msgPadrao = new TMessages(&form);
    form.msgPadrao->SetName("msgPadrao");
    for (const MessageLine& line : kMessages)
        form.msgPadrao->Lines().push_back(std::string(line.key) + "|" + Text(line.text));
}

void BuildForm(Form& form) {
    form.SetName("frmProdCombinado");
    form.SetClientSize(809, 591);
    form.SetKeyPreview(true);
    form.SetFont(TFont{"MS Sans Serif", 11, clWindowText, false});
    form.SetOnCreate(BoundClick{&form, &Form::FormCreate});
    form.SetOnKeyDown(BoundKeyDown{&form, &Form::FormKeyDown});
    form.SetOnKeyPress(BoundKeyPress{&form, &Form::FormKeyPress});
}

}  // namespace

std::span<const ControlRow> Rows() { return kRows; }

std::string GlyphPath(const char* glyph, bool disabled) {
    return std::string(":/tav52817/images/") + glyph + (disabled ? "_disabled" : "") + ".png";
}

}  // namespace layout

TfrmProdCombinado::TfrmProdCombinado(TComponent* owner) : TForm(owner) {
    try {
        layout::BuildForm(*this);
        layout::BuildControls(*this);
        layout::BuildLists(*this);
        // The creation handler runs here, not through the dispatcher (DoCreate), so that a
        // failure reaches whoever creates the screen: ProdCombinado shows it in its one handler
        // and returns no result, instead of showing a screen that never finished its start.
        if (OnCreate()) OnCreate()(this);
    } catch (...) {
        // The grid and the data source follow lists that are members of this class and go before
        // the components the base class destroys; release those first.
        DestroyComponents();
        throw;
    }
}

TfrmProdCombinado::~TfrmProdCombinado() { DestroyComponents(); }
