#include "host/PriceRequest.h"

#include "host/CheckResultServ.h"

void RequestPrice(const TPriceRequest& request, TClientDataSet& reply) {
    Variant unused;  // passed empty, as the host expects, and never read back
    Variant result;
    ChamaFuncaoGetRetornaPreco(request.Values(), reply, unused, result);
    CheckResultServ(result, true, 0);
}
