// The screen's start: what the operator finds when the screen opens, what the caller's lists look
// like afterwards, and the starts that fail and why.

#include <QTimer>

#include <fstream>
#include <functional>

#include "client/Cli_tav52817.h"
#include "host/Footer.h"
#include "host/Session.h"
#include "host/TBlendedBitBtn.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

using ScreenStart = ScreenFixture;

// Finds a group button by its component name, such as "tcb3". The result is null when no component
// has that name or it is of another class, so callers keep n between 1 and 9.
TBlendedBitBtn* GroupButton(TfrmProdCombinado& screen, int n) {
    return dynamic_cast<TBlendedBitBtn*>(screen.FindComponent("tcb" + std::to_string(n)));
}

TEST_F(ScreenStart, parametersFileBesideTheProgramGivesTheSixSettings) {
    // The two flags differ so that a mix-up between them would show. The last two members stay
    // empty, which leaves the flags stored as truth values rather than as text.
    m_parameters = {"0007", "03", "005", "M", false, true, TDataPacketFormat::dfBinary, {}, {}};
    Start();
    EXPECT_EQ(m_screen->branchCode, "0007");
    EXPECT_EQ(m_screen->storeCode, "03");
    EXPECT_EQ(m_screen->schemaId, "005");
    EXPECT_EQ(m_screen->chargeType, "M");
    EXPECT_FALSE(m_screen->kostavendeSystem);
    EXPECT_TRUE(m_screen->zelNfceSystem);
    // These two texts come from the caller's arguments, not from the parameters file.
    EXPECT_EQ(m_screen->callerText1, "T1");
    EXPECT_EQ(m_screen->callerText2, "T2");
}

class ParametersForm : public ScreenFixture, public ::testing::WithParamInterface<TDataPacketFormat> {};

