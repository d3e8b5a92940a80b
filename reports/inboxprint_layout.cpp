// What the inbox prints share: their form base, the member's company row, the information
// grid, the company blocks and the remark's line count.
#include "reports/inboxprint.h"

#include "app/core/appcontext.h"
#include "app/print/reportrun_slip.h"
#include "platform/data/connection.h"
#include "platform/report/bandoccurrence.h"
#include "platform/report/printcontext.h"
#include "platform/report/textmeasure.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Returns before touching the report when the option row cannot be read, with the message kept in
// m_data.error for printData(). A caller must check the result before it goes on to build the rest
// of the page.
bool InboxPrintForm::addSlipHead(AppContext &ctx, const QString &reportId, const QString &printDate)
{
    auto options = readSlipPrintOptions(ctx.SQLConnection, ctx.signIn.gsMemberId, reportId);
    if (!options) {
        fail(options.error().message);
        return false;
    }
    pPrintSlip(m_report, u"qbndPHead"_s, u"qbndPFoot"_s, options.value(), printDate,
               ctx.signIn.gsCompanyName);
    return true;
}

void registerInboxPrints()
{
    registerOrderSlipPrint();
    registerOrderPrint();
    registerRfqPrints();
}

// A date of blanks alone counts as empty and gives way to the server date. The hand-over's date
// comes back trimmed, the server date unchanged.
QString inboxPrintDate(const PrintRequest &request, const QString &serverDate)
{
    const QString date = request.gsPrtDate.trimmed();
    return date.isEmpty() ? serverDate : date;
}

Result<InboxCompany> readInboxCompany(Connection &conn, const QString &memberId)
{
    // A member with several company rows gets the one with the lowest ecode, so repeated prints
    // show the same company.
    auto r = conn.query(u"select ename, eowner, eno, eman, "
                        "korvo_print_address(eaddr1, eaddr2, eaddr3), "
                        "korvo_print_phone(ddd_ddno, etel), korvo_print_phone(ddd_ddno_efax, efax) "
                        "from enter where member_mid = $1 order by ecode limit 1"_s,
                        {memberId});
    if (!r)
        return r.error();
    InboxCompany c;
    // No company row is not an error: the caller gets a successful result with empty texts and has
    // to tell the two apart itself if it matters.
    if (r->rowCount() == 0)
        return c;
    // Pairs the result columns with the struct's fields by position. The order here must follow
    // the select list, and the loop's count of 7 must change with both.
    QString *columns[] = {&c.ename, &c.eowner, &c.eno, &c.eman, &c.addr, &c.tel, &c.fax};
    for (int i = 0; i < 7; ++i)
        *columns[i] = r->text(0, i).trimmed();
    return c;
}

report::FontSpec inboxPrintFont(qreal size, bool bold)
{
    report::FontSpec f;
    f.family = u"굴림체"_s;
    f.size = size;
    f.bold = bold;
    return f;
}

// Each column starts one unit before the previous one ends, so the borders coincide: the left
// edges are 0, 94, 348 and 442, and the grid ends at 696. The column must be 0 to 3, the range of
// the widths table.
QRectF inboxGridCell(int column, qreal top, qreal height)
{
    static const qreal widths[] = {95, 255, 95, 254};
    qreal left = 0;
    for (int c = 0; c < column; ++c)
        left += widths[c] - 1;
    return QRectF(left, top, widths[column], height);
}

void addInboxGridCaption(report::Band &band, const QString &name, int column, qreal top,
                         qreal height, const QString &caption)
{
    const QRectF cell = inboxGridCell(column, top, height);
    band.add(report::Element::rectangle(name + u"Cell"_s, cell, QColor(221, 221, 221)));
    band.add(report::Element::label(name, caption, cell.adjusted(2, 0, -2, 0))
                 .withFont(inboxPrintFont(9, true))
                 .aligned(Qt::AlignCenter));
}

// Draws only the white cell; its text is left to the caller. The rectangle takes the plain name
// here, while a caption's rectangle has "Cell" added, so the text needs a name of its own.
void addInboxGridValueCell(report::Band &band, const QString &name, int column, qreal top,
                           qreal height)
{
    band.add(report::Element::rectangle(name, inboxGridCell(column, top, height), Qt::white));
}

