// The A4 statement: a page per statement (or per invoice for linked statements) under the full
// head, ruled rows, blank rows to the totals block, the row of column titles alone on later
// pages of a long statement.
#include "reports/statement_a4.h"
#include "reports/statementhead.h"
#include "reports/statementprint.h"

#include "platform/report/bandoccurrence.h"
#include "platform/report/formatmask.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qreal kStatementA4Row = 34;
// One width per column, in the order of the titles. The count of eight is relied on elsewhere: the
// titles list has eight entries and the line band addresses its cells up to index 7.
const QList<qreal> kStatementA4Widths{36, 206, 120, 44, 70, 80, 100, 69};
// The optional places keep a quantity of 2.5 from being rounded and print a whole one without
// trailing zeros.
const QString kStatementA4Mask = QStringLiteral("###,##0.#######");
const QString kStatementWonMask = QStringLiteral("###,##0");

// The A4 statement's font: the statements' own.
report::FontSpec statementA4Font(qreal size, bool bold = false)
{
    return statementFont(size, bold);
}

class StatementA4Form final : public StatementForm
{
public:
    StatementA4Form(StatementSource source, const QString &reportName)
        : StatementForm(std::move(source), reportName)
    {
        // build() reads m_source, which the base class holds, because the constructor's own
        // argument has already been moved from.
        build();
    }

private:
    void build();
};

// Lays out the report once, before printing. What differs per page or row is left to the
// callbacks, which run later with the print context.
void StatementA4Form::build()
{
    m_report.page.orientation = QPageLayout::Portrait;
    m_report.page.marginsMm = QMarginsF(10, 10, 10, 10);
    m_report.rows = m_source->lines;
    const qreal width = m_report.page.body().width();
    // The callbacks below capture this shared pointer by value, so the source stays alive for as
    // long as the bands hold them.
    std::shared_ptr<const StatementSource> source = m_source;
    // parts.refer stays unset, so the note in the totals block shows the row's smrefer1.
    StatementA4Parts parts;
    parts.linked = source->style.linked;
    parts.old = source->style.old;
    parts.copyCaption = source->run.copyCaption;
    parts.seal = source->seal;
    // A linked print shows the invoice's own amounts, the same for every row. Otherwise they come
    // from smkumk and smvat, header values that each line of the statement repeats, so any row of
    // the group gives the same result.
    parts.totals = [source](const report::PrintContext &c) -> std::array<Decimal, 3> {
        if (source->style.linked)
            return statementTotals(QVariant::fromValue(source->invoice.kumk),
                                   QVariant::fromValue(source->invoice.vat));
        return statementTotals(c.field(u"smkumk"_s), c.field(u"smvat"_s));
    };
    parts.site = [source](const report::PrintContext &c) {
        return statementSiteText(*source, c.row());
    };
    m_report.columnHeader.name = u"ColumnHeaderBand1"_s;
    // Shared ownership, because the report needs this head for continuation pages after build()
    // has returned.
    auto shortHead = std::make_shared<report::Band>(report::BandKind::ColumnHeader,
                                                    u"ColumnHeaderBand1Short"_s, 67);
    addStatementA4Head(m_report.columnHeader, *shortHead, width, parts);
    m_report.columnHeaderContinuation = shortHead;
    m_report.detail.name = u"DetailBand1"_s;
    addStatementA4Line(m_report.detail, parts);
    const bool linked = m_source->style.linked;
    // Linked statements are grouped by their invoice, so several statements run on under one head.
    // Unlinked ones include the site in the key, so the same date and number at two sites remain
    // two documents.
    report::Group &group =
        m_report.addGroup(u"QRGroup1"_s,
                          linked ? QStringList{u"trtdate"_s, u"trtno"_s}
                                 : QStringList{u"site_scode"_s, u"smdate"_s, u"smno"_s});
    // Each group starts on a fresh page, which gives every document its own full head.
    group.newPage = true;
    setStatementBlankRows(group);
    group.footer.name = u"QRBand1"_s;
    addStatementA4Totals(group.footer, width, parts);
}

}   // namespace

