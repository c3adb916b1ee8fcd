#pragma once
// The reference price function: the one ChamaFuncaoGetRetornaPreco holds from the start. It reads
// the price of a product through the session SetADODBSession prepared and answers with one price
// reply record, or refuses with a host error code. The rules and the tables they read are in
// host/DATABASE.md.

#include "host/HostServices.h"

#pragma GCC visibility push(default)

// values: branch, first caller text (a customer code or ""), product code, store, second caller
// text, time "HHMM", "S". On success the reply holds one record and result is true; on a refusal
// the reply is empty and result is the host error code ("BLOQUEADO", "DTCLI", "DTLOJ",
// "TABENCAD", "DTPAR", "PRECNCAD", "PRECZERO"). Raises EDatabaseError without an open session or
// when a query fails, EConvertError for a time text that is not a time of day.
void referenceRetornaPreco(const TPriceRequestValues& values, TClientDataSet& reply, Variant& extra, Variant& result);

#pragma GCC visibility pop
