#pragma once
// The data module of the combination screen: it holds the database connection for the length of
// one call of ProdCombinado.

#include "server/TrdmProdCombinado.h"
