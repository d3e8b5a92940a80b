/*
 * Builds the printed cash book of one period and makes it available to the report runner. The
 * registered factory asks the owner window for the period, reads the carried amount and the
 * bookings, and passes both to qCashReport, which formats them into a report. QCashForm then keeps
 * that report together with the row count or the error text. A failed read still yields a form,
 * one that carries the message; an owner of the wrong kind yields none.
 */
#include "aids/qcash.h"

#include "aids/cash_rules.h"
#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/print/reportrun_form.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Column positions of the page (left, width), in layout units.
struct QCashColumn
{
    QString head;
    qreal left;
    qreal width;
};
// Each left is the previous left plus width (72 + 170 = 242), and the last column ends at 692. The
// cells below address columns by index, so inserting one here shifts the numbers passed to
// qcashCell and qcashField as well.
const QList<QCashColumn> kQCashColumns = {
    {u"날짜"_s, 0, 72},       {u"적요"_s, 72, 170},     {u"항목명칭"_s, 242, 90},
    {u"수입금액"_s, 332, 80}, {u"지출금액"_s, 412, 80}, {u"잔액"_s, 492, 90},
    {u"비고"_s, 582, 110},
};
constexpr qreal kQCashRow = 18;

// Turns "20240307" into "2024.03.07"; text of another length passes through unchanged.
QString qcashDotted(const QString &ymd)
{
    return ymd.size() == 8 ? ymd.left(4) + u'.' + ymd.mid(4, 2) + u'.' + ymd.mid(6, 2) : ymd;
}

