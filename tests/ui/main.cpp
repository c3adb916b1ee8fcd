// The widgets need the Qt application before the first test makes one.
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/ui/Application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Offscreen unless told otherwise: no test needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application().qt();
    return RUN_ALL_TESTS();
}