TEST_P(ParametersForm, eitherFormOfTheParametersFileGivesTheSixSettings) {
    m_parameters = {"0007", "03", "005", "M", true, false, GetParam(), {}, {}};
    Start();
    // Reads the file back as raw bytes to prove that it really was written in the form under test;
    // otherwise both cases could pass on the same form. The stream is closed when the lambda
    // returns.
    const std::string bytes = [&] {
        std::ifstream in((m_dir / "PARAMETROSZEL.CDS").string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The leading bytes must be there for the binary form and absent for XML.
    EXPECT_EQ(bytes.starts_with("\x96\x19\xE0\xBD"), GetParam() == TDataPacketFormat::dfBinary);
    EXPECT_EQ(m_screen->branchCode, "0007");
    EXPECT_EQ(m_screen->storeCode, "03");
    EXPECT_EQ(m_screen->schemaId, "005");
    EXPECT_EQ(m_screen->chargeType, "M");
    EXPECT_TRUE(m_screen->kostavendeSystem);
    EXPECT_FALSE(m_screen->zelNfceSystem);
}

INSTANTIATE_TEST_SUITE_P(Forms, ParametersForm,
                         ::testing::Values(TDataPacketFormat::dfBinary, TDataPacketFormat::dfXML),
                         [](const auto& info) { return info.param == TDataPacketFormat::dfXML ? "Xml" : "Binary"; });

TEST_F(ScreenStart, flagsStoredAsTextAreReadAsTruthValues) {
    // A flag stored as text is converted: "S" counts as true and "Não" as false. A text that is
    // neither, such as "talvez", makes the start fail instead of counting as false.
    m_parameters.kostavendeText = "S";
    m_parameters.zelNfceText = "Não";
    Start();
    EXPECT_TRUE(m_screen->kostavendeSystem);
    EXPECT_FALSE(m_screen->zelNfceSystem);
}

// Only a missing file is tolerated. A file that exists but cannot be read, or lacks a field, stops
// the start.
TEST_F(ScreenStart, absentParametersFileGivesEmptySettingsAndTheScreenStillOpens) {
    m_noParameters = true;
    Start();
    EXPECT_EQ(m_screen->branchCode, "");
    EXPECT_EQ(m_screen->storeCode, "");
    EXPECT_EQ(m_screen->schemaId, "");
    EXPECT_EQ(m_screen->chargeType, "");
    EXPECT_FALSE(m_screen->kostavendeSystem);
    EXPECT_FALSE(m_screen->zelNfceSystem);
    // With both flags false the footer includes the version, hence the true.
    EXPECT_EQ(m_screen->lblCodTela->Caption(), MontaRodapeGeral(true, "TAV52817", "S"));
    EXPECT_TRUE(m_notices.empty());
}

// The version is expected only when both flags are false.
struct FooterCase {
    bool kostavende, zelNfce, withVersion;
};

class Footer : public ScreenFixture, public ::testing::WithParamInterface<FooterCase> {};

TEST_P(Footer, eitherHostSystemSuppressesTheFooterVersion) {
    m_parameters.kostavende = GetParam().kostavende;
    m_parameters.zelNfce = GetParam().zelNfce;
    Start();
    // The expected text comes from the same function the screen uses, so this checks which
    // arguments the screen passes and not how the footer is worded.
    EXPECT_EQ(m_screen->lblCodTela->Caption(), MontaRodapeGeral(GetParam().withVersion, "TAV52817", "S"));
}

INSTANTIATE_TEST_SUITE_P(SystemFlags, Footer,
                         ::testing::Values(FooterCase{false, false, true}, FooterCase{true, false, false},
                                           FooterCase{false, true, false}, FooterCase{true, true, false}));

class CapsLockAtStart : public ScreenFixture, public ::testing::WithParamInterface<bool> {};

// The keyboard's state is set before Start because the screen takes it over while opening. Shift
// starts off in both cases, so Caps Lock alone decides between "A" and "a" on the key.
TEST_P(CapsLockAtStart, screenCaseFollowsTheKeyboardsCapsLock) {
    m_capsLock = GetParam();
    Start();
    EXPECT_EQ(m_screen->capsLockOn, GetParam());
    EXPECT_FALSE(m_screen->shiftOn);
    EXPECT_EQ(m_screen->sbta->Caption(), GetParam() ? "A" : "a");
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, CapsLockAtStart, ::testing::Bool());

TEST_F(ScreenStart, candidatesAreCopiedOrderedByNameAndTheCombinationIsEmpty) {
    Start();
    TClientDataSet& items = m_screen->cdsItens;
    // With no filter active, the loop below sees the candidates of every group, not just those of
    // the selected one.
    EXPECT_FALSE(items.Filtered());
    std::vector<std::string> names;
    for (items.First(); !items.Eof(); items.Next()) names.push_back(items.FieldByName("NMPRODUTO").AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"Calabresa", "Marguerita", "Mussarela", "Portuguesa", "Refrigerante"}));
    // The screen's copy has exactly two index definitions, with NMPRODUTO the active one; that is
    // why the names above come out in alphabetical order.
    ASSERT_EQ(items.IndexDefs().Count(), 2);
    EXPECT_EQ(items.IndexDefs().Items(0).Name, "CDARVPROD");
    EXPECT_EQ(items.IndexDefs().Items(1).Name, "NMPRODUTO");
    EXPECT_EQ(items.IndexName(), "NMPRODUTO");
    EXPECT_TRUE(m_screen->cdsListaDest.Active());
    EXPECT_TRUE(m_screen->cdsListaDest.IsEmpty());
    // The order by share is set while the list is still empty, so the first lines already fall
    // under it.
    EXPECT_EQ(m_screen->cdsListaDest.IndexFieldNames(), "VRQUANT");
    EXPECT_EQ(m_screen->cdsListaDest.FieldCount(), 13);
    EXPECT_EQ(m_screen->cdsMenu.RecordCount(), 2);
    EXPECT_EQ(m_callerCandidates.RecordCount(), 5) << "the caller's rows stay the caller's";
}

TEST_F(ScreenStart, callersIndexDefinitionsAreReplacedByOnePerVisibleField) {
    // Filled before Start so that an old index definition can be in place when the screen prepares
    // the list.
    FillCandidates(m_callerCandidates, m_candidates);
    m_callerCandidates.IndexDefs().Add("OLD", "CDPRODUTO");
    Start();
    std::vector<std::string> expected;
    // Hidden fields get no index, so the expected list keeps only visible ones, in field order.
    for (int i = 0; i < m_callerCandidates.FieldCount(); ++i)
        if (m_callerCandidates.Fields(i).Visible()) expected.push_back(m_callerCandidates.Fields(i).FieldName());
    std::vector<std::string> names, fields;
    for (int i = 0; i < m_callerCandidates.IndexDefs().Count(); ++i) {
        names.push_back(m_callerCandidates.IndexDefs().Items(i).Name);
        fields.push_back(m_callerCandidates.IndexDefs().Items(i).Fields);
    }
    // Comparing the whole lists also proves that "OLD" is gone, since it is not the name of a
    // field.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(fields, expected);
}

