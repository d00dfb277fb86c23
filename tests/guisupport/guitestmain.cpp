#include <QApplication>
#include <gtest/gtest.h>

// The GUI tests share one application object, created before any widget.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
