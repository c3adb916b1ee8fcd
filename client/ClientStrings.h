/*
 * Keeps the module's error wordings in one macro list, where each entry pairs an identifier with
 * its English text, and hands that list to the resource string machinery. Code elsewhere asks for
 * a text by identifier through LoadResourceString, as the admission check does for its two
 * refusals. Texts with %s are patterns that need their values before they are shown.
 */
#pragma once
// The screen's own error texts (see platform/rtl/ResourceStrings.h): what the module says when a
// host hands it something it cannot use. The screen's captions and notices stay in its layout and
// message table, which the host's Trad translates.

#include "platform/rtl/ResourceStrings.h"

// Every line but the last must end in a backslash, and a // comment inside would swallow the
// entries after it, since lines are joined first. Adjacent literals are joined too, so a split
// text needs its space before the closing quote. Codes, row numbers and sizes also use %s, so they
// are given as text. The Role entries are lower-case noun phrases without a full stop: "candidate
// list" put into SNoBytes reads "The host gave no bytes for the candidate list".
#define TAV_CLIENT_STRINGS(X)                                                                           \
    X(SCallWhileRunning,                                                                                \
      "The combination screen was called while a call of it runs (on another thread, or from inside "   \
      "the running call): one call at a time. The running call goes on.")                               \
    X(SCallOnWrongThread,                                                                               \
      "The combination screen was called on a thread other than the one that owns the Qt application; " \
      "it must be called on that thread.")                                                              \
    X(SCandidateListRole, "candidate list")                                                             \
    X(SMenuListRole, "menu list")                                                                       \
    X(SPriceReplyRole, "price reply")                                                                   \
    X(SNoListText, "ProdCombinadoXml was called without a list text")                                   \
    X(SNoBytes, "The host gave no bytes for the %s")                                                    \
    X(SUnknownPacketForm, "tav52817_prod_combinado was asked for an unknown packet form %s")            \
    X(SNoMemoryForResult, "No memory for the result packet of %s bytes")                                \
    X(SNoPlaceForResult, "tav52817_prod_combinado was called without a place for the result")           \
    X(SUnknownCallError, "An unknown error ended the call")                                             \
    X(SListFieldNotInPacket, "The list '%s' has a field its packet does not hold")                      \
    X(SListFieldUnknown, "The %s has a field '%s' that its records do not have (they have %s)")         \
    X(SHostFailureCode, "%s (code %s)")                                                                 \
    X(SSearchFailed, "The host's search failed")                                                        \
    X(SSearchRowOutOfList, "The host's search chose row %s of a list of %s rows")                       \
    X(SPriceRefusedWithoutCode, "The host's price function refused without a code")                     \
    X(SPriceWithoutReply, "The host's price function accepted without giving a price reply packet")     \
    X(SFiscalReportsFailed, "The host's fiscal reports failed")                                         \
    X(SMessageBoxFailed, "The host's message box failed (code %s) showing: %s")                         \
    X(SNoConnectionString, "The host gave no database connection string")                               \
    X(SSessionPreparationFailed, "The host's session preparation failed")                               \
    X(SSessionExecuteArguments, "tav52817_session_execute was called without a session or a statement") \
    X(SUnknownStatementError, "An unknown error ended the statement")

// The list goes in by its bare name: with no parentheses after it the preprocessor leaves it
// unexpanded, so the receiving macro can apply it with its own X.
TAV_RESOURCE_STRINGS(kClientStrings, TAV_CLIENT_STRINGS)
