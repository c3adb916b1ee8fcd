// The main of the tests that need Qt's application object but no windows: Qt SQL loads its
// drivers through it, and Qt's process handling wants it.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
