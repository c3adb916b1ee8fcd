#pragma once
// The services of the host library that the module calls. Pesquisa, ChamaFuncaoGetRetornaPreco
// and RelFiscais are variables holding functions: the module calls whatever they hold at the time
// of the call, so a host (or a test) installs its own. Everything here has a reference
// implementation a host can use as it is.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"

#pragma GCC visibility push(default)

class TADOConnection;

// A modal message box sized for a touch screen; returns when closed. The further arguments are
// the host's own (type 3 is a notice with one OK button; scheme names the host's colour scheme).
void Mensagem(const std::string& text, const std::string& title, const std::string& question, const std::string& beep,
              int messageType, const std::string& defaultAnswer, const std::string& scheme, int timeoutSeconds,
              TClientDataSet* list);

// Seam: while set, Mensagem calls this instead of showing a window. Tests record the notices.
struct TMensagemCall {
    std::string text, title, question, beep;
    int messageType = 0;
    std::string defaultAnswer, scheme;
    int timeoutSeconds = 0;
    TClientDataSet* list = nullptr;
};
using TMensagemHandler = std::function<void(const TMensagemCall&)>;
void SetMensagemHandler(TMensagemHandler handler);  // empty restores the real box

// A message table: lines "KEY|text"; Msg(key) gives the text after the bar of the first line
// whose key equals key exactly, or "" when none does.
class TMessages : public TComponent {
public:
    explicit TMessages(TComponent* owner) : TComponent(owner) {}
    std::vector<std::string>& Lines() { return m_lines; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    std::string Msg(const std::string& key) const;

private:
    std::vector<std::string> m_lines;
};

// The footer: the screen code, and the host's version and date when withVersion is true.
std::string MontaRodapeGeral(bool withVersion, const std::string& screenCode, const std::string& flag);
// The host's version text and build date shown in footers.
void SetHostVersion(const std::string& version, const std::string& date);

// Translates the captions and hints of a form and its components, and the texts of its message
// tables (TMessages: the text after the bar, the key kept) and the column titles of its grids, in place from the host's
// catalogue for its configured language; unchanged when there is none.
void Trad(TComponent* form);
// The catalogue: a file of lines "original=translation" (UTF-8); an empty path turns it off.
void SetTranslationCatalogue(const std::string& fileName);
// Chooses the catalogue of the host's configured language: "<folder>/tavhost.<language>.lng" for
// the user's language names (LC_ALL, LC_MESSAGES, LANG; "pt_BR" then "pt"), the first that exists,
// and where folder has none, the installed catalogues' as seen from a library folder
// ("<folder>/../../share/tav52817", FindLanguageResource). Returns the file chosen; "" (translation
// off) when there is none.
std::string ChooseTranslationCatalogue(const std::string& folder);

// The text widened to width with leading zeros ("1" gives "01"); longer texts are unchanged.
std::string Ajusta(const std::string& text, int width);
// The value truncated (towards zero) to two decimals, immune to binary representation: 10.02
// stays 10.02, 3.339 gives 3.33.
double Trunc2(double value);

// Returns when result reports success (the truth value true); otherwise raises an Exception whose
// message is the error code the result holds (a text), or a message saying the result was empty.
void CheckResultServ(const Variant& result, bool raiseOnError, int context);

// The product search: the list's visible fields as columns under their display labels, narrowed
// as the operator types; true with the list's cursor on the chosen record.
using TPesquisaFunction = std::function<bool(TClientDataSet* list, const std::string& title,
                                             const std::string& multiSelect, int, int, int, int, int)>;
extern TPesquisaFunction Pesquisa;

// The price request: seven texts (branch, first caller text, product code, store, second caller
// text, time HHMM, "S"), the reply list the function fills with one price reply record, a value
// passed empty, and the result handed to CheckResultServ. A refusal is reported as a text result
// holding the host error code (or raised as an Exception with that message).
using TPriceRequestValues = std::array<std::string, 7>;
using TRetornaPrecoFunction =
    std::function<void(const TPriceRequestValues& values, TClientDataSet& reply, Variant& extra, Variant& result)>;
extern TRetornaPrecoFunction ChamaFuncaoGetRetornaPreco;

// Opens the host's fiscal reports.
using TRelFiscaisFunction = std::function<void()>;
extern TRelFiscaisFunction RelFiscais;

// The database connection string from the host's setting (argument: the connection's name,
// "" for the default).
std::string _GetStringConexZel(const std::string& name);
void SetStringConexZel(const std::string& connectionString);
// A source of the connection string of the host's own: while set, _GetStringConexZel asks it
// instead of the setting and the environment. Empty restores them.
using TStringConexZelSource = std::function<std::string(const std::string& name)>;
void SetStringConexZelSource(TStringConexZelSource source);
// Prepares the open connection's session for the host; the reference price function reads
// through it. Then runs the host's own preparation, when one is set.
void SetADODBSession(TADOConnection* connection);
using TSessionPreparation = std::function<void(TADOConnection& connection)>;
void SetSessionPreparation(TSessionPreparation prepare);  // empty: the reference one alone
TADOConnection* ADODBSession();

#pragma GCC visibility pop