// Label i of the caller's list goes to field i of the screen's copy, whatever the field is called,
// so both lists must keep their fields in the same order.
TEST_F(ScreenStart, callersDisplayLabelsReachTheCandidatesByPosition) {
    FillCandidates(m_callerCandidates, m_candidates);
    for (int i = 0; i < m_callerCandidates.FieldCount(); ++i)
        m_callerCandidates.Fields(i).SetDisplayLabel("Label " + std::to_string(i));
    Start();
    for (int i = 0; i < m_screen->cdsItens.FieldCount(); ++i)
        EXPECT_EQ(m_screen->cdsItens.Fields(i).DisplayLabel(), "Label " + std::to_string(i));
    EXPECT_NE(m_screen->cdsListaDest.FieldByName("NMPRODUTO").DisplayLabel(), "Label 1")
        << "the combination list keeps its own labels";
}

TEST_F(ScreenStart, menuRowsShowTheirButtonsWithCaptionsAndGroupOneIsSelected) {
    // A leftover count from an earlier use; the check for 0 further down proves that the start
    // resets it.
    inQtdeItens = 7;
    Start();
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        // The two menu rows show buttons 1 and 2. The other seven are hidden but stay enabled.
        EXPECT_EQ(GroupButton(*m_screen, n)->Visible(), n <= 2);
        EXPECT_TRUE(GroupButton(*m_screen, n)->Enabled());
    }
    EXPECT_EQ(m_screen->tcb1->Caption(), "Pizzas");
    EXPECT_EQ(m_screen->tcb2->Caption(), "Bebidas");
    EXPECT_EQ(m_screen->lblMenu->Caption(), "Pizzas");
    EXPECT_EQ(m_screen->currentGroup, "1");
    // Removing and confirming stay disabled while the combination has no lines.
    EXPECT_FALSE(m_screen->sbtRetorna->Enabled());
    EXPECT_FALSE(m_screen->sbtConfirma->Enabled());
    EXPECT_EQ(inQtdeItens, 0);
    EXPECT_EQ(m_screen->Color(), 6610210) << "the last row's colour stays on the form";
}

TEST_F(ScreenStart, eachGroupButtonShowsItsGroupsColourAndKeepsItsPressedAndDisabledLooks) {
    // The rows skip button 3, so a colour assigned by row position instead of by code would land
    // on the wrong button.
    m_menu = {{"01", "Pizzas", 8421504, 3}, {"02", "Bebidas", 6610210, 0}, {"04", "Doces", 16711680, 0}};
    Start();
    const struct {
        TBlendedBitBtn* button;
        TColor fill;
    } cases[] = {{m_screen->tcb1, 8421504}, {m_screen->tcb2, 6610210}, {m_screen->tcb4, 16711680}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->Name());
        // A row's colour changes only the normal look. The pressed and disabled fills are the same
        // for all three buttons, whatever their group.
        EXPECT_EQ(c.button->FillColor(TButtonState::Normal), c.fill);
        EXPECT_EQ(c.button->FillColor(TButtonState::Pressed), clWindowText);
        EXPECT_EQ(c.button->FillColor(TButtonState::Disabled), 0xCCCCCC);
    }
    EXPECT_EQ(m_screen->tcb3->FillColor(TButtonState::Normal), clGray) << "a button no row configures";
}

TEST_F(ScreenStart, menuWithoutRowsShowsNoGroupButton) {
    m_menu.clear();
    Start();
    for (int n = 1; n <= 9; ++n) EXPECT_FALSE(GroupButton(*m_screen, n)->Visible()) << n;
    EXPECT_EQ(m_screen->lblMenu->Caption(), "");
    // Group 1 is selected even when no row describes it, so currentGroup does not prove that a
    // menu row exists.
    EXPECT_EQ(m_screen->currentGroup, "1");
}

TEST_F(ScreenStart, laterRowForTheSameButtonKeepsItsCaptionAndRowsNamingNoButtonAreSkipped) {
    // Only a zero followed by a digit from 1 to 9 names a button. "1" is too short, "00" has no
    // button and "0A" is no number. These rows are skipped without an error, and the second "01"
    // overwrites the first.
    m_menu = {{"01", "Primeiro"}, {"01", "Segundo"}, {"00", "Zero"}, {"1", "Curto"}, {"0A", "Letra"}, {"", "Vazio"}};
    Start();
    EXPECT_EQ(m_screen->tcb1->Caption(), "Segundo");
    EXPECT_EQ(m_screen->lblMenu->Caption(), "Segundo");
    for (int n = 2; n <= 9; ++n) EXPECT_FALSE(GroupButton(*m_screen, n)->Visible()) << n;
}

