#include "host/PriceRequest.h"

#include "platform/rtl/Exception.h"

void RequestPrice(const TPriceRequest& request, TClientDataSet& reply) {
    if (!ChamaFuncaoGetRetornaPreco) throw Exception(LoadResourceString(SNoPriceFunction));
    Variant unused;  // passed empty, as the host expects, and never read back
    Variant result;
    ChamaFuncaoGetRetornaPreco(request.Values(), reply, unused, result);
    CheckResultServ(result, true, 0);
}
