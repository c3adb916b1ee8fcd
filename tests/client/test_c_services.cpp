// The host services of the C interface (client/tav52817.h) serving the screen: a C search and a
// C price function installed in the host library's place, what they are given, and what the
// operator sees of their answers and their failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tav52817.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/Log.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyCodes.h"
#include "tests/support/ScreenFixture.h"

namespace {

using screentest::Line;

const std::string kReplyFields =
    "<FIELD attrname=\"VRPRECO\" fieldtype=\"r8\"/><FIELD attrname=\"VRDESCONTO\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"VRACRESCIMO\" fieldtype=\"r8\"/><FIELD attrname=\"VRPRECOCLIE\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"IDPRECVARIA\" fieldtype=\"string\" WIDTH=\"1\"/>"
    "<FIELD attrname=\"IDPERCVALOR\" fieldtype=\"string\" WIDTH=\"1\"/>"
    "<FIELD attrname=\"IDACREDESC\" fieldtype=\"string\" WIDTH=\"1\"/><FIELD attrname=\"VRPRECODIA\" "
    "fieldtype=\"r8\"/>";

std::string PriceReply(const std::string& price) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + kReplyFields +
           "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW VRPRECO=\"" + price + "\"/></ROWDATA></DATAPACKET>";
}

const std::string kNoReply = "-";  // an acceptance that gives no packet

// What the C host answers, and what it was given.
struct CHost {
    int searchStatus = TAV52817_OK;
    long chosenRow = TAV52817_NONE;
    std::string searchFailure;
    std::vector<std::string> offered;  // the packets the search was offered

    int priceStatus = TAV52817_OK;
    std::string priceReply = PriceReply("12.5");
    std::string priceText;  // the refusal's code
    std::vector<std::string> askedProducts;
};

int Search(void* user, const char*, const char* packet, size_t size, long* chosen, tav52817_reply* reply) {
    auto& host = *static_cast<CHost*>(user);
    host.offered.emplace_back(packet, size);
    *chosen = host.chosenRow;
    if (!host.searchFailure.empty()) tav52817_reply_text(reply, host.searchFailure.c_str());
    return host.searchStatus;
}

int Price(void* user, const char* const values[7], tav52817_reply* reply) {
    auto& host = *static_cast<CHost*>(user);
    host.askedProducts.emplace_back(values[2]);
    if (host.priceStatus != TAV52817_OK) {
        if (!host.priceText.empty()) tav52817_reply_text(reply, host.priceText.c_str());
        return host.priceStatus;
    }
    if (host.priceReply != kNoReply) tav52817_reply_packet(reply, host.priceReply.data(), host.priceReply.size());
    return TAV52817_OK;
}

class CServices : public screentest::ScreenFixture {
public:
    void SetUp() override {
        ScreenFixture::SetUp();
        Start();
        tav52817_set_search(Search, &host);
        tav52817_set_price_function(Price, &host);
    }
    void TearDown() override {
        tav52817_set_search(nullptr, nullptr);
        tav52817_set_price_function(nullptr, nullptr);
        ScreenFixture::TearDown();  // the fixture's guards put the real services back after it
    }
    void ClickSearch() {
        auto* button = dynamic_cast<TControl*>(m_screen->FindComponent("tcbPesquisar"));
        ASSERT_NE(button, nullptr);
        button->Click();
    }
    CHost host;
};

// The offered rows are those of the current group, in the order the screen shows them (by name);
// the index the host answers names the row of that packet.
TEST_F(CServices, theSearchIsOfferedTheGroupsRowsInScreenOrderAndItsIndexChoosesAmongThem) {
    host.chosenRow = 1;
    ClickSearch();

    ASSERT_EQ(host.offered.size(), 1u);
    const TDataPacketPtr offered = ReadPacketXml(host.offered.front(), "offered");
    EXPECT_EQ(offered->fields.size(), 13u);
    const int product = offered->FieldIndex("CDPRODUTO");
    std::vector<std::string> products;
    for (const auto& row : offered->rows) products.push_back(std::get<std::string>(row[product]));
    EXPECT_EQ(products, (std::vector<std::string>{"P1", "P4", "P2", "P3"}));
    EXPECT_EQ(host.askedProducts, (std::vector<std::string>{"P4", "P4"})) << "asked before adding, then repriced";
    EXPECT_EQ(Grid(), (std::vector<Line>{{"P4", "1.000", "12.50"}}));
}

TEST_F(CServices, choosingNothingAddsNothingAndAsksNoPrice) {
    ClickSearch();

    EXPECT_EQ(host.offered.size(), 1u);
    EXPECT_TRUE(host.askedProducts.empty());
    EXPECT_TRUE(Grid().empty());
    EXPECT_TRUE(m_errorDialogs.empty());
}

struct SearchFault {
    const char* name;
    int status;
    long chosen;
    const char* text;
    const char* shown;  // as a notice
};

class CSearchFaults : public CServices, public testing::WithParamInterface<SearchFault> {};

