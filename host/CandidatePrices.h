#pragma once
// The current price of each candidate of a search, asked of the host's price function the first
// time a row needs it (the view asks only for the rows on screen) and then kept for the life of
// the dialog, so that scrolling back asks nothing again.

#include <map>
#include <string>

#include "host/SearchPrices.h"

#pragma GCC visibility push(default)

class TClientDataSet;

class CandidatePrices {
public:
    struct Price {
        bool refused = false;
        double value = 0;
        std::string reason;  // why the row is greyed out; "" when priced
    };

    // The candidates' product codes are read from the list's CDPRODUTO.
    CandidatePrices(TClientDataSet& list, TSearchPriceContext context);
    // False when the list has no CDPRODUTO: nothing can be priced.
    bool available() const { return m_codeField >= 0; }
    const Price& of(int viewRow);
    int requests() const { return m_requests; }

    // The short reason shown for a refusal: the host error code's meaning, else the error's text.
    static std::string Reason(const std::string& errorText);

private:
    TClientDataSet& m_list;
    TSearchPriceContext m_context;
    int m_codeField = -1;
    int m_requests = 0;
    std::map<int, Price> m_prices;
};

#pragma GCC visibility pop
