// The host library's dialogs and components need the Qt application before the first test.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Application().qt();
    return RUN_ALL_TESTS();
}
