#pragma once
// The start the window and print benchmarks share: the offscreen platform, the application and
// a fresh company of the test fixture on member server 1, and the set-up statements run on it.
#include "tests/support/company.h"

#include <QApplication>

#include <cstdio>
#include <optional>
#include <utility>

namespace korvo::bench {

using SetupValues = QList<std::optional<QString>>;

namespace detail {
// Set before the application is made: the platform is chosen when it starts.
struct Offscreen
{
    Offscreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};
}   // namespace detail

class CompanyBench : private detail::Offscreen
{
    QApplication m_app;   // before the company

public:
    CompanyBench(int &argc, char **argv)
        : m_app(argc, argv)
    { }

    // Whether the company was made (the reason on stderr when not).
    bool ready() const
    {
        if (company.ok())
            return true;
        std::fprintf(stderr, "company fixture failed (is the network running?)\n");
        return false;
    }
    // Runs each statement with the same values; false after the first error (on stderr).
    bool setUp(const QStringList &statements, const SetupValues &values)
    {
        for (const QString &sql : statements)
            if (!run(sql, values))
                return false;
        return true;
    }
    // Runs each statement with its own values; false after the first error (on stderr).
    template <typename Steps> bool setUp(const Steps &steps)
    {
        for (const auto &[sql, values] : steps)
            if (!run(sql, values))
                return false;
        return true;
    }

    test::Company company;

private:
    bool run(const QString &sql, const SetupValues &values)
    {
        if (company.db.exec(sql, values))
            return true;
        std::fprintf(stderr, "%s\n", qPrintable(company.db.error()));
        return false;
    }
};

// A bench's main on a CompanyBench: makes it (1 when the company could not be made) and answers
// what `body` answers with it and its company. `argc` is main's own: the application keeps it.
inline int runCompanyBench(int &argc, char **argv, int (*body)(CompanyBench &, test::Company &))
{
    CompanyBench bench(argc, argv);
    if (!bench.ready())
        return 1;
    return body(bench, bench.company);
}

}   // namespace korvo::bench
