/*
 * Runs the real screen against scripted host services and turns what it shows into plain values
 * that tests can compare. The constructor makes a fresh folder and installs handlers that capture
 * the fixture and read its members when called, so a test may change prices, refusals or the clock
 * at any time. Start then writes the parameters file, fills the caller's lists and initialises the
 * screen; the key and search helpers drive it and need Start first. Grid and LinesInInsertionOrder
 * read the result back from cdsListaDest.
 */
#include "tests/support/ScreenFixture.h"

#include <fstream>
#include <random>

#include "client/Cli_tav52817.h"
#include "host/Mensagem.h"
#include "host/PriceFunction.h"
#include "host/TBlendedBitBtn.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/WindowMessages.h"
#include "records/ParametersFile.h"
#include "records/Records.h"
#include "server/Srv_tav52817.h"

namespace screentest {

// Family and unit are left to the defaults of Candidate, so all five share "F01" and "UN".
std::vector<Candidate> DefaultCandidates() {
    return {
        {"1.01", "Calabresa", "P1", "1", "7890001", "C1"},    {"1.02", "Mussarela", "P2", "1", "7890002", "C2"},
        {"1.03", "Portuguesa", "P3", "1", "7890003", "C3"},   {"1.04", "Marguerita", "P4", "1", "7890004", "C4"},
        {"2.01", "Refrigerante", "D1", "2", "7890101", "R1"},
    };
}

std::vector<MenuRow> DefaultMenu() {
    return {
        {"01", "Pizzas", 2907084, 3},
        {"02", "Bebidas", 6610210, 0},
    };
}

// The type stays at the TFieldDef default; callers here store text in it.
TFieldDef TextField(const std::string& name, int size) {
    TFieldDef field;
    field.name = name;
    field.size = size;
    return field;
}

TFieldDef BooleanField(const std::string& name) {
    TFieldDef field;
    field.name = name;
    field.type = TFieldType::ftBoolean;
    return field;
}

void FillCandidates(TClientDataSet& list, const std::vector<Candidate>& candidates) {
    // A layout the test has set beforehand is kept, so a caller's list with other fields can be
    // tried.
    if (list.FieldDefs().empty()) list.SetFieldDefs(CombinationItemFields());
    list.CreateDataSet();
    for (const Candidate& c : candidates) {
        list.Append();
        list.FieldByName("CDARVPROD").SetAsString(c.arv);
        list.FieldByName("NMPRODUTO").SetAsString(c.name);
        list.FieldByName("CDPRODUTO").SetAsString(c.product);
        list.FieldByName("IDTIPOPROD").SetAsString(c.group);
        list.FieldByName("CDBARPRODUTO").SetAsString(c.bar);
        list.FieldByName("CDPRODINTE").SetAsString(c.inte);
        list.FieldByName("CDFAMILISALD").SetAsString(c.family);
        list.FieldByName("SGUNIDADE").SetAsString(c.unit);
        list.Post();
    }
}

void FillMenu(TClientDataSet& list, const std::vector<MenuRow>& rows) {
    list.SetFieldDefs(MenuButtonFields());
    list.CreateDataSet();
    for (const MenuRow& row : rows) {
        list.Append();
        list.FieldByName("CDFILIAL").SetAsString("0001");
        list.FieldByName("NRBUTTON").SetAsString(row.number);
        list.FieldByName("DSBUTTON").SetAsString(row.caption);
        if (row.colour) list.FieldByName("NRCOLORBACK").SetAsFloat(*row.colour);
        // Tests presence, not value: the 0 of "Bebidas" is stored as 0, while nullopt leaves the
        // field unset.
        if (row.limit) list.FieldByName("NRLIMPRODCOM").SetAsFloat(*row.limit);
        list.Post();
    }
}

void WriteParameters(const std::string& fileName, const Parameters& p) {
    TClientDataSet file;
    // The host's layout, and one field the screen does not read.
    std::vector<TFieldDef> fields = ParametersFields();
    fields.push_back(TextField("NMFILIAL", 30));
    // The field types must be swapped before FillParametersList, which creates the file's layout
    // from this list. Only a flag that has a text value becomes a text field; the other stays as
    // the host defines it.
    for (TFieldDef& field : fields) {
        if (field.name == ParamSISTEMAKOSTAVENDE && p.kostavendeText) field = TextField(ParamSISTEMAKOSTAVENDE, 10);
        if (field.name == ParamSISTEMAZELNFCE && p.zelNfceText) field = TextField(ParamSISTEMAZELNFCE, 10);
    }
    FillParametersList(file, {p.branch, p.store, p.schema, p.chargeType, p.kostavende, p.zelNfce}, fields);
    file.Edit();
    // Replaces what FillParametersList stored from the boolean, so the text reaches the file
    // exactly as the test gave it.
    if (p.kostavendeText) file.FieldByName(ParamSISTEMAKOSTAVENDE).SetAsString(*p.kostavendeText);
    if (p.zelNfceText) file.FieldByName(ParamSISTEMAZELNFCE).SetAsString(*p.zelNfceText);
    file.FieldByName("NMFILIAL").SetAsString("Centro");
    file.Post();
    file.SaveToFile(fileName, p.form);
}

namespace {
// The random suffix keeps test programs running at the same time out of each other's folders.
std::filesystem::path FreshFolder() {
    std::random_device random;
    auto folder = std::filesystem::temp_directory_path() / ("tav-screen-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    return folder;
}

// The connection string of an empty SQLite database in the folder.
std::string EmptyDatabase(const std::filesystem::path& folder) {
    // Opening refuses a database file that does not exist, so one is created here; SQLite takes a
    // file of zero bytes as an empty database.
    const auto database = folder / "pos.db";
    std::ofstream(database.string()).flush();
    return "Provider=SQLite;Data Source=" + database.string();
}
}  // namespace

// The folder comes first because the program path and the database string are built from it.
// m_otherDatabase is not listed and starts empty, so the empty database is in force until
// UseConnectionString.
ScreenFixture::ScreenFixture()
    : m_dir(FreshFolder()),
      m_programFile((m_dir / "pos").string()),
      m_connection(EmptyDatabase(m_dir)),
      m_keyState([this](int key) -> short { return key == VK_CAPITAL && m_capsLock ? 1 : 0; }),
      m_clock([this] { return m_now; }),
      m_mensagem([this](const TMensagemCall& call) {
          m_notices.push_back(call);
          // False while frmProdCombinado is still null, as it is until Start has built the screen.
          m_screenShownAtNotice = frmProdCombinado && frmProdCombinado->Showing();
      }),
      m_messageDlg([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, int) {
          // Answers at once, so an error dialog cannot stop the test waiting for an operator.
          m_errorDialogs.push_back(text);
          return mrOk;
      }),
      m_search([this](TClientDataSet* list, const std::string&, const std::string&, int, int, int, int, int) {
          // Counted before the choice, so a search that chooses nothing counts too.
          ++m_searches;
          m_searchLabels = {list->FieldByName("CDARVPROD").DisplayLabel(),
                            list->FieldByName("NMPRODUTO").DisplayLabel()};
          if (m_searchChoice.empty()) return false;
          // The choice is handed over as the list's current row; a product that is not in the list
          // gives false, the same as choosing nothing.
          return list->Locate("CDPRODUTO", Variant(m_searchChoice));
      }),
      m_price([this](const TPriceRequestValues& v, TClientDataSet& reply, Variant&, Variant& result) {
          m_requests.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
          // v[2] is the product, the key of both maps. A refusal wins over a price and returns
          // before the reply is touched; its code takes the place of true in the result.
          if (const auto refusal = m_refusals.find(v[2]); refusal != m_refusals.end()) {
              result = Variant(refusal->second);
              return;
          }
          if (!reply.Active()) reply.CreateDataSet();
          // Clears the previous answer, so the reply holds one row per request.
          reply.EmptyDataSet();
          reply.Append();
          // Three outcomes: a product not in m_prices costs 10, one mapped to "7" costs 7, and one
          // mapped to "" gets a row whose VRPRECO is left unset, though the result is still true.
          const auto price = m_prices.find(v[2]);
          if (price == m_prices.end())
              reply.FieldByName("VRPRECO").SetAsFloat(10);
          else if (!price->second.empty())
              reply.FieldByName("VRPRECO").SetAsFloat(StrToFloat(price->second));
          reply.Post();
          result = Variant(true);
      }),
      m_fiscal([this] { ++m_fiscalReports; }) {}

// The error_code overload reports a failed removal through its argument instead of throwing out of
// the destructor.
ScreenFixture::~ScreenFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

void ScreenFixture::TearDown() {
    m_screen.reset();
    // The global only borrows the screen that m_screen owned, so it is cleared to keep the next
    // test from seeing a destroyed one.
    frmProdCombinado = nullptr;
    // Deleting null does nothing, so a test that left no data module behind needs no check.
    delete rdmProdCombinado;
    rdmProdCombinado = nullptr;
}

void ScreenFixture::Start() {
    if (!m_noParameters) WriteParameters((m_dir / "PARAMETROSZEL.CDS").string(), m_parameters);
    // A list the test has already opened is used as it stands, and m_candidates is then ignored.
    if (!m_callerCandidates.Active()) FillCandidates(m_callerCandidates, m_candidates);
    FillMenu(m_callerMenu, m_menu);
    m_screen = std::make_unique<TfrmProdCombinado>(nullptr);
    // Set before InicializaForm, because the notice handler reads this global to tell whether the
    // screen was showing.
    frmProdCombinado = m_screen.get();
    m_screen->InicializaForm(false, m_callerCandidates, m_callerMenu, "T1", "T2");
}

void ScreenFixture::TypeAndEnter(const std::string& code) { m_screen->PostText(code, true, true); }

void ScreenFixture::PressKey(WORD key, TShiftState shift) {
    if (shift == TShiftState{}) {
        // The message carries the key but no modifiers, hence the direct call below for
        // combinations.
        SendMessageA(m_screen.get(), WM_KEYDOWN, key, 0);
        return;
    }
    // Hot keys with Alt come from the physical keyboard, which reports the modifier itself.
    Application().Dispatch([&] { m_screen->FormKeyDown(m_screen.get(), key, shift); });
}

void ScreenFixture::SearchAndChoose(const std::string& product) {
    // Must be set before the click, which runs the search handler. It stays set, so later searches
    // choose the same product until it is changed.
    m_searchChoice = product;
    m_screen->tcbPesquisar->Click();
}

namespace {
// A null price becomes "" and so differs from a price of zero, "0.00"; a share of one third reads
// "0.333".
Line LineAt(TClientDataSet& list) {
    const TField& price = list.FieldByName("VRPRECO");
    return {list.FieldByName("CDPRODUTO").AsString(), FormatFloat("0.000", list.FieldByName("VRQUANT").AsFloat()),
            price.IsNull() ? std::string() : FormatFloat("0.00", price.AsFloat())};
}
}  // namespace

// Lets GoogleTest print lines readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << "{" << line.product << ", " << line.quantity << ", " << line.price << "}";
}

std::vector<Line> ScreenFixture::Grid() {
    std::vector<Line> lines;
    TClientDataSet& list = m_screen->cdsListaDest;
    // The walk moves the screen's own cursor, so the row is remembered and put back; the check
    // below skips this when there was no current record.
    const int current = list.RecNo();
    for (list.First(); !list.Eof(); list.Next()) lines.push_back(LineAt(list));
    if (current > 0) list.SetRecNo(current);
    return lines;
}

std::vector<Line> ScreenFixture::LinesInInsertionOrder() {
    TClientDataSet& list = m_screen->cdsListaDest;
    const std::string order = list.IndexFieldNames();
    // Without index fields the list runs in the order its lines were added. The screen's order is
    // set again after the walk; the current row is not.
    list.SetIndexFieldNames("");
    std::vector<Line> lines;
    for (list.First(); !list.Eof(); list.Next()) lines.push_back(LineAt(list));
    list.SetIndexFieldNames(order);
    return lines;
}

std::vector<std::string> ScreenFixture::NoticeTexts() const {
    std::vector<std::string> texts;
    for (const TMensagemCall& n : m_notices) texts.push_back(n.text);
    return texts;
}

}  // namespace screentest
