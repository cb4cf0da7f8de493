#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The settings store and the file layer take the application's names and locale.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
