#pragma once
// The host library's resource strings (see platform/rtl/ResourceStrings.h): its messages, with
// English originals, and the captions of its dialogs, whose originals are Portuguese like the
// screen's own.

#include "platform/rtl/ResourceStrings.h"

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
    X(SReasonBlocked, "Bloqueado")                                                               \
    X(SReasonNoPrice, "Sem preço")                                                               \
    X(SReasonPriceZero, "Preço zero")                                                            \
    X(SReasonNoTable, "Sem tabela de preço")                                                     \
    X(SReasonCustomerTableExpired, "Tabela do cliente fora da vigência")                         \
    X(SReasonStoreTableExpired, "Tabela da loja fora da vigência")                               \
    X(SReasonStandardTableExpired, "Tabela padrão fora da vigência")                             \
    X(SReasonPriceRefused, "Preço recusado")                                                     \
    X(SSearchTitle, "Pesquisa")                                                                  \
    X(SSearchPlaceholder, "Digite para pesquisar")                                               \
    X(SSearchCount, "%s de %s")                                                                  \
    X(SSearchPriceColumn, "Preço")                                                               \
    X(SButtonOk, "OK")                                                                           \
    X(SButtonCancel, "Cancelar")                                                                 \
    X(SKeySpace, "Espaço")                                                                       \
    X(SKeyBackspace, "Apagar")                                                                   \
    X(SKeyClear, "Limpar")                                                                       \
    X(SFiscalReportsTitle, "Relatórios fiscais")                                                 \
    X(SFiscalReportsNone, "Nenhum relatório fiscal disponível neste ponto de venda.")

TAV_RESOURCE_STRINGS(kHostStrings, TAV_HOST_STRINGS)
