/*
 * A single list macro keeps each text beside its name, and the resource string macro receives that
 * list under the name kPosStrings. Texts are added or reworded in the list alone. Those with %s
 * are templates, so their number of placeholders has to match the values their users fill in.
 */
#pragma once
// The demo point of sale's resource strings (see platform/rtl/ResourceStrings.h): the captions
// of its order window and its messages.

#include "platform/rtl/ResourceStrings.h"

// The whole list is one macro, so each line but the last ends in a backslash, and an entry added
// at the end needs one on the line before it. A line comment inside would swallow the entries
// after it, since continued lines are joined before comments are removed. SPosLineFlavours has two
// placeholders, SPosLineOneFlavour one, as its count is part of the text. In a Qt button caption,
// & makes the next letter the shortcut.
#define TAV_POS_STRINGS(X)                                                                                             \
    X(SPosWindowTitle, "Point of sale")                                                                                \
    X(SPosColumnProduct, "Product")                                                                                    \
    X(SPosColumnValue, "Amount")                                                                                       \
    X(SPosRemove, "Remove")                                                                                            \
    X(SPosNewOrder, "New order")                                                                                       \
    X(SPosLeave, "Exit")                                                                                               \
    X(SPosCombination, "Combination")                                                                                  \
    X(SPosFlavourPriceRefused, "The combination was not added to the order: the price of a flavour was refused (%s).") \
    X(SPosTotal, "Total: %s")                                                                                          \
    X(SPosDiscardQuestion, "Discard the order in progress? Total: %s")                                                 \
    X(SPosDiscard, "&Discard")                                                                                         \
    X(SPosKeepOrder, "&Keep the order")                                                                                \
    X(SPosNoTillPriceFunction, "The till has no price function of its own.")                                           \
    X(SPosLineOneFlavour, "%s \u2014 1 flavour")                                                                       \
    X(SPosLineFlavours, "%s \u2014 %s flavours")                                                                       \
    X(SPosItemPriceRefused, "The item was not added to the order: its price was refused (%s).")                        \
    X(SPosCatalogueMissing, "The database holds no catalogue: run pos --init to create it")

// The list macro is passed by name without arguments, so it is not expanded until the receiving
// macro supplies its own X.
TAV_RESOURCE_STRINGS(kPosStrings, TAV_POS_STRINGS)
