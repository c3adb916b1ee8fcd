#pragma once
// Guards for the services of the host library that the module calls.

#include "host/Mensagem.h"
#include "host/Pesquisa.h"
#include "host/PriceFunction.h"
#include "host/RelFiscais.h"
#include "host/Session.h"
#include "tests/support/ScopedSeam.h"

namespace testsupport {

// Mensagem calls this instead of showing the touch message box.
using ScopedMensagem = ScopedSeam<&SetMensagemHandler>;
// The database connection string of the host's setting; the environment decides after the guard.
using ScopedConnectionString = ScopedSeam<&SetStringConexZel>;
// The host's own source of the connection string, asked before the setting.
using ScopedConnectionStringFunction = ScopedSeam<&SetStringConexZelHandler>;
// The host's own preparation of a session, run after the reference one.
using ScopedSessionPreparation = ScopedSeam<&SetSessionPreparation>;
// The product search, the price request and the fiscal reports; an empty function in a guard
// runs the reference service.
using ScopedSearch = ScopedSeam<&SetPesquisaHandler>;
using ScopedPriceFunction = ScopedSeam<&SetChamaFuncaoGetRetornaPrecoHandler>;
using ScopedFiscalReports = ScopedSeam<&SetRelFiscaisHandler>;

}  // namespace testsupport
