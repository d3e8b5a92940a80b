// The quotation comparison print: head, name titles, line rows and totals per request.
#include "reports/quotecompare.h"

#include "app/core/appcontext.h"
#include "app/print/reportrun.h"
#include "platform/report/bandoccurrence.h"
#include "platform/ui/displayformat.h"
#include "purchase/inpordsub_rules.h"
#include "reports/docparts.h"
#include "reports/statement_request.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Columns: name over size and unit, quantity, then five slots of price and amount.
constexpr qreal kCompareName = 200;
constexpr qreal kCompareQty = 70;
// With five slots the row is 200 + 70 + 5 * 150 = 1020 units wide. Titles, line rows and totals
// all take their positions from these widths, so a change here moves the three together.
constexpr qreal kCompareSlot = 150;
constexpr qreal kCompareTitles = 49;
const QString kCompareDateMask = QStringLiteral("!9999.99.99;0; ");

// `k` counts from 0, while element and field names use k + 1: slot 0 starts at 200 + 70 = 270 and
// belongs to name1, slot 4 starts at 870 and belongs to name5.
qreal compareSlotLeft(int k)
{
    return kCompareName + kCompareQty + k * kCompareSlot;
}

// The row of column titles with the supplier names, `top` from the band's top.
void addCompareTitles(report::Band &band, qreal top)
{
    // Two rows of titles share the 49 units, 24.5 each; the quantity title alone spans both.
    const qreal half = kCompareTitles / 2;
    // Frame and caption of one cell share a name and differ by prefix, so "TName" gives qrsTName
    // and qrlTName. The names must stay distinct within the band.
    auto frame = [&](const QString &name, const QRectF &r) {
        band.add(report::Element::rectangle(u"qrs"_s + name, r));
    };
    auto caption = [&](const QString &name, const QString &text, const QRectF &r) {
        band.add(report::Element::label(u"qrl"_s + name, text, r)
                     .withFont(docFont(9, true))
                     .aligned(Qt::AlignCenter));
    };
    // Frames are one unit larger than their cell, so that the border falls on the neighbour's
    // border and prints as one line. The lower row stays at `half`, as nothing in this block
    // follows it.
    frame(u"TName"_s, QRectF(0, top, kCompareName + 1, half + 1));
    caption(u"TName"_s, u"품    명"_s, QRectF(0, top, kCompareName, half));
    frame(u"TSize"_s, QRectF(0, top + half, kCompareName * 0.7 + 1, half));
    caption(u"TSize"_s, u"규 격"_s, QRectF(0, top + half, kCompareName * 0.7, half));
    frame(u"TUnit"_s, QRectF(kCompareName * 0.7, top + half, kCompareName * 0.3 + 1, half));
    caption(u"TUnit"_s, u"단위"_s,
            QRectF(kCompareName * 0.7, top + half, kCompareName * 0.3, half));
    frame(u"TQty"_s, QRectF(kCompareName, top, kCompareQty + 1, kCompareTitles));
    caption(u"TQty"_s, u"수량"_s, QRectF(kCompareName, top, kCompareQty, kCompareTitles));
    for (int k = 0; k < kQuoteSlots; ++k) {
        const qreal x = compareSlotLeft(k);
        const QString n = QString::number(k + 1);
        frame(u"TSlot"_s + n, QRectF(x, top, kCompareSlot + 1, half + 1));
        // The supplier name is a data element, not a label, because it changes with the request.
        // The same block therefore works in the group head and in the repeated column header.
        band.add(report::Element::data(u"qrdName"_s + n, u"name"_s + n,
                                       QRectF(x + 2, top, kCompareSlot - 4, half))
                     .withFont(docFont(9, true))
                     .aligned(Qt::AlignCenter));
        frame(u"TUpr"_s + n, QRectF(x, top + half, kCompareSlot / 2 + 1, half));
        caption(u"TUpr"_s + n, u"단가"_s, QRectF(x, top + half, kCompareSlot / 2, half));
        frame(u"TKumk"_s + n, QRectF(x + kCompareSlot / 2, top + half, kCompareSlot / 2 + 1, half));
        caption(u"TKumk"_s + n, u"금액"_s,
                QRectF(x + kCompareSlot / 2, top + half, kCompareSlot / 2, half));
    }
}

// Builds the whole layout once in the constructor; afterwards the bands fill themselves from the
// rows by field name. Those names must match the columns that readQuoteComparison delivers.
class QuoteCompareForm final : public DocPrintForm
{
public:
    explicit QuoteCompareForm(DocRun run)
        : DocPrintForm(u"qrptQ203000"_s, std::move(run))
    {
        // The run has been moved into the base by now, so build() works on the base's report and
        // takes nothing from the `run` argument.
        build();
    }

private:
    void build();
    void buildGroupHead(report::Band &band, qreal width);
    void buildDetail();
    void buildTotals(report::Band &band);
};

