#pragma once
// A price request of the demo catalogue as the screen makes one, through the host's price function
// and its session. Header-only: the host and server test programs include it.

#include <string>

#include "host/PriceFunction.h"
#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exception.h"

// "price 30" for product 1001 in the demo catalogue's branch and store at 12:00, "no price: CODE"
// for a refusal, or the message of the EDatabaseError the request raised.
inline std::string askDemoPrice() {
    TClientDataSet reply;
    Variant extra, result;
    try {
        ChamaFuncaoGetRetornaPreco({"0001", "", "1001", "01", "", "1200", "S"}, reply, extra, result);
    } catch (const EDatabaseError& error) {
        return error.Message();
    }
    if (reply.RecordCount() != 1) return "no price: " + result.AsString();
    reply.First();
    return "price " + FloatToStr(reply.FieldByName("VRPRECO").AsFloat());
}
