// Every figure of every list report and document print prints whole: each figure holds the
// largest amount a field takes (fifteen whole digits), negative, on every row, footer and total,
// and the PDF's text shows each of them with every digit and its sign. Every printed subtotal and
// total of a list is the sum of the printed figures above it.
#include "aids/calendarprint.h"
#include "aids/qcash.h"
#include "aids/qtotio.h"
#include "app/core/slipkind.h"
#include "app/host/formregistry.h"
#include "app/print/reportrun.h"
#include "platform/data/fieldlimit.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportlayout.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "reports/listreport.h"
#include "reports/slipprint.h"
#include "tests/reports/print_fixture.h"
#include "tests/support/pdftext.h"

#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// The largest value of a field: as many nines as a field's whole digits hold, negative.
QString largestFigure()
{
    return u"-"_s + QString(FieldLimit::kDefaultWholeDigits, u'9');
}

// One row of the description: every figure column the largest value, every date its date,
// every other text a short one.
report::RowSource largestRow(const ListReportDef &def)
{
    QStringList fields;
    for (const ListColumn &c : def.columns)
        if (!c.field.isEmpty() && !fields.contains(c.field, Qt::CaseInsensitive))
            fields << c.field;
    for (const ListGroup &g : def.groups)
        for (const QString &k : g.keys)
            if (!fields.contains(k, Qt::CaseInsensitive))
                fields << k;
    for (const ListHeadLine &h : def.headLines)
        if (!h.field.isEmpty() && !fields.contains(h.field, Qt::CaseInsensitive))
            fields << h.field;
    report::RowSource rows(fields);
    QVariantList values;
    for (const QString &f : fields) {
        QString value = u"가"_s;
        for (const ListColumn &c : def.columns) {
            if (c.field.compare(f, Qt::CaseInsensitive) != 0)
                continue;
            if (!c.mask.isEmpty())
                value = largestFigure();
            else if (!c.editMask.isEmpty())
                value = u"20261210"_s;
        }
        values << value;
    }
    rows.appendRow(values);
    return rows;
}

// The figure as laid out (the texts that hold it) and as printed whole: a word of the PDF that
// holds it and lies inside the box of a laid-out text holding it, neither cut at the box's sides
// nor running out of it.
struct FigureCount
{
    int laidOut = 0, printed = 0;
};

FigureCount countFigure(const report::ReportDocument &doc, const QString &figure,
                        const QString &file)
{
    FigureCount n;
    if (!report::PdfExport::write(doc, file))
        return n;
    const qreal pt = 3.0 / 4.0;   // points per layout unit
    for (int p = 0; p < doc.pageCount(); ++p) {
        QList<QRectF> boxes;
        for (const report::PageItem &item : doc.pages[p].items) {
            const int times = int(item.lines.join(QString()).count(figure));
            n.laidOut += times;
            if (times > 0)
                boxes << QRectF(item.rect.left() * pt, item.rect.top() * pt, item.rect.width() * pt,
                                item.rect.height() * pt);
        }
        for (const test::PdfWord &w : test::pdfWords(file, p + 1)) {
            if (!w.text.contains(figure))
                continue;
            for (const QRectF &box : std::as_const(boxes)) {
                if (box.contains(w.box.center()) && w.box.left() >= box.left() - 1
                    && w.box.right() <= box.right() + 1) {
                    n.printed += int(w.text.count(figure));
                    break;
                }
            }
        }
    }
    return n;
}

