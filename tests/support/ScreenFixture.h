#pragma once
// The combination screen under test, with every host seam scripted for as long as the fixture
// lives: the caller's lists, the parameters file beside a fake host program in a fresh folder,
// the database file, the search dialog, the price function, the fiscal reports, the notices, the
// error dialog, the clock and the keyboard's Caps Lock. The screen, keys and entry tests all
// derive from it; each arranges what it needs through the public members.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "client/TfrmProdCombinado.h"
#include "host/Mensagem.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/KeyCodes.h"
#include "records/Records.h"
#include "tests/support/HostSeams.h"
#include "tests/support/RtlSeams.h"
#include "tests/support/UiSeams.h"

namespace screentest {

struct Candidate {
    std::string arv;        // CDARVPROD
    std::string name;       // NMPRODUTO
    std::string product;    // CDPRODUTO
    std::string group;      // IDTIPOPROD
    std::string bar = "";   // CDBARPRODUTO
    std::string inte = "";  // CDPRODINTE
    std::string family = "F01";
    std::string unit = "UN";
};

struct MenuRow {
    std::string number;  // NRBUTTON, "01" names tcb1
    std::string caption;
    std::optional<double> colour = 2907084;  // NRCOLORBACK; nullopt leaves it empty
    std::optional<double> limit = 0;         // NRLIMPRODCOM; nullopt leaves it empty
};

struct Parameters {
    std::string branch = "0001", store = "01", schema = "005", chargeType = "";
    bool kostavende = false, zelNfce = false;
    TDataPacketFormat form = TDataPacketFormat::dfBinary;  // as hosts write it
    // When set, the two flags are stored as text fields holding these (as some hosts do).
    std::optional<std::string> kostavendeText, zelNfceText;
};

// What one price request carried.
struct PriceRequest {
    std::string branch, text1, product, store, text2, time, flag;
};

// A line as the operator reads it: product, share with three decimals, unit price with two
// ("" while the line has none).
struct Line {
    std::string product;
    std::string quantity;
    std::string price;
    bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Line& line);

// Candidates of two groups: pizzas in group 1 (limit 3 on the default menu), drinks in group 2.
std::vector<Candidate> DefaultCandidates();
std::vector<MenuRow> DefaultMenu();

TFieldDef TextField(const std::string& name, int size);
TFieldDef BooleanField(const std::string& name);

void FillCandidates(TClientDataSet& list, const std::vector<Candidate>& candidates);
void FillMenu(TClientDataSet& list, const std::vector<MenuRow>& rows);
void WriteParameters(const std::string& fileName, const Parameters& parameters);

// Members are public so that table-driven cases can arrange them.
class ScreenFixture : public ::testing::Test {
public:
    ScreenFixture();
    ~ScreenFixture() override;
    // Destroys the screen (and a data module left behind) while the seams are still scripted.
    void TearDown() override;

    // Builds the caller's lists and starts the screen as ProdCombinado does (without the modal
    // run). The parameters file is written first unless noParameters.
    void Start();

    // Typing a code and pressing Enter, as the operator does on the physical keyboard.
    void TypeAndEnter(const std::string& code);
    void PressKey(WORD key, TShiftState shift = {});
    // A search that chooses the candidate with this CDPRODUTO (or nothing, for "").
    void SearchAndChoose(const std::string& product);

    // The list as the grid shows it: product, share and price per row, top to bottom.
    std::vector<Line> Grid();
    // The lines in natural (insertion) order.
    std::vector<Line> LinesInInsertionOrder();
    std::vector<std::string> NoticeTexts() const;
    // The database this test's screen opens instead of the fixture's empty one, for as long as
    // the fixture lives.
    void UseConnectionString(const std::string& connectionString) { m_otherDatabase.emplace(connectionString); }
    // A file in the fixture's folder.
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;  // fresh for each test, removed after it
    std::vector<Candidate> m_candidates = DefaultCandidates();
    std::vector<MenuRow> m_menu = DefaultMenu();
    Parameters m_parameters;
    bool m_noParameters = false;
    bool m_capsLock = true;  // codes with letters are typed as capitals
    TDateTime m_now = EncodeTime(14, 5, 9, 0);

    TClientDataSet m_callerCandidates{"callerCandidates"};
    TClientDataSet m_callerMenu{"callerMenu"};
    std::unique_ptr<TfrmProdCombinado> m_screen;

    // Host scripting.
    std::map<std::string, std::string> m_prices;    // CDPRODUTO -> VRPRECO as text ("" leaves it empty)
    std::map<std::string, std::string> m_refusals;  // CDPRODUTO -> error code returned as result
    std::vector<PriceRequest> m_requests;
    std::string m_searchChoice;  // CDPRODUTO chosen by the next search; "" chooses nothing
    int m_searches = 0;
    std::vector<std::string> m_searchLabels;  // display labels seen by the search
    int m_fiscalReports = 0;
    std::vector<TMensagemCall> m_notices;
    bool m_screenShownAtNotice = false;  // whether the screen was showing at the last notice
    std::vector<std::string> m_errorDialogs;

private:
    // Declared last: the seams are put back before the fixture's state goes.
    testsupport::ScopedProgramFile m_programFile;
    testsupport::ScopedConnectionString m_connection;
    std::optional<testsupport::ScopedConnectionString> m_otherDatabase;  // inside m_connection
    testsupport::ScopedKeyState m_keyState;
    testsupport::ScopedClock m_clock;
    testsupport::ScopedMensagem m_mensagem;
    testsupport::ScopedMessageDlg m_messageDlg;
    testsupport::ScopedSearch m_search;
    testsupport::ScopedPriceFunction m_price;
    testsupport::ScopedFiscalReports m_fiscal;
};

}  // namespace screentest
