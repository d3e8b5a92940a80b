#pragma once
// The list-report tests: slips of any kind written line by line on the company fixture (the
// stock totals follow by the server's triggers), the user's selections, the centre's period,
// and rows read back as text.
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/report/datasetrows.h"
#include "platform/report/numbervalue.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "reports/listrows.h"
#include "tests/reports/print_fixture.h"

#include <QObject>

#include <optional>
#include <ostream>
#include "tests/support/qstringprint.h"

namespace korvo::test {

// The centre's period: March 2024, numbers 0001 to 9999.
inline ReportCentreChoices listMarch2024()
{
    using namespace Qt::StringLiterals;
    ReportCentreChoices c;
    c.fromYYYY = u"2024"_s;
    c.fromMM = u"03"_s;
    c.fromDD = u"01"_s;
    c.fromNo = u"0001"_s;
    c.toYYYY = u"2024"_s;
    c.toMM = u"03"_s;
    c.toDD = u"31"_s;
    c.toNo = u"9999"_s;
    c.fromDateNo = c.fromYYYY + c.fromMM + c.fromDD + c.fromNo;
    c.toDateNo = c.toYYYY + c.toMM + c.toDD + c.toNo;
    return c;
}

class ListTest : public PrintTest
{
protected:
    using Opt = std::optional<QString>;

    // One line of a slip of the kind; the header is written with the first line. Quantity and
    // amount may be empty (null).
    void slip(int code, const QString &scode, const QString &date, const QString &no,
              const QString &ccode, int sno, const QString &stcode, const Opt &qty, const Opt &kumk)
    {
        using namespace Qt::StringLiterals;
        const SlipKind &k = *slipKind(code);
        QStringList hc{k.headerKey[0], k.headerKey[1], k.headerKey[2], k.headerKey[3]};
        QList<Opt> hv{company.mid, scode, date, no};
        if (!ccode.isEmpty()) {
            hc << k.letter + u"mccode"_s;
            hv << ccode;
        }
        ASSERT_TRUE(company.db.exec(u"insert into "_s + k.headerTable + u" ("_s + hc.join(u", "_s)
                                        + u") values ("_s + marks(hv.size())
                                        + u") on conflict do nothing"_s,
                                    hv))
            << qPrintable(company.db.error());
        QStringList lc{k.lineKey[0], k.lineKey[1], k.lineKey[2], k.lineKey[3], k.lineNo,
                       k.material,   k.costItem,   k.quantity,   k.amount};
        QList<Opt> lv{company.mid, scode,    date, no,  QString::number(sno),
                      stcode,      u"000"_s, qty,  kumk};
        ASSERT_TRUE(company.db.exec(u"insert into "_s + k.lineTable + u" ("_s + lc.join(u", "_s)
                                        + u") values ("_s + marks(lv.size()) + u")"_s,
                                    lv))
            << qPrintable(company.db.error());
    }

    void choose(const QString &table, const QString &column, const QString &code)
    {
        using namespace Qt::StringLiterals;
        ASSERT_TRUE(company.db.exec(u"insert into "_s + table + u" (tm_mid, tm_uid, "_s + column
                                        + u", tm_chk) values ($1, 'U1', $2, '0')"_s,
                                    {company.mid, code}))
            << qPrintable(company.db.error());
    }

    static ReportCentreChoices march2024() { return listMarch2024(); }

    // The rows of a query, or a failed test.
    report::RowSource rowsOf(const BoundQuery &q)
    {
        auto result = company.ctx.SQLConnection.query(q.sql, q.params);
        EXPECT_TRUE(bool(result)) << qPrintable(result ? QString() : result.error().message) << "\n"
                                  << qPrintable(q.sql);
        if (!result)
            return {};
        return report::rowsOf(result.value());
    }

    // The named columns of each row joined by "|"; numbers without trailing zeros.
    static QStringList table(const report::RowSource &rows, const QStringList &columns)
    {
        using namespace Qt::StringLiterals;
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            for (const QString &c : columns)
                cells << cell(rows.value(r, c));
            out << cells.join(u'|');
        }
        return out;
    }
    static QString cell(const QVariant &v)
    {
        using namespace Qt::StringLiterals;
        if (!v.isValid() || v.isNull())
            return u"null"_s;
        if (v.userType() == qMetaTypeId<Decimal>())
            return v.value<Decimal>().toPlainText();
        return v.toString();
    }

private:
    static QString marks(qsizetype n)
    {
        QStringList m;
        for (qsizetype i = 1; i <= n; ++i)
            m << QStringLiteral("$%1").arg(i);
        return m.join(QStringLiteral(", "));
    }
};

// A stand-in report centre: the choices the lists run with (March 2024 unless changed).
class ListCentre final : public QObject, public ReportCentre, public ReportCentreInput
{
public:
    ReportCentreChoices choices = listMarch2024();
    ReportCentreSettings settings;
    ReportCentreSettings reportCentreSettings() const override { return settings; }
    ReportCentreChoices reportCentreChoices() const override { return choices; }
};

// The lists as the report centre runs them: every form registered, the user's customers C001
// and C002 and warehouses $$$$ and W2 chosen.
class ListRunTest : public ListTest
{
protected:
    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        ListTest::SetUp();
        FormRegistry forms;
        registerReportForms(forms);
        for (const QString &c : {u"C001"_s, u"C002"_s})
            choose(u"tm_customer"_s, u"ccode"_s, c);
        for (const QString &s : {u"$$$$"_s, u"W2"_s})
            choose(u"tm_site"_s, u"scode"_s, s);
    }

    // The list of that code laid out in build mode; the texts of the messages shown, if asked.
    ReportRunOutcome run(const QString &code, QStringList *messages = nullptr)
    {
        using namespace Qt::StringLiterals;
        PrintRequest r;
        r.gsPrtCaller = u"0"_s;
        MsgBoxScript script;
        ReportRunOutcome o = pReportRun(company.ctx, r, code, code, u"qrpt"_s + code,
                                        u"qbndPHead"_s, u"qbndPFoot"_s, &centre, 2);
        if (messages)
            *messages = script.texts();
        return o;
    }

    ListCentre centre;
};

}   // namespace korvo::test
