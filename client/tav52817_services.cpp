// The C interface's host services: each C callback installed in the host library's place for it,
// its failures turned into the errors the screen already handles, and the reference restored
// when a host installs a null function.

#include <string>

#include "client/CallError_p.h"
#include "client/ClientStrings.h"
#include "client/ErrorCode_p.h"
#include "client/ParametersFile_p.h"
#include "client/tav52817.h"
#include "client/tav52817_p.h"
#include "host/Mensagem.h"
#include "host/Pesquisa.h"
#include "host/PriceFunction.h"
#include "host/RelFiscais.h"
#include "host/Session.h"
#include "host/Translation.h"
#include "platform/ado/ADODB.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"
#include "platform/rtl/TextCase.h"

struct tav52817_session {
    TADOConnection* connection;
};

namespace {

template <class Function>
struct HostCallback {
    Function function;
    void* user;
};

// The rows of the list's current view (what the operator may choose from) with the list's own
// fields, in the view's order: row i of the packet is record i + 1 of the view.
TDataPacketPtr ViewPacket(const TClientDataSet& list) {
    const TDataPacketPtr content = list.Data();
    TDataPacket view;
    auto& source = const_cast<TClientDataSet&>(list);  // Fields() is not const; nothing is changed
    for (int i = 0; i < source.FieldCount(); ++i) {
        const std::string& name = source.Fields(i).FieldName();
        for (const TPacketField& field : content->fields) {
            if (!SameText(field.name, name)) continue;
            view.fields.push_back(field);
            break;
        }
    }
    if (view.fields.size() != static_cast<std::size_t>(source.FieldCount()))
        throw Exception(FormatResourceString(SListFieldNotInPacket, {list.Name()}));
    for (int row = 0; row < list.RecordCount(); ++row) {
        TDataPacket::Row values;
        for (int i = 0; i < source.FieldCount(); ++i) values.push_back(list.ViewValue(row, i));
        view.rows.push_back(std::move(values));
    }
    return MakePacket(std::move(view));
}

bool SearchThroughHost(const HostCallback<tav52817_search_fn>& host, TClientDataSet* list, const std::string& title) {
    // As the reference search: a list that is not open, or is empty, offers nothing to choose.
    if (list == nullptr || !list->Active() || list->IsEmpty()) return false;
    const std::string packet = WritePacketXml(*ViewPacket(*list));
    long chosen = TAV52817_NONE;
    tav52817_reply reply;
    const int status = host.function(host.user, title.c_str(), packet.c_str(), packet.size(), &chosen, &reply);
    if (status != TAV52817_OK)
        RaiseWithCode(TAV52817_ERR_CALLBACK, FailureText(reply, LoadResourceString(SSearchFailed), status));
    if (chosen == TAV52817_NONE) return false;
    if (chosen < 0 || chosen >= list->RecordCount())
        RaiseWithCode(
            TAV52817_ERR_CALLBACK,
            FormatResourceString(SSearchRowOutOfList, {std::to_string(chosen), std::to_string(list->RecordCount())}));
    list->SetRecNo(static_cast<int>(chosen) + 1);
    return true;
}

// A refusal becomes the text result CheckResultServ raises as the host error code.
void PriceThroughHost(const HostCallback<tav52817_price_fn>& host, const TPriceRequestValues& values,
                      TClientDataSet& reply, Variant&, Variant& result) {
    const char* texts[7];
    for (std::size_t i = 0; i < values.size(); ++i) texts[i] = values[i].c_str();
    tav52817_reply answer;
    const int status = host.function(host.user, texts, &answer);
    if (status != TAV52817_OK) {
        result = Variant(FailureText(answer, LoadResourceString(SPriceRefusedWithoutCode), status));
        return;
    }
    if (!answer.hasPacket) throw Exception(LoadResourceString(SPriceWithoutReply));
    reply.SetData(PacketFromBytes(answer.packet, LoadResourceString(SPriceReplyRole)));
    result = Variant(true);
}

void ShowThroughHost(const HostCallback<tav52817_message_fn>& host, const TMensagemCall& call) {
    const tav52817_message message{call.text.c_str(),   call.title.c_str(), call.question.c_str(),
                                   call.beep.c_str(),   call.messageType,   call.defaultAnswer.c_str(),
                                   call.scheme.c_str(), call.timeoutSeconds};
    const int status = host.function(host.user, &message);
    // Nothing can be shown any more; the log is the one place left.
    if (status != TAV52817_OK)
        LogText(FormatResourceString(SMessageBoxFailed, {std::to_string(status), call.text}).Original());
}

// Which services a C host has replaced. The adapters' code is this library's: when it is
// unloaded, the host library must hold none of them, or it would call into unmapped code (at the
// latest when it destroys them at exit), so each replaced one gets its reference back.
struct InstalledServices {
    bool search = false, price = false, messageBox = false, reports = false, connection = false, session = false;