void QuoteCompareForm::build()
{
    m_report.page.orientation = QPageLayout::Landscape;
    m_report.page.marginsMm = QMarginsF(13, 10, 13, 10);
    // Read only after orientation and margins are set, since the body width follows from them and
    // the group head is divided by it.
    const qreal width = m_report.page.body().width();
    m_report.pageHeader.name = u"qbndPHead"_s;
    m_report.pageHeader.height = 95;
    m_report.pageFooter.name = u"qbndPFoot"_s;
    m_report.pageFooter.height = 40;
    // No head on a request's first page (its group head carries the titles); the titles with
    // the names on its later pages.
    m_report.columnHeader.name = u"ColumnHeaderBand1"_s;
    // The continuation band is held by shared pointer, so it outlives this function. It is a
    // second copy of the titles, separate from the one in the group head.
    auto titles = std::make_shared<report::Band>(report::BandKind::ColumnHeader,
                                                 u"ColumnHeaderBand2"_s, kCompareTitles);
    addCompareTitles(*titles, 0);
    m_report.columnHeaderContinuation = titles;

    // The warehouse is part of the key, so that equal dates and numbers of two warehouses stay
    // separate requests. The grouping relies on the reader delivering the rows of one request next
    // to each other.
    report::Group &group = m_report.addGroup(u"QRGroup1"_s, {u"scode"_s, u"fmdate"_s, u"fmno"_s});
    group.newPage = true;
    buildGroupHead(group.header, width);
    buildDetail();
    buildTotals(group.footer);
}

void QuoteCompareForm::buildGroupHead(report::Band &band, qreal width)
{
    band.name = u"QRGroup1Head"_s;
    // The height must be set before addCompareTitles is called below, which places the titles at
    // 119 - 49 = 70. Above them the two head rows end at 43 and the line for further suppliers
    // covers 48 to 64.
    band.height = 119;
    const qreal third = width / 3, label = 90, row = 22;
    // Each row holds three pairs of caption and field name: pair p has its caption at 2p and its
    // field at 2p + 1.
    const QList<QStringList> rows{{u"창    고"_s, u"sname"_s, u"의뢰일자/번호"_s, u"fmdate"_s,
                                   u"결재조건"_s, u"stsename"_s},
                                  {u"의뢰제목"_s, u"fmtitle"_s, u"납기일자"_s, u"fmsdate"_s,
                                   u"인도조건"_s, u"stdename"_s}};
    for (int r = 0; r < rows.size(); ++r) {
        // Rows advance by 21 though they are 22 high, so that the borders between them coincide.
        const qreal y = r * (row - 1);
        for (int p = 0; p < 3; ++p) {
            const qreal x = p * third;
            const QString field = rows[r][2 * p + 1];
            addDocLabelCell(band, u"Head%1%2"_s.arg(r).arg(p), rows[r][2 * p],
                            QRectF(x, y, label, row));
            // The value cell starts one unit inside the label cell. In the first two blocks it
            // runs one unit into the next block (x + third + 1); the last ends exactly at the
            // band's width, so that nothing sticks out on the right.
            const qreal valueWidth = (p == 2 ? width - x : third + 1) - label + 1;
            report::Element &value =
                addDocValueCell(band, field, field, QRectF(x + label - 1, y, valueWidth, row));
            // Only the two date fields take the mask; the other values print as they come from the
            // rows.
            if (field == u"fmdate"_s || field == u"fmsdate"_s)
                value.editMask = kCompareDateMask;
        }
    }
    // Lies over the right part of the request date's value cell, which begins at third + 89, so
    // that date and number share one cell. The text is set when the band prints.
    band.add(report::Element::label(u"qrlNo"_s, QString(), QRectF(third + label + 90, 0, 100, row))
                 .withFont(docFont(9))
                 .aligned(Qt::AlignLeft | Qt::AlignVCenter));
    band.add(report::Element::label(u"qrlMore"_s, QString(), QRectF(0, 48, width, 16))
                 .withFont(docFont(9))
                 .aligned(Qt::AlignRight | Qt::AlignTop));
    addCompareTitles(band, band.height - kCompareTitles);
    // Captures nothing, because it runs long after this function's locals are gone. Both texts are
    // set on every print, including the empty one.
    band.beforePrint = [](report::BandOccurrence &o) {
        const report::PrintContext &c = o.context();
        o.setText(u"qrlNo"_s, u"[ "_s + c.text(u"fmno"_s) + u" ]"_s);
        // An empty or unreadable value converts to 0 and leaves the line blank. With seven
        // suppliers and five slots the field holds 2 and the line reads "외 2곳".
        const int more = c.text(u"more"_s).toInt();
        o.setText(u"qrlMore"_s, more > 0 ? u"외 %1곳"_s.arg(more) : QString());
    };
}

