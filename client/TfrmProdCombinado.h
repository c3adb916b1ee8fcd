#pragma once
// The combination screen: one borderless form laid out once for a touch screen, whose event
// handlers carry the component's name and the event. Every control and list is a public member
// under the name the screen gives it, so tests and maintainers find each rule by that name.

#include <memory>
#include <string>

#include "client/Combination.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Shape.h"

class TBlendedBitBtn;
class TDBSortGrid;
class TMessages;

class TfrmProdCombinado : public TForm {
public:
    explicit TfrmProdCombinado(TComponent* owner);
    ~TfrmProdCombinado() override;

    // --- Controls (layout in frmProdCombinado_layout.cpp) -----------------------------------
    TShape* Shape1 = nullptr;
    TLabel* lblMenu = nullptr;
    TBlendedBitBtn* tcb1 = nullptr;
    TBlendedBitBtn* tcb2 = nullptr;
    TBlendedBitBtn* tcb3 = nullptr;
    TBlendedBitBtn* tcb4 = nullptr;
    TBlendedBitBtn* tcb5 = nullptr;
    TBlendedBitBtn* tcb6 = nullptr;
    TBlendedBitBtn* tcb7 = nullptr;
    TBlendedBitBtn* tcb8 = nullptr;
    TBlendedBitBtn* tcb9 = nullptr;
    TBlendedBitBtn* tcbPesquisar = nullptr;
    TBlendedBitBtn* sbtRetorna = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* lblCod = nullptr;  // shows the typed code
    // The combination's unit price after a successful recalculation under the highest-price
    // rule; empty otherwise (share-only rule, empty list, failed recalculation).
    TLabel* lblPreco = nullptr;
    TPanel* Panel2 = nullptr;
    TDBSortGrid* dbgListDest = nullptr;
    TBlendedBitBtn* sbtPrimeiro = nullptr;
    TBlendedBitBtn* sbtRolarCima = nullptr;
    TBlendedBitBtn* sbtRolarBaixo = nullptr;
    TBlendedBitBtn* sbtUltimo = nullptr;
    // Keyboard, row 1
    TBlendedBitBtn* sbt1 = nullptr;
    TBlendedBitBtn* sbt2 = nullptr;
    TBlendedBitBtn* sbt3 = nullptr;
    TBlendedBitBtn* sbt4 = nullptr;
    TBlendedBitBtn* sbt5 = nullptr;
    TBlendedBitBtn* sbt6 = nullptr;
    TBlendedBitBtn* sbt7 = nullptr;
    TBlendedBitBtn* sbt8 = nullptr;
    TBlendedBitBtn* sbt9 = nullptr;
    TBlendedBitBtn* sbt0 = nullptr;
    TBlendedBitBtn* sbtSetaEsquerda = nullptr;
    TBlendedBitBtn* sbtSetDireita = nullptr;
    // Row 2
    TBlendedBitBtn* sbtq = nullptr;
    TBlendedBitBtn* BlendedBitBtn8 = nullptr;   // w
    TBlendedBitBtn* BlendedBitBtn11 = nullptr;  // e
    TBlendedBitBtn* BlendedBitBtn16 = nullptr;  // r
    TBlendedBitBtn* BlendedBitBtn19 = nullptr;  // t
    TBlendedBitBtn* BlendedBitBtn25 = nullptr;  // y
    TBlendedBitBtn* BlendedBitBtn28 = nullptr;  // u
    TBlendedBitBtn* BlendedBitBtn33 = nullptr;  // i
    TBlendedBitBtn* BlendedBitBtn36 = nullptr;  // o
    TBlendedBitBtn* BlendedBitBtn37 = nullptr;  // p
    TBlendedBitBtn* sbtPercentual = nullptr;
    TBlendedBitBtn* spdBackSpace = nullptr;
    // Row 3
    TBlendedBitBtn* sbta = nullptr;
    TBlendedBitBtn* BlendedBitBtn7 = nullptr;   // s
    TBlendedBitBtn* BlendedBitBtn12 = nullptr;  // d
    TBlendedBitBtn* BlendedBitBtn15 = nullptr;  // f
    TBlendedBitBtn* BlendedBitBtn20 = nullptr;  // g
    TBlendedBitBtn* BlendedBitBtn24 = nullptr;  // h
    TBlendedBitBtn* BlendedBitBtn29 = nullptr;  // j
    TBlendedBitBtn* BlendedBitBtn32 = nullptr;  // k
    TBlendedBitBtn* BlendedBitBtn40 = nullptr;  // l
    TBlendedBitBtn* sbtCCdil = nullptr;
    TBlendedBitBtn* sbt_ = nullptr;
    TBlendedBitBtn* sbtlimpar = nullptr;
    // Row 4
    TBlendedBitBtn* sbtz = nullptr;
    TBlendedBitBtn* sbtx = nullptr;
    TBlendedBitBtn* sbtc = nullptr;
    TBlendedBitBtn* sbtv = nullptr;
    TBlendedBitBtn* sbtb = nullptr;
    TBlendedBitBtn* sbtn = nullptr;
    TBlendedBitBtn* sbtm = nullptr;
    TBlendedBitBtn* sbtvirgula = nullptr;
    TBlendedBitBtn* sbtponto = nullptr;
    TBlendedBitBtn* sbtBarraD = nullptr;
    TBlendedBitBtn* sbtEnter = nullptr;
    // Row 5
    TBlendedBitBtn* spbSair = nullptr;
    TBlendedBitBtn* sbtShift = nullptr;
    TBlendedBitBtn* sbtEspaco = nullptr;
    TBlendedBitBtn* sbtCapsLock = nullptr;
    TBlendedBitBtn* sbtBarraE = nullptr;
    // Footer
    TBlendedBitBtn* sbtConfirma = nullptr;
    TLabel* lblCodTela = nullptr;

