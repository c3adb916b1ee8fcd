#pragma once
// The services of the host library that the module calls, one header each (or one per group that
// belongs together); this header includes them all. Every one has a reference implementation a
// host can use as it is. A replaceable service is replaced one way: its setter installs a
// function that the service then runs at the time of each call, and an empty function restores
// the reference (SetMensagemHandler, SetPesquisaHandler, SetChamaFuncaoGetRetornaPrecoHandler,
// SetRelFiscaisHandler, SetStringConexZelHandler; SetSessionPreparation adds to the reference).

#include "host/Ajusta.h"
#include "host/CheckResultServ.h"
#include "host/Footer.h"
#include "host/Mensagem.h"
#include "host/Pesquisa.h"
#include "host/PriceFunction.h"
#include "host/RelFiscais.h"
#include "host/Session.h"
#include "host/TMessages.h"
#include "host/Translation.h"
#include "host/Trunc2.h"