class Figures : public test::PrintTest
{
protected:
    // A document of the kind with one line whose quantity, price and amount and whose supply,
    // tax and total are the largest figure.
    void largestDocument(int code)
    {
        document(code, u"20261210"_s, u"0001"_s, 1);
        const SlipKind &k = *slipKind(code);
        const QString m = k.letter + u"m"_s;
        ASSERT_TRUE(company.db.exec(u"update "_s + k.lineTable + u" set "_s + k.quantity
                                        + u" = $2::numeric, "_s + k.price + u" = $2::numeric, "_s
                                        + k.amount + u" = $2::numeric where "_s + k.lineKey[0]
                                        + u" = $1"_s,
                                    {company.mid, largestFigure()}))
            << qPrintable(company.db.error());
        ASSERT_TRUE(company.db.exec(u"update "_s + k.headerTable + u" set "_s + m
                                        + u"kumk = $2::numeric, "_s + m + u"vat = $2::numeric, "_s
                                        + m + u"tkumk = $2::numeric where "_s + k.headerKey[0]
                                        + u" = $1"_s,
                                    {company.mid, largestFigure()}))
            << qPrintable(company.db.error());
    }
};

TEST_F(Figures, EveryFigureOfEveryListAndDocumentPrintsWhole)
{
    FormRegistry forms;
    registerReportForms(forms);
    const QString grouped = u"-999,999,999,999,999"_s;
    QTemporaryDir dir;

    // Every list report of the report centre, a row of the largest figures.
    const QStringList codes = listReportCodes();
    ASSERT_FALSE(codes.isEmpty());
    ListRun run;
    run.memberId = company.mid;
    run.userId = u"U1"_s;
    run.choices.fromYYYY = run.choices.toYYYY = u"2026"_s;
    run.choices.fromMM = run.choices.toMM = u"12"_s;
    run.choices.fromDD = u"01"_s;
    run.choices.toDD = u"31"_s;
    run.choices.fromNo = u"0001"_s;
    run.choices.toNo = u"9999"_s;
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        const std::optional<ListReportDef> def = listReportDef(code, run);
        ASSERT_TRUE(def);
        // The customer and class lists hold no figures.
        if (std::none_of(def->columns.cbegin(), def->columns.cend(),
                         [](const ListColumn &c) { return !c.mask.isEmpty(); }))
            continue;
        std::unique_ptr<report::Report> rpt = listReport(*def, run, largestRow(*def));
        const report::ReportDocument doc = report::ReportLayout(*rpt).run();
        const FigureCount n = countFigure(doc, grouped, dir.filePath(code + u".pdf"_s));
        EXPECT_GT(n.laidOut, 0);
        EXPECT_EQ(n.printed, n.laidOut);
    }

    // The document prints of a window: statements (A4 and half page), estimate, purchase order.
    struct DocumentForm
    {
        const char16_t *code;
        int kind;
    };
    QList<int> made;
    for (const DocumentForm &f : {DocumentForm{u"Q201000", 12}, DocumentForm{u"Q201010", 12},
                                  DocumentForm{u"Q202000", 8}, DocumentForm{u"Q301000", 11}}) {
        const QString code = QString::fromUtf16(f.code);
        SCOPED_TRACE(code.toStdString());
        if (!made.contains(f.kind)) {
            largestDocument(f.kind);
            made << f.kind;
        }
        PrintRequest r;
        r.gsPrtCaller = u"1"_s;
        r.gsPrtDateNo = u"202612100001"_s;
        r.gsPrtScode = u"$$$$"_s;
        r.gsPrtCcode = u"C001"_s;
        r.gsPrtOption = u"0"_s;
        r.gsPrtSort = u"0"_s;
        r.gsPrtCopyKind = u"0"_s;
        r.gsPrtDate = u"20261214"_s;
        MsgBoxScript script;
        const ReportRunOutcome out = pReportRun(company.ctx, r, code, code, u"qrpt"_s + code,
                                                u"qbndPHead"_s, u"qbndPFoot"_s, nullptr, 2);
        ASSERT_EQ(out.status, ReportRunOutcome::Built) << qPrintable(out.error);
        const FigureCount n = countFigure(*out.document, grouped, dir.filePath(code + u".pdf"_s));
        EXPECT_GT(n.laidOut, 0);
        EXPECT_EQ(n.printed, n.laidOut);
    }

    // The slip print of a returns-out slip.
    {
        SCOPED_TRACE("Q307003");
        largestDocument(14);
        PrintRequest r;
        r.gsPrtKind = u"14"_s;
        r.gsPrtScode = u"$$$$"_s;
        r.gsPrtDateNo = u"202612100001"_s;
        r.gsPrtSort = u"0"_s;
        auto doc = slipPrintDocument(company.ctx, r);
        ASSERT_TRUE(doc.ok()) << qPrintable(doc.error().text());
        const FigureCount n = countFigure(doc.value(), grouped, dir.filePath(u"slip.pdf"_s));
        EXPECT_GT(n.laidOut, 0);
        EXPECT_EQ(n.printed, n.laidOut);
    }

    // The prints whose figures are labels of preformatted texts: the cash book (a booking of
    // the largest income and expense after the largest negative carried balance) and the
    // month calendar of sales and purchases.
    {
        SCOPED_TRACE("Qcash");
        CashRow row;
        row.cdate = u"20261210"_s;
        row.cbigo = u"가"_s;
        row.ciname = u"가"_s;
        row.in = row.out = Decimal::fromText(largestFigure().mid(1));
        const report::Report rpt =
            qCashReport({u"20261201"_s, u"20261231"_s}, Decimal::fromText(largestFigure()), {row});
        const report::ReportDocument doc = report::ReportLayout(rpt).run();
        const QString file = dir.filePath(u"cash.pdf"_s);
        const FigureCount all = countFigure(doc, grouped.mid(1), file);
        const FigureCount negative = countFigure(doc, grouped, file);
        // Income, expense and their totals; carried, running and closing balance, negative.
        EXPECT_EQ(all.laidOut, 7);
        EXPECT_EQ(all.printed, all.laidOut);
        EXPECT_EQ(negative.laidOut, 3);
        EXPECT_EQ(negative.printed, negative.laidOut);
    }
    {
        SCOPED_TRACE("QTotIO");
        TotCalendarSnapshot month;
        month.yearText = u"2026"_s;
        month.monthText = u"12"_s;
        month.btot = Decimal::fromText(largestFigure());
        month.gtot = Decimal(0);
        month.cells[1].shown = true;
        month.cells[1].day = u"01"_s;
        month.cells[1].lineB = month.cells[1].lineG = grouped;
        const report::Report rpt = calendarReport(qTotIOPrint(month));
        const report::ReportDocument doc = report::ReportLayout(rpt).run();
        const FigureCount n = countFigure(doc, grouped, dir.filePath(u"calendar.pdf"_s));
        // The month's sales and balance, the day's two lines.
        EXPECT_EQ(n.laidOut, 4);
        EXPECT_EQ(n.printed, n.laidOut);
    }
}

