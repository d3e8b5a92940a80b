// A random run of slip changes over several kinds and months, with the views read in between
// (which builds carried-forward months): lines back-dated into built months, updates, deletes,
// headers moved across months and a material merge. At several dates the views' figures equal
// those summed from the slip lines, and the compare finds nothing.
#include "tests/stock/stockviews_fixture.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using test::num;

std::string dump(const QMap<QString, QString> &figures)
{
    QStringList out;
    for (auto it = figures.begin(); it != figures.end(); ++it)
        out << it.key() + u": "_s + it.value();
    return out.join(u'\n').toStdString();
}

class StockViewsRandom : public test::StockViewsFixture
{
protected:
    // Per material "q0 q11 q13 q15 q12 q14 q17 q20" from the slip lines (no opening stock here),
    // materials with no figure left out.
    // listedOnly: only materials with lines up to the end (the view lists those, and also those
    // whose totals rows stay at zero after their lines went).
    QMap<QString, QString> fromLines(const QString &from, const QString &to, const QString &scode,
                                     bool listedOnly)
    {
        const auto got =
            company.db.query(uR"(
            select stcode,
                   coalesce(sum(case when dt < $2 then case when kind in (13, 15) then qty
                                when kind = 11 then 0 else -qty end end), 0),
                   coalesce(sum(qty) filter (where dt between $2 and $3 and kind = 11), 0),
                   coalesce(sum(qty) filter (where dt between $2 and $3 and kind = 13), 0),
                   coalesce(sum(qty) filter (where dt between $2 and $3 and kind = 15), 0),
                   coalesce(sum(qty) filter (where dt between $2 and $3 and kind = 12), 0),
                   coalesce(sum(qty) filter (where dt between $2 and $3 and kind = 14), 0),
                   coalesce(sum(qty) filter (where dt between $2 and $3 and kind in (17, 18)), 0),
                   coalesce(sum(case when dt < $2 or dt between $2 and $3
                                then case when kind in (13, 15) then qty
                                when kind = 11 then 0 else -qty end end), 0)
              from korvo_stock_lines
             where mid = $1 and kind between 11 and 18 and ($4 = '' or scode = $4)
             group by stcode
            having $5 or bool_or(dt <= $3))"_s,
                             {company.mid, from, to, scode, listedOnly ? u"f"_s : u"t"_s});
        QMap<QString, QString> out;
        for (const QStringList &r : got) {
            QStringList f;
            for (int i = 1; i < r.size(); ++i)
                f << num(r[i]);
            if (f.join(u' ') != u"0 0 0 0 0 0 0 0"_s)
                out.insert(r[0], f.join(u' '));
        }
        return out;
    }

    QMap<QString, QString> fromView(const QString &from, const QString &to, const QString &scode)
    {
        QMap<QString, QString> out;
        for (const auto &r : rows(stockIoQuery(scode.isEmpty() ? 0 : 2, mid(), from, to, scode))) {
            QStringList f;
            for (const QString &c :
                 {u"q0"_s, u"q11"_s, u"q13"_s, u"q15"_s, u"q12"_s, u"q14"_s, u"q17"_s, u"q20"_s})
                f << num(r.value(c));
            if (f.join(u' ') != u"0 0 0 0 0 0 0 0"_s)
                out.insert(r.value(u"stcode"_s), f.join(u' '));
        }
        return out;
    }

    // The yearly view's "전년" and "총계" of every movement against the lines.
    void checkYear(const QString &year)
    {
        const auto got = company.db.query(uR"(
            select stcode, coalesce(sum(qty) filter (where left(dt, 4) < $2), 0),
                   coalesce(sum(qty) filter (where left(dt, 4) <= $2), 0)
              from korvo_stock_lines where mid = $1 and kind in (13, 15) group by stcode)"_s,
                                          {company.mid, year});
        const auto view = rows(stockYearQuery(0, YearMovement::In, mid(), year, {}));
        for (const QStringList &r : got) {
            const auto v = find(view, r[0]);
            EXPECT_EQ(num(v.value(u"q0"_s)), num(r[1])) << qPrintable(r[0] + u" "_s + year);
            EXPECT_EQ(num(v.value(u"q13"_s)), num(r[2])) << qPrintable(r[0] + u" "_s + year);
        }
    }

    void checkAll(int step)
    {
        SCOPED_TRACE(step);
        const QList<std::pair<QString, QString>> periods{{u"20240201"_s, u"20240315"_s},
                                                         {u"20250101"_s, u"20251231"_s},
                                                         {u"20260301"_s, u"20260331"_s},
                                                         {u"20261201"_s, u"20261231"_s},
                                                         {u"20250610"_s, u"20250301"_s}};
        for (const auto &[from, to] : periods)
            for (const QString &scode : {QString(), u"W2"_s}) {
                SCOPED_TRACE(qPrintable(from + u"-"_s + to + u" "_s + scode));
                const auto view = fromView(from, to, scode);
                const auto all = fromLines(from, to, scode, false);
                QMap<QString, QString> shown;
                for (auto it = view.begin(); it != view.end(); ++it)
                    shown.insert(it.key(), all.value(it.key()));
                EXPECT_EQ(dump(view), dump(shown));
                for (const QString &listed : fromLines(from, to, scode, true).keys())
                    EXPECT_TRUE(view.contains(listed)) << qPrintable(listed);
            }
        checkYear(u"2025"_s);
        checkYear(u"2026"_s);
        EXPECT_EQ(value(u"select count(*) from korvo_admin_stock_compare($1)"_s), u"0"_s);
    }
};