// The search action shows its errors as notices, as it shows a refused price.
TEST_P(CSearchFaults, areShownAsANoticeAndAddNothing) {
    host.searchStatus = GetParam().status;
    host.chosenRow = GetParam().chosen;
    host.searchFailure = GetParam().text;
    ClickSearch();

    EXPECT_EQ(NoticeTexts(), (std::vector<std::string>{GetParam().shown}));
    EXPECT_TRUE(m_errorDialogs.empty());
    EXPECT_TRUE(Grid().empty());
    EXPECT_TRUE(host.askedProducts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CSearchFaults,
    testing::Values(
        SearchFault{"failureWithItsText", 4, 0, "the catalogue server is down", "the catalogue server is down"},
        SearchFault{"failureWithoutText", 4, 0, "", "The host's search failed (code 4)"},
        SearchFault{"rowPastTheEnd", TAV52817_OK, 4, "", "The host's search chose row 4 of a list of 4 rows"},
        SearchFault{"negativeRow", TAV52817_OK, -2, "", "The host's search chose row -2 of a list of 4 rows"}),
    [](const testing::TestParamInfo<SearchFault>& info) { return std::string(info.param.name); });

struct PriceAnswer {
    const char* name;
    int status;
    const char* text;   // the refusal's code
    const char* reply;  // the packet of an acceptance
    const char* notice;
    const char* logged = "";  // the technical text behind a short notice; "": nothing logged
};

class CPriceAnswers : public CServices, public testing::WithParamInterface<PriceAnswer> {};

// A refusal carries the host error code: the operator reads its message, or the text itself.
TEST_P(CPriceAnswers, thatRefuseAreShownAsANoticeAndAddNothing) {
    host.chosenRow = 0;
    host.priceStatus = GetParam().status;
    host.priceText = GetParam().text;
    if (*GetParam().reply) host.priceReply = GetParam().reply;
    std::vector<std::string> logged;
    {
        testsupport::ScopedLogHandler logging{[&logged](const std::string& text) { logged.push_back(text); }};
        ClickSearch();
    }

    EXPECT_EQ(NoticeTexts(), (std::vector<std::string>{GetParam().notice}));
    EXPECT_TRUE(Grid().empty());
    EXPECT_TRUE(m_errorDialogs.empty());
    const std::vector<std::string> expectedLog =
        *GetParam().logged ? std::vector<std::string>{GetParam().logged} : std::vector<std::string>{};
    EXPECT_EQ(logged, expectedLog);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CPriceAnswers,
    testing::Values(PriceAnswer{"blocked", 1, "BLOQUEADO", "", "Operação bloqueada. Produto indisponivel no momento."},
                    PriceAnswer{"noPrice", 9, "PRECNCAD", "", "Preço do produto deve ser cadastrado."},
                    PriceAnswer{"codeInSmallLetters", 1, "bloqueado", "", "bloqueado"},
                    PriceAnswer{"refusalWithoutCode", 5, "", "",
                                "The host's price function refused without a code (code 5)"},
                    PriceAnswer{"acceptedWithoutPacket", TAV52817_OK, "", "-",
                                "The host's price function accepted without giving a price reply packet"},
                    PriceAnswer{"replyNotAPacket", TAV52817_OK, "", "<nope/>",
                                "price reply cannot be read: it is damaged or not a list",
                                "price reply: the document is not a data packet (no DATAPACKET element)"}),
    [](const testing::TestParamInfo<PriceAnswer>& info) { return std::string(info.param.name); });

int FailingReports(void* user, tav52817_reply* reply) {
    ++*static_cast<int*>(user);
    tav52817_reply_text(reply, "the fiscal printer is offline");
    return 2;
}

// F1 runs the host's fiscal reports; their failure reaches the screen's error dialog.
TEST_F(CServices, aFailureOfTheFiscalReportsIsShownInTheErrorDialog) {
    int calls = 0;
    tav52817_set_fiscal_reports(FailingReports, &calls);
    PressKey(VK_F1);
    tav52817_set_fiscal_reports(nullptr, nullptr);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_errorDialogs, (std::vector<std::string>{"the fiscal printer is offline"}));
}

class CParametersFile : public screentest::ScreenFixture {
public:
    void TearDown() override {
        tav52817_set_parameters_file(nullptr);
        ScreenFixture::TearDown();
    }
};

// The file the host names replaces the one beside its program: its branch reaches the price
// requests.
TEST_F(CParametersFile, namedByTheHostIsReadInsteadOfTheOneBesideTheProgram) {
    const std::string named = (m_dir / "till-7.cds").string();
    screentest::Parameters parameters;
    parameters.branch = "0042";
    screentest::WriteParameters(named, parameters);
    tav52817_set_parameters_file(named.c_str());
    m_prices = {{"P1", "10"}};
    Start();

    SearchAndChoose("P1");

    ASSERT_FALSE(m_requests.empty());
    EXPECT_EQ(m_requests.front().branch, "0042");
}

TEST(CSettings, aTranslationCatalogueThatCannotBeReadIsRefusedWithItsReason) {
    EXPECT_NE(tav52817_set_translation_catalogue("/nonexistent/tav52817.pt.lng"), TAV52817_OK);
    EXPECT_NE(std::string(tav52817_last_error()).find("/nonexistent/tav52817.pt.lng"), std::string::npos)
        << tav52817_last_error();
    EXPECT_EQ(tav52817_set_translation_catalogue(nullptr), TAV52817_OK);
    EXPECT_STREQ(tav52817_last_error(), "");
}

}  // namespace
