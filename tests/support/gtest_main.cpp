// main() of every GoogleTest program: a Qt application object (a QApplication on the offscreen
// platform for widget tests), then the tests. A program holds the tests of a whole folder; ctest
// names the files of one test in KORVO_TEST_SOURCES (cmake/Korvo.cmake), and only the tests
// written in those files run.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#ifdef KORVO_TEST_GUI
#include <QApplication>
#include <QString>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

namespace {

std::vector<std::string> splitList(std::string_view text)
{
    std::vector<std::string> parts;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const auto part = text.substr(0, comma);
        if (!part.empty())
            parts.emplace_back(part);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

// A test's file as the compiler saw it (absolute, or relative under a compiler cache) against
// a source path from the source root.
bool sameSource(std::string_view file, std::string_view source)
{
    if (file.size() < source.size() || file.substr(file.size() - source.size()) != source)
        return false;
    return file.size() == source.size() || file[file.size() - source.size() - 1] == '/';
}

// The gtest filter naming every test written in the given sources; empty when there is none.
std::string filterForSources(const std::vector<std::string> &sources)
{
    std::string filter;
    const auto *unit = testing::UnitTest::GetInstance();
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const auto *suite = unit->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const auto *info = suite->GetTestInfo(t);
            for (const auto &source : sources) {
                if (sameSource(info->file(), source)) {
                    if (!filter.empty())
                        filter += ':';
                    filter += std::string(info->test_suite_name()) + '.' + info->name();
                    break;
                }
            }
        }
    }
    return filter;
}

#ifdef KORVO_TEST_GUI
QtMessageHandler previousHandler = nullptr;

// A window that reads a field its dataset lacks gets an empty value and goes on, so the only
// trace is the data layer's warning: in the window tests that warning fails the test.
void failOnMissingField(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (previousHandler)
        previousHandler(type, context, text);
    if (type == QtWarningMsg && context.category
        && std::string_view(context.category) == "korvo.data"
        && text.contains(QStringLiteral(": no field ")))
        ADD_FAILURE() << "a window read a field its dataset lacks: " << text.toStdString();
}
#endif

// A test program that dies leaves a core file to read after the run: the soft limit is raised to
// the hard one, and the core lands where the system's core pattern puts it, by default ("core")
// in the program's working folder, which ctest makes the build folder of its tests
// (build/tests/<folder>). Not under AddressSanitizer: it keeps cores off itself, as its shadow
// memory would make one terabytes large.
void keepCoreFiles()
{
#ifndef __SANITIZE_ADDRESS__
    rlimit limit{};
    if (getrlimit(RLIMIT_CORE, &limit) == 0 && limit.rlim_cur != limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_CORE, &limit) != 0)
            std::perror("core files stay off");
    }
#endif
}

}   // namespace

int main(int argc, char **argv)
{
    keepCoreFiles();
    // A test that runs alone works on the network of its own (cmake/Korvo.cmake, korvo_alone),
    // and so do the programs it starts (netctl).
    if (qgetenv("KORVO_NET_ALONE") == "1" && !qgetenv("KORVO_NET_ALONE_DIR").isEmpty())
        qputenv("KORVO_NET_DIR", qgetenv("KORVO_NET_ALONE_DIR"));
#ifdef KORVO_TEST_GUI
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(failOnMissingField);
    // The web engine, where a test loads a page, shares the application's GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    testing::InitGoogleTest(&argc, argv);

    // Run by ctest for one test: its files' tests only, and a named file without a test is
    // a fault of the build, not a pass. A filter given by hand takes their place.
    const char *own = std::getenv("KORVO_TEST_SOURCES");
    if (own && *own && GTEST_FLAG_GET(filter) == "*") {
        const std::string filter = filterForSources(splitList(own));
        if (filter.empty()) {
            std::fprintf(stderr, "no test of this program is written in %s\n", own);
            return 1;
        }
        GTEST_FLAG_SET(filter, filter);
    }

    App app(argc, argv);
    return RUN_ALL_TESTS();
}
