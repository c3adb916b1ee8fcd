// The main of the tests of widgets, dialogs and screens: they run inside one Qt application,
// offscreen unless told otherwise, so no test needs a display. The offscreen screen is a till's,
// 1280 × 1024 like the end-to-end X server's (Qt's own is 800 × 800, narrower than the
// combination screen, which would then be shown scaled down to fit): a window shown here meets
// the display it meets at a till.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TAV_OFFSCREEN_SCREEN);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