TEST_F(StockViewsRandom, ViewsFollowEveryChange)
{
    for (int i = 1; i <= 5; ++i)
        material(u"R%1"_s.arg(i), u"무작위%1"_s.arg(i));
    QRandomGenerator rnd(20261214);
    const auto pick = [&rnd](const QStringList &l) { return l.at(int(rnd.bounded(l.size()))); };
    const QList<int> kinds{11, 12, 13, 14, 15, 17, 18};
    const QStringList items{u"R1"_s, u"R2"_s, u"R3"_s, u"R4"_s};
    const auto date = [&rnd]() {
        const QDate d = QDate(2024, 1, 1).addDays(int(rnd.bounded(365 * 3)));
        return d.toString(u"yyyyMMdd"_s);
    };
    for (int step = 0; step < 160; ++step) {
        const test::StockKind &k = test::stockKind(kinds.at(int(rnd.bounded(kinds.size()))));
        const QString L = k.l;
        switch (rnd.bounded(8)) {
        case 0:
        case 1:
        case 2:
        case 3:   // a line, often back-dated into built months
            line(k.number, pick({u"$$$$"_s, u"W2"_s}), date(), u"000%1"_s.arg(rnd.bounded(1, 3)),
                 pick(items), QString::number(rnd.bounded(1, 30)), pick({u"C001"_s, u"C002"_s}));
            break;
        case 4:   // quantities of one material change everywhere in a kind
            exec(u"update %1detail set %2dqty = coalesce(%2dqty, 0) + 2"
                 " where %1mast_site_member_mid = $1 and stitem_stcode = $2"_s.arg(k.lng, L),
                 {pick(items)});
            break;
        case 5:   // one line goes
            exec(u"delete from %1detail where ctid = (select ctid from %1detail"
                 " where %1mast_site_member_mid = $1 order by random() limit 1)"_s.arg(k.lng));
            break;
        default: {   // a header and its lines move to another month
            const auto heads = company.db.query(
                u"select site_scode, %1mdate, %1mno from %2mast where site_member_mid = $1"
                " order by random() limit 1"_s.arg(L, k.lng),
                {company.mid});
            if (heads.isEmpty())
                break;
            const QString to = date();
            const QString h = heads[0][0], d = heads[0][1], no = heads[0][2];
            ASSERT_TRUE(company.db.exec(u"begin"_s));
            const bool moved =
                company.db.exec(
                    u"update %1mast set %2mdate = $5 where site_member_mid = $1 and site_scode = $2"
                    " and %2mdate = $3 and %2mno = $4"_s.arg(k.lng, L),
                    {company.mid, h, d, no, to})
                && company.db.exec(
                    u"update %1detail set %1mast_%2mdate = $5 where %1mast_site_member_mid = $1"
                    " and %1mast_site_scode = $2 and %1mast_%2mdate = $3 and %1mast_%2mno = $4"_s
                        .arg(k.lng, L),
                    {company.mid, h, d, no, to});
            ASSERT_TRUE(company.db.exec(moved ? u"commit"_s : u"rollback"_s));
            break;
        }
        }
        if (step % 40 == 39)
            checkAll(step);
        if (step == 100) {
            // Two materials merged by the server (as the materials window does it).
            ClientDataSet ds;
            ASSERT_TRUE(openDataSet(ds, host.sckiTotal(), u"dstpVIFind2"_s,
                                    u"select korvo_meitem_merge('R4', 'R3', false)"_s)
                            .ok())
                << qPrintable(ds.lastError().text());
            EXPECT_EQ(
                value(u"select count(*) from sudtotal where sudtmid = $1 and sudtstcode = 'R4'"_s),
                u"0"_s);
        }
    }
    checkAll(160);
    // A client's delete of a material's totals (a material without slips going away) reaches
    // the carried rows too.
    exec(
        u"delete from sudtotal where sudtmid = $1 and sudtstcode = 'R1' and sudtdate < '20250101'"_s);
    const auto view = fromView(u"20250101"_s, u"20250131"_s, {});
    const auto direct = company.db.value(
        uR"(select coalesce(sum(coalesce(sudt13qty, 0) + coalesce(sudt15qty, 0) - coalesce(sudt12qty, 0)
                 - coalesce(sudt14qty, 0) - coalesce(sudt17qty, 0) - coalesce(sudt18qty, 0)), 0)
              from sudtotal where sudtmid = $1 and sudtstcode = 'R1' and sudtdate < '20250101')"_s,
        {company.mid});
    EXPECT_EQ(num(view.value(u"R1"_s).section(u' ', 0, 0)), num(direct));
}

}   // namespace
}   // namespace korvo
