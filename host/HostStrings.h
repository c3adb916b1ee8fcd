/*
 * Holds the host library's English texts as one list of name and text pairs, which the last line
 * hands to TAV_RESOURCE_STRINGS under the name kHostStrings. Host code passes a name from the list
 * to LoadResourceString at the moment it needs the text, instead of keeping a copy. Some entries
 * serve as exception messages, others as short reasons for a refused price, and others as titles
 * and labels in dialogs and on keys.
 */
#pragma once
// The host library's resource strings (see platform/rtl/ResourceStrings.h): its messages and the
// captions of its dialogs.

#include "platform/rtl/ResourceStrings.h"

// X is a macro supplied by whoever expands the list; it receives each row as a name and a text.
// Every row but the last ends in a backslash, so a row added at the end needs one put on the row
// before it, and a line comment inside the list would swallow the rows after it. Each %s holds the
// place of one value: SSearchCount has two, so 3 and 20 read "3 of 20".
#define TAV_HOST_STRINGS(X)                                                                      \
    X(SImageUnreadable, "The image \"%s\" cannot be read")                                       \
    X(SGlyphSizeMismatch, "The glyph's pixels do not match its size of %s x %s")                 \
    X(SPriceNoResult, "The price function gave no result")                                       \
    X(SCandidatesWithoutCode, "The candidates have no product code.")                            \
    X(SSessionNeedsConnection, "The database session needs an open connection")                  \
    X(SReferenceNeedsConnection, "The reference database needs an open connection")              \
    X(SReferenceDatabaseFailed, "The reference database could not be prepared")                  \
    X(SPriceRequestTimeInvalid, "The time of the price request is not a time of day HHMM: '%s'") \
    X(SPriceNotNumber, "The price table '%s' holds a price that is not a number")                \
    X(SPriceNoSession, "The price function has no open database session")                        \
    X(SPriceQueryFailed, "The price query failed")                                               \
    X(SReasonBlocked, "Blocked")                                                                 \
    X(SReasonNoPrice, "No price")                                                                \
    X(SReasonPriceZero, "Zero price")                                                            \
    X(SReasonNoTable, "No price table")                                                          \
    X(SReasonCustomerTableExpired, "Customer's price table not in force")                        \
    X(SReasonStoreTableExpired, "Store's price table not in force")                              \
    X(SReasonStandardTableExpired, "Standard price table not in force")                          \
    X(SReasonPriceRefused, "Price refused")                                                      \
    X(SSearchTitle, "Search")                                                                    \
    X(SSearchPlaceholder, "Type to search")                                                      \
    X(SSearchCount, "%s of %s")                                                                  \
    X(SSearchPriceColumn, "Price")                                                               \
    X(SButtonOk, "OK")                                                                           \
    X(SButtonCancel, "Cancel")                                                                   \
    X(SKeySpace, "Space")                                                                        \
    X(SKeyBackspace, "Backspace")                                                                \
    X(SKeyClear, "Clear")                                                                        \
    X(SFiscalReportsTitle, "Fiscal reports")                                                     \
    X(SFiscalReportsNone, "No fiscal report is available at this point of sale.")

// The list is passed by its bare name, which lets the receiving macro expand it with an X of its
// own; the definition must therefore stand above this line.
TAV_RESOURCE_STRINGS(kHostStrings, TAV_HOST_STRINGS)