// The figures (right-aligned) print whole: a figure wider than its column takes a smaller font.
report::Element qcashCell(const QString &name, int column, const QString &text, qreal top,
                          bool right = false)
{
    // The text keeps 2 units clear on both sides: column 1 starts at 74 and is 166 wide.
    const QCashColumn &c = kQCashColumns[column];
    return report::Element::label(name, text, QRectF(c.left + 2, top, c.width - 4, kQCashRow))
        .withFont(9)
        .aligned((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter)
        .shrinking(right);
}

// Same geometry as qcashCell, but bound to a field of the row source instead of fixed text; top is
// 0 because the detail band holds a single line.
report::Element qcashField(const QString &name, int column, const QString &field, bool right)
{
    const QCashColumn &c = kQCashColumns[column];
    return report::Element::data(name, field, QRectF(c.left + 2, 0, c.width - 4, kQCashRow))
        .withFont(9)
        .aligned((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter)
        .shrinking(right);
}

// "###,###,###": empty for 0.
QString qcashAmount(const Decimal &amount)
{
    return fFormatAmountW(amount, 0);
}

// "###,###,##0".
QString qcashAmount0(const Decimal &amount)
{
    // Builds on the empty text for zero, so the carried amount and the totals show "0" where a
    // booking's amount stays blank.
    const QString text = fFormatAmountW(amount, 0);
    return text.isEmpty() ? u"0"_s : text;
}

// Owns the finished report for the runner. The pointer from findReport refers to a member, so it
// is valid only while the form lives.
class QCashForm final : public PrintForm
{
public:
    QCashForm(report::Report report, int rows, QString error)
        : m_report(std::move(report))
        , m_rows(rows)
        , m_error(std::move(error))
    { }
    report::Report *findReport(const QString &name) override
    {
        return name.compare(u"qrptQcash"_s, Qt::CaseInsensitive) == 0 ? &m_report : nullptr;
    }
    // Success is judged by the error text being empty, so a failed load has to bring a message.
    Data printData() const override { return {m_error.isEmpty(), m_rows, m_error}; }
    QString emptyMessage() const override { return u"출력할 데이터가 없습니다."_s; }

private:
    report::Report m_report;
    int m_rows;
    QString m_error;
};

}   // namespace

report::Report qCashReport(const CashPrintPeriod &period, const Decimal &carried,
                           const QList<CashRow> &rows)
{
    report::Report rpt;
    rpt.title = u"금전출납부"_s;
    const qreal width = rpt.page.body().width();

    rpt.pageHeader.name = u"qbndTitle"_s;
    rpt.pageHeader.add(
        report::Element::label(u"qlblTitle"_s, u"금전출납부"_s, QRectF(0, 0, width, 34))
            .withFont(18, true)
            .aligned(Qt::AlignHCenter | Qt::AlignVCenter));
    rpt.pageHeader.add(report::Element::label(u"qlblPeriod"_s,
                                              u"기 간:"_s + qcashDotted(period.from) + u"~"_s
                                                  + qcashDotted(period.to),
                                              QRectF(0, 38, width, 16))
                           .withFont(10));
    rpt.pageHeader.height = 58;

    rpt.columnHeader.name = u"qbndColumns"_s;
    rpt.columnHeader.height = kQCashRow + 2;
    rpt.columnHeader.add(report::Element::line(u"qlinHeadTop"_s, QPointF(0, 0), QPointF(width, 0)));
    // qcashCell supplies the position; the bold font and the centring set afterwards replace its
    // plain, left-aligned defaults.
    for (int i = 0; i < kQCashColumns.size(); ++i)
        rpt.columnHeader.add(qcashCell(u"qlblHead%1"_s.arg(i + 1), i, kQCashColumns[i].head, 1)
                                 .withFont(9, true)
                                 .aligned(Qt::AlignCenter));
    rpt.columnHeader.add(report::Element::line(u"qlinHeadBottom"_s, QPointF(0, kQCashRow + 1),
                                               QPointF(width, kQCashRow + 1)));

    // Data preparation: every booking with its running balance, and the carried-forward line
    // once before them.
    QList<CashMove> moves;
    // The moves keep the order of the rows, because balances[i] is later printed beside rows[i].
    for (const CashRow &row : rows)
        moves.append({row.in, row.out});
    const QList<Decimal> balances = cashRunningBalance(carried, moves);
    // These names are what the detail fields bind to, and appendRow below must give its values in
    // the same order.
    rpt.rows = report::RowSource({u"cdate"_s, u"cbigo"_s, u"ciname"_s, u"ckumkin"_s, u"ckumkout"_s,
                                  u"balance"_s, u"cremark"_s});
    // The totals add up the period's bookings alone; the carried amount enters the balances, not
    // these sums.
    Decimal totalIn(0), totalOut(0);
    for (int i = 0; i < rows.size(); ++i) {
        const CashRow &row = rows[i];
        totalIn = totalIn + row.in;
        totalOut = totalOut + row.out;
        // Amounts are stored as finished text, so the detail band needs no formatting of its own.
        // A zero side stays blank: a booking with income alone shows nothing under 지출금액.
        rpt.rows.appendRow({qcashDotted(row.cdate), row.cbigo, row.ciname, qcashAmount(row.in),
                            qcashAmount(row.out), fFormatNumW(balances[i].toText(), 12),
                            row.cremark});
    }

    report::Band carriedBand(report::BandKind::Child, u"qbndCarried"_s, kQCashRow);
    // Hangs below the column header, yet must not come back with it on later pages.
    carriedBand.firstPageOnly = true;
    carriedBand.add(qcashCell(u"qlblCarried"_s, 1, u"이월금액"_s, 0));
    carriedBand.add(qcashCell(u"qlblCarriedAmount"_s, 5, qcashAmount0(carried), 0, true));
    // The band is copied here, so its cells have to be added before this line.
    rpt.columnHeader.child = std::make_shared<report::Band>(carriedBand);

    rpt.detail.name = u"qbndDetail"_s;
    rpt.detail.height = kQCashRow;
    rpt.detail.add(qcashField(u"qdbtDate"_s, 0, u"cdate"_s, false));
    rpt.detail.add(qcashField(u"qdbtBigo"_s, 1, u"cbigo"_s, false));
    rpt.detail.add(qcashField(u"qdbtName"_s, 2, u"ciname"_s, false));
    rpt.detail.add(qcashField(u"qdbtIn"_s, 3, u"ckumkin"_s, true));
    rpt.detail.add(qcashField(u"qdbtOut"_s, 4, u"ckumkout"_s, true));
    rpt.detail.add(qcashField(u"qdbtBalance"_s, 5, u"balance"_s, true));
    rpt.detail.add(qcashField(u"qdbtRemark"_s, 6, u"cremark"_s, false));

    // Without bookings there is no running balance, and the period closes with the amount it was
    // opened with.
    const Decimal last = balances.isEmpty() ? carried : balances.last();
    rpt.summary.name = u"qbndSummary"_s;
    rpt.summary.height = kQCashRow + 4;
    rpt.summary.add(report::Element::line(u"qlinSum"_s, QPointF(0, 1), QPointF(width, 1)));
    rpt.summary.add(qcashCell(u"qlblSum"_s, 1, u"합   계"_s, 3));
    rpt.summary.add(qcashCell(u"qlblSumIn"_s, 3, qcashAmount0(totalIn), 3, true));
    rpt.summary.add(qcashCell(u"qlblSumOut"_s, 4, qcashAmount0(totalOut), 3, true));
    rpt.summary.add(qcashCell(u"qlblSumBalance"_s, 5, fFormatNumW(last.toText(), 12), 3, true));
    return rpt;
}

void registerQCash()
{
    PrintFormRegistry::instance().add(
        u"TfrmQcash"_s, u"금전출납부"_s,
        [](AppContext &ctx, const PrintRequest &, QObject *owner) -> std::unique_ptr<PrintForm> {
            // The owner must derive from both QObject and CashPrintSource; a null owner fails the
            // cast too.
            const auto *source = dynamic_cast<const CashPrintSource *>(owner);
            if (!source)
                return nullptr;
            const CashPrintPeriod period = source->cashPrintPeriod();
            Connection &conn = ctx.SQLConnection;
            auto carried = cashCarried(conn, ctx.signIn.gsMemberId, period.from);
            auto rows = cashPeriod(conn, ctx.signIn.gsMemberId, period.from, period.to);
            // Both reads have run by now; if both failed, the error of the carried amount is the
            // one reported.
            if (!carried.ok() || !rows.ok()) {
                const QString error =
                    !carried.ok() ? carried.error().message : rows.error().message;
                return std::make_unique<QCashForm>(report::Report(), 0, error);
            }
            // The count covers the bookings without the carried line. Zero rows with an empty
            // error text thus mean an empty period, not a failed read.
            return std::make_unique<QCashForm>(qCashReport(period, carried.value(), rows.value()),
                                               int(rows->size()), QString());
        });
}

}   // namespace korvo
