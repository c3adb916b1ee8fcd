// The widgets need the Qt application before the first test makes one.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Application().qt();
    return RUN_ALL_TESTS();
}