    // --- Lists and other non-visual parts ---------------------------------------------------
    TClientDataSet cdsItens{"cdsItens"};
    // The combination being built, priced through the screen's own price request; its lines are
    // the list the grid shows.
    Combination combination{
        [this](const std::string& product, const std::string& time) { return PrecoUnitario(product, time); }};
    TClientDataSet& cdsListaDest = combination.Lines();
    TClientDataSet cdsDestRetorno{"cdsDestRetorno"};
    TClientDataSet cdsMenu{"cdsMenu"};
    TClientDataSet cdsRetornaPreco{"cdsRetornaPreco"};
    TClientDataSet cdsParametrosZel{"cdsParametrosZel"};
    TDataSource* dtsListaDest = nullptr;
    TMessages* msgPadrao = nullptr;
    // The animation resource carried by the screen (an AVI); nothing plays it.
    static const std::string& SHOWAVI();

    // --- Screen state ---------------------------------------------------------------------
    bool capsLockOn = false;
    bool shiftOn = false;
    bool callerFlag = false;
    bool kostavendeSystem = false;
    bool zelNfceSystem = false;
    std::string branchCode;
    std::string storeCode;
    std::string schemaId;
    std::string chargeType;
    std::string callerText1;
    std::string callerText2;
    std::string currentGroup;
    // The typed code: the product code being typed, which lblCod shows.
    const std::string& TypedCode() const { return m_typedCode; }
    void SetTypedCode(const std::string& code);

    // --- Creation and start (frmProdCombinado_start.cpp) ----------------------------------
    void FormCreate(TObject* sender);
    void InicializaForm(bool flag, TClientDataSet& candidates, TClientDataSet& menu, const std::string& text1,
                        const std::string& text2);
    void PreparaLista(TClientDataSet& candidates);

    // --- Group menu (frmProdCombinado_menu.cpp) -------------------------------------------
    void MontaMenu();
    void Cor_Botao(const std::string& groupCode);
    void tcb1Click(TObject* sender);
    void tcb2Click(TObject* sender);
    void tcb3Click(TObject* sender);
    void tcb4Click(TObject* sender);
    void tcb5Click(TObject* sender);
    void tcb6Click(TObject* sender);
    void tcb7Click(TObject* sender);
    void tcb8Click(TObject* sender);
    void tcb9Click(TObject* sender);

    // --- Adding (frmProdCombinado_adding.cpp) ---------------------------------------------
    void sbtEnterClick(TObject* sender);
    void tcbPesquisarClick(TObject* sender);
    void AdicionaPorCodigo();    // the Enter action for the typed code, under its error trap
    void AdicionaPorPesquisa();  // the search action up to the recalculation, under its error trap
    // The candidates of the current group whose codes equal the text; true when exactly one
    // passes, the cursor of cdsItens on it.
    bool LocalizaCodigo(const std::string& code);
    double LimiteGrupo();            // the current group's NRLIMPRODCOM, 0 when none
    void VerificaLimiteEAdiciona();  // the limit check on the current row of cdsItens
    void AdicionaNoLimite();         // the same, with the group's limit already read
    void AdicionaLinha();            // the line copy of eight fields into cdsListaDest
    // After every change of the list: the counter inQtdeItens, the shares and prices, then the
    // button refresh, which runs also when the recalculation is refused.
    void AtualizaCombinacao();

    // --- Shares and prices (frmProdCombinado_shares.cpp, frmProdCombinado_price.cpp) ------
    void Calcula_Acrescimo();
    void MostraPreco(const std::string& price);  // lblPreco's caption, and the code line shared with it
    // The price request for one product with the given four-digit time text; raises the host's
    // error when refused.
    void PedePreco(const std::string& productCode, const std::string& timeText);
    // Shows the notice for a refused request and raises the silent abort.
    [[noreturn]] void TrataErroPreco(const std::exception& error);
    static std::string HoraPreco();       // the current time as HHMM
    void Aviso(const std::string& text);  // a notice through Mensagem with schemaId
    // The unit price of a line for the combination: the price request, then the reply's VRPRECO.
    std::string PrecoUnitario(const std::string& productCode, const std::string& timeText);

    // --- List editing and the result (frmProdCombinado_editing.cpp) -----------------------
    void sbtPrimeiroClick(TObject* sender);
    void sbtRolarCimaClick(TObject* sender);
    void sbtRolarBaixoClick(TObject* sender);
    void sbtUltimoClick(TObject* sender);
    void sbtRetornaClick(TObject* sender);
    void spbSairClick(TObject* sender);
    void sbtConfirmaClick(TObject* sender);
    void TrataCdsRetorno();

    // --- Keys (frmProdCombinado_keys.cpp) --------------------------------------------------
    void PostText(const std::string& text, bool sendEnter, bool asCharacters);
    void sbt1Click(TObject* sender);
    void sbtCCdilClick(TObject* sender);
    void sbtShiftClick(TObject* sender);
    void sbtCapsLockClick(TObject* sender);
    void sbtBackSpaceClick(TObject* sender);
    void sbtLimparClick(TObject* sender);
    void FormKeyPress(TObject* sender, unsigned char& key);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);
    void dbgListDestKeyDown(TObject* sender, WORD& key, TShiftState shift);
    void AtualizaLetras(bool capitals);  // relabels the 26 letter keys and sbtCCdil

private:
    std::string m_typedCode;
};
