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
#include "host/HostServices.h"
#include "host/TBlendedBitBtn.h"
#include "host/TDBSortGrid.h"
#include "platform/rtl/Modules.h"

namespace {

using Form = TfrmProdCombinado;
using Handler = layout::ClickHandler;

constexpr TColor kOrange = 2907084;
constexpr TColor kGreen = 6610210;
constexpr TColor kLightGrey = 13421772;

struct Font {
    const char* name;
    int height;
    TColor color;
    bool bold;
};

struct Colors {
    TColor fill, text;
};

struct ButtonCase {
    const char* name;
    int left, top, width, height;
    const char* caption;
    Font font;
    Colors normal, pressed, disabled;
    std::intptr_t tag;
    bool enabled, visible, glyph;
    Handler handler;  // null: none
    TButtonShape shape = TButtonShape::RoundRect;
};


const Font kKeyFont{"Arial", 24, clWhite, false};
const Font kKeyFont21{"Arial", 21, clWhite, false};
const Colors kKeyNormal{clGray, clWhite};
const Colors kPressedDark{clWindowText, clWindow};
const Colors kDisabledLight{kLightGrey, clWhite};

ButtonCase key(const char* name, int left, int top, const char* caption, std::intptr_t tag, Handler handler,
               int width = 57, int height = 46, Font font = kKeyFont) {
    return {name, left, top, width, height, caption, font, kKeyNormal, kPressedDark, kDisabledLight,
            tag, handler != nullptr, true, false, handler};
}

ButtonCase imageKey(const char* name, int left, int top, Handler handler) {
    ButtonCase c = key(name, left, top, "", 0, handler);
    c.glyph = true;
    return c;
}

// One keyboard row of character keys from its captions and names, on the 60-pixel pitch.
void characterRow(std::vector<ButtonCase>& cases, int top, const std::vector<std::pair<const char*, const char*>>& keys) {
    int column = 0;
    for (const auto& [caption, name] : keys) {
        const char c = caption[0];
        const std::intptr_t tag = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
        cases.push_back(key(name, 8 + 60 * column++, top, caption, tag, &Form::sbt1Click));
    }
}

std::vector<ButtonCase> buttonCases() {
    std::vector<ButtonCase> cases;
    const Handler groupHandlers[] = {&Form::tcb1Click, &Form::tcb2Click, &Form::tcb3Click,
                                     &Form::tcb4Click, &Form::tcb5Click, &Form::tcb6Click,
                                     &Form::tcb7Click, &Form::tcb8Click, &Form::tcb9Click};
    const int groupLefts[] = {6, 85, 164, 243, 322, 401, 480, 559, 638};
    const char* groupNames[] = {"tcb1", "tcb2", "tcb3", "tcb4", "tcb5", "tcb6", "tcb7", "tcb8", "tcb9"};
    for (int n = 0; n < 9; ++n) {
        cases.push_back({groupNames[n], groupLefts[n], 30, 75, 40, "", {"Arial", 11, clWhite, true}, {clGray, clWhite},
                         kPressedDark, {kLightGrey, clBlack}, 0, true, false, false, groupHandlers[n]});
    }
    const Font side{"Arial", 11, clWhite, true};
    cases.push_back({"tcbPesquisar", 730, 13, 64, 58, "Alt+P", side, {kOrange, clWhite}, {clGray, clWindow},
                     kDisabledLight, 0, true, true, true, &Form::tcbPesquisarClick});
    cases.push_back({"sbtRetorna", 730, 89, 64, 58, "Alt+R", side, {kOrange, clWhite}, {clGray, clWindow},
                     kDisabledLight, 0, false, true, true, &Form::sbtRetornaClick});

    const struct {
        const char* name;
        int top;
        Handler handler;
    } navigation[] = {{"sbtPrimeiro", 101, &Form::sbtPrimeiroClick},
                      {"sbtRolarCima", 150, &Form::sbtRolarCimaClick},
                      {"sbtRolarBaixo", 207, &Form::sbtRolarBaixoClick},
                      {"sbtUltimo", 259, &Form::sbtUltimoClick}};
    for (const auto& nav : navigation) {
        ButtonCase c{nav.name, 662, nav.top, 49, 46, "", {"MS Sans Serif", 11, clWindowText, false},
                     {clWindow, clWindowText}, kPressedDark, {clWhite, clWindowText}, 0, true, true, true, nav.handler};
        c.shape = TButtonShape::Circle;
        cases.push_back(c);
    }

    characterRow(cases, 326, {{"1", "sbt1"}, {"2", "sbt2"}, {"3", "sbt3"}, {"4", "sbt4"}, {"5", "sbt5"},
                              {"6", "sbt6"}, {"7", "sbt7"}, {"8", "sbt8"}, {"9", "sbt9"}});
    cases.push_back(key("sbt0", 548, 326, "0", '0', &Form::sbt1Click, 58));
    cases.push_back(imageKey("sbtSetaEsquerda", 608, 326, nullptr));
    cases.push_back(imageKey("sbtSetDireita", 668, 326, nullptr));

    characterRow(cases, 375, {{"q", "sbtq"}, {"w", "BlendedBitBtn8"}, {"e", "BlendedBitBtn11"},
                              {"r", "BlendedBitBtn16"}, {"t", "BlendedBitBtn19"}, {"y", "BlendedBitBtn25"},
                              {"u", "BlendedBitBtn28"}, {"i", "BlendedBitBtn33"}, {"o", "BlendedBitBtn36"},
                              {"p", "BlendedBitBtn37"}});
    cases.push_back(key("sbtPercentual", 608, 376, "%", 0, nullptr, 57, 46, kKeyFont21));
    cases.push_back(imageKey("spdBackSpace", 668, 376, &Form::sbtBackSpaceClick));

    characterRow(cases, 425, {{"a", "sbta"}, {"s", "BlendedBitBtn7"}, {"d", "BlendedBitBtn12"},
                              {"f", "BlendedBitBtn15"}, {"g", "BlendedBitBtn20"}, {"h", "BlendedBitBtn24"},
                              {"j", "BlendedBitBtn29"}, {"k", "BlendedBitBtn32"}, {"l", "BlendedBitBtn40"}});
    cases.push_back(key("sbtCCdil", 548, 425, "ç", 0, &Form::sbtCCdilClick));
    ButtonCase underscore = key("sbt_", 608, 426, "_", '_', &Form::sbt1Click);
    underscore.enabled = false;
    cases.push_back(underscore);
    ButtonCase clear = imageKey("sbtlimpar", 668, 426, &Form::sbtLimparClick);
    clear.disabled = {clGray, clSilver};
    cases.push_back(clear);

    characterRow(cases, 475, {{"z", "sbtz"}, {"x", "sbtx"}, {"c", "sbtc"}, {"v", "sbtv"}, {"b", "sbtb"},
                              {"n", "sbtn"}, {"m", "sbtm"}, {",", "sbtvirgula"}, {".", "sbtponto"}, {"/", "sbtBarraD"}});
    cases.push_back(key("sbtEnter", 608, 475, "Enter", 0, &Form::sbtEnterClick, 119, 95, kKeyFont21));

    cases.push_back(imageKey("spbSair", 8, 524, &Form::spbSairClick));
    cases.push_back(key("sbtShift", 68, 524, "Shift", 0, &Form::sbtShiftClick, 114, 46, kKeyFont21));
    cases.push_back(key("sbtEspaco", 188, 524, "", ' ', &Form::sbt1Click, 237));
    cases.push_back(key("sbtCapsLock", 428, 524, "Caps Lock", 0, &Form::sbtCapsLockClick, 117, 46, kKeyFont21));
    cases.push_back(key("sbtBarraE", 548, 524, "\\", '\\', &Form::sbt1Click));

    cases.push_back({"sbtConfirma", 729, 508, 70, 62, "Confirmar", {"Arial", 12, clWhite, true}, {kGreen, clWhite},
                     kPressedDark, kDisabledLight, 0, true, true, true, &Form::sbtConfirmaClick});
    return cases;
}

class LayoutTest : public testing::Test {
protected:
    void SetUp() override { form = std::make_unique<Form>(nullptr); }
    template <class T>
    T* control(const std::string& name) const {
        auto* found = dynamic_cast<T*>(form->FindComponent(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    std::unique_ptr<Form> form;
};

void expectFont(const TFont& actual, const Font& expected, const std::string& what) {
    EXPECT_EQ(actual.Name, expected.name) << what;
    EXPECT_EQ(actual.Height, expected.height) << what;
    EXPECT_EQ(actual.Color, expected.color) << what;
    EXPECT_EQ(actual.Bold, expected.bold) << what;
}

void expectBounds(const TControl& control, int left, int top, int width, int height) {
    EXPECT_EQ(control.Left(), left) << control.Name();
    EXPECT_EQ(control.Top(), top) << control.Name();
    EXPECT_EQ(control.Width(), width) << control.Name();
    EXPECT_EQ(control.Height(), height) << control.Name();
}

// The member function a control's click runs, or null when it runs none.
Handler clickTarget(const TControl& control, const Form& form) {
    if (!control.OnClick()) return nullptr;
    const auto* bound = control.OnClick().target<layout::BoundClick>();
    if (!bound || bound->form != &form) {
        ADD_FAILURE() << control.Name() << "'s click is not bound to the screen";
        return nullptr;
    }
    return bound->handler;
}

TEST_F(LayoutTest, everyButtonHasItsPlaceLookColoursStateAndHandler) {
    const std::vector<ButtonCase> cases = buttonCases();
    int buttons = 0;
    for (int i = 0; i < form->ComponentCount(); ++i) buttons += dynamic_cast<TBlendedBitBtn*>(form->Components(i)) != nullptr;
    EXPECT_EQ(buttons, static_cast<int>(cases.size())) << "buttons on the screen that the layout does not list";

    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = control<TBlendedBitBtn>(c.name);
        ASSERT_NE(button, nullptr);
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
        EXPECT_TRUE(clickTarget(*button, *form) == c.handler);
    }
}

TEST_F(LayoutTest, theSearchAndRemoveButtonsKeepTheirHintsHidden) {
    EXPECT_EQ(form->tcbPesquisar->Hint(), "Pesquisar Produtos");
    EXPECT_EQ(form->sbtRetorna->Hint(), "Excluir Produtos");
    EXPECT_FALSE(form->tcbPesquisar->ShowHint());
}

TEST_F(LayoutTest, theFortyTwoCharacterKeysCarryTheirCodes) {
    std::multiset<std::intptr_t> tags;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* button = dynamic_cast<TBlendedBitBtn*>(form->Components(i));
        if (button && clickTarget(*button, *form) == &Form::sbt1Click) tags.insert(button->Tag());
    }
    std::multiset<std::intptr_t> expected{' ', ',', '.', '/', '\\', '_'};
    for (int c = '0'; c <= '9'; ++c) expected.insert(c);
    for (int c = 'A'; c <= 'Z'; ++c) expected.insert(c);
    EXPECT_EQ(tags.size(), 42u);
    EXPECT_EQ(tags, expected);
}

TEST_F(LayoutTest, theMemberPointersNameTheControlsTheyHold) {
    for (const layout::ControlRow& row : layout::Rows()) {
        const TControl* held = std::visit([&](auto slot) -> const TControl* { return form.get()->*slot; }, row.slot);
        ASSERT_NE(held, nullptr) << row.name;
        EXPECT_EQ(held->Name(), row.name);
        EXPECT_EQ(form->FindComponent(row.name), held);
    }
}

TEST_F(LayoutTest, labelsShowTheirTextsInTheirFonts) {
    const struct {
        const char* name;
        int left, top, width, height;
        const char* caption;
        Font font;
        TAlignment alignment;
        bool autoSize;
    } cases[] = {
        {"lblMenu", 6, 5, 685, 23, "Nome", {"Arial", 19, clBlack, true}, TAlignment::taCenter, false},
        {"Label1", 11, 81, 61, 19, "Código ", {"Tahoma", 16, clBlack, true}, TAlignment::taLeftJustify, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = control<TLabel>(c.name);
        ASSERT_NE(label, nullptr);
        expectBounds(*label, c.left, c.top, c.width, c.height);
        EXPECT_EQ(label->Caption(), c.caption);
        expectFont(label->Font(), c.font, c.name);
        EXPECT_EQ(label->Alignment(), c.alignment);
        EXPECT_EQ(label->AutoSize(), c.autoSize);
        EXPECT_TRUE(label->Transparent());
    }
}

TEST_F(LayoutTest, theTypedCodeLabelStartsEmptyAndGrowsToTheRight) {
    TLabel* code = form->lblCod;
    EXPECT_EQ(code->Caption(), "");
    EXPECT_EQ(code->Left(), 84);
    EXPECT_EQ(code->Top(), 81);
    EXPECT_TRUE(code->AutoSize());
    EXPECT_TRUE(code->Transparent());
    expectFont(code->Font(), {"Tahoma", 19, clNavy, true}, "lblCod");
    const int emptyWidth = code->Width();
    code->SetCaption("CALG");
    EXPECT_EQ(code->Left(), 84);
    EXPECT_GT(code->Width(), emptyWidth);
}

TEST_F(LayoutTest, theFooterLabelKeepsItsRightEdgeAsItsTextGrows) {
    TLabel* footer = form->lblCodTela;
    EXPECT_EQ(footer->Caption(), "Tav52817");
    expectFont(footer->Font(), {"Arial", 11, clGray, false}, "lblCodTela");
    EXPECT_EQ(footer->Alignment(), TAlignment::taRightJustify);
    EXPECT_TRUE(footer->AutoSize());
    EXPECT_TRUE(footer->Transparent());
    EXPECT_EQ(footer->Top(), 573);
    EXPECT_EQ(footer->Left() + footer->Width(), 748 + 49);
    EXPECT_NEAR(footer->Width(), 49, 4) << "the caption's own width";
    const int shortWidth = footer->Width();
    footer->SetCaption("TAV52817 - v1.0.0 - 01/01/2025");
    EXPECT_EQ(footer->Left() + footer->Width(), 748 + 49);
    EXPECT_GT(footer->Width(), shortWidth);
}

TEST_F(LayoutTest, thePriceLabelStartsEmptyAndGrowsLeftFromThePanelsRightEdge) {
    TLabel* price = form->lblPreco;
    EXPECT_EQ(price->Caption(), "");
    expectFont(price->Font(), {"Arial", 19, clNavy, true}, "lblPreco");
    EXPECT_EQ(price->Alignment(), TAlignment::taRightJustify);
    EXPECT_TRUE(price->AutoSize());
    EXPECT_TRUE(price->Transparent());
    EXPECT_EQ(price->Top(), 81);
    EXPECT_EQ(price->Left() + price->Width(), 9 + 642) << "ends at the list panel's right edge";
    price->SetCaption("45.50");
    EXPECT_EQ(price->Left() + price->Width(), 9 + 642);
    EXPECT_GT(price->Width(), 30);
    EXPECT_GT(price->Left(), form->Label1->Left() + form->Label1->Width()) << "stays in the code line's free space";
}

TEST_F(LayoutTest, aWhitePanelWithAThinOrangeFrameFillsTheScreen) {
    EXPECT_EQ(form->ClientWidth(), 809);
    EXPECT_EQ(form->ClientHeight(), 591);
    expectBounds(*form->Shape1, 0, 0, 809, 591);
    EXPECT_EQ(form->Shape1->BrushColor(), clWhite);
    EXPECT_EQ(form->Shape1->Pen().Color, kOrange);
    EXPECT_EQ(form->Shape1->Pen().Width, 2);
    EXPECT_EQ(form->Components(0), form->Shape1) << "the frame lies below every other control";
}

TEST_F(LayoutTest, theFormPreviewsKeysAndRunsItsHandlers) {
    EXPECT_TRUE(form->KeyPreview());
    expectFont(form->Font(), {"MS Sans Serif", 11, clWindowText, false}, "form");
    const auto* create = form->OnCreate().target<layout::BoundClick>();
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->handler == &Form::FormCreate);
    const auto* keyDown = form->OnKeyDown().target<layout::BoundKeyDown>();
    ASSERT_NE(keyDown, nullptr);
    EXPECT_TRUE(keyDown->handler == &Form::FormKeyDown);
    EXPECT_EQ(keyDown->form, form.get());
    const auto* keyPress = form->OnKeyPress().target<layout::BoundKeyPress>();
    ASSERT_NE(keyPress, nullptr);
    EXPECT_TRUE(keyPress->handler == &Form::FormKeyPress);
}

TEST_F(LayoutTest, theGridShowsTheCombinationInThreeColumnsClippedByItsPanel) {
    expectBounds(*form->Panel2, 9, 108, 642, 195);
    TDBSortGrid* grid = form->dbgListDest;
    EXPECT_EQ(grid->Parent(), form->Panel2);
    expectBounds(*grid, 0, 1, 725, 281);
    EXPECT_EQ(grid->DataSource(), form->dtsListaDest);
    EXPECT_EQ(form->dtsListaDest->DataSet(), &form->cdsListaDest);
    EXPECT_EQ(form->dtsListaDest->Name(), "dtsListaDest");
    EXPECT_EQ(grid->Color(), clWhite);
    EXPECT_EQ(grid->FixedColor(), clWhite);
    EXPECT_TRUE(grid->ShowTitles());
    expectFont(grid->Font(), {"Arial", 13, clWindowText, true}, "cells");
    expectFont(grid->TitleFont(), {"Arial", 13, clWhite, true}, "titles");
    EXPECT_EQ(grid->TitleColor(), kOrange);

    const struct {
        const char* field;
        int width;
        const char* title;
    } columns[] = {{"CDARVPROD", 149, "Código"}, {"NMPRODUTO", 402, "Nome"}, {"VRQUANT", 90, "Quantidade"}};
    ASSERT_EQ(grid->ColumnCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grid->Columns(i).FieldName, columns[i].field);
        EXPECT_EQ(grid->Columns(i).Width, columns[i].width);
        EXPECT_EQ(grid->ColumnTitle(i), columns[i].title);
    }
    const auto* keyDown = grid->OnKeyDown().target<layout::BoundKeyDown>();
    ASSERT_NE(keyDown, nullptr);
    EXPECT_TRUE(keyDown->handler == &Form::dbgListDestKeyDown);
}

std::vector<std::string> definedFields(const TClientDataSet& list) {
    std::vector<std::string> names;
    for (const TFieldDef& def : list.FieldDefs()) names.push_back(def.name);
    return names;
}

TEST_F(LayoutTest, theScreenOwnsItsListsWithTheirRecordLayouts) {
    const std::vector<std::string> item{"CDARVPROD",  "NMPRODUTO",  "VRQUANT",      "CDPRODUTO", "CDBARPRODUTO",
                                        "CDPRODINTE", "IDTIPOPROD", "VRCOMISVENDE", "NRSEQPRODCOM", "IDPESAPROD",
                                        "CDFAMILISALD", "SGUNIDADE", "VRPRECO"};
    EXPECT_EQ(definedFields(form->cdsItens), item);
    EXPECT_EQ(definedFields(form->cdsListaDest), item);
    EXPECT_EQ(definedFields(form->cdsDestRetorno), item);
    EXPECT_EQ(definedFields(form->cdsMenu),
              (std::vector<std::string>{"CDFILIAL", "NRCONFTELA", "IDTPBUTTON", "DSBUTTON", "NRBUTTON", "NRCOLORTEXT",
                                        "NRCOLORBACK", "NRLIMPRODCOM"}));
    EXPECT_EQ(definedFields(form->cdsRetornaPreco),
              (std::vector<std::string>{"VRPRECO", "VRDESCONTO", "VRACRESCIMO", "VRPRECOCLIE", "IDPRECVARIA",
                                        "IDPERCVALOR", "IDACREDESC", "VRPRECODIA"}));
    EXPECT_TRUE(form->cdsParametrosZel.FieldDefs().empty());
    EXPECT_EQ(form->cdsListaDest.IndexFieldNames(), "VRQUANT");
    EXPECT_EQ(form->cdsDestRetorno.IndexFieldNames(), "VRQUANT");
    EXPECT_FALSE(form->cdsDestRetorno.Active()) << "only Confirm creates the result";
}

TEST_F(LayoutTest, theMessageTableHoldsItsThirteenLinesInOrder) {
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
    EXPECT_EQ(form->msgPadrao->Msg("PROD_C"), "Não existe produto para o grupo informado. ");
}

// The module's language resource replaces the screen's own texts where it has a translation.
class TranslatedLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        m_savedFile = ModuleFileName(kModuleName);
        m_savedResource = ModuleResource(kModuleName);
        m_wasRegistered = IsModuleRegistered(kModuleName);
        RegisterModule(kModuleName, m_savedFile,
                       TLanguageResource::FromText("Confirmar=Confirm\nProduto não encontrado.=Product not found.\n"
                                                   "Código=Code\n"));
    }
    void TearDown() override {
        if (m_wasRegistered) RegisterModule(kModuleName, m_savedFile, m_savedResource);
        else UnregisterModule(kModuleName);
    }

