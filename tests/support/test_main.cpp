#include <gtest/gtest.h>
#include <QApplication>

// Every test program runs with an application object (offscreen unless told otherwise), as
// the module runs inside the host's.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
