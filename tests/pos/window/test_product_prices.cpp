// The till's own price requests (items sold alone, the share-only rule), through the reference price function on
// the seeded demo database, and the parameters it reads back from its parameters file.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/rtl/Exception.h"
#include "pos/DemoDatabase.h"
#include "pos/PosFiles.h"
#include "pos/ProductPrices.h"

namespace {

// Gives each test its own freshly seeded SQLite database in a temporary folder, which is deleted
// with the fixture. A failed assertion in SetUp keeps the test body from running without a folder.
class ProductPricing : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_connection = "Provider=SQLite;Data Source=" + m_folder.filePath("pos.db").toStdString();
        initialiseDatabase(m_connection);
    }
    QTemporaryDir m_folder;
    std::string m_connection;
};

TEST_F(ProductPricing, eachProductsStandardPriceInTheOrderAsked) {
    const ProductPrices prices(m_connection, {"0001", "01", ""});
    // The codes are deliberately out of sequence: prices sorted by code would come back as 30,
    // 45.5, 40.
    EXPECT_EQ(prices.unitPrices({"1002", "1001", "1003"}), (std::vector<double>{45.5, 30, 40}));
    EXPECT_EQ(prices.unitPrices({"3001", "5001"}), (std::vector<double>{6.5, 12})) << "items sold alone";
}

TEST_F(ProductPricing, aRefusedProductRaisesItsHostCode) {
    const ProductPrices prices(m_connection, {"0001", "01", ""});
    const struct {
        const char* product;
        const char* code;
    } cases[] = {{"1005", "BLOQUEADO"}, {"1006", "PRECNCAD"}, {"1007", "PRECZERO"}};
    for (const auto& c : cases) {
        try {
            // 1001 has a price, so these cases also show that one refused product fails the whole
            // request instead of returning a shorter list.
            prices.unitPrices({"1001", c.product});
            ADD_FAILURE() << c.product << " was priced";
        } catch (const Exception& error) {
            // The message must be the bare code, since the order window puts it into its own
            // sentence.
            EXPECT_EQ(error.Message(), c.code) << c.product;
        }
    }
}

TEST_F(ProductPricing, aBranchWithoutAPriceTableIsRefused) {
    const ProductPrices prices(m_connection, {"9999", "01", ""});
    EXPECT_THROW(prices.unitPrices({"1001"}), Exception);
}

TEST(PosParametersFile, readsBackWhatInitWroteAndAMissingFileReadsEmpty) {
    QTemporaryDir folder;
    const std::string file = folder.filePath("PARAMETROSZEL.CDS").toStdString();
    // Read before anything is written: a missing file is no error and gives empty values.
    const PosParameters missing = readParametersFile(file);
    EXPECT_EQ(missing.chargeType, "");
    EXPECT_EQ(missing.branch, "");
    writeParametersFile(file);
    const PosParameters written = readParametersFile(file);
    EXPECT_EQ(written.branch, "0001");
    EXPECT_EQ(written.store, "01");
    // The charge type is empty here as well, so it cannot tell a written file from a missing one;
    // the branch can.
    EXPECT_EQ(written.chargeType, "");
}

}  // namespace