private:
    std::string m_savedFile;
    std::shared_ptr<const TLanguageResource> m_savedResource;
    bool m_wasRegistered = false;
};

TEST_F(TranslatedLayoutTest, captionsColumnTitlesAndMessagesComeFromTheResource) {
    Form form(nullptr);
    EXPECT_EQ(form.sbtConfirma->Caption(), "Confirm");
    EXPECT_EQ(form.msgPadrao->Msg("PROD_N"), "Product not found.");
    EXPECT_EQ(form.dbgListDest->ColumnTitle(0), "Code");
    EXPECT_EQ(form.Label1->Caption(), "Código ") << "no translation: the screen's own text";
    EXPECT_EQ(form.msgPadrao->Msg("PROD_C"), "Não existe produto para o grupo informado. ");
}

std::uint32_t u32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}
std::uint16_t u16At(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                      (static_cast<unsigned char>(bytes.at(at + 1)) << 8));
}

// The chunks of a RIFF list's body, as (code, offset of the chunk's data, size).
struct Chunk {
    std::string code;
    std::size_t data;
    std::uint32_t size;
};
std::vector<Chunk> chunksIn(const std::string& bytes, std::size_t from, std::size_t to) {
    std::vector<Chunk> chunks;
    while (from + 8 <= to) {
        const std::uint32_t size = u32At(bytes, from + 4);
        chunks.push_back({bytes.substr(from, 4), from + 8, size});
        from += 8 + size + (size & 1);
    }
    EXPECT_EQ(from, to) << "chunks overrun their list";
    return chunks;
}

