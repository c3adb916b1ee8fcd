#pragma once
// Guards for the services of the host library that the module calls.

#include "host/HostServices.h"
#include "tests/support/ScopedSeam.h"

namespace testsupport {

// Mensagem calls this instead of showing the touch message box.
using ScopedMensagem = ScopedSeam<&SetMensagemHandler>;
// The database connection string of the host's setting; the environment decides after the guard.
using ScopedConnectionString = ScopedSeam<&SetStringConexZel>;

// The services held in variables: the product search, the price request, the fiscal reports.
using ScopedSearch = ScopedVariable<Pesquisa>;
using ScopedPriceFunction = ScopedVariable<ChamaFuncaoGetRetornaPreco>;
using ScopedFiscalReports = ScopedVariable<RelFiscais>;

}  // namespace testsupport
