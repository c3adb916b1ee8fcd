#pragma once
// Cli_tav52817: the public interface of the combination screen module (libtav52817.so).
//
// A host loads the library (dlopen) and resolves the plain names below (dlsym), or links it.
// One call of ProdCombinado runs the combination screen modally on the caller's thread and
// returns when the screen closes. One call at a time, on the thread of the Qt application: a call
// made while another runs (from another thread, or from inside the running one) and a call on
// another thread are refused at once with the empty value, showing nothing and building nothing
// (tav52817_last_error_code() says TAV52817_ERR_BUSY or TAV52817_ERR_WRONG_THREAD, and the log has
// the reason); the running one goes on. A call where no display can be had, or under a Qt
// application without windows, ends with the empty value and its message shown (through the host's
// message box, or in the log where none can show). After every call, the C interface's
// tav52817_last_error() and tav52817_last_error_code() (client/tav52817.h) describe how it ended,
// for this entry as for the C one.
//
// How lists travel (C++ hosts):
// - The host passes its own lists as TClientDataSet objects: the candidates (combination item
//   records) and the menu rows (menu button records), field layouts as in records/Records.h.
//   They stay the host's: the module copies their content, never frees them, and changes only
//   the candidate list's index definitions. A null list is an error of the call (see below).
// - The result is a Variant with three states:
//     IsPacket()      the operator confirmed: the result packet (the combination lines); load it
//                     into a list with TClientDataSet::SetData(result);
//     IsNull()        the operator left without confirming;
//     IsUnassigned()  an error ended the call; its text has been shown through Mensagem with
//                     scheme "002" before the call returned.
//   Errors of the runtime's own classes (Exception and derived) never leave the call; anything
//   else thrown through it passes on to the caller after the clean-up.
// - After every call, frmProdCombinado and rdmProdCombinado are null again.
//
// Hosts that are not C++ use ProdCombinadoXml: lists in and the result out as XML data packet
// text (the form tools/cds reads and writes).

#include <cstdint>

#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Variant.h"

// Declared before the exported part: the screen and the data module are the module's own.
class TfrmProdCombinado;
class TrdmProdCombinado;

#pragma GCC visibility push(default)

// The module's name in the runtime's registry (platform/rtl/Modules.h), under which its language
// resource is found.
inline constexpr const char* kModuleName = "tav52817";

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"  // C++ hosts only; C hosts use the Xml entry
#endif

extern "C" {

// The screen while ProdCombinado runs, else null.
extern TfrmProdCombinado* frmProdCombinado;
// The data module (the database connection) while ProdCombinado runs, else null.
extern TrdmProdCombinado* rdmProdCombinado;
// The count of distinct products in the combination being built; set to 0 at the start of each
// call and kept afterwards.
extern std::int32_t inQtdeItens;

// The arguments in order: the caller's flag (true: the fiscal reports key is ignored), the
// candidate list, the menu list, and two texts passed on to the host's price function (null
// reads as "").
Variant ProdCombinado(bool callerFlag, TClientDataSet* candidates, TClientDataSet* menu, const char* text1,
                      const char* text2);

// whenTrue when condition holds, else whenFalse: one of the two pointers itself (no copy is
// made, so the text lives as long as the caller's).
const char* Condicao(bool condition, const char* whenTrue, const char* whenFalse);

// ProdCombinado for hosts that are not C++: the lists as XML data packets. Returns a text
// allocated with malloc, to be released with ProdCombinadoXmlFree: "null" (left without
// confirming), "empty" (an error ended the call, shown as ProdCombinado shows it; also for a list
// text that is not a valid packet), or the result packet's XML. Null list texts are errors.
char* ProdCombinadoXml(int callerFlag, const char* candidatesXml, const char* menuXml, const char* text1,
                       const char* text2);
void ProdCombinadoXmlFree(char* text);

}  // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Destroys a data module and a screen that a call left behind (the data module first) and empties
// both variables; nothing when they are empty, as they are after every call. Drops the next
// call's screen built ahead, too (SpareForm_p.h). The end section of the module's unit
// (Finalize); exported under its plain name.
extern "C" void ReleaseCallState();

// What the first call of a process spends before its screen can be drawn, done ahead: the font
// configuration read and the screen's fonts found; safe on any thread, also before the Qt
// application exists, and it never waits for the dynamic loader (which the unloading holds while
// it waits for this to end). The button images, which Qt reads through plugins it may load, are
// read by the first call and kept for the next.
void PrepareFirstCall();
// Runs PrepareFirstCall on a thread of its own, at a lower priority than the host's threads, so
// that a host that never calls the screen pays nothing noticeable on its own thread. The module
// starts it when it loads. Loaded on the thread of a running QApplication, it also has the first
// call's screen built once the host's event loop idles (SpareForm_p.h).
void StartFirstCallPreparation();
// Whether that thread is still at work (it may wait for a busy machine): what runs on the host's
// thread while it idles does not wait for it.
bool FirstCallPreparationRunning();
// Waits for that thread to end (at once when there is none). Every admitted call does, before it
// builds anything: the call then never shares the font configuration with a thread the machine
// may leave waiting. So does the module's unloading, before its code goes.
void FinishFirstCallPreparation();

// The entry's signature, for hosts that resolve it by name.
using TProdCombinadoFunction = Variant (*)(bool, TClientDataSet*, TClientDataSet*, const char*, const char*);

#pragma GCC visibility pop
