#pragma once
// The call of the combination screen once an entry has admitted it (TCallAdmission): what every
// entry (ProdCombinado, ProdCombinadoXml, tav52817_prod_combinado) runs.

#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Variant.h"

// Builds, runs and ends the screen; an Exception that ends the call is shown and noted
// (ShowCallError) and gives the empty value; anything else passes on after the clean-up.
Variant RunAdmittedCall(bool callerFlag, TClientDataSet* candidates, TClientDataSet* menu, const char* text1,
                        const char* text2);
