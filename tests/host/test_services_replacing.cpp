// The replaceable services: each runs what its setter installed at the time of the call, and an
// empty function puts the reference back (through the guards, which call the setters).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <optional>
#include <vector>

#include "host/HostStrings.h"
#include "host/Mensagem.h"
#include "host/Pesquisa.h"
#include "host/PriceFunction.h"
#include "host/RelFiscais.h"
#include "host/SearchDialog.h"
#include "host/Session.h"
#include "host/TouchMessageBox.h"
#include "platform/rtl/Exception.h"
#include "tests/support/HostSeams.h"

namespace {

// Closes the modal dialog of type Dialog that the next call opens; true once it has.
template <class Dialog>
class ModalCloser {
public:
    // Queues a zero-delay timer, which fires once an event loop runs: the modal loop of the dialog
    // opened next. Build it before the call under test, since that call does not return until the
    // dialog closes. The timer holds this object's address, so the object must still exist when it
    // fires.
    ModalCloser() {
        QTimer::singleShot(0, [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            // With no modal widget, or one of another type, the flag stays false and the caller's
            // check on shown() fails.
            if (dialog == nullptr) return;
            m_shown = true;
            dialog->reject();
        });
    }
    bool shown() const { return m_shown; }

private:
    bool m_shown = false;
};

// Gives the reference search something to offer: for a null, closed or empty list it returns false
// without a dialog, and the closer would find nothing to close.
void FillOneProduct(TClientDataSet& list) {
    list.SetFieldDefs({TFieldDef{"NMPRODUTO", TFieldType::ftString, 20, "Nome", 20, true}});
    list.CreateDataSet();
    list.Append();
    list.FieldByName("NMPRODUTO").SetAsString("Calabresa");
    list.Post();
}

TEST(ServiceReplacement, theSearchRunsWhatIsInstalledAndAnEmptyFunctionOpensTheReferenceDialog) {
    int calls = 0;
    // Counts and answers true in one expression. The reference returns false for a null list, so a
    // true answer for nullptr shows that this function ran.
    testsupport::ScopedSearch counting{[&calls](TClientDataSet*, const std::string&, const std::string&, int, int, int,
                                                int, int) { return ++calls > 0; }};
    EXPECT_TRUE(Pesquisa(nullptr, "", "N", 0, 0, 0, 0, 0));
    {
        // The inner guard holds only for this block. When it ends, the counting function must be
        // in place again, which the call after the block checks.
        testsupport::ScopedSearch reference{{}};
        TClientDataSet list;
        FillOneProduct(list);
        ModalCloser<SearchDialog> dialog;
        EXPECT_FALSE(Pesquisa(&list, "", "N", 0, 0, 0, 0, 0));
        EXPECT_TRUE(dialog.shown());
    }
    EXPECT_TRUE(Pesquisa(nullptr, "", "N", 0, 0, 0, 0, 0));
    // One call before the block and one after it; the reference call in between must not be
    // counted.
    EXPECT_EQ(calls, 2);
}

TEST(ServiceReplacement, thePriceFunctionRunsWhatIsInstalledAndAnEmptyFunctionRunsTheReference) {
    int calls = 0;
    testsupport::ScopedPriceFunction counting{
        [&calls](const TPriceRequestValues&, TClientDataSet&, Variant&, Variant& result) {
            ++calls;
            result = Variant(true);
        }};
    TClientDataSet reply;
    Variant extra, result;
    const TPriceRequestValues values{"0001", "", "1001", "01", "", "1200", "S"};
    ChamaFuncaoGetRetornaPreco(values, reply, extra, result);
    EXPECT_EQ(calls, 1);
    {
        // The exception is the evidence that the reference ran: the counting function throws
        // nothing, and the count goes from 1 to 2 only with the last call.
        testsupport::ScopedPriceFunction reference{{}};
        // The reference reads through the host's session, which no connection has prepared here.
        EXPECT_THROW(ChamaFuncaoGetRetornaPreco(values, reply, extra, result), EDatabaseError);
    }
    ChamaFuncaoGetRetornaPreco(values, reply, extra, result);
    EXPECT_EQ(calls, 2);
}

TEST(ServiceReplacement, theFiscalReportsRunWhatIsInstalledAndAnEmptyFunctionRunsTheReferenceNotice) {
    std::vector<std::string> notices;
    // The reference report speaks through Mensagem, so recording that service captures its notice
    // as text and no modal box opens to block the test.
    testsupport::ScopedMensagem recording{[&notices](const TMensagemCall& call) { notices.push_back(call.text); }};
    int calls = 0;
    testsupport::ScopedFiscalReports counting{[&calls] { ++calls; }};
    RelFiscais();
    {
        testsupport::ScopedFiscalReports reference{{}};
        RelFiscais();
    }
    RelFiscais();
    EXPECT_EQ(calls, 2);
    // Three calls leave exactly one notice, from the middle one; the counting function took the
    // other two and shows nothing.
    EXPECT_EQ(notices, std::vector<std::string>{LoadResourceString(SFiscalReportsNone)});
}

TEST(ServiceReplacement, theMessageBoxRunsWhatIsInstalledAndAnEmptyFunctionShowsTheTouchBox) {
    int calls = 0;
    testsupport::ScopedMensagem counting{[&calls](const TMensagemCall&) { ++calls; }};
    Mensagem("one", "", "N", "N", 3, "", "002", 0, nullptr);
    {
        testsupport::ScopedMensagem reference{{}};
        // Must exist before Mensagem is called, because the touch box runs modally and the
        // closer's timer is what ends it.
        ModalCloser<TouchMessageBox> box;
        Mensagem("two", "", "N", "N", 3, "", "002", 0, nullptr);
        EXPECT_TRUE(box.shown());
    }
    Mensagem("three", "", "N", "N", 3, "", "002", 0, nullptr);
    EXPECT_EQ(calls, 2);
}

TEST(ServiceReplacement, theConnectionStringComesFromWhatIsInstalledAndAnEmptyFunctionReadsTheSetting) {
    // The setting and the installed function give different data sources, setting.db and host.db,
    // so the returned text tells which of them answered.
    testsupport::ScopedConnectionString setting{"Provider=SQLite;Data Source=setting.db"};
    std::vector<std::string> names;
    testsupport::ScopedConnectionStringFunction installed{[&names](const std::string& name) {
        names.push_back(name);
        return std::string("Provider=SQLite;Data Source=host.db");
    }};
    EXPECT_EQ(_GetStringConexZel("pos"), "Provider=SQLite;Data Source=host.db");
    {
        testsupport::ScopedConnectionStringFunction reference{{}};
        EXPECT_EQ(_GetStringConexZel(""), "Provider=SQLite;Data Source=setting.db");
    }
    // The empty name of the second call is absent, so that call went to the reference and did not
    // pass through the installed function.
    EXPECT_EQ(names, std::vector<std::string>{"pos"});
}

}  // namespace
