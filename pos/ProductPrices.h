#pragma once
// The till's own prices of its products, asked of the host's price function as the screen asks it
// (branch, store, the current time): for the items sold alone, and for billing a combination
// under the share-only rule, where the screen sets no price. The price function reads through the
// session of a connection opened for the request and closed after it.

#include <string>
#include <vector>

#include "pos/PosFiles.h"

class ProductPrices {
public:
    ProductPrices(std::string connectionString, PosParameters parameters);

    // The unit price of each product, in order. Raises Exception with the host error code of a
    // refused request (as CheckResultServ raises it), EDatabaseError when the database cannot be
    // read.
    std::vector<double> unitPrices(const std::vector<std::string>& productCodes) const;

private:
    std::string m_connection;
    PosParameters m_parameters;
};