// Rows of the description in two groups of two: every figure column a half that each row rounds
// by its mask (an amount to the won, a quantity at its last decimal), every group key "A" for the
// first two rows and "B" after.
report::RowSource halfWonRows(const ListReportDef &def)
{
    QStringList fields;
    const auto add = [&fields](const QString &f) {
        if (!f.isEmpty() && !fields.contains(f, Qt::CaseInsensitive))
            fields << f;
    };
    for (const ListColumn &c : def.columns)
        add(c.field);
    for (const ListGroup &g : def.groups)
        for (const QString &k : g.keys)
            add(k);
    for (const ListHeadLine &h : def.headLines)
        add(h.field);
    QStringList keys;
    for (const ListGroup &g : def.groups)
        keys << g.keys;
    report::RowSource rows(fields);
    const QStringList halves{u"6806875.50000005"_s, u"106049.50000005"_s, u"2.50000005"_s,
                             u"1.50000005"_s};
    for (int r = 0; r < halves.size(); ++r) {
        QVariantList values;
        for (const QString &f : std::as_const(fields)) {
            QString value = u"가"_s;
            if (keys.contains(f, Qt::CaseInsensitive))
                value = r < 2 ? u"A"_s : u"B"_s;
            for (const ListColumn &c : def.columns) {
                if (c.field.compare(f, Qt::CaseInsensitive) != 0)
                    continue;
                if (!c.mask.isEmpty())
                    value = halves[r];
                else if (!c.editMask.isEmpty())
                    value = u"20261210"_s;
            }
            values << value;
        }
        rows.appendRow(values);
    }
    return rows;
}

