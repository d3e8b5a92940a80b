// main() of every GoogleTest executable: a Qt application object (a QApplication on the
// offscreen platform for widget tests), then all tests.
#include <gtest/gtest.h>

#ifdef KORVO_TEST_GUI
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

int main(int argc, char **argv)
{
#ifdef KORVO_TEST_GUI
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine, where a test loads a page, shares the application's GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    testing::InitGoogleTest(&argc, argv);
    App app(argc, argv);
    return RUN_ALL_TESTS();
}
