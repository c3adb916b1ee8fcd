// Creation and start of the screen: the data module and its connection, the caller's flag, texts
// and lists, the point of sale's parameters file beside the host program, the candidates indexed
// and labelled, the group menu, the keyboard case and the footer.

#include <string>

#include "client/Cli_tav52817.h"
#include "client/ClientStrings.h"
#include "client/ErrorCode_p.h"
#include "client/ParametersFile_p.h"
#include "client/RecordFields_p.h"
#include "client/TfrmProdCombinado.h"
#include "host/Footer.h"
#include "host/TBlendedBitBtn.h"
#include "host/TDBSortGrid.h"
#include "host/Translation.h"
#include "platform/data/DataStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/ProgramFile.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyState.h"
#include "records/Records.h"
#include "server/Srv_tav52817.h"

namespace {

// Where the file system keeps no short names, the short form of an existing path is the path
// itself; that of a missing one is empty, as on a system that has them.
std::string ShortPathName(const std::string& path) { return FileExists(path) ? path : std::string(); }

void AddIndexPerVisibleField(TClientDataSet& list) {
    for (int i = 0; i < list.FieldCount(); ++i) {
        const TField& field = list.Fields(i);
        if (field.Visible()) list.IndexDefs().Add(field.FieldName(), field.FieldName());
    }
}

}  // namespace

void TfrmProdCombinado::FormCreate(TObject*) { Trad(this); }

void TfrmProdCombinado::InicializaForm(bool flag, TClientDataSet& candidates, TClientDataSet& menu,
                                       const std::string& text1, const std::string& text2) {
    if (!rdmProdCombinado) rdmProdCombinado = new TrdmProdCombinado(nullptr);
    WithErrorCode(TAV52817_ERR_DATABASE_UNREACHABLE, [] { rdmProdCombinado->adcProdCombinado->SetConnected(true); });

    callerFlag = flag;
    callerText1 = text1;
    callerText2 = text2;
    if (menu.Active()) WithErrorCode(TAV52817_ERR_BAD_MENU_LIST, [&] { cdsMenu.SetData(menu.Data()); });
    inQtdeItens = combination.CountedProducts();  // none yet

    const std::string parameters = ShortPathName(ParametersFilePath());
    if (!parameters.empty() && FileExists(parameters))
        WithErrorCode(TAV52817_ERR_BAD_PARAMETERS_FILE, [&] {
            cdsParametrosZel.LoadFromFile(parameters);
            cdsParametrosZel.SetActive(true);
            branchCode = cdsParametrosZel.FieldByName(ParamCDFILIAL).AsString();
            storeCode = cdsParametrosZel.FieldByName(ParamCDLOJA).AsString();
            schemaId = cdsParametrosZel.FieldByName(ParamIDESQUEMA).AsString();
            chargeType = cdsParametrosZel.FieldByName(ParamIDTIPCOBRA).AsString();
            kostavendeSystem = cdsParametrosZel.FieldByName(ParamSISTEMAKOSTAVENDE).AsBoolean();
            zelNfceSystem = cdsParametrosZel.FieldByName(ParamSISTEMAZELNFCE).AsBoolean();
        });
    combination.SetChargeRule(Combination::ChargeRuleOf(chargeType));

    WithErrorCode(TAV52817_ERR_BAD_CANDIDATE_LIST, [&] { PreparaLista(candidates); });

    // The Caps Lock action flips the state, so it starts opposite to the keyboard's toggle.
    capsLockOn = !(GetKeyState(VK_CAPITAL) & 1);
    sbtCapsLockClick(sbtCapsLock);

    dbgListDest->SetDefaultColors(true);

    lblCodTela->SetCaption(MontaRodapeGeral(!kostavendeSystem && !zelNfceSystem, "TAV52817", "S"));
}

void TfrmProdCombinado::PreparaLista(TClientDataSet& candidates) {
    currentGroup = "1";
    Cor_Botao("1");

    cdsItens.SetData(candidates.Data());
    // The combination starts empty, with the candidates' fields: no candidate is copied or
    // sorted on VRQUANT.
    combination.StartLike(cdsItens);

    candidates.IndexDefs().Clear();
    AddIndexPerVisibleField(cdsItens);
    AddIndexPerVisibleField(candidates);
    cdsItens.SetIndexName(cdsItens.IndexDefs().Items(1).Name);
    cdsItens.First();

    // Labels go by position; a caller's field past the last of cdsItens fails the start, named.
    RequireOnlyRecordFields(candidates, cdsItens, LoadResourceString(SCandidateListRole));
    for (int i = candidates.FieldCount() - 1; i >= 0; --i) {
        if (i >= cdsItens.FieldCount())
            throw EDatabaseError(FormatResourceString(SListIndexError, {std::string(), IntToStr(i)}));
        cdsItens.Fields(i).SetDisplayLabel(candidates.Fields(i).DisplayLabel());
    }

    WithErrorCode(TAV52817_ERR_BAD_MENU_LIST, [this] { MontaMenu(); });
    const auto* first = dynamic_cast<const TControl*>(FindComponent("tcb1"));
    lblMenu->SetCaption(first ? first->Caption() : std::string());
}
