// ProdCombinado as a host calls it: the three results, the one error handler, and the clean-up
// that leaves nothing of a call behind.

#include "tests/client/EntryFixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <fstream>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "client/Cli_tav52817.h"
#include "client/tav52817.h"
#include "host/SearchDialog.h"
#include "host/Translation.h"
#include "platform/data/DataPacket.h"
#include "platform/data/PacketXml.h"
#include "server/Srv_tav52817.h"
#include "tests/support/RtlSeams.h"

namespace {

using Entry = EntryFixture;

TEST_F(Entry, exitGivesNullAndLeavesNothingBehind) {
    bool shown = false;
    whenShown([&](TfrmProdCombinado& screen) {
        shown = screen.Showing();
        screen.spbSair->Click();
    });
    const Variant result = call();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(result.IsNull()) << "null, not an empty packet";
    EXPECT_EQ(frmProdCombinado, nullptr);
    EXPECT_EQ(rdmProdCombinado, nullptr);
    EXPECT_TRUE(m_notices.empty());
}

TEST_F(Entry, confirmGivesThePacketOfTheCombination) {
    whenShown([](TfrmProdCombinado& screen) {
        type(screen, "101");
        SendMessageA(&screen, WM_KEYDOWN, VK_RETURN, 0);
        type(screen, "102");
        SendMessageA(&screen, WM_KEYDOWN, VK_RETURN, 0);
        screen.sbtConfirma->Click();
        if (screen.Showing()) screen.spbSair->Click();  // never leave the loop running
    });
    const Variant result = call();
    ASSERT_TRUE(result.IsPacket()) << (m_notices.empty() ? std::string() : m_notices.front().text);
    TClientDataSet lines;
    lines.SetData(result);
    EXPECT_EQ(lines.RecordCount(), 2);
    EXPECT_EQ(frmProdCombinado, nullptr);
    EXPECT_EQ(rdmProdCombinado, nullptr);
}

// The window system's close request (Alt+F4 or a close button of a window manager) is refused:
// the screen stays as it is and the call goes on, to end as the operator ends it.
TEST_F(Entry, closeRequestOfTheWindowSystemIsRefusedAndTheCallGoesOn) {
    bool showingAfterRequest = false;
    whenShown([&](TfrmProdCombinado& screen) {
        type(screen, "101");
        SendMessageA(&screen, WM_KEYDOWN, VK_RETURN, 0);
        QCloseEvent request;
        QCoreApplication::sendEvent(screen.widget()->windowHandle(), &request);
        showingAfterRequest = screen.Showing();
        screen.sbtConfirma->Click();
        if (screen.Showing()) screen.spbSair->Click();  // never leave the loop running
    });
    const Variant result = call();
    EXPECT_TRUE(showingAfterRequest);
    ASSERT_TRUE(result.IsPacket()) << "the call did not go on to its confirmation";
    TClientDataSet lines;
    lines.SetData(result);
    EXPECT_EQ(lines.RecordCount(), 1);
    EXPECT_EQ(frmProdCombinado, nullptr);
    EXPECT_EQ(rdmProdCombinado, nullptr);
    EXPECT_TRUE(m_notices.empty());
}

// The refusal shows nothing: a message box made over the running call (or, from another thread,
// on the wrong thread) is what would crash a host. It goes to the log and the error code.
TEST_F(Entry, aCallFromInsideARunningOneIsRefusedAndTheRunningOneGoesOn) {
    std::vector<std::string> logged;
    const testsupport::ScopedLogHandler log([&logged](const std::string& text) { logged.push_back(text); });
    Variant nested = Variant::Null();
    tav52817_error nestedCode = TAV52817_ERR_NONE;
    std::string nestedError;
    TfrmProdCombinado* screenAfterNested = nullptr;
    int linesAfterNested = -1;
    whenShown([&](TfrmProdCombinado& screen) {
        type(screen, "101");
        SendMessageA(&screen, WM_KEYDOWN, VK_RETURN, 0);
        nested = call();
        nestedCode = tav52817_last_error_code();
        nestedError = tav52817_last_error();
        screenAfterNested = frmProdCombinado;
        linesAfterNested = screen.cdsListaDest.RecordCount();
        screen.sbtConfirma->Click();
        if (screen.Showing()) screen.spbSair->Click();
    });
    const Variant result = call();
    EXPECT_TRUE(nested.IsUnassigned()) << "the nested call gives the empty value";
    EXPECT_TRUE(m_notices.empty()) << "the refusal shows no message box: " << m_notices.front().text;
    EXPECT_EQ(nestedCode, TAV52817_ERR_BUSY);
    EXPECT_NE(nestedError.find("one call at a time"), std::string::npos) << nestedError;
    EXPECT_EQ(logged, std::vector<std::string>{nestedError});
    EXPECT_EQ(tav52817_last_error_code(), TAV52817_ERR_NONE) << "the running call ended well";
    EXPECT_NE(screenAfterNested, nullptr) << "the running call keeps its screen";
    EXPECT_EQ(linesAfterNested, 1);
    ASSERT_TRUE(result.IsPacket());
    TClientDataSet lines;
    lines.SetData(result);
    EXPECT_EQ(lines.RecordCount(), 1);
    EXPECT_EQ(frmProdCombinado, nullptr);

    // Once the running call has ended, a new one starts as usual.
    whenShown([](TfrmProdCombinado& screen) { screen.spbSair->Click(); });
    EXPECT_TRUE(call().IsNull());
    EXPECT_TRUE(m_notices.empty());
}

// Errors at start-up: shown with scheme "002", the screen never shown, the empty value.
struct StartErrorCase {
    const char* name;
    std::function<Variant(EntryFixture&)> run;
    const char* textContains;
    tav52817_error code;  // what tav52817_last_error_code() says after the call, as for a C host
};

class EntryStartError : public EntryFixture, public testing::WithParamInterface<StartErrorCase> {};

TEST_P(EntryStartError, isShownWithScheme002AndGivesTheEmptyValue) {
    const Variant result = GetParam().run(*this);
    EXPECT_TRUE(result.IsUnassigned());
    ASSERT_EQ(m_notices.size(), 1u);
    const TMensagemCall& notice = m_notices.front();
    EXPECT_NE(notice.text.find(GetParam().textContains), std::string::npos) << notice.text;
    EXPECT_EQ(notice.title, "");
    EXPECT_EQ(notice.question, "N");
    EXPECT_EQ(notice.beep, "N");
    EXPECT_EQ(notice.messageType, 3);
    EXPECT_EQ(notice.defaultAnswer, "");
    EXPECT_EQ(notice.scheme, "002");
    EXPECT_EQ(notice.timeoutSeconds, 0);
    EXPECT_EQ(notice.list, nullptr);
    EXPECT_FALSE(m_screenShownAtNotice);
    EXPECT_EQ(frmProdCombinado, nullptr);
    EXPECT_EQ(rdmProdCombinado, nullptr);
    EXPECT_EQ(tav52817_last_error_code(), GetParam().code) << tav52817_error_name(tav52817_last_error_code());
    EXPECT_NE(std::string(tav52817_last_error()).find(GetParam().textContains), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Entry, EntryStartError,
    testing::Values(StartErrorCase{"connectionFails",
                                   [](EntryFixture& t) {
                                       testsupport::ScopedConnectionString missing{"Provider=SQLite;Data Source=" +
                                                                                   t.Path("missing/folder/pos.db")};
                                       return t.call();
                                   },
                                   "missing/folder", TAV52817_ERR_DATABASE_UNREACHABLE},
                    StartErrorCase{"providerUnknown",
                                   [](EntryFixture& t) {
                                       testsupport::ScopedConnectionString unknown{
                                           "Provider=NoSuchProvider;Data Source=x"};
                                       return t.call();
                                   },
                                   "NoSuchProvider", TAV52817_ERR_DATABASE_UNREACHABLE},
                    StartErrorCase{"noCandidateList",
                                   [](EntryFixture& t) { return ProdCombinado(false, nullptr, &t.menu, "", ""); },
                                   "candidate", TAV52817_ERR_BAD_CANDIDATE_LIST},
                    StartErrorCase{"noMenuList",
                                   [](EntryFixture& t) { return ProdCombinado(false, &t.candidates, nullptr, "", ""); },
                                   "menu", TAV52817_ERR_BAD_MENU_LIST}),
    [](const testing::TestParamInfo<StartErrorCase>& info) { return std::string(info.param.name); });

// A call whose operator adds a line, types a code after it and leaves: what a next call must
// not inherit.
void callAddingALineAndLeaving(EntryFixture& t) {
    t.whenShown([](TfrmProdCombinado& screen) {
        EntryFixture::type(screen, "101");
        SendMessageA(&screen, WM_KEYDOWN, VK_RETURN, 0);
        EntryFixture::type(screen, "10");
        screen.spbSair->Click();
    });
    EXPECT_TRUE(t.call().IsNull());
}

TEST_F(Entry, twoCallsInARowEachBuildAFreshScreen) {
    callAddingALineAndLeaving(*this);
    ASSERT_EQ(inQtdeItens, 1) << "the counter keeps the last call's value";

    std::string typedAtStart = "?";
    int linesAtStart = -1;
    int counterAtStart = -1;
    whenShown([&](TfrmProdCombinado& screen) {
        typedAtStart = screen.lblCod->Caption();
        linesAtStart = screen.cdsListaDest.RecordCount();
        counterAtStart = inQtdeItens;
        screen.spbSair->Click();
    });
    EXPECT_TRUE(call().IsNull());
    EXPECT_EQ(typedAtStart, "");
    EXPECT_EQ(linesAtStart, 0);
    EXPECT_EQ(counterAtStart, 0);
    EXPECT_EQ(frmProdCombinado, nullptr);
    EXPECT_EQ(rdmProdCombinado, nullptr);
}

// The host's event loop runs, with nothing to do, for ms.
void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// While the host idles after a call, the module builds the next call's screen ahead. That screen
// starts as fresh as one the call builds itself, in the translations in use at its call: one
// built under others is not taken.
TEST_F(Entry, aScreenBuiltWhileTheHostIdlesStartsFreshInTheTranslationsOfItsCall) {
    callAddingALineAndLeaving(*this);
    idle(400);

    const std::string file = Path("tavhost.xx.lng");
    std::ofstream(file, std::ios::binary) << "Confirmar=Confirm\n";
    SetTranslationCatalogue(file);
    struct TranslationOff {
        ~TranslationOff() { SetTranslationCatalogue(""); }
    } translationOff;
    std::string typedAtStart = "?", confirmCaption;
    int linesAtStart = -1;
    whenShown([&](TfrmProdCombinado& screen) {
        typedAtStart = screen.lblCod->Caption();
        linesAtStart = screen.cdsListaDest.RecordCount();
        confirmCaption = screen.sbtConfirma->Caption();
        screen.spbSair->Click();
    });
    EXPECT_TRUE(call().IsNull());
    EXPECT_EQ(typedAtStart, "");
    EXPECT_EQ(linesAtStart, 0);
    EXPECT_EQ(confirmCaption, "Confirm") << "the screen was translated before the catalogue changed";
    EXPECT_EQ(frmProdCombinado, nullptr);
}

// The screens and the searches among the application's windows.
struct Windows {
    std::vector<QWidget*> screens, searches;
};
Windows openWindows() {
    Windows windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (dynamic_cast<TfrmProdCombinado*>(ControlOfWidget(window))) windows.screens.push_back(window);
        if (qobject_cast<SearchDialog*>(window)) windows.searches.push_back(window);
    }
    return windows;
}

// A host that releases the module's state (as Finalize does before the library goes) leaves no
// screen behind, the one built ahead included, nor a search built ahead.
TEST_F(Entry, releasingTheCallStateDropsTheScreenBuiltAhead) {
    whenShown([](TfrmProdCombinado& screen) { screen.spbSair->Click(); });
    EXPECT_TRUE(call().IsNull());
    const Windows afterTheCall = openWindows();
    idle(400);
    EXPECT_EQ(openWindows().screens.size(), afterTheCall.screens.size() + 1) << "no screen was built ahead";
    ReleaseCallState();
    EXPECT_EQ(openWindows().screens.size(), afterTheCall.screens.size());
    EXPECT_LE(openWindows().searches.size(), afterTheCall.searches.size());
}

// A module loaded into a host whose application is running has the first call's screen built
// while the host idles, and the first call shows that screen; loaded from another thread, it
// builds nothing there (that thread runs no event loop of the application).
TEST_F(Entry, loadedIntoARunningApplicationTheFirstScreenIsBuiltWhileTheHostIdles) {
    const std::vector<QWidget*> screensBefore = openWindows().screens;
    std::thread([] { StartFirstCallPreparation(); }).join();
    idle(400);
    EXPECT_EQ(openWindows().screens, screensBefore) << "built from another thread";

    StartFirstCallPreparation();  // as the module's loading does
    idle(400);
    QWidget* builtAhead = nullptr;
    for (QWidget* screen : openWindows().screens)
        if (std::find(screensBefore.begin(), screensBefore.end(), screen) == screensBefore.end()) builtAhead = screen;
    ASSERT_NE(builtAhead, nullptr) << "no screen was built ahead";
    const QWidget* shown = nullptr;
    whenShown([&](TfrmProdCombinado& screen) {
        shown = screen.widget();
        screen.spbSair->Click();
    });
    EXPECT_TRUE(call().IsNull());
    EXPECT_EQ(shown, builtAhead);
}

TEST_F(Entry, aDataModuleLeftByTheHostIsUsedAndDestroyedAllTheSame) {
    rdmProdCombinado = new TrdmProdCombinado(nullptr);
    TrdmProdCombinado* hostsModule = rdmProdCombinado;
    TrdmProdCombinado* usedModule = nullptr;
    whenShown([&](TfrmProdCombinado& screen) {
        usedModule = rdmProdCombinado;
        screen.spbSair->Click();
    });
    EXPECT_TRUE(call().IsNull());
    EXPECT_EQ(usedModule, hostsModule);
    EXPECT_EQ(rdmProdCombinado, nullptr);
}

// The entry for hosts that are not C++: packets as XML text, the result as "null", "empty" or XML.
class XmlEntry : public EntryFixture {
protected:
    static std::string take(char* text) {
        std::string copy = text ? text : "<nothing>";
        ProdCombinadoXmlFree(text);
        return copy;
    }
    std::string candidatesXml() const { return WritePacketXml(*candidates.Data()); }
    std::string menuXml() const { return WritePacketXml(*menu.Data()); }
};

TEST_F(XmlEntry, exitGivesNull) {
    whenShown([](TfrmProdCombinado& screen) { screen.spbSair->Click(); });
    EXPECT_EQ(take(ProdCombinadoXml(0, candidatesXml().c_str(), menuXml().c_str(), "", "")), "null");
}

TEST_F(XmlEntry, confirmGivesThePacketAsXml) {
    whenShown([](TfrmProdCombinado& screen) {
        type(screen, "102");
        SendMessageA(&screen, WM_KEYDOWN, VK_RETURN, 0);
        screen.sbtConfirma->Click();
        if (screen.Showing()) screen.spbSair->Click();
    });
    const std::string xml = take(ProdCombinadoXml(0, candidatesXml().c_str(), menuXml().c_str(), "", ""));
    const TDataPacketPtr packet = ReadPacketXml(xml);
    ASSERT_EQ(packet->rows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(packet->rows[0][packet->FieldIndex("CDPRODUTO")]), "102");
}

TEST_F(XmlEntry, aListTextThatIsNoPacketIsShownAndGivesEmpty) {
    EXPECT_EQ(take(ProdCombinadoXml(0, "<DATAPACKET", menuXml().c_str(), "", "")), "empty");
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices.front().scheme, "002");
    EXPECT_EQ(take(ProdCombinadoXml(0, nullptr, menuXml().c_str(), "", "")), "empty");
    EXPECT_EQ(frmProdCombinado, nullptr);
}