TEST_F(ScreenStart, callerMenuWithoutContentGivesAnEmptyMenu) {
    m_menu.clear();
    FillCandidates(m_callerCandidates, m_candidates);
    // The screen is built and initialised by hand because this test has to pass a menu list of its
    // own, one that was never opened.
    m_screen = std::make_unique<TfrmProdCombinado>(nullptr);
    TClientDataSet closedMenu;
    m_screen->InicializaForm(true, m_callerCandidates, closedMenu, "", "");
    // The screen's own menu is open although the caller's was not, so later code can read it
    // without checking.
    EXPECT_TRUE(m_screen->cdsMenu.Active());
    EXPECT_TRUE(m_screen->cdsMenu.IsEmpty());
    // The true given as the first argument of InicializaForm is kept in callerFlag.
    EXPECT_TRUE(m_screen->callerFlag);
    EXPECT_FALSE(m_screen->tcb1->Visible());
}

// --- Starts that fail: ProdCombinado shows the error and returns the empty value ----------------

struct FailingStart {
    const char* name;
    // Spoils one thing before the start. It runs after a valid parameters file was written, so it
    // can overwrite that file, and before the menu is filled, so it can still change the rows.
    std::function<void(ScreenFixture&, TClientDataSet& candidates, std::vector<MenuRow>& menu,
                       const std::filesystem::path& dir)>
        arrange;
    const char* messagePart;  // a part of the text shown
};

class FailedStart : public ScreenFixture, public ::testing::WithParamInterface<FailingStart> {};

// Takes the standard field definitions and drops the one named. A name that matches nothing
// silently returns the full list.
std::vector<TFieldDef> FieldsWithout(const std::string& name) {
    std::vector<TFieldDef> fields = CombinationItemFields();
    std::erase_if(fields, [&](const TFieldDef& f) { return f.name == name; });
    return fields;
}