void QuoteCompareForm::buildDetail()
{
    report::Band &band = m_report.detail;
    band.name = u"DetailBand1"_s;
    band.height = 35;
    // Frames are 36 high in a band of 35, so that each row's lower border meets the upper border
    // of the next.
    band.add(report::Element::rectangle(u"qrsLName"_s, QRectF(0, 0, kCompareName + 1, 36)));
    band.add(report::Element::data(u"qrdstname"_s, u"stname"_s, QRectF(3, 2, kCompareName - 6, 16))
                 .withFont(docFont(9)));
    band.add(report::Element::data(u"qrdstsize"_s, u"stsize"_s,
                                   QRectF(3, 18, kCompareName * 0.7 - 6, 16))
                 .withFont(docFont(8)));
    band.add(report::Element::data(u"qrdstunit"_s, u"stunit"_s,
                                   QRectF(kCompareName * 0.7, 18, kCompareName * 0.3 - 3, 16))
                 .withFont(docFont(8))
                 .aligned(Qt::AlignRight | Qt::AlignTop));
    band.add(
        report::Element::rectangle(u"qrsLQty"_s, QRectF(kCompareName, 0, kCompareQty + 1, 36)));
    band.add(report::Element::data(u"qrdfdqty"_s, u"fdqty"_s,
                                   QRectF(kCompareName + 2, 10, kCompareQty - 5, 16),
                                   QString::fromUtf16(kQuantityFormatWithZero))
                 .withFont(docFont(9))
                 .aligned(Qt::AlignRight | Qt::AlignTop));
    // The frames are drawn for every slot, also where a request has fewer suppliers, so that the
    // grid stays complete. Price and amount are null in such slots and where a supplier did not
    // quote the line.
    for (int k = 0; k < kQuoteSlots; ++k) {
        const qreal x = compareSlotLeft(k);
        const QString n = QString::number(k + 1);
        const qreal cell = kCompareSlot / 2;
        band.add(report::Element::rectangle(u"qrsLUpr"_s + n, QRectF(x, 0, cell + 1, 36)));
        band.add(report::Element::rectangle(u"qrsLKumk"_s + n, QRectF(x + cell, 0, cell + 1, 36)));
        band.add(report::Element::data(u"qrdupr"_s + n, u"upr"_s + n,
                                       QRectF(x + 2, 10, cell - 5, 16), u"#,###"_s)
                     .withFont(docFont(9))
                     .aligned(Qt::AlignRight | Qt::AlignTop));
        band.add(report::Element::data(u"qrdkumk"_s + n, u"kumk"_s + n,
                                       QRectF(x + cell + 2, 10, cell - 5, 16), u"#,###"_s)
                     .withFont(docFont(9))
                     .aligned(Qt::AlignRight | Qt::AlignTop));
    }
}

// Nothing is added up here. The reader repeats each emk value on every row of a request, so the
// footer gets the same figure whichever of the request's rows it reads.
void QuoteCompareForm::buildTotals(report::Band &band)
{
    band.name = u"QRBand1"_s;
    band.height = 25;
    // 200 + 70 = 270, the left edge of slot 0, so that the total cells stand under their slots.
    const qreal labelWidth = kCompareName + kCompareQty;
    band.add(report::Element::rectangle(u"qrsTotalHead"_s, QRectF(0, 0, labelWidth + 1, 26)));
    band.add(
        report::Element::label(u"qrlTotalHead"_s, u"[ 합    계 ]"_s, QRectF(0, 0, labelWidth, 25))
            .withFont(docFont(9, true))
            .aligned(Qt::AlignCenter));
    for (int k = 0; k < kQuoteSlots; ++k) {
        const qreal x = compareSlotLeft(k);
        const QString n = QString::number(k + 1);
        band.add(report::Element::rectangle(u"qrsTotal"_s + n, QRectF(x, 0, kCompareSlot + 1, 26)));
        // Each slot's total is its estimate's supply amount, whatever lines it quoted.
        band.add(report::Element::data(u"qrdTotal"_s + n, u"emk"_s + n,
                                       QRectF(x + 2, 5, kCompareSlot - 5, 16), u"#,###"_s)
                     .withFont(docFont(9, true))
                     .aligned(Qt::AlignRight | Qt::AlignTop));
    }
}

}   // namespace

std::unique_ptr<PrintForm> makeQuoteComparePrint(AppContext &ctx, const PrintRequest &request,
                                                 QObject *owner)
{
    // The reader is handed over as a function. Its signature of connection, member, user and run
    // must stay in step with what readDocRun expects.
    return std::make_unique<QuoteCompareForm>(readDocRun(ctx, request, owner, readQuoteComparison));
}

void registerQuoteComparePrint()
{
    // The key is the form name a print request is looked up by, and differs from the report's own
    // name given in the constructor. Register before the first lookup.
    PrintFormRegistry::instance().add(u"TfrmQ203000"_s, u"견적대비표"_s, makeQuoteComparePrint);
}

}   // namespace korvo