// What a host's own C++ service throws that is not an error of the runtime (no outside failure of
// the module's own reaches these codes): the C interface ends the call with the code of what it
// caught, where the C++ entry lets it pass to its C++ caller after the clean-up.
TEST_F(XmlEntry, whatAServiceThrowsBeyondTheRuntimesErrorsIsCodedByTheCInterface) {
    const struct {
        const char* name;
        std::function<void()> raise;
        tav52817_error code;
        const char* text;
    } cases[] = {
        {"a logic error", [] { throw std::logic_error("the host's settings are inconsistent"); }, TAV52817_ERR_INTERNAL,
         "the host's settings are inconsistent"},
        {"memory that ran out", [] { throw std::bad_alloc(); }, TAV52817_ERR_OUT_OF_MEMORY, "bad_alloc"},
    };
    for (const auto& c : cases) {
        const std::function<void()> raise = c.raise;
        testsupport::ScopedConnectionStringFunction raising{[raise](const std::string&) -> std::string {
            raise();
            return {};
        }};
        const std::string candidates = candidatesXml();
        const std::string menuText = menuXml();
        void* result = nullptr;
        size_t size = 0;
        EXPECT_EQ(tav52817_prod_combinado(0, candidates.data(), candidates.size(), menuText.data(), menuText.size(), "",
                                          "", TAV52817_FORM_XML, &result, &size),
                  TAV52817_ERROR)
            << c.name;
        EXPECT_EQ(tav52817_last_error_code(), c.code) << c.name;
        EXPECT_NE(std::string(tav52817_last_error()).find(c.text), std::string::npos) << tav52817_last_error();
        EXPECT_EQ(frmProdCombinado, nullptr);
        EXPECT_EQ(rdmProdCombinado, nullptr);
        EXPECT_THROW(call(), std::exception) << "the C++ entry lets it pass: " << c.name;
        EXPECT_EQ(frmProdCombinado, nullptr) << "after the clean-up";
    }
    m_notices.clear();
}

TEST(Condicao, givesTheFirstTextWhenTrueAndTheSecondOtherwise) {
    const char* yes = "S";
    const char* no = "N";
    EXPECT_EQ(Condicao(true, yes, no), yes);
    EXPECT_EQ(Condicao(false, yes, no), no);
    EXPECT_EQ(Condicao(false, yes, nullptr), nullptr);
}

}  // namespace
