// Adding products: by typed code and Enter, and through the host's search; the filters, the
// group limit and the counter, the copied line, and what each way through leaves behind.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <tuple>

#include "client/Cli_tav52817.h"
#include "host/SearchDialog.h"
#include "host/TBlendedBitBtn.h"
#include "tests/support/ScreenFixture.h"

namespace screentest {
namespace {

using Adding = ScreenFixture;

// The notice texts are compared whole and in order against NoticeTexts(), so any change of
// wording, accent or punctuation on the screen has to be made here too.
const char* const kNotFound = "Produto não encontrado.";
// The blank at the end belongs to the text; trimming it would make the comparison in the group
// search test fail.
const char* const kNoneInGroup = "Não existe produto para o grupo informado. ";
const char* const kBlocked = "Operação bloqueada. Produto indisponivel no momento.";

// The limit comes in as text, so each case states how the number must be printed: "3", "-1" or
// "2.5", with a point for the decimals.
std::string LimitText(const std::string& limit) {
    return "Operação bloqueada. O limite de " + limit + " produto(s) foi atingido.";
}

// Order and repeats are kept, so comparing the result with a one-element vector also proves that
// no second line was added.
std::vector<std::string> Products(const std::vector<Line>& lines) {
    std::vector<std::string> products;
    for (const Line& l : lines) products.push_back(l.product);
    return products;
}

TEST_F(Adding, enterWithoutTypedCodeDoesNothing) {
    Start();
    TypeAndEnter("P1");
    // Adding P1 made requests of its own. They are dropped so that the empty check below speaks
    // only of the second Enter.
    m_requests.clear();
    // The first add left its code filter on the list. Finding the same text afterwards shows that
    // an Enter without a code returns before it builds a filter.
    const std::string filter = m_screen->cdsItens.Filter();
    PressKey(VK_RETURN);
    EXPECT_EQ(Grid().size(), 1u);
    EXPECT_EQ(inQtdeItens, 1);
    EXPECT_TRUE(m_requests.empty()) << "no recalculation";
    EXPECT_TRUE(m_notices.empty());
    EXPECT_EQ(m_screen->cdsItens.Filter(), filter);
}

// The code filter joins the four code columns with OR, then adds the group with AND; the search
// drops the code part and keeps only the group. The blank before the last parenthesis of the group
// part is expected as written. The menu's group is written with two digits, '02' for group 2, and
// its filter text stays set while the filter itself is off.
TEST_F(Adding, filterTextsHaveTheirExactForms) {
    Start();
    m_screen->Cor_Botao("2");
    TypeAndEnter("123");
    EXPECT_EQ(m_screen->cdsItens.Filter(),
              "(CDPRODUTO='123' OR CDBARPRODUTO='123' OR CDARVPROD='123' OR CDPRODINTE='123') AND "
              "(IDTIPOPROD='2' )");
    EXPECT_TRUE(m_screen->cdsItens.Filtered());
    SearchAndChoose("");
    EXPECT_EQ(m_screen->cdsItens.Filter(), "IDTIPOPROD='2'");
    EXPECT_EQ(m_screen->cdsMenu.Filter(), "NRBUTTON='02'");
    EXPECT_FALSE(m_screen->cdsMenu.Filtered());
}

TEST_F(Adding, apostropheInTheCodeCannotWidenTheFilter) {
    Start();
    // Not typeable on either keyboard; made the typed code directly to prove the quoting.
    m_screen->SetTypedCode("x' OR CDPRODUTO<>'x");
    m_screen->sbtEnter->Click();
    EXPECT_TRUE(Grid().empty());
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{kNotFound});
    // Each apostrophe of the code is doubled, so x' OR CDPRODUTO<>'x stays one literal in each of
    // the four comparisons. Left single, it would end the literal early and CDPRODUTO<>'x' would
    // become a condition of its own, true for nearly every product.
    EXPECT_EQ(m_screen->cdsItens.Filter(),
              "(CDPRODUTO='x'' OR CDPRODUTO<>''x' OR CDBARPRODUTO='x'' OR CDPRODUTO<>''x' OR "
              "CDARVPROD='x'' OR CDPRODUTO<>''x' OR CDPRODINTE='x'' OR CDPRODUTO<>''x') AND (IDTIPOPROD='1' )");
}

// One candidate list and one typed code. The name becomes the test's suffix, so it must be unique
// in the suite and hold only letters, digits and underscores.
struct Match {
    const char* name;
    // The values of a candidate stand in the order CDARVPROD, NMPRODUTO, CDPRODUTO, IDTIPOPROD,
    // CDBARPRODUTO, CDPRODINTE, CDFAMILISALD, SGUNIDADE; the later ones may be left out.
    std::vector<Candidate> candidates;
    const char* code;
    const char* added;  // CDPRODUTO of the line added, "" for none
};

class CodeMatch : public ScreenFixture, public ::testing::WithParamInterface<Match> {};

TEST_P(CodeMatch, typedCodeFindsExactlyOneCandidateOfTheGroup) {
    // The candidates are replaced before Start(), so that the screen opens with those of the case.
    m_candidates = GetParam().candidates;
    Start();
    TypeAndEnter(GetParam().code);
    const std::string added = GetParam().added;
    // Both branches name the vector type because a braced list cannot stand alone as an operand of
    // the conditional operator.
    EXPECT_EQ(Products(Grid()), added.empty() ? std::vector<std::string>{} : std::vector<std::string>{added});
    EXPECT_EQ(NoticeTexts(), added.empty() ? std::vector<std::string>{kNotFound} : std::vector<std::string>{});
    // The typed code is emptied whether or not a product was found.
    EXPECT_EQ(m_screen->lblCod->Caption(), "");
}

// The second pizza's further code, P1X, begins with the first one's product code, and both bar
// codes begin with BAR. A comparison by prefix would therefore find two candidates for P1 and for
// BAR.
const std::vector<Candidate> kTwoPizzas{{"A1", "Calabresa", "P1", "1", "BAR1", "IN1"},
                                        {"A2", "Mussarela", "P2", "1", "BAR2", "P1X"}};

// The first four cases hit one code column each. In TwoCandidatesMatch, P1 is the product code of
// one pizza and the further code of the other, so two records pass the filter and the result is
// the same notice as for none. D1 exists only in group 2, while the screen starts in group 1.
INSTANTIATE_TEST_SUITE_P(
    Codes, CodeMatch,
    ::testing::Values(Match{"ProductCode", kTwoPizzas, "P1", "P1"}, Match{"BarCode", kTwoPizzas, "BAR2", "P2"},
                      Match{"TreeCode", kTwoPizzas, "A2", "P2"}, Match{"FurtherCode", kTwoPizzas, "IN1", "P1"},
                      Match{"CapitalsDoNotMatchSmallLetters", {{"A1", "Calabresa", "P1", "1", "bar1"}}, "BAR1", ""},
                      Match{"PartOfACodeDoesNotMatch", kTwoPizzas, "BAR", ""},
                      Match{"OtherGroupOnly", {{"A1", "Suco", "D1", "2"}}, "D1", ""},
                      Match{"TwoCandidatesMatch",
                            {{"A1", "Calabresa", "P1", "1"}, {"A2", "Mussarela", "P2", "1", "", "P1"}},
                            "P1",
                            ""}),
    [](const ::testing::TestParamInfo<Match>& info) { return std::string(info.param.name); });

// What a typed text finds, character for character: the code filter compares whole texts,
// exactly and case-sensitively, with no wildcard, and finds a product only when one candidate of
// the group holds it. The text is the typed code as a scanner or the keyboard leaves it.
// Each case runs among these few candidates, and again among thousands more, where the list
// looks the codes up in the hashes it keeps of the code columns (made at its second code filter,
// the one of the case).
struct TypedText {
    const char* name;
    const char* typed;
    const char* added;  // CDPRODUTO of the line added, "" for none
};

// The bool of the tuple tells whether the thousands of extra candidates are added.
class TypedTextMatch : public ScreenFixture, public ::testing::WithParamInterface<std::tuple<TypedText, bool>> {};

TEST_P(TypedTextMatch, findsTheCandidateHoldingExactlyThatText) {
    const auto& [text, amongThousands] = GetParam();
    // The codes are near misses of the typed texts: "P 2" beside P2, "IN3 " with a blank at its
    // end, a tree code P* that a wildcard would confuse with others. Açaí holds its capitals in
    // the tree code and its small letters in the bar code, so both spellings find P4 without any
    // folding of case.
    m_candidates = {
        {"A1", "Calabresa", "P1", "1", "7891", "IN1"},
        {"A2", "Mussarela", "P2", "1", "P 2", "O'NEIL"},
        {"P*", "Portuguesa", "P3", "1", "50%", "IN3 "},
        {"AÇAÍ", "Açaí", "P4", "1", "açaí", ""},
        {"A5", "Atum", "P5", "1", "X5", "X5"},  // one candidate holding the code twice
        {"A6", "Frango", "P6", "1", "DUP", ""},
        {"A7", "Marguerita", "P7", "1", "", "DUP"},  // the same code on two candidates
        {"A8", "Suco", "P8", "2", "P6", ""},         // another group's code equal to one of group 1
    };
    if (amongThousands) {
        for (int i = 0; i < 3000; ++i) {
            const std::string n = std::to_string(i);
            // Odd numbers go to group 1 and even ones to group 2. All their codes begin with F, as
            // no typed text does, so the expected results are the same as among the few. For i = 1
            // the candidate is FP1 of group 1 with bar code FB1, the one the first filter looks
            // for.
            m_candidates.push_back({"F" + n, "Sabor " + n, "FP" + n, i % 2 ? "1" : "2", "FB" + n, "FI" + n});
        }
    }
    Start();
    if (amongThousands) {
        TypeAndEnter("FB1");  // the first code filter: every record tested
        ASSERT_EQ(Products(Grid()), std::vector<std::string>{"FP1"});
        // The line of FP1 is taken out again; otherwise it would stand in the list compared below.
        m_screen->sbtRetorna->Click();
        m_notices.clear();
    }
    // The text is set whole instead of being typed key by key, so blanks, accents and apostrophes
    // reach the filter as they stand in the table.
    m_screen->SetTypedCode(text.typed);
    m_screen->sbtEnter->Click();
    const std::string added = text.added;
    EXPECT_EQ(Products(Grid()), added.empty() ? std::vector<std::string>{} : std::vector<std::string>{added});
    EXPECT_EQ(NoticeTexts(), added.empty() ? std::vector<std::string>{kNotFound} : std::vector<std::string>{});
}

// Combine runs each text twice, once for each bool. The match counts records and not columns: X5
// stands in two columns of one candidate and finds P5, while DUP stands on two candidates and
// finds nothing. P6 is also the bar code of a group 2 product, which the group condition leaves
// out, so it still finds one.
INSTANTIATE_TEST_SUITE_P(
    TypedTexts, TypedTextMatch,
    ::testing::Combine(
        ::testing::Values(TypedText{"WholeCode", "7891", "P1"}, TypedText{"StartOfACode", "789", ""},
                          TypedText{"SmallLetters", "p1", ""}, TypedText{"ApostropheInACode", "O'NEIL", "P2"},
                          TypedText{"ApostropheAlone", "'", ""}, TypedText{"StarIsNoWildcard", "A*", ""},
                          TypedText{"StarAlone", "*", ""}, TypedText{"StarMatchesAStar", "P*", "P3"},
                          TypedText{"PercentIsNoWildcard", "5%", ""}, TypedText{"PercentAlone", "%", ""},
                          TypedText{"PercentMatchesAPercent", "50%", "P3"}, TypedText{"BlankInside", "P 2", "P2"},
                          TypedText{"BlankMissing", "P2 ", ""}, TypedText{"LeadingBlank", " P1", ""},
                          TypedText{"TrailingBlankOfTheCode", "IN3 ", "P3"},
                          TypedText{"CodeWithoutItsBlank", "IN3", ""}, TypedText{"Accents", "AÇAÍ", "P4"},
                          TypedText{"AccentsInSmallLetters", "açaí", "P4"}, TypedText{"AccentsLeftOut", "ACAI", ""},
                          TypedText{"OneCandidateTwoColumns", "X5", "P5"}, TypedText{"TwoCandidates", "DUP", ""},
                          TypedText{"OtherGroupsCodeIgnored", "P6", "P6"}, TypedText{"OtherGroupOnly", "P8", ""},
                          TypedText{"Blank", " ", ""}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<TypedText, bool>>& info) {
        // The suffix keeps the two runs of a text apart, since test names must be unique within a
        // suite.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "AmongThousands" : "");
    });

TEST_F(Adding, newLineCarriesTheEightCopiedFieldsAndNothingElse) {
    m_parameters.chargeType = "M";
    // The eight values all differ, so a field copied from the wrong column would show.
    m_candidates = {{"1.01", "Calabresa", "P1", "1", "789", "C1", "F07", "FT"}};
    Start();
    TypeAndEnter("789");
    TClientDataSet& line = m_screen->cdsListaDest;
    ASSERT_EQ(line.RecordCount(), 1);
    EXPECT_EQ(line.FieldByName("CDARVPROD").AsString(), "1.01");
    EXPECT_EQ(line.FieldByName("NMPRODUTO").AsString(), "Calabresa");
    EXPECT_EQ(line.FieldByName("CDPRODUTO").AsString(), "P1");
    EXPECT_EQ(line.FieldByName("CDBARPRODUTO").AsString(), "789");
    EXPECT_EQ(line.FieldByName("CDPRODINTE").AsString(), "C1");
    EXPECT_EQ(line.FieldByName("IDTIPOPROD").AsString(), "1");
    EXPECT_EQ(line.FieldByName("CDFAMILISALD").AsString(), "F07");
    EXPECT_EQ(line.FieldByName("SGUNIDADE").AsString(), "FT");
    for (const char* empty : {"VRPRECO", "VRCOMISVENDE", "NRSEQPRODCOM", "IDPESAPROD"})
        EXPECT_TRUE(line.FieldByName(empty).IsNull()) << empty;
    // The quantity is not one of the copied fields; a line alone in the list has 1.
    EXPECT_DOUBLE_EQ(line.FieldByName("VRQUANT").AsFloat(), 1.0);
}

// --- The limit check -----------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    std::optional<double> limit;  // NRLIMPRODCOM of group 1; nullopt leaves it empty
    // When false, the only menu row is given to group 02, so group 1 has no row to take a limit
    // from.
    bool menuRowForGroup;
    std::vector<std::string> before;  // codes added first, in order
    const char* product;              // then this one
    bool added;
    // The counter holds distinct products, and only under a limit other than zero; without one it
    // stays 0 however many lines are added.
    int counter;              // inQtdeItens afterwards
    // Also decides whether a notice is expected at all.
    const char* limitInText;  // "" when no refusal
};

class Limit : public ScreenFixture, public ::testing::WithParamInterface<LimitCase> {};

// The cases together fix the rule: a missing row, an empty limit or 0 means no limit; otherwise a
// product already in the list is added without counting, and a new one is refused once the counter
// has reached the limit.
TEST_P(Limit, groupLimitCapsDistinctProducts) {
    const LimitCase& c = GetParam();
    m_parameters.chargeType = "M";
    m_menu = {{c.menuRowForGroup ? "01" : "02", "Pizzas", 0, c.limit}};
    Start();
    for (const std::string& code : c.before) TypeAndEnter(code);
    // Taken after the preparing codes, so that the difference below is the work of the last code
    // alone.
    const std::size_t linesBefore = Grid().size();
    m_notices.clear();
    TypeAndEnter(c.product);
    EXPECT_EQ(Grid().size(), linesBefore + (c.added ? 1 : 0));
    EXPECT_EQ(inQtdeItens, c.counter);
    const std::string limit = c.limitInText;
    EXPECT_EQ(NoticeTexts(), limit.empty() ? std::vector<std::string>{} : std::vector<std::string>{LimitText(limit)});
}

// With 2.5, the counter at 2 is still below the limit, so P3 is added and the counter becomes 3;
// P4 then meets 3 against 2.5 and is refused. With -1, the counter at 0 is already past the limit,
// so even the first product is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Limit,
    ::testing::Values(LimitCase{"RepeatAtTheLimitIsAddedUncounted", 3, true, {"P1", "P2", "P3"}, "P1", true, 3, ""},
                      LimitCase{"NewProductAtTheLimitIsRefused", 3, true, {"P1", "P2", "P3"}, "P4", false, 3, "3"},
                      LimitCase{"RepeatBelowTheLimitIsUncounted", 3, true, {"P1"}, "P1", true, 1, ""},
                      LimitCase{"NewProductBelowTheLimitIsCounted", 3, true, {"P1"}, "P2", true, 2, ""},
                      LimitCase{"NoLimitAddsRepeatsAndNeverCounts", 0, true, {"P1", "P2"}, "P1", true, 0, ""},
                      LimitCase{"EmptyLimitMeansNone", std::nullopt, true, {"P1", "P2", "P3"}, "P4", true, 0, ""},
                      LimitCase{"NoMenuRowMeansNoLimit", 3, false, {"P1", "P2", "P3"}, "P4", true, 0, ""},
                      LimitCase{"NegativeLimitRefusesEverything", -1, true, {}, "P1", false, 0, "-1"},
                      LimitCase{"FractionalLimitAdmitsOneMore", 2.5, true, {"P1", "P2"}, "P3", true, 3, ""},
                      LimitCase{"FractionalLimitThenRefuses", 2.5, true, {"P1", "P2", "P3"}, "P4", false, 3, "2.5"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// --- The outcomes of both actions ---------------------------------------------------------------

struct Outcome {
    const char* name;
    std::function<void(ScreenFixture&)> arrange;  // after a start with P2 already in the list
    bool search;                                  // the search action; the Enter action otherwise
    // A pending code is one set on the screen but not entered when the search is opened.
    const char* code;                             // Enter: the code typed; search: a code pending
    // Empty means that the search is left without a choice.
    const char* chosen;                           // search: the product chosen
    std::vector<std::string> shown;
    bool lineAdded;
    const char* typedCodeAfter;
    // A recalculation makes one request for each line then in the list.
    bool recalculated;
};

class AddingOutcome : public ScreenFixture, public ::testing::WithParamInterface<Outcome> {};

TEST_P(AddingOutcome, eachWayThroughLeavesWhatTheOperatorExpects) {
    const Outcome& o = GetParam();
    m_menu = {{"01", "Pizzas", 0, 3}, {"03", "Doces", 0, 0}};
    // Runs once the menu is filled and before Start(), so a case can change m_menu[0].limit, empty
    // the candidates or set a refusal before the screen opens.
    o.arrange(*this);
    Start();
    // P2 gives a recalculation a line to make a request for, and uses up the limit of 1 in the
    // limit cases. With no candidates there is nothing to add, so it is skipped.
    if (!m_screen->cdsItens.IsEmpty()) TypeAndEnter("P2");
    const std::size_t linesBefore = Grid().size();
    m_requests.clear();
    m_notices.clear();

    if (o.search) {
        m_screen->SetTypedCode(o.code);
        SearchAndChoose(o.chosen);
    } else {
        TypeAndEnter(o.code);
    }

    EXPECT_EQ(NoticeTexts(), o.shown);
    EXPECT_EQ(Grid().size(), linesBefore + (o.lineAdded ? 1 : 0));
    EXPECT_EQ(m_screen->lblCod->Caption(), o.typedCodeAfter);
    // Choosing a product in the search costs one request before its line is added. SearchAccepted
    // thus makes 1 + 2 = 3 requests, SearchLimitReached 1 + 1 = 2 and SearchRefusedPrice only the
    // first. The std::string makes this a comparison of texts and not of pointers.
    const std::size_t searchRequest = o.search && std::string(o.chosen) != "" ? 1 : 0;
    EXPECT_EQ(m_requests.size(), searchRequest + (o.recalculated ? Grid().size() : 0));
    EXPECT_TRUE(m_errorDialogs.empty());
}

// For the cases that need nothing beyond the common menu and candidates.
const auto kNothing = [](ScreenFixture&) {};

// The two actions differ where there are no candidates: Enter says nothing, the search shows a
// notice, and neither recalculates. A refused price is the one way that keeps the pending code and
// ends without recalculating although the list has a line. The remaining ways empty the code and
// recalculate, even when nothing was added.
INSTANTIATE_TEST_SUITE_P(
    Ways, AddingOutcome,
    ::testing::Values(Outcome{"EnterNoCandidatesAtAll",
                              [](ScreenFixture& t) { t.m_candidates.clear(); },
                              false,
                              "P1",
                              "",
                              {},
                              false,
                              "",
                              false},
                      Outcome{"EnterNotExactlyOneMatch", kNothing, false, "ZZ", "", {kNotFound}, false, "", true},
                      Outcome{"EnterLimitReached",
                              [](ScreenFixture& t) { t.m_menu[0].limit = 1; },
                              false,
                              "P1",
                              "",
                              {LimitText("1")},
                              false,
                              "",
                              true},
                      Outcome{"EnterAccepted", kNothing, false, "P1", "", {}, true, "", true},
                      Outcome{"SearchNoCandidatesAtAll",
                              [](ScreenFixture& t) { t.m_candidates.clear(); },
                              true,
                              "12",
                              "",
                              {kNotFound},
                              false,
                              "",
                              false},
                      Outcome{"SearchNothingChosen", kNothing, true, "12", "", {}, false, "", true},
                      Outcome{"SearchRefusedPrice",
                              [](ScreenFixture& t) { t.m_refusals["P3"] = "BLOQUEADO"; },
                              true,
                              "12",
                              "P3",
                              {kBlocked},
                              false,
                              "12",
                              false},
                      Outcome{"SearchLimitReached",
                              [](ScreenFixture& t) { t.m_menu[0].limit = 1; },
                              true,
                              "12",
                              "P3",
                              {LimitText("1")},
                              false,
                              "",
                              true},
                      Outcome{"SearchAccepted", kNothing, true, "12", "P3", {}, true, "", true}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

// The click on tcb3 changes the group and starts the search in one step. Group 3 has a menu row
// but no candidates, so the search stops before its dialog; the typed code is emptied and the
// screen stays in group 3. The notice is not the one shown when the whole list is empty.
TEST_F(Adding, searchInAGroupWithoutCandidatesOpensNoDialog) {
    m_menu = {{"01", "Pizzas", 0, 3}, {"03", "Doces", 0, 0}};
    Start();
    m_screen->SetTypedCode("12");
    m_screen->tcb3->Click();
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{kNoneInGroup});
    EXPECT_EQ(m_searches, 0);
    EXPECT_EQ(m_screen->lblCod->Caption(), "");
    EXPECT_EQ(m_screen->currentGroup, "3");
}

TEST_F(Adding, searchWithAnEmptySearchFunctionInstalledOpensTheReferenceDialog) {
    // An empty function takes the place of the fixture's own search, which is why m_searches stays
    // at 0 below.
    testsupport::ScopedSearch reference{{}};
    Start();
    bool shown = false;
    // The click does not return while the modal dialog is open. The timer is therefore set before
    // it and fires in the dialog's own event loop; without it nothing would close the dialog and
    // the test would hang. Capturing shown by reference holds because the click ends before the
    // variable does.
    QTimer::singleShot(0, [&shown] {
        // The cast gives null when no modal widget is active or it is of another class, and shown
        // then stays false.
        auto* dialog = qobject_cast<SearchDialog*>(QApplication::activeModalWidget());
        shown = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    m_screen->tcbPesquisar->Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_errorDialogs.empty());
    EXPECT_TRUE(m_notices.empty());
    EXPECT_TRUE(Grid().empty());
    EXPECT_EQ(m_searches, 0);
}

TEST_F(Adding, searchShowsTheGroupsCandidatesUnderTheirOwnLabels) {
    // The caller's data set is filled here so that its labels can be changed before Start(); the
    // screen's own list must then carry them.
    FillCandidates(m_callerCandidates, m_candidates);
    m_callerCandidates.FieldByName("CDARVPROD").SetDisplayLabel("Arvore");
    m_callerCandidates.FieldByName("NMPRODUTO").SetDisplayLabel("Descricao");
    Start();
    EXPECT_EQ(m_screen->cdsItens.FieldByName("NMPRODUTO").DisplayLabel(), "Descricao");
    SearchAndChoose("P4");
    // The search shows its own headings, not the caller's labels checked above.
    EXPECT_EQ(m_searchLabels, (std::vector<std::string>{"Código", "Nome"}));
    EXPECT_EQ(m_screen->cdsItens.RecordCount(), 4) << "group 1 only";
    EXPECT_EQ(Products(Grid()), std::vector<std::string>{"P4"});
    EXPECT_EQ(inQtdeItens, 1);
}

// By the time the price is refused, the search has already put the list under the group filter and
// moved it to the chosen product. Both remain, while the lines, the counter and the pending code
// are as before.
TEST_F(Adding, refusedSearchPriceChangesNothingElse) {
    Start();
    TypeAndEnter("P1");
    // The whole lines are kept, not just their products, so a change to any compared value of P1's
    // line would show too.
    const std::vector<Line> before = Grid();
    m_refusals["P3"] = "BLOQUEADO";
    m_screen->SetTypedCode("55");
    m_notices.clear();
    SearchAndChoose("P3");
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{kBlocked});
    EXPECT_EQ(Grid(), before);
    EXPECT_EQ(inQtdeItens, 1);
    EXPECT_EQ(m_screen->lblCod->Caption(), "55");
    EXPECT_EQ(m_screen->cdsItens.Filter(), "IDTIPOPROD='1'");
    EXPECT_TRUE(m_screen->cdsItens.Filtered());
    EXPECT_EQ(m_screen->cdsItens.FieldByName("CDPRODUTO").AsString(), "P3");
    EXPECT_FALSE(m_screen->tcb2->Enabled());
}

TEST_F(Adding, enterActionsErrorIsShownInTheErrorDialogAndTheActionGoesOn) {
    Start();
    TypeAndEnter("P1");
    m_requests.clear();
    // Installed only after P1 is in the list, so that the first message to fail is the not-found
    // notice for ZZ.
    testsupport::ScopedMensagem failing([](const TMensagemCall&) { throw Exception("message box failed"); });
    m_screen->SetTypedCode("ZZ");
    PressKey(VK_RETURN);
    EXPECT_EQ(m_errorDialogs, std::vector<std::string>{"message box failed"});
    EXPECT_EQ(m_screen->lblCod->Caption(), "ZZ") << "the error came before the code was emptied";
    // One line in the list, so one request: the error ended the handling of the code but not the
    // step after it.
    EXPECT_EQ(m_requests.size(), 1u) << "the recalculation still ran";
}

// Enter adds the line without asking for its price first, so the refusal comes only from the
// recalculation and the line stays. The search asks before adding, and there a refusal leaves no
// line.
TEST_F(Adding, enterAddsARefusedProductAndTheRecalculationReportsIt) {
    m_refusals["P1"] = "BLOQUEADO";
    Start();
    TypeAndEnter("P1");
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{kBlocked});
    EXPECT_EQ(Products(Grid()), std::vector<std::string>{"P1"});
    EXPECT_TRUE(m_screen->sbtRetorna->Enabled());
    EXPECT_TRUE(m_screen->sbtConfirma->Enabled());
    EXPECT_TRUE(m_screen->tcb1->Enabled());
    EXPECT_FALSE(m_screen->tcb2->Enabled()) << "the buttons are refreshed also after a refused recalculation";
}

}  // namespace
}  // namespace screentest
