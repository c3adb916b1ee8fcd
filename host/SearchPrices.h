#pragma once
// The prices the reference search shows beside its candidates. A host that sets a price context
// has the search ask its price function (ChamaFuncaoGetRetornaPreco, with the context's values,
// the candidate's CDPRODUTO and the current time) for the current price of each candidate row
// the operator sees, once per row and dialog; a refused request greys the row out with its
// reason. Choosing a greyed row is still possible: the caller's own price check refuses it.

#include <optional>
#include <string>

#pragma GCC visibility push(default)

struct TSearchPriceContext {
    std::string branch;  // the branch code of the price request
    std::string text1;   // the first caller text (a customer code, or "")
    std::string store;
    std::string text2;
};

// nullopt (the start) shows no prices.
void SetSearchPriceContext(std::optional<TSearchPriceContext> context);
const std::optional<TSearchPriceContext>& SearchPriceContext();

#pragma GCC visibility pop