    InstalledServices() = default;
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;
    ~InstalledServices() {
        if (search) SetPesquisaHandler({});
        if (price) SetChamaFuncaoGetRetornaPrecoHandler({});
        if (reports) SetRelFiscaisHandler({});
        if (messageBox) SetMensagemHandler({});
        if (connection) SetStringConexZelHandler({});
        if (session) SetSessionPreparation({});
    }
};

InstalledServices g_installed;

}  // namespace

// Each setter installs the adapter of the host's callback, or with a null callback an empty
// function, which puts the reference back.

extern "C" void tav52817_set_search(tav52817_search_fn search, void* user) {
    g_installed.search = search != nullptr;
    const HostCallback<tav52817_search_fn> host{search, user};
    SetPesquisaHandler(!search ? TPesquisaFunction()
                               : [host](TClientDataSet* list, const std::string& title, const std::string&, int, int,
                                        int, int, int) { return SearchThroughHost(host, list, title); });
}

extern "C" void tav52817_set_price_function(tav52817_price_fn price, void* user) {
    g_installed.price = price != nullptr;
    const HostCallback<tav52817_price_fn> host{price, user};
    SetChamaFuncaoGetRetornaPrecoHandler(
        !price ? TRetornaPrecoFunction()
               : [host](const TPriceRequestValues& values, TClientDataSet& reply, Variant& extra, Variant& result) {
                     PriceThroughHost(host, values, reply, extra, result);
                 });
}

extern "C" void tav52817_set_message_box(tav52817_message_fn message_box, void* user) {
    g_installed.messageBox = message_box != nullptr;
    const HostCallback<tav52817_message_fn> host{message_box, user};
    SetMensagemHandler(!message_box ? TMensagemHandler()
                                    : [host](const TMensagemCall& call) { ShowThroughHost(host, call); });
}

extern "C" void tav52817_set_fiscal_reports(tav52817_fiscal_reports_fn reports, void* user) {
    g_installed.reports = reports != nullptr;
    const HostCallback<tav52817_fiscal_reports_fn> host{reports, user};
    SetRelFiscaisHandler(!reports ? TRelFiscaisFunction() : [host] {
        tav52817_reply reply;
        const int status = host.function(host.user, &reply);
        if (status != TAV52817_OK)
            RaiseWithCode(TAV52817_ERR_CALLBACK, FailureText(reply, LoadResourceString(SFiscalReportsFailed), status));
    });
}

extern "C" void tav52817_set_connection_string(tav52817_connection_fn connection, void* user) {
    g_installed.connection = connection != nullptr;
    const HostCallback<tav52817_connection_fn> host{connection, user};
    SetStringConexZelHandler(!connection ? TStringConexZelFunction() : [host](const std::string& name) {
        tav52817_reply reply;
        const int status = host.function(host.user, name.c_str(), &reply);
        if (status != TAV52817_OK)
            RaiseWithCode<EDatabaseError>(TAV52817_ERR_CALLBACK,
                                          FailureText(reply, LoadResourceString(SNoConnectionString), status));
        return reply.text;
    });
}

extern "C" void tav52817_set_session_preparation(tav52817_session_fn prepare, void* user) {
    g_installed.session = prepare != nullptr;
    const HostCallback<tav52817_session_fn> host{prepare, user};
    SetSessionPreparation(!prepare ? TSessionPreparation() : [host](TADOConnection& connection) {
        tav52817_session session{&connection};
        tav52817_reply reply;
        const int status = host.function(host.user, &session, &reply);
        if (status != TAV52817_OK)
            RaiseWithCode<EDatabaseError>(TAV52817_ERR_CALLBACK,
                                          FailureText(reply, LoadResourceString(SSessionPreparationFailed), status));
    });
}

extern "C" int tav52817_session_execute(tav52817_session* session, const char* sql) {
    try {
        if (!session || !sql) RaiseWithCode(TAV52817_ERR_BAD_ARGUMENT, LoadResourceString(SSessionExecuteArguments));
        WithErrorCode(TAV52817_ERR_DATABASE, [&] { session->connection->Execute(sql); });
        return TAV52817_OK;
    } catch (const std::exception& error) {
        NoteCallError(error);
    } catch (...) {
        NoteCallError(TAV52817_ERR_INTERNAL, LoadResourceString(SUnknownStatementError).Original());
    }
    return 1;
}

extern "C" const char* tav52817_session_provider(const tav52817_session* session) {
    return session ? session->connection->ActiveProvider().c_str() : "";
}

extern "C" int tav52817_set_translation_catalogue(const char* path) {
    try {
        WithErrorCode(TAV52817_ERR_CATALOGUE, [path] { SetTranslationCatalogue(path ? path : ""); });
        ClearCallError();
        return TAV52817_OK;
    } catch (const std::exception& error) {
        NoteCallError(error);
    }
    return 1;
}

extern "C" void tav52817_set_log(tav52817_log_fn log, void* user) {
    if (!log) {
        SetLogHandler(nullptr);
        return;
    }
    SetLogHandler([log, user](const std::string& text) { log(user, text.c_str()); });
}

extern "C" void tav52817_set_parameters_file(const char* path) { SetParametersFilePath(path ? path : ""); }