void addInboxCompanyBlock(report::Band &band, const QString &prefix, const QRectF &area,
                          const QString &title, const QList<InboxBlockRow> &rows)
{
    constexpr qreal titleWidth = 24, captionWidth = 72, rowHeight = 20;
    // The extra unit takes in the lower border of the last row: five rows give 101, and the fifth
    // row runs from 80 to 101.
    const QRectF titleCell(area.left(), area.top(), titleWidth, rowHeight * rows.size() + 1);
    band.add(report::Element::rectangle(prefix + u"Title"_s + u"Cell"_s, titleCell,
                                        QColor(221, 221, 221)));
    // One character to a line makes the title read downwards. Spaces are dropped, so a title
    // spaced out for width does not leave gaps.
    QString vertical;
    for (const QChar ch : title)
        if (!ch.isSpace())
            vertical += (vertical.isEmpty() ? QString() : u"\n"_s) + ch;
    band.add(report::Element::label(prefix + u"Title"_s, vertical, titleCell)
                 .withFont(inboxPrintFont(10, true))
                 .aligned(Qt::AlignCenter));
    for (int i = 0; i < rows.size(); ++i) {
        const qreal top = area.top() + i * rowHeight;
        const QRectF caption(titleCell.right() - 1, top, captionWidth, rowHeight + 1);
        // The width is chosen so that the value cell ends at the area's right edge. In an area
        // from 0 to 300 the title takes 0 to 24, the caption 23 to 95 and the value 94 to 300.
        const QRectF value(caption.right() - 1, top, area.right() - caption.right() + 1,
                           rowHeight + 1);
        const QString n = prefix + QString::number(i + 1);
        band.add(report::Element::rectangle(n + u"CaptionCell"_s, caption, QColor(221, 221, 221)));
        band.add(report::Element::rectangle(n + u"ValueCell"_s, value, Qt::white));
        band.add(report::Element::label(n + u"Caption"_s, rows[i].caption, caption)
                     .withFont(inboxPrintFont(9))
                     .aligned(Qt::AlignCenter));
        const QRectF text = value.adjusted(4, 3, -4, -2);
        // A row field wins over the fixed text when both are given. Either way the element has the
        // same name, numbered from 1.
        if (!rows[i].field.isEmpty())
            band.add(report::Element::data(n + u"Value"_s, rows[i].field, text)
                         .withFont(inboxPrintFont(9)));
        else
            band.add(report::Element::label(n + u"Value"_s, rows[i].text, text)
                         .withFont(inboxPrintFont(9)));
    }
}

void addInboxShortLongText(report::Band &band, const QString &name, const QString &field,
                           const QRectF &shortRect, const QRectF &longRect, int longFrom)
{
    band.add(report::Element::data(name, field, shortRect).withFont(inboxPrintFont(9)));
    // A text as long as its field holds shrinks until every character fits the box.
    band.add(report::Element::data(name + u"Long"_s, field, longRect)
                 .withFont(inboxPrintFont(8))
                 .wrapped()
                 .shrinking());
    // The band has a single hook, so the earlier one is kept and run first. This lets several of
    // these texts share a band.
    auto before = band.beforePrint;
    band.beforePrint = [before, name, field, longFrom](report::BandOccurrence &o) {
        if (before)
            before(o);
        // With longFrom at 20, a text of 19 characters prints in the short box and one of 20 in
        // the long box. Setting both elements every time keeps one line's choice from depending on
        // another's.
        const bool isLong = o.context().text(field).size() >= longFrom;
        o.setElementVisible(name, !isLong);
        o.setElementVisible(name + u"Long"_s, isLong);
    };
}

// Lays the row out for one line of remark and lets the hook stretch it. The frame's name is fixed,
// so a band can hold one such row.
void addInboxRemarkRow(report::Band &band, qreal top, qreal width, const QString &labelName,
                       const QString &field)
{
    constexpr qreal remarkWidth = 593, line = 12;
    band.add(report::Element::rectangle(u"QRShape48"_s, QRectF(0, top, width, 25), Qt::white));
    band.add(report::Element::label(u"QRLabelNote"_s, u"특기사항"_s, QRectF(0, top, 95, 25))
                 .withFont(inboxPrintFont(9, true))
                 .aligned(Qt::AlignCenter));
    band.add(report::Element::label(labelName, QString(), QRectF(100, top + 6, remarkWidth, line))
                 .withFont(inboxPrintFont(8))
                 .wrapped());
    // This sets the band's hook outright, so a hook that must run as well has to be added
    // afterwards by code that chains, as addInboxShortLongText does.
    band.beforePrint = [labelName, field](report::BandOccurrence &o) {
        const QString remark = o.context().text(field);
        // Measured with the same font and width as the label prints with; if one changes, the
        // other must too. Three lines give 36, so the frame and the band each grow by 24, while a
        // single line changes nothing.
        const qreal h = line * inboxRemarkLines(remark, inboxPrintFont(8), remarkWidth);
        o.setText(labelName, remark);
        if (report::ResolvedElement *label = o.find(labelName))
            label->rect.setHeight(h);
        if (report::ResolvedElement *frame = o.find(u"QRShape48"_s))
            frame->rect.setHeight(frame->rect.height() + h - line);
        o.setHeight(o.height() + h - line);
    };
}

int inboxRemarkLines(const QString &remark, const report::FontSpec &font, qreal width)
{
    // An empty remark still counts as one line, which keeps the growth in addInboxRemarkRow from
    // going below zero.
    if (remark.trimmed().isEmpty())
        return 1;
    return std::max(1, report::TextMeasure::lineCount(remark, font, width));
}

}   // namespace korvo
