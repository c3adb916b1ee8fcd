#pragma once
// The demo point of sale's resource strings (see platform/rtl/ResourceStrings.h): the captions
// of its order window, whose originals are Portuguese like the screen's, and its messages.

#include "platform/rtl/ResourceStrings.h"

#define TAV_POS_STRINGS(X)                                                                                  \
    X(SPosWindowTitle, "Ponto de venda")                                                                    \
    X(SPosColumnProduct, "Produto")                                                                         \
    X(SPosColumnValue, "Valor")                                                                             \
    X(SPosRemove, "Remover")                                                                                \
    X(SPosNewOrder, "Nova venda")                                                                           \
    X(SPosLeave, "Sair")                                                                                    \
    X(SPosCombination, "Combinação")                                                                        \
    X(SPosFlavourPriceRefused, "A combinação não entrou no pedido: o preço de um sabor foi recusado (%s).") \
    X(SPosTotal, "Total: %s")                                                                               \
    X(SPosDiscardQuestion, "Descartar o pedido em andamento? Total: %s")                                    \
    X(SPosDiscard, "&Descartar")                                                                            \
    X(SPosKeepOrder, "&Continuar o pedido")                                                                 \
    X(SPosNoSharePriceFunction, "The till has no price function for the share-only rule.")                  \
    X(SPosCatalogueMissing, "The database holds no catalogue: run pos --init to create it")

TAV_RESOURCE_STRINGS(kPosStrings, TAV_POS_STRINGS)
