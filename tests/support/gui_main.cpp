// The window tests run real widgets on Qt's offscreen platform.

#include "tests/support/scoped_env.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    const ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
