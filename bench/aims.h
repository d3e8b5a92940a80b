#pragma once
// The figures of a benchmark against their aims: each is printed with its aim, and a figure
// that misses its aim by more than half of it fails the run (the program's exit code, which
// ./run bench reports), so a regression is seen without a timed test.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace korvo::bench {

// The `p` quantile (0.5: the median) of the figures `v`; 0 for none.
inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

class Aims
{
public:
    // A figure that should stay below `aim` (times, ratios); `unit` as printed ("ms", "x").
    void below(const std::string &label, double value, double aim, const char *unit)
    {
        const bool met = value < aim;
        const bool failed = value > aim * 1.5;
        std::printf("  %-44s %9.2f %-2s (aim < %g %s)%s\n", label.c_str(), value, unit, aim, unit,
                    failed ? "  FAILED: more than 50 % over"
                    : met  ? ""
                           : "  missed");
        if (failed)
            m_failed.push_back(label);
    }
    // A count that must be nothing (lost copies, failures): any is a failure.
    void none(const std::string &label, long long value)
    {
        std::printf("  %-44s %9lld    (aim 0)%s\n", label.c_str(), value,
                    value == 0 ? "" : "  FAILED");
        if (value != 0)
            m_failed.push_back(label);
    }
    // A figure only shown, without an aim.
    static void show(const std::string &label, double value, const char *unit)
    {
        std::printf("  %-44s %9.2f %s\n", label.c_str(), value, unit);
    }

    // 0 when no figure failed; else 1, the failed figures listed on stderr.
    int exitCode() const
    {
        for (const std::string &label : m_failed)
            std::fprintf(stderr, "regression: %s misses its aim by more than 50 %%\n",
                         label.c_str());
        return m_failed.empty() ? 0 : 1;
    }

private:
    std::vector<std::string> m_failed;
};

// Aims shared with the issues that set them.
namespace aim {
// A member's statements on a table under the row rule against the maintenance login's, which
// bypasses it (times): opening a list of its rows, posting single-row changes.
constexpr double kMemberRowRuleRatio = 1.1;
// An inbox window's first painted rows at 10,000 documents (ms), and against 1,000 (times): the
// first rows cost what they show, not the inbox.
constexpr double kInboxFirstRowsMs = 1000;
constexpr double kInboxGrowthRatio = 3;
// A cross-member lookup through the pool, 99th percentile (ms).
constexpr double kWarmLinkLookupP99Ms = 5;
// Twenty members sending at once through the pools: the median send (ms), 1.2 times that of
// links kept per login before the pool (230 ms on the shared machine of its measure, load 40).
constexpr double kMixedSendMedianMs = 1.2 * 230;
// A login's second connection sending against its first (times): nothing is kept for a login,
// so the second costs what the first does.
constexpr double kSecondConnectionRatio = 1.2;
// netctl check over a network at rest against one read of every server's rows (times).
constexpr double kCheckAtRestRatio = 2;
// Twenty users of one member saving and sending statements of one warehouse and day to one
// partner's server at once: their median against the median of twenty members doing the same
// (times). They share the day's number counter and stock totals, which the others do not.
constexpr double kOneMemberSendsMedianRatio = 3;
// Twenty sign-ins of one member from one address at once: median and 99th percentile of a
// whole sign-in (ms); one alone takes well under a second.
constexpr double kSignInsAtOnceMedianMs = 2000;
constexpr double kSignInsAtOnceP99Ms = 4000;
// The same median against one sign-in alone (times): sign-ins of one member run side by side.
constexpr double kSignInsAtOnceRatio = 3;
// A unit of 16,000 slip lines saved (or deleted) in one commit, its cost per line against that of
// a unit of 1,000 (times): the stock totals' fold at commit costs the same per line however
// large the unit.
constexpr double kUnitLineCostRatio = 1.5;
// A slip line dated in a built month (it marks carried months for their rebuild) beside 20,000
// other members' carried state and marks, against the same line alone (times): each member's
// cost does not grow with the others' data.
constexpr double kOthersCarriedLineRatio = 1.2;
// The yearly deliveries per customer (Q206000) over a year of 60 customers and 2,000 materials:
// its rows and layout (ms; 34 to 47 s on the demo when the planner ran each statement's line
// shares once per customer and material; 156 ms here), the same with nested loops forced
// against the planner's own plan (times: each statement's shares are computed once whatever the
// plan), and against its per-warehouse twin Q206001 (times).
constexpr double kYearlyListMs = 1500;
constexpr double kYearlyListPlanRatio = 2;
constexpr double kYearlyListTwinRatio = 1.5;
// The first send right after the partner's server restarted (netctl startone returned) against
// the median send at rest before it (times). startone opened the pools' links to it already, so
// the send pays only a cold server's first statements (2.4 to 5.2 times, 180 to 270 ms, at load
// 16); a send refused by the pool, or one waiting out its one-second login retry, is counted as
// failed or lands past the failing 12 times of a median at rest under 80 ms.
constexpr double kFirstSendAfterRestartRatio = 8;
}   // namespace aim

}   // namespace korvo::bench