TEST_P(FailedStart, errorIsShownAndNothingIsReturned) {
    TClientDataSet candidates;
    std::vector<MenuRow> menu = DefaultMenu();
    // Written before arrange runs; in the other order it would replace a file that arrange spoiled
    // on purpose.
    WriteParameters((m_dir / "PARAMETROSZEL.CDS").string(), m_parameters);
    GetParam().arrange(*this, candidates, menu, m_dir);
    // An arrange that opened the list itself keeps its version; for the other causes the list gets
    // the default candidates.
    if (!candidates.Active()) FillCandidates(candidates, DefaultCandidates());
    TClientDataSet menuList;
    FillMenu(menuList, menu);
    // Should the start wrongly succeed, the screen closes itself instead of waiting for ever.
    QTimer::singleShot(0, [] {
        // The timer fires only once an event loop runs. After a start that failed as expected the
        // form pointer is null, so the callback does nothing.
        if (frmProdCombinado) frmProdCombinado->spbSair->Click();
    });

    // Called directly instead of through Start, because this function is what catches the error,
    // shows it and returns the empty value.
    const Variant result = ProdCombinado(false, &candidates, &menuList, "T1", "T2");

    EXPECT_TRUE(result.IsUnassigned());
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_NE(m_notices[0].text.find(GetParam().messagePart), std::string::npos) << m_notices[0].text;
    // A failed start is always shown with scheme "002", while the price notices carry "005" under
    // the fixture's unchanged settings.
    EXPECT_EQ(m_notices[0].scheme, "002");
    // Both globals must be null again after the failure, so that no pointer to a half-built screen
    // or data module is left.
    EXPECT_EQ(frmProdCombinado, nullptr);
    EXPECT_EQ(rdmProdCombinado, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedStart,
    ::testing::Values(
        FailingStart{"CandidateListLacksAField",
                     [](ScreenFixture&, TClientDataSet& c, std::vector<MenuRow>&, const std::filesystem::path&) {
                         c.SetFieldDefs(FieldsWithout("SGUNIDADE"));
                         // Opens the list without rows. It is then active, so the test does not
                         // refill it with the default candidates.
                         c.CreateDataSet();
                     },
                     "SGUNIDADE"},
        FailingStart{"CandidateListHasAFourteenthField",
                     [](ScreenFixture&, TClientDataSet& c, std::vector<MenuRow>&, const std::filesystem::path&) {
                         std::vector<TFieldDef> fields = CombinationItemFields();
                         // The combination has 13 fields, so this one is the fourteenth. The start
                         // refuses a surplus field as well as a missing one, and the message names
                         // it.
                         fields.push_back(TextField("EXTRA", 5));
                         c.SetFieldDefs(fields);
                         FillCandidates(c, DefaultCandidates());
                     },
                     "candidate list has a field 'EXTRA'"},
        FailingStart{"MenuColourIsEmpty",
                     [](ScreenFixture&, TClientDataSet&, std::vector<MenuRow>& m, const std::filesystem::path&) {
                         // The row gets no colour value. It comes after the valid default rows, so
                         // one bad row at the end is enough to stop the start.
                         m.push_back({"03", "Doces", std::nullopt, 0});
                     },
                     "not a valid integer"},
        FailingStart{"MenuColourIsNoWholeNumber",
                     [](ScreenFixture&, TClientDataSet&, std::vector<MenuRow>& m, const std::filesystem::path&) {
                         // 12.5 must be refused, not cut to 12, and the message has to quote the
                         // value.
                         m.insert(m.begin(), {"07", "Doces", 12.5, 0});
                     },
                     "12.5"},
        FailingStart{"MenuColourOfARowNamingNoButton",
                     [](ScreenFixture&, TClientDataSet&, std::vector<MenuRow>& m, const std::filesystem::path&) {
                         // "0X" names no button and would otherwise be skipped, but its colour is
                         // still converted. A bad colour therefore fails the start even in a row
                         // that shows nothing.
                         m.push_back({"0X", "Nada", std::nullopt, 0});
                     },
                     "not a valid integer"},
        FailingStart{"ParametersFileIsUnreadable",
                     [](ScreenFixture&, TClientDataSet&, std::vector<MenuRow>&, const std::filesystem::path& d) {
                         // The temporary stream closes at the end of this statement, so the text
                         // is on disk before the start reads the file. Opening it also cuts off
                         // the valid content written earlier.
                         std::ofstream((d / "PARAMETROSZEL.CDS").string()) << "not a list";
                     },
                     ""},
        FailingStart{"ParametersFileLacksAField",
                     [](ScreenFixture&, TClientDataSet&, std::vector<MenuRow>&, const std::filesystem::path& d) {
                         TClientDataSet file;
                         // Holds every settings field except IDTIPCOBRA, so that name is the one
                         // the message must contain.
                         file.SetFieldDefs({TextField("CDFILIAL", 4), TextField("CDLOJA", 4), TextField("IDESQUEMA", 3),
                                            BooleanField("SISTEMAKOSTAVENDE"), BooleanField("SISTEMAZELNFCE")});
                         file.CreateDataSet();
                         file.Append();
                         file.FieldByName("CDFILIAL").SetAsString("0001");
                         file.Post();
                         file.SaveToFile((d / "PARAMETROSZEL.CDS").string());
                     },
                     "IDTIPCOBRA"},
        FailingStart{"ParametersFlagIsNoTruthValue",
                     [](ScreenFixture&, TClientDataSet&, std::vector<MenuRow>&, const std::filesystem::path& d) {
                         Parameters parameters;
                         // The text takes the place of the flag's truth value, and it is neither a
                         // yes nor a no. The error names the field as well as the text.
                         parameters.zelNfceText = "talvez";
                         WriteParameters((d / "PARAMETROSZEL.CDS").string(), parameters);
                     },
                     "Field 'SISTEMAZELNFCE': 'talvez' is not a valid truth value"},
        FailingStart{"DatabaseDoesNotOpen",
                     [](ScreenFixture& t, TClientDataSet&, std::vector<MenuRow>&, const std::filesystem::path& d) {
                         // SQLite creates a missing database file but not a missing folder, so a
                         // path inside "missing" cannot be opened.
                         t.UseConnectionString("Provider=SQLite;Data Source=" + (d / "missing" / "x.db").string());
                     },
                     ""}),
    [](const ::testing::TestParamInfo<FailingStart>& info) { return std::string(info.param.name); });

TEST_F(ScreenStart, failedStartLeavesTheCallersIndexDefinitionsAsPreparedSoFar) {
    TClientDataSet candidates;
    std::vector<TFieldDef> fields = CombinationItemFields();
    // The surplus field makes the start fail, but only after the caller's index definitions have
    // been rebuilt.
    fields.push_back(TextField("EXTRA", 5));
    candidates.SetFieldDefs(fields);
    FillCandidates(candidates, DefaultCandidates());
    candidates.IndexDefs().Add("OLD", "CDPRODUTO");
    FillMenu(m_callerMenu, m_menu);

    EXPECT_TRUE(ProdCombinado(false, &candidates, &m_callerMenu, "", "").IsUnassigned());
    // The failure does not bring the old definitions back: "OLD" is gone for good, and the caller
    // must not count on its indexes after a failed start.
    EXPECT_EQ(candidates.IndexDefs().IndexOf("OLD"), -1);
    // The refused field already has its own index, which shows that the definitions are built from
    // the caller's fields before the surplus one is detected.
    EXPECT_NE(candidates.IndexDefs().IndexOf("EXTRA"), -1);
}

}  // namespace
}  // namespace screentest