Decimal printedNumber(const QString &text)
{
    QString digits = text.trimmed();
    digits.remove(u',');
    return digits.isEmpty() ? Decimal(0) : Decimal::fromText(digits);
}

TEST_F(Figures, EveryPrintedSumOfAListIsTheSumOfThePrintedRowsAboveIt)
{
    FormRegistry forms;
    registerReportForms(forms);
    QTemporaryDir dir;
    ListRun run;
    run.memberId = company.mid;
    run.userId = u"U1"_s;
    run.choices.fromYYYY = run.choices.toYYYY = u"2026"_s;
    run.choices.fromMM = run.choices.toMM = u"12"_s;
    run.choices.fromDD = u"01"_s;
    run.choices.toDD = u"31"_s;
    run.choices.fromNo = u"0001"_s;
    run.choices.toNo = u"9999"_s;
    int summedReports = 0;
    for (const QString &code : listReportCodes()) {
        SCOPED_TRACE(code.toStdString());
        const std::optional<ListReportDef> def = listReportDef(code, run);
        ASSERT_TRUE(def);
        QList<int> summed;
        for (int i = 0; i < def->columns.size(); ++i)
            if (def->columns[i].summed)
                summed << i;
        if (summed.isEmpty())
            continue;
        ++summedReports;
        std::unique_ptr<report::Report> rpt = listReport(*def, run, halfWonRows(*def));
        const report::ReportDocument doc = report::ReportLayout(*rpt).run();
        const QString file = dir.filePath(code + u".pdf"_s);
        ASSERT_TRUE(report::PdfExport::write(doc, file));
        const QString pdf = test::squeezed(test::pdfText(file));

        // The printed figures of each summed column since the last footer of each level, and
        // over the whole report for the summary.
        const int levels = int(def->groups.size());
        QHash<int, QList<Decimal>> since;   // column -> per level (levels: the summary)
        for (const int column : std::as_const(summed))
            since[column] = QList<Decimal>(levels + 1, Decimal(0));
        int sums = 0;
        for (const report::ReportPage &page : doc.pages) {
            for (const report::PageBand &band : page.bands) {
                const bool detail = band.name == u"qbndDetail"_s;
                int level = -1;
                if (band.name == u"qbndSummary"_s)
                    level = levels;
                else if (band.name.startsWith(u"qbndGFoot"_s))
                    level = band.name.mid(9).toInt() - 1;
                if (!detail && level < 0)
                    continue;
                for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
                    const report::PageItem &item = page.items[i];
                    const QString prefix = detail ? u"qrdbCol"_s : u"qrexSum"_s;
                    if (!item.name.startsWith(prefix))
                        continue;
                    const int column = item.name.mid(prefix.size()).toInt();
                    if (!summed.contains(column))
                        continue;
                    const QString text = item.lines.join(QString());
                    QList<Decimal> &acc = since[column];
                    if (detail) {
                        for (Decimal &a : acc)
                            a = a + printedNumber(text);
                        continue;
                    }
                    ++sums;
                    EXPECT_EQ(printedNumber(text).toText(), acc[level].toText())
                        << qPrintable(band.name + u' ' + item.name + u" '"_s + text + u'\'');
                    EXPECT_TRUE(pdf.contains(test::squeezed(text))) << qPrintable(text);
                    acc[level] = Decimal(0);
                }
            }
        }
        EXPECT_GT(sums, 0);
    }
    EXPECT_GT(summedReports, 0);
}

}   // namespace
}   // namespace korvo
