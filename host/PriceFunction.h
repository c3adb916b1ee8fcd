#pragma once
// ChamaFuncaoGetRetornaPreco: the host's price function, the setter that replaces it, and the
// reference price function it runs from the start. The reference reads the price of a product
// through the session SetADODBSession prepared and answers with one price reply record, or
// refuses with a host error code. The rules and the tables they read are in host/DATABASE.md.

#include <array>
#include <functional>
#include <string>

#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Variant.h"

#pragma GCC visibility push(default)

// The price request: seven texts (branch, first caller text, product code, store, second caller
// text, time HHMM, "S"), the reply list the function fills with one price reply record, a value
// passed empty, and the result handed to CheckResultServ. A refusal is reported as a text result
// holding the host error code (or raised as an Exception with that message).
using TPriceRequestValues = std::array<std::string, 7>;
void ChamaFuncaoGetRetornaPreco(const TPriceRequestValues& values, TClientDataSet& reply, Variant& extra,
                                Variant& result);

using TRetornaPrecoFunction =
    std::function<void(const TPriceRequestValues& values, TClientDataSet& reply, Variant& extra, Variant& result)>;
// ChamaFuncaoGetRetornaPreco runs whatever was installed here at the time of its call; empty
// restores referenceRetornaPreco.
void SetChamaFuncaoGetRetornaPrecoHandler(TRetornaPrecoFunction price);

// values: branch, first caller text (a customer code or ""), product code, store, second caller
// text, time "HHMM", "S". On success the reply holds one record and result is true; on a refusal
// the reply is empty and result is the host error code ("BLOQUEADO", "DTCLI", "DTLOJ",
// "TABENCAD", "DTPAR", "PRECNCAD", "PRECZERO"). Raises EDatabaseError without an open session or
// when a query fails, EConvertError for a time text that is not a time of day.
void referenceRetornaPreco(const TPriceRequestValues& values, TClientDataSet& reply, Variant& extra, Variant& result);

#pragma GCC visibility pop
