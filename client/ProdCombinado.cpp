// The module's entry: one call runs the combination screen from creation to clean-up and hands
// back what the operator confirmed.

#include "client/Cli_tav52817.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "client/CallError_p.h"
#include "client/ClientStrings.h"
#include "client/EntryChecks_p.h"
#include "client/ErrorCode_p.h"
#include "client/Layout_p.h"
#include "client/ProdCombinado_p.h"
#include "client/SpareForm_p.h"
#include "client/TfrmProdCombinado.h"
#include "host/TBlendedBitBtn.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyState.h"
#include "server/Srv_tav52817.h"

TfrmProdCombinado* frmProdCombinado = nullptr;
TrdmProdCombinado* rdmProdCombinado = nullptr;
std::int32_t inQtdeItens = 0;

namespace {

std::string TextOf(const char* text) { return text ? std::string(text) : std::string(); }

TClientDataSet& Required(TClientDataSet* list, const char* role, tav52817_error code) {
    if (!list) RaiseWithCode(code, std::string("ProdCombinado was called without the ") + role + " list");
    return *list;
}

// Only Confirm creates the result list; one that never was gives the null value.
Variant ResultOf(const TClientDataSet& result) {
    if (!result.Active()) return Variant::Null();
    return Variant(result.Data());
}

// Clean-up on every path out of a call, also when an error that is not ours passes through.
struct CallCleanup {
    CallCleanup() = default;
    CallCleanup(const CallCleanup&) = delete;
    CallCleanup& operator=(const CallCleanup&) = delete;
    ~CallCleanup() {
        ReleaseCallState();
        PrepareSpareFormWhenIdle();
    }
};

char* CopyForCaller(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

extern "C" void ReleaseCallState() {
    // The data module goes first: destroying it closes the database connection.
    delete rdmProdCombinado;
    rdmProdCombinado = nullptr;
    delete frmProdCombinado;
    frmProdCombinado = nullptr;
    DropSpareForm();
}

Variant RunAdmittedCall(bool callerFlag, TClientDataSet* candidates, TClientDataSet* menu, const char* text1,
                        const char* text2) {
    CallCleanup cleanup;
    Variant result;
    try {
        RequireDisplay();  // before anything waits on a screen nobody can see
        // Asked now, answered while the screen is built: the start takes the answer without a wait.
        const TPendingCapsLock capsLock;
        TClientDataSet& candidateList = Required(candidates, "candidate", TAV52817_ERR_BAD_CANDIDATE_LIST);
        TClientDataSet& menuList = Required(menu, "menu", TAV52817_ERR_BAD_MENU_LIST);
        frmProdCombinado = TakeSpareForm().release();
        if (!frmProdCombinado) {
            const TGlyphsReadAhead glyphs(layout::GlyphPaths());  // while the form's first parts are built
            frmProdCombinado = new TfrmProdCombinado(nullptr);
        }
        frmProdCombinado->InicializaForm(callerFlag, candidateList, menuList, TextOf(text1), TextOf(text2));
        frmProdCombinado->ShowModal();
        result = ResultOf(frmProdCombinado->cdsDestRetorno);
        ClearCallError();  // what was noted while the screen showed it is not how the call ended
    } catch (const Exception& error) {
        ShowCallError(error);
        result = Variant();
    }
    return result;
}

extern "C" Variant ProdCombinado(bool callerFlag, TClientDataSet* candidates, TClientDataSet* menu, const char* text1,
                                 const char* text2) {
    // Refused before anything is touched: a running call keeps its screen and lists.
    const TCallAdmission admission;
    if (!admission.Admitted()) return Variant();
    return RunAdmittedCall(callerFlag, candidates, menu, text1, text2);
}

extern "C" const char* Condicao(bool condition, const char* whenTrue, const char* whenFalse) {
    return condition ? whenTrue : whenFalse;
}

namespace {

TDataPacketPtr ListOfXml(const char* xml, const TResourceText& role, tav52817_error code) {
    return WithErrorCode(code, [&] {
        if (!xml) throw Exception(LoadResourceString(SNoListText));
        return ReadPacketXml(xml, role);
    });
}

std::string RunWithPackets(bool callerFlag, const char* candidatesXml, const char* menuXml, const char* text1,
                           const char* text2) {
    TClientDataSet candidates("candidates");
    TClientDataSet menu("menu");
    try {
        RequireDisplay();
        candidates.SetData(
            ListOfXml(candidatesXml, LoadResourceString(SCandidateListRole), TAV52817_ERR_BAD_CANDIDATE_LIST));
        menu.SetData(ListOfXml(menuXml, LoadResourceString(SMenuListRole), TAV52817_ERR_BAD_MENU_LIST));
    } catch (const Exception& error) {
        ShowCallError(error);
        return "empty";
    }
    const Variant result = RunAdmittedCall(callerFlag, &candidates, &menu, text1, text2);
    if (result.IsUnassigned()) return "empty";
    if (result.IsNull()) return "null";
    return WritePacketXml(*result.AsPacket());
}

}  // namespace

// No exception may reach a caller that is not C++: whatever ProdCombinado lets pass is shown
// here and the call ends without a result.
extern "C" char* ProdCombinadoXml(int callerFlag, const char* candidatesXml, const char* menuXml, const char* text1,
                                  const char* text2) {
    const TCallAdmission admission;
    if (!admission.Admitted()) return CopyForCaller("empty");
    try {
        return CopyForCaller(RunWithPackets(callerFlag != 0, candidatesXml, menuXml, text1, text2));
    } catch (const std::exception& error) {
        try {
            ShowCallError(error);
        } catch (...) {
        }
    } catch (...) {
        NoteCallError(TAV52817_ERR_INTERNAL, LoadResourceString(SUnknownCallError).Original());
    }
    return CopyForCaller("empty");
}

extern "C" void ProdCombinadoXmlFree(char* text) { std::free(text); }
