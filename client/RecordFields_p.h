#pragma once
// The fields a host's list may bring: those of the record layout its screen list holds, no more.

#include "platform/data/TClientDataSet.h"
#include "platform/rtl/ResourceStrings.h"

// Raises EDatabaseError naming the list (role: "candidate list") and the first of its fields that
// the screen's list of the record layout does not have.
void RequireOnlyRecordFields(TClientDataSet& list, TClientDataSet& record, const TResourceText& role);