// Fills the full head and the short one in a single call, so their column titles come from the
// same list and widths and cannot drift apart.
void addStatementA4Head(report::Band &head, report::Band &shortHead, qreal width,
                        const StatementA4Parts &parts)
{
    const bool linked = parts.linked;
    const bool old = parts.old;
    head.height = 304;
    // Neighbouring boxes overlap by one so that their borders coincide. At a width of 718 the left
    // box ends at 200, the middle one covers 199 to 519 and the right one starts at 518.
    const QRectF left(0, 0, 200, 50), middle(199, 0, width - 398, 50),
        right(width - 200, 0, 200, 50);
    head.add(report::Element::rectangle(u"qrsDate"_s, left));
    head.add(report::Element::rectangle(u"qrsTitle"_s, middle));
    head.add(report::Element::rectangle(u"qrsNumber"_s, right));
    // Date, number and amount are created empty here and filled by the beforePrint hook, which
    // finds them by these element names.
    head.add(report::Element::label(u"qrlDate"_s, QString(), left.adjusted(4, 17, -4, 0))
                 .withFont(statementA4Font(10))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    head.add(report::Element::label(u"qrlTitle"_s, u"거 래 명 세 서"_s, middle.adjusted(0, 5, 0, 0))
                 .withFont(statementA4Font(18, true))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    head.add(report::Element::label(u"qrlCopy"_s, parts.copyCaption, middle.adjusted(0, 32, 0, 0))
                 .withFont(statementA4Font(9))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    head.add(report::Element::label(u"qrlNumber"_s, QString(), right.adjusted(4, 17, -4, 0))
                 .withFont(statementA4Font(10))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    addStatementParties(head, {56, width, old ? 13.0 : 24.0}, parts.seal);
    head.add(report::Element::rectangle(u"qrsAmount"_s, QRectF(0, 196, width, 32)));
    head.add(report::Element::label(u"qrlAmount"_s, QString(), QRectF(8, 203, width - 16, 20))
                 .withFont(statementA4Font(11, true)));
    QStringList titles{u"번호"_s, u"품     명"_s, u"규 격"_s, u"단위"_s,
                       u"수량"_s, u"단가"_s,      u"금액"_s,  u"비 고"_s};
    // The first column holds the statement's date instead of the line number in a linked print,
    // matching the branch in addStatementA4Line().
    if (linked)
        titles[0] = u"일자"_s;
    // 277 + 27 equals the head's height of 304, so the titles end at the bottom of the band and
    // the first row joins them without a gap.
    addStatementColumnTitles(head, titles, kStatementA4Widths, 277, 27);

    // Copied for the hook, which runs after this function has returned; a reference into parts
    // could be dangling by then.
    const auto totals = parts.totals;
    head.beforePrint = [totals, linked, old](report::BandOccurrence &o) {
        const report::PrintContext &c = o.context();
        // The linked head carries the invoice's date and number, the plain one the statement's
        // own.
        const QString date = c.text(linked ? u"trtdate"_s : u"smdate"_s);
        o.setText(u"qrlDate"_s, statementDateText(date));
        o.setText(u"qrlNumber"_s, u"번호 : "_s + c.text(linked ? u"trtno"_s : u"smno"_s));
        // Index 2 is the total, after supply amount and tax.
        o.setText(u"qrlAmount"_s, statementAmountLine(totals(c)[2], linked));
        if (linked && !old) {
            // Long company names take two lines, raised to stay inside their row.
            for (const auto &[field, box] :
                 {std::pair{u"cname"_s, u"qrdNameC"_s}, std::pair{u"p_ename"_s, u"qrdNameE"_s}}) {
                // A name of 12 characters stays in place, one of 13 moves up by 5. The old style
                // is left out because it keeps company names on one line.
                if (c.text(field).size() > 12) {
                    if (report::ResolvedElement *e = o.find(box))
                        e->rect.moveTop(e->rect.top() - 5);
                }
            }
        }
    };

    // The titles alone: 40 + 27 again reaches the band's bottom edge. No hook is set here, as
    // nothing in this band depends on the document.
    shortHead.height = 67;
    addStatementColumnTitles(shortHead, titles, kStatementA4Widths, 40, 27);
}

// Only parts.linked matters here; it decides what the first column shows. The callbacks for totals
// and site are not used.
void addStatementA4Line(report::Band &band, const StatementA4Parts &parts)
{
    band.height = kStatementA4Row;
    // The cells are one higher than the band, so the bottom border of a row falls on the top
    // border of the next and the rules do not print double.
    const QList<QRectF> cells = statementCells(kStatementA4Widths, 0, kStatementA4Row + 1);
    for (int c = 0; c < cells.size(); ++c)
        band.add(report::Element::rectangle(u"qrsLine%1"_s.arg(c), cells[c]));
    // Text keeps 3 clear at both sides of its cell and starts 5 down; with a height of 30 it ends
    // at 35, the cell's own bottom.
    auto inner = [&](int c) { return QRectF(cells[c].left() + 3, 5, cells[c].width() - 6, 30); };
    if (parts.linked) {
        // The statement date once per date, as month/day, and again on the first line of every
        // page (the short head of a continuation page shows no date); the lines are the sub
        // rows when the statements follow their invoice.
        report::Element day = report::Element::expr(
            u"qrdDay"_s,
            [](const report::PrintContext &c) -> QVariant {
                const QString date = c.text(u"trdate"_s);
                const bool sub = c.subRowSource() != nullptr;
                // The previous line has to be sought in the same source the current one comes
                // from, so the source and the row index are chosen together.
                const report::RowSource *rows = sub ? c.subRowSource() : c.rows();
                const int row = sub ? c.subRow() : c.row();
                // The test for row 0 comes first and keeps the lookup of row - 1 from going below
                // the first row.
                const bool first = row <= 0 || c.firstOfKindOnPage()
                                   || rows->value(row - 1, u"trdate"_s).toString() != date;
                // "20110305" prints as "03/05"; later lines of that date on the same page return
                // an empty text and leave the cell blank.
                return first ? date.mid(4, 2) + u'/' + date.mid(6, 2) : QString();
            },
            inner(0));
        // The expression asks whether the line is the first on its page, which depends on where
        // the line lands, hence the placeTime mark.
        day.placeTime = true;
        band.add(day.withFont(statementA4Font(9)).aligned(Qt::AlignHCenter | Qt::AlignTop));
    } else {
        band.add(report::Element::data(u"qrdSno"_s, u"sdsno"_s, inner(0))
                     .withFont(statementA4Font(9))
                     .aligned(Qt::AlignHCenter | Qt::AlignTop));
    }
    const QStringList texts{u"stname"_s, u"stsize"_s, u"stunit"_s};
    // Fields 0 to 2 go to columns 1 to 3, and each element is named "qrd" plus its field.
    for (int i = 0; i < texts.size(); ++i)
        band.add(report::Element::data(u"qrd"_s + texts[i], texts[i], inner(1 + i))
                     .withFont(statementA4Font(9))
                     .wrapped());
    // The quantity keeps its decimals; the price and the line's share of the supply amount
    // print whole, as the totals under them do.
    const struct
    {
        const char16_t *name, *field;
        QString mask;
    } amounts[] = {{u"sdqty", u"sdqty", kStatementA4Mask},
                   {u"sdupr", u"sdupr", kStatementWonMask},
                   {u"sdkumk", u"sdkumkwon", kStatementWonMask}};
    // Columns 4 to 6. The rectangle starts 2 inside the cell and is 5 narrower, so right-aligned
    // figures end 3 before the border.
    for (int i = 0; i < 3; ++i)
        band.add(
            report::Element::data(u"qrd"_s + QString::fromUtf16(amounts[i].name),
                                  QString::fromUtf16(amounts[i].field),
                                  QRectF(cells[4 + i].left() + 2, 10, cells[4 + i].width() - 5, 16),
                                  amounts[i].mask)
                .withFont(statementA4Font(9))
                .aligned(Qt::AlignRight | Qt::AlignTop));
    // A remark too long for its cell shrinks until every character shows.
    band.add(report::Element::data(u"qrdsdremark"_s, u"sdremark"_s, inner(7))
                 .withFont(statementA4Font(8))
                 .wrapped()
                 .shrinking());
}

// Stacks three parts: the sum rows, the note from 62 to 99 and the site row from 98 to 131. The
// parts overlap by one to share a border, so moving one means moving those below it and the band
// height.
void addStatementA4Totals(report::Band &band, qreal width, const StatementA4Parts &parts)
{
    band.height = 131;
    addStatementSumRows(band, kStatementA4Widths);
    band.add(report::Element::rectangle(u"qrsNoteHead"_s, QRectF(0, 62, 40, 37)));
    band.add(report::Element::rectangle(u"qrsNote"_s, QRectF(39, 62, width - 39, 37)));
    band.add(report::Element::label(u"qrlNoteHead"_s, u"참고\n사항"_s, QRectF(0, 66, 40, 30))
                 .withFont(statementA4Font(9))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    // Bound to the row's smrefer1 as the default; the hook below overwrites the text when
    // parts.refer is set.
    band.add(report::Element::data(u"qrdRefer"_s, u"smrefer1"_s, QRectF(44, 65, width - 50, 30))
                 .withFont(statementA4Font(9))
                 .wrapped());
    const qreal y = 98;
    band.add(report::Element::rectangle(u"qrsSiteHead"_s, QRectF(0, y, 70, 33)));
    // The boxes are measured from the right edge, so only this one grows with the page: it ends at
    // width - 271, one past the start of the box beside it.
    band.add(report::Element::rectangle(u"qrsSite"_s, QRectF(69, y, width - 340, 33)));
    band.add(report::Element::rectangle(u"qrsTakerHead"_s, QRectF(width - 272, y, 70, 33)));
    band.add(report::Element::rectangle(u"qrsTaker"_s, QRectF(width - 203, y, 203, 33)));
    band.add(report::Element::label(u"qrlSiteHead"_s, u"비    고"_s, QRectF(0, y + 9, 70, 16))
                 .withFont(statementA4Font(9))
                 .aligned(Qt::AlignHCenter | Qt::AlignTop));
    band.add(report::Element::label(u"qrlSite"_s, QString(), QRectF(74, y + 9, width - 350, 16))
                 .withFont(statementA4Font(9)));
    band.add(
        report::Element::label(u"qrlTakerHead"_s, u"인 수 자"_s, QRectF(width - 272, y + 9, 70, 16))
            .withFont(statementA4Font(9))
            .aligned(Qt::AlignHCenter | Qt::AlignTop));
    band.add(report::Element::label(u"qrlTaker"_s, u"(인)"_s, QRectF(width - 200, y + 9, 190, 16))
                 .withFont(statementA4Font(9))
                 .aligned(Qt::AlignRight | Qt::AlignTop));

    // Captures parts by value, since the caller's object may be gone when the band prints. totals
    // and site must be set, as calling an empty std::function throws; only refer is optional and
    // tested.
    band.beforePrint = [parts](report::BandOccurrence &o) {
        const report::PrintContext &c = o.context();
        const std::array<Decimal, 3> values = parts.totals(c);
        // The three values go in order to qrlSumValue0, 1 and 2: supply amount, tax, total.
        for (int r = 0; r < 3; ++r)
            o.setText(u"qrlSumValue%1"_s.arg(r),
                      report::formatNumber(QVariant::fromValue(values[r]), kStatementA4Mask));
        o.setText(u"qrlSite"_s, parts.site(c));
        if (parts.refer)
            o.setText(u"qrdRefer"_s, parts.refer(c));
    };
}

// Takes the source by value and moves it on, so the form owns its data and does not depend on the
// caller's copy.
std::unique_ptr<PrintForm> makeStatementA4(StatementSource source, const QString &reportName)
{
    return std::make_unique<StatementA4Form>(std::move(source), reportName);
}

}   // namespace korvo