TEST(ShowAviTest, isAValidAviOfThirtyOneFramesOf145By5InSixteenBitColour) {
    const std::string& avi = Form::SHOWAVI();
    ASSERT_EQ(avi.size(), 66524u);
    EXPECT_EQ(avi.substr(0, 4), "RIFF");
    EXPECT_EQ(u32At(avi, 4), 66524u - 8);
    EXPECT_EQ(avi.substr(8, 4), "AVI ");

    const std::vector<Chunk> top = chunksIn(avi, 12, avi.size());
    std::vector<std::string> codes;
    for (const Chunk& c : top) codes.push_back(c.code == "LIST" ? "LIST " + avi.substr(c.data, 4) : c.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"LIST hdrl", "JUNK", "LIST movi", "idx1"}));
    ASSERT_EQ(top.size(), 4u);

    const std::vector<Chunk> header = chunksIn(avi, top[0].data + 4, top[0].data + top[0].size);
    ASSERT_EQ(header.size(), 2u);
    ASSERT_EQ(header[0].code, "avih");
    const std::size_t avih = header[0].data;
    EXPECT_EQ(u32At(avi, avih), 83333u) << "microseconds per frame";
    EXPECT_EQ(u32At(avi, avih + 16), 31u) << "frames";
    EXPECT_EQ(u32At(avi, avih + 24), 1u) << "streams";
    EXPECT_EQ(u32At(avi, avih + 32), 145u);
    EXPECT_EQ(u32At(avi, avih + 36), 5u);

    const std::vector<Chunk> stream = chunksIn(avi, header[1].data + 4, header[1].data + header[1].size);
    ASSERT_EQ(stream.size(), 2u);
    EXPECT_EQ(avi.substr(stream[0].data, 4), "vids");
    EXPECT_EQ(u32At(avi, stream[0].data + 32), 31u) << "stream length";
    const std::size_t bitmap = stream[1].data;
    EXPECT_EQ(u32At(avi, bitmap + 4), 145u);
    EXPECT_EQ(u32At(avi, bitmap + 8), 5u);
    EXPECT_EQ(u16At(avi, bitmap + 14), 16u) << "bits per pixel";
    EXPECT_EQ(u32At(avi, bitmap + 16), 0u) << "uncompressed";

    const std::vector<Chunk> frames = chunksIn(avi, top[2].data + 4, top[2].data + top[2].size);
    EXPECT_EQ(frames.size(), 31u);
    for (const Chunk& frame : frames) {
        EXPECT_EQ(frame.code, "00db");
        EXPECT_EQ(frame.size, 292u * 5) << "rows of 145 pixels, padded to four bytes";
    }
    EXPECT_EQ(top[3].size, 31u * 16) << "one index entry a frame";
    EXPECT_EQ(&Form::SHOWAVI(), &avi) << "built once";
}

}  // namespace
