#include "base/Platform.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Tests run headless: the offscreen platform unless one was asked for.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::prepareOffscreenFonts();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
