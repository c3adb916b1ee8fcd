#pragma once
// The fixture of the end-to-end runs: the X server they share (skipped, saying why, when there is
// none), with the keyboard's Caps Lock off before and after each run, since the server keeps its
// keyboard state between clients.

#include <gtest/gtest.h>

#include <optional>

#include "XDisplay.h"

class RealWindowTest : public testing::Test {
protected:
    void SetUp() override {
        display = XDisplay::fromEnvironment();
        if (!display) GTEST_SKIP() << "TAV_E2E_DISPLAY is unset: no X server for the end-to-end runs";
        display->setCapsLock(false);
    }
    void TearDown() override {
        if (display) display->setCapsLock(false);
    }

    std::optional<XDisplay> display;
};
