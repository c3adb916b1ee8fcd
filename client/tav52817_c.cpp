// The C interface's call: ProdCombinado with packets as bytes and the result's state as a number,
// the error that ended it kept for the host to ask.

#include "client/tav52817.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "client/CallError_p.h"
#include "client/Cli_tav52817.h"
#include "client/ClientStrings.h"
#include "client/EntryChecks_p.h"
#include "client/ErrorCode_p.h"
#include "client/ProdCombinado_p.h"
#include "client/tav52817_p.h"
#include "platform/data/PacketBinary.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Log.h"

// Carries one host call from C arguments to a malloc'ed result. Each list's bytes become a packet
// in a local data set, the entry runs on the two sets, and its outcome is mapped to a state, with
// a packet written out in the requested form. Failures inside the call are raised as exceptions
// and turned into the kept error at the C boundary, which the host reads back through the
// last-error functions. The reply functions serve the opposite direction: a host callback uses
// them to fill the answer the module reads once it returns.
static_assert(std::string_view(TAV52817_VERSION) == TAV_MODULE_VERSION, "tav52817.h names another version");

// The callback's own text wins; with none, the message is built from what failed and the status
// number, so a silent failure still says something.
TResourceText FailureText(const tav52817_reply& reply, const TResourceText& what, int status) {
    if (!reply.text.empty()) return TResourceText(reply.text);
    return FormatResourceString(SHostFailureCode, {what, std::to_string(status)});
}

// A null pointer from the host arrives here as an empty view, whatever size came with it, and is
// refused by role before the reader sees it.
TDataPacketPtr PacketFromBytes(std::string_view bytes, const TResourceText& role) {
    if (bytes.empty()) throw Exception(FormatResourceString(SNoBytes, {role}));
    return ReadPacket(bytes, role);
}

void RequireWritableForm(int form) {
    if (form == TAV52817_FORM_XML || form == TAV52817_FORM_BINARY) return;
    throw Exception(FormatResourceString(SUnknownPacketForm, {std::to_string(form)}));
}

// The form is checked again because the choice below treats anything but binary as XML.
std::string BytesOfPacket(const TDataPacket& packet, int form) {
    RequireWritableForm(form);
    return form == TAV52817_FORM_BINARY ? WritePacketBinary(packet) : WritePacketXml(packet);
}

namespace {

tav52817_state RunCall(bool callerFlag, std::string_view candidates, std::string_view menu, const char* text1,
                       const char* text2, int form, void** result, size_t* resultSize) {
    RequireDisplay();
    // Checked before the lists are read and the entry runs, so a bad form cannot cost a finished
    // result.
    WithErrorCode(TAV52817_ERR_BAD_ARGUMENT, [form] { RequireWritableForm(form); });
    TClientDataSet candidateList("candidates");
    TClientDataSet menuList("menu");
    // Each list is loaded under its own error code, so the host can tell which one was refused.
    WithErrorCode(TAV52817_ERR_BAD_CANDIDATE_LIST,
                  [&] { candidateList.SetData(PacketFromBytes(candidates, LoadResourceString(SCandidateListRole))); });
    WithErrorCode(TAV52817_ERR_BAD_MENU_LIST,
                  [&] { menuList.SetData(PacketFromBytes(menu, LoadResourceString(SMenuListRole))); });

    const Variant outcome = RunAdmittedCall(callerFlag, &candidateList, &menuList, text1, text2);
    if (outcome.IsUnassigned()) return TAV52817_ERROR;  // the entry has shown and kept the error
    if (outcome.IsNull()) return TAV52817_NULL;

    const std::string bytes = BytesOfPacket(*outcome.AsPacket(), form);
    // Must come from malloc, since tav52817_free hands it to free. The extra byte is not reported:
    // a 10-byte result takes 11 and gives a size of 10.
    void* copy = std::malloc(bytes.size() + 1);  // one byte more: an XML result also reads as a C text
    if (!copy)
        RaiseWithCode(TAV52817_ERR_OUT_OF_MEMORY,
                      FormatResourceString(SNoMemoryForResult, {std::to_string(bytes.size())}));
    std::memcpy(copy, bytes.data(), bytes.size());
    static_cast<char*>(copy)[bytes.size()] = '\0';
    *result = copy;
    *resultSize = bytes.size();
    return TAV52817_PACKET;
}

std::string_view BytesOf(const void* bytes, size_t size) {
    return bytes ? std::string_view(static_cast<const char*>(bytes), size) : std::string_view();
}

}  // namespace

extern "C" const char* tav52817_version(void) { return TAV_MODULE_VERSION; }

// No exception may reach a C caller: whatever the call lets pass is shown and kept here.
extern "C" tav52817_state tav52817_prod_combinado(int caller_flag, const void* candidates, size_t candidates_size,
                                                  const void* menu, size_t menu_size, const char* text1,
                                                  const char* text2, tav52817_form result_form, void** result,
                                                  size_t* result_size) {
    // Cleared before any early return, so the host finds a null pointer and size 0 unless a packet
    // is returned.
    if (result) *result = nullptr;
    if (result_size) *result_size = 0;
    const TCallAdmission admission;
    if (!admission.Admitted()) return TAV52817_ERROR;
    try {
        // Raised inside the try so it is kept like other failures; RunCall writes through both
        // pointers unchecked.
        if (!result || !result_size) RaiseWithCode(TAV52817_ERR_BAD_ARGUMENT, LoadResourceString(SNoPlaceForResult));
        const tav52817_state state = RunCall(caller_flag != 0, BytesOf(candidates, candidates_size),
                                             BytesOf(menu, menu_size), text1, text2, result_form, result, result_size);
        // A null outcome also counts as success and clears the old error; after TAV52817_ERROR,
        // clearing would wipe the one just kept.
        if (state != TAV52817_ERROR) ClearCallError();
        return state;
    } catch (const std::exception& error) {
        ShowCallError(error);
    } catch (...) {
        NoteCallError(TAV52817_ERR_INTERNAL, LoadResourceString(SUnknownCallError).Original());
        LogText(LastCallError());
    }
    return TAV52817_ERROR;
}

// Null is accepted, as free ignores it.
extern "C" void tav52817_free(void* bytes) { std::free(bytes); }

extern "C" const char* tav52817_last_error(void) { return LastCallError().c_str(); }

extern "C" tav52817_error tav52817_last_error_code(void) { return LastCallErrorCode(); }

extern "C" void tav52817_reply_packet(tav52817_reply* reply, const void* bytes, size_t size) {
    if (!reply) return;
    // Set even for zero bytes, which keeps an empty packet distinct from no packet: the price
    // adapter reports the two differently.
    reply->hasPacket = true;
    // The bytes are copied, so the callback may reuse its buffer at once.
    reply->packet.assign(BytesOf(bytes, size));
}

extern "C" void tav52817_reply_text(tav52817_reply* reply, const char* text) {
    if (!reply) return;
    // A later call replaces the text, and null empties it, which sends FailureText back to the
    // status number.
    reply->text = text ? text : "";
}
