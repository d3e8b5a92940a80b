/*
 * Lays out the tax-invoice page, turns one invoice into ready texts and puts them on the page. The
 * add functions draw each copy through a TaxCopyBuilder, which holds the band, copy number, top
 * and colour; taxInvoicePageData prepares the texts from a row and its lines; fillTaxInvoicePage
 * writes them into both copies. Layout and fill are tied by element names alone, so a name changed
 * on one side must change on the other. The band has to be set up by addTaxInvoicePage before its
 * occurrences are filled.
 */
#include "reports/taxinvoice_page.h"

#include "app/core/commproc.h"
#include "platform/report/bandoccurrence.h"
#include "platform/report/numbervalue.h"
#include "platform/report/rowsource.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qreal kTaxPageWidth = 718;   // 190 mm
// Half the page width: the left party block starts at 0, the right one at 359.
constexpr qreal kTaxBlockWidth = 359;
// The eight widths add up to 718, the page width, so the item table closes flush with the outer
// frame.
const QList<qreal> kTaxItemWidths{50, 170, 90, 60, 90, 110, 90, 58};
// The first five widths belong to the amount boxes and add up to 570; the last, 148, is what
// remains for the claim box.
const QList<qreal> kTaxFootWidths{130, 110, 110, 110, 110, 148};
// This order is shared by taxPartyCells, the left and right arrays of TaxInvoicePageData and both
// loops that build element names. TaxPartyField has the same order without "No", so its values lie
// one lower.
const QStringList kTaxPartyNames{u"No"_s, u"Name"_s, u"Owner"_s, u"Addr"_s, u"Status"_s, u"Item"_s};

report::FontSpec taxPageFont(qreal size, bool bold = false)
{
    report::FontSpec f;
    f.family = u"굴림체"_s;
    f.size = size;
    f.bold = bold;
    return f;
}

// The boxes of a copy, relative to its top: the party value cells of a block starting at x.
QList<QRectF> taxPartyCells(qreal x)
{
    // The cells come in the order of kTaxPartyNames and leave room for the captions: 74 is the
    // side strip of 24 plus a caption of 50. In a shared row, 74 + 120 = 194 starts the second
    // caption, 25 wide, and the cell from 219 ends at 359, the block's edge.
    return {QRectF(x + 74, 64, 285, 36),   QRectF(x + 74, 100, 120, 36),
            QRectF(x + 219, 100, 140, 36), QRectF(x + 74, 136, 285, 36),
            QRectF(x + 74, 172, 120, 36),  QRectF(x + 219, 172, 140, 36)};
}

// Row and column count from 1 and must stay single digits, as nothing separates them: row 2,
// column 7 of the upper copy is "qr27".
QString taxCell(int copy, int row, int column)
{
    return (copy == 0 ? u"qr"_s : u"qb"_s) + QString::number(row) + QString::number(column);
}

// Adds elements to a band it only refers to, so the band must outlive the builder. Callers give
// positions relative to the copy's top, and each method shifts them by m_top. Frames and captions
// get the copy number appended to their names and the copy's colour.
class TaxCopyBuilder
{
public:
    TaxCopyBuilder(report::Band &band, int copy, qreal top, const QColor &colour)
        : m_band(band)
        , m_n(QString::number(copy))
        , m_top(top)
        , m_colour(colour)
    { }

    void frame(const QString &name, const QRectF &r)
    {
        report::Element e = report::Element::rectangle(name + m_n, r.translated(0, m_top));
        e.penColor = m_colour;
        m_band.add(e);
    }
    void caption(const QString &name, const QString &text, const QRectF &r, qreal size = 9,
                 bool bold = false)
    {
        report::Element e = report::Element::label(name + m_n, text, r.translated(0, m_top))
                                .withFont(taxPageFont(size, bold))
                                .aligned(Qt::AlignCenter);
        e.color = m_colour;
        m_band.add(e);
    }
    // A box for data: black, empty until filled.
    void value(const QString &name, const QRectF &r, qreal size = 9, bool bold = false,
               Qt::Alignment align = Qt::AlignCenter, bool hidden = false)
    {
        // The name is used as given, without the copy number: callers append n() or build it in,
        // since the item cells mark their copy by "qr" or "qb" instead.
        report::Element e = report::Element::label(name, QString(), r.translated(0, m_top))
                                .withFont(taxPageFont(size, bold))
                                .aligned(align);
        // A hidden box is still added to the band, so that the fill can find it by name and switch
        // it on.
        e.visible = !hidden;
        m_band.add(e);
    }
    QString n() const { return m_n; }

private:
    report::Band &m_band;
    QString m_n;
    qreal m_top;
    QColor m_colour;
};

void addTaxHead(TaxCopyBuilder &b, int copy)
{
    b.caption(u"qrlForm"_s, u"(별지 제11호 서식)"_s, QRectF(0, 0, 140, 13), 8);
    // The frame runs from 14 to 494, which is also where the foot's boxes end (412 + 82).
    b.frame(u"qrsOuter"_s, QRectF(0, 14, kTaxPageWidth, 480));
    b.frame(u"qrsTitle"_s, QRectF(0, 14, 440, 50));
    b.caption(u"qrlTitle"_s, u"세 금 계 산 서"_s, QRectF(10, 22, 230, 34), 20, true);
    b.caption(u"qrlOpen"_s, u"("_s, QRectF(245, 16, 20, 46), 28);
    b.caption(u"qrlCopyTop"_s, copy == 0 ? u"공  급  자"_s : u"공급받는자"_s,
              QRectF(265, 20, 110, 18), 10);
    b.caption(u"qrlCopyBottom"_s, u"보  관  용"_s, QRectF(265, 40, 110, 18), 10);
    b.caption(u"qrlClose"_s, u")"_s, QRectF(375, 16, 20, 46), 28);
    b.frame(u"qrsBookHead"_s, QRectF(440, 14, 80, 25));
    b.caption(u"qrlBookHead"_s, u"책 번 호"_s, QRectF(440, 14, 80, 25));
    b.frame(u"qrsBook"_s, QRectF(520, 14, 198, 25));
    b.value(u"qrlBook"_s + b.n(), QRectF(520, 14, 58, 25), 9, false,
            Qt::AlignRight | Qt::AlignVCenter);
    b.caption(u"qrlBookUnit"_s, u"권"_s, QRectF(580, 14, 30, 25));
    b.value(u"qrlVolume"_s + b.n(), QRectF(610, 14, 68, 25), 9, false,
            Qt::AlignRight | Qt::AlignVCenter);
    b.caption(u"qrlVolumeUnit"_s, u"호"_s, QRectF(680, 14, 38, 25));
    b.frame(u"qrsInoHead"_s, QRectF(440, 39, 80, 25));
    b.caption(u"qrlInoHead"_s, u"일련번호"_s, QRectF(440, 39, 80, 25));
    for (int i = 0; i < 4; ++i) {
        // Four boxes of 49.5 fill the 198 units between 520 and the right edge at 718.
        const QRectF box(520 + i * 49.5, 39, 49.5, 25);
        b.frame(u"qrsIno%1_"_s.arg(i), box);
        // In data names the copy comes before the index, as the fill expects: "qrlIno1_2" is the
        // third box of the lower copy. Frame names have it the other way round, because the
        // builder appends the copy last.
        b.value(u"qrlIno%1_%2"_s.arg(b.n()).arg(i), box);
    }
}

// Draws one party block of four rows of 36, from 64 to 208. Both blocks use the same offsets from
// x; the side letter in the names keeps their elements apart.
void addTaxBlock(TaxCopyBuilder &b, bool right)
{
    const qreal x = right ? kTaxBlockWidth : 0;
    const QString side = right ? u"R"_s : u"L"_s;
    b.frame(u"qrsSide"_s + side, QRectF(x, 64, 24, 144));
    b.caption(u"qrlSide"_s + side, right ? u"공\n급\n받\n는\n자"_s : u"공\n\n급\n\n자"_s,
              QRectF(x, 70, 24, 132), 9, true);
    const QList<std::pair<QString, QRectF>> captions{
        {u"등 록\n번 호"_s, QRectF(x + 24, 64, 50, 36)},
        {u"상 호\n(법인명)"_s, QRectF(x + 24, 100, 50, 36)},
        {u"성\n명"_s, QRectF(x + 194, 100, 25, 36)},
        {u"사업장\n주  소"_s, QRectF(x + 24, 136, 50, 36)},
        {u"업\n태"_s, QRectF(x + 24, 172, 50, 36)},
        {u"종\n목"_s, QRectF(x + 194, 172, 25, 36)},
    };
    // The trailing underscore separates the caption's index from the copy number that the builder
    // appends.
    for (int i = 0; i < captions.size(); ++i) {
        b.frame(u"qrsCap%1%2_"_s.arg(side).arg(i), captions[i].second);
        b.caption(u"qrlCap%1%2_"_s.arg(side).arg(i), captions[i].first, captions[i].second, 8);
    }
    const QList<QRectF> cells = taxPartyCells(x);
    for (int f = 0; f < cells.size(); ++f) {
        const QString name = u"qrd"_s + side + kTaxPartyNames[f] + b.n();
        const QRectF cell = cells[f];
        b.frame(u"qrs"_s + side + kTaxPartyNames[f], cell);
        const QRectF inner = cell.adjusted(3, 1, -3, -1);
        const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        // The registration number (f = 0) stands larger and centred; it, the name and the owner
        // are bold.
        b.value(name, inner, f == 0 ? 12 : 9, f <= 2, f == 0 ? Qt::AlignCenter : align);
        // The number has no two-line form, and the fill skips the "a" and "b" boxes for it in the
        // same way.
        if (f == 0)
            continue;
        // The two lines of a long value, switched on instead of the single line.
        const qreal h = inner.height() / 2;
        b.value(name + u"a"_s, QRectF(inner.left(), inner.top(), inner.width(), h), 8, f <= 2,
                align, true);
        b.value(name + u"b"_s, QRectF(inner.left(), inner.top() + h, inner.width(), h), 8, f <= 2,
                align, true);
    }
}

// The columns split the page width: 150 for the date, 260 for the supply amount, 234 for the tax
// and 74 for the remark, 718 in all. Headings stand above 244 and the data boxes from there to
// 272, where the item table begins.
void addTaxAmounts(TaxCopyBuilder &b)
{
    b.frame(u"qrsWriteHead"_s, QRectF(0, 208, 150, 18));
    b.caption(u"qrlWriteHead"_s, u"작   성"_s, QRectF(0, 208, 150, 18));
    b.frame(u"qrsKumkHead"_s, QRectF(150, 208, 260, 18));
    b.caption(u"qrlKumkHead"_s, u"공  급  가  액"_s, QRectF(150, 208, 260, 18));
    b.frame(u"qrsVatHead"_s, QRectF(410, 208, 234, 18));
    b.caption(u"qrlVatHead"_s, u"세       액"_s, QRectF(410, 208, 234, 18));
    b.frame(u"qrsRemarkHead"_s, QRectF(644, 208, 74, 18));
    b.caption(u"qrlRemarkHead"_s, u"비         고"_s, QRectF(644, 208, 74, 18), 8);
    const QList<std::tuple<QString, QString, QRectF>> date{
        {u"Year"_s, u"년"_s, QRectF(0, 226, 50, 18)},
        {u"Month"_s, u"월"_s, QRectF(50, 226, 30, 18)},
        {u"Day"_s, u"일"_s, QRectF(80, 226, 30, 18)},
        {u"Blank"_s, u"공란수"_s, QRectF(110, 226, 40, 18)},
    };
    // The four date columns, 50 + 30 + 30 + 40, fill the 150 units under their common heading.
    for (const auto &[name, text, r] : date) {
        b.frame(u"qrs"_s + name + u"Head"_s, r);
        b.caption(u"qrl"_s + name + u"Head"_s, text, r, name == u"Blank"_s ? 7 : 9);
        const QRectF data(r.left(), 244, r.width(), 28);
        b.frame(u"qrs"_s + name, data);
        b.value(u"qrl"_s + name + b.n(), data);
    }
    const QStringList kumkHeads{u"십"_s, u"억"_s, u"천"_s, u"백"_s, u"십"_s,
                                u"만"_s, u"천"_s, u"백"_s, u"십"_s, u"일"_s};
    // Ten digit boxes of 26 fill the 260 units of the supply amount, the highest digit at index 0.
    for (int i = 0; i < 10; ++i) {
        const QRectF head(150 + i * 26, 226, 26, 18), box(150 + i * 26, 244, 26, 28);
        b.frame(u"qrsKumkHead%1_"_s.arg(i), head);
        b.caption(u"qrlKumkHead%1_"_s.arg(i), kumkHeads[i], head, 8);
        b.frame(u"qrsKumk%1_"_s.arg(i), box);
        b.value(u"qrlKumk%1_%2"_s.arg(b.n()).arg(i), box, 10);
    }
    for (int i = 0; i < 9; ++i) {
        const QRectF head(410 + i * 26, 226, 26, 18), box(410 + i * 26, 244, 26, 28);
        b.frame(u"qrsVatHead%1_"_s.arg(i), head);
        // The tax has nine boxes, one fewer than the supply amount, so its headings start at the
        // second entry and both end at the units digit.
        b.caption(u"qrlVatHead%1_"_s.arg(i), kumkHeads[i + 1], head, 8);
        b.frame(u"qrsVat%1_"_s.arg(i), box);
        b.value(u"qrlVat%1_%2"_s.arg(b.n()).arg(i), box, 10);
    }
    b.frame(u"qrsRemark"_s, QRectF(644, 226, 74, 46));
    b.value(u"qrlSite"_s + b.n(), QRectF(647, 228, 68, 42), 8, false,
            Qt::AlignLeft | Qt::AlignVCenter);
}

// Draws the headings and four rows of 30 below them, column by column, ending at 412 where the
// foot begins.
void addTaxItems(TaxCopyBuilder &b, int copy)
{
    const QStringList titles{u"월 일"_s,     u"품         목"_s,  u"규     격"_s, u"수 량"_s,
                             u"단     가"_s, u"공  급  가  액"_s, u"세     액"_s, u"비 고"_s};
    qreal x = 0;
    for (int c = 0; c < titles.size(); ++c) {
        const qreal w = kTaxItemWidths[c];
        b.frame(u"qrsItemHead%1_"_s.arg(c), QRectF(x, 272, w, 20));
        b.caption(u"qrlItemHead%1_"_s.arg(c), titles[c], QRectF(x, 272, w, 20), 8);
        for (int r = 0; r < 4; ++r) {
            const QRectF cell(x, 292 + r * 30, w, 30);
            b.frame(u"qrsItem%1_%2_"_s.arg(r).arg(c), cell);
            // The last column, the remark, gets frames only: a TaxItemRow has seven cells and the
            // fill writes just those.
            if (c < 7) {
                const Qt::Alignment align = c == 0   ? Qt::AlignCenter
                                            : c <= 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                                     : Qt::AlignRight | Qt::AlignVCenter;
                b.value(taxCell(copy, r + 1, c + 1), cell.adjusted(3, 0, -3, 0), 8, false, align);
            }
        }
        x += w;
    }
}

void addTaxFoot(TaxCopyBuilder &b)
{
    const QStringList titles{u"합 계 금 액"_s, u"현     금"_s, u"수     표"_s, u"어     음"_s,
                             u"외상미수금"_s};
    const QStringList names{u"qrlTotal"_s, u"qrlCash"_s, u"qrlCheque"_s, u"qrlNote"_s,
                            u"qrlCredit"_s};
    qreal x = 0;
    for (int c = 0; c < titles.size(); ++c) {
        const qreal w = kTaxFootWidths[c];
        b.frame(u"qrsFootHead%1_"_s.arg(c), QRectF(x, 412, w, 20));
        b.caption(u"qrlFootHead%1_"_s.arg(c), titles[c], QRectF(x, 412, w, 20), 8);
        b.frame(u"qrsFoot%1_"_s.arg(c), QRectF(x, 432, w, 62));
        b.value(names[c] + b.n(), QRectF(x + 3, 432, w - 6, 62), 9, false,
                Qt::AlignRight | Qt::AlignVCenter);
        x += w;
    }
    // After the loop x is 570, so the claim box takes the remaining 148 units and spans both the
    // heading and the amount row.
    b.frame(u"qrsClaim"_s, QRectF(x, 412, kTaxPageWidth - x, 82));
    b.caption(u"qrlClaimA"_s, u"이 금액을"_s, QRectF(x + 4, 458, 62, 16));
    b.caption(u"qrlReceipt"_s, u"영수"_s, QRectF(x + 70, 450, 36, 16));
    b.caption(u"qrlClaim"_s, u"청구"_s, QRectF(x + 70, 470, 36, 16));
    b.caption(u"qrlClaimB"_s, u"함."_s, QRectF(x + 110, 458, 30, 16));
    b.caption(u"qrlSize"_s, u"190mmX134mm"_s, QRectF(kTaxPageWidth - 120, 495, 120, 12), 7);
}

}   // namespace

// The copy number must be 0 or 1: it goes into the element names, and fillTaxInvoicePage fills
// just these two. The builder shifts its own elements by the top, while the circle and the seal
// are added to the band directly and add the top themselves.
void addTaxInvoiceCopy(report::Band &band, int copy, qreal top, const QColor &colour,
                       const TaxInvoicePageLayout &layout)
{
    TaxCopyBuilder b(band, copy, top, colour);
    addTaxHead(b, copy);
    addTaxBlock(b, false);
    addTaxBlock(b, true);
    addTaxAmounts(b);
    addTaxItems(b, copy);
    addTaxFoot(b);
    // The circle around "영수" (top 449) or "청구" (top 469); the fill places it.
    report::Element circle =
        report::Element::ellipse(u"qrsCircle"_s + b.n(), QRectF(636, top + 449, 44, 18));
    // At 636 and 44 wide, the circle leaves 4 units on either side of the two captions, which
    // start at 570 + 70 = 640 and are 36 wide.
    circle.penColor = colour;
    band.add(circle);
    // The seal stands in the member's block, so layout.sales must agree with the sales flag given
    // to taxInvoicePageData, which decides the side the member's values go to.
    if (!layout.seal.isNull())
        band.add(report::Element::image(u"qriSeal"_s + b.n(), layout.seal,
                                        QRectF(layout.sales ? 308 : 626, top + 88, 60, 60)));
}

void addTaxInvoicePage(report::Band &band, const TaxInvoicePageLayout &layout)
{
    band.height = taxInvoicePageHeight;
    // The lower copy starts at 529; its last element, the size note, ends at 529 + 507 = 1036,
    // inside the page height of 1047.
    addTaxInvoiceCopy(band, 0, 0, QColor(220, 0, 0), layout);
    addTaxInvoiceCopy(band, 1, taxInvoiceCopyPitch, QColor(0, 0, 200), layout);
}

// When an amount does not fit, the result holds the parties, book, serial and date but no amounts
// or item rows, so the caller must look at the error text before printing. On success the error
// text is left as it was.
TaxInvoicePageData taxInvoicePageData(const report::RowSource &rows, int row,
                                      const TaxInvoicePageInput &input, QString *error)
{
    auto text = [&](const QString &field) { return rows.value(row, field).toString().trimmed(); };
    auto number = [&](const QString &field) { return report::numberOf(rows.value(row, field)); };
    TaxInvoicePageData d;
    // Both arrays follow the order of kTaxPartyNames. The left block is the supplier's: the member
    // for a sale, the customer for a purchase.
    const std::array<QString, 6> member{text(u"eno"_s),     text(u"p_ename"_s), text(u"eowner"_s),
                                        text(u"p_eaddr"_s), text(u"estatus"_s), text(u"eitem"_s)};
    const std::array<QString, 6> customer{text(u"cno"_s),     text(u"cname"_s),   text(u"cowner"_s),
                                          text(u"p_caddr"_s), text(u"cstatus"_s), text(u"citem"_s)};
    d.left = input.sales ? member : customer;
    d.right = input.sales ? customer : member;
    d.book = number(u"tmkun"_s).toPlainText();
    d.volume = number(u"tmho"_s).toPlainText();
    d.serial = taxDigitBoxes(number(u"tmino"_s), 4).boxes;
    // A serial longer than four characters comes back without boxes and prints as four blanks;
    // unlike the amounts, it does not stop the invoice.
    if (d.serial.isEmpty())
        d.serial = QStringList(4);
    const QString date = text(u"tmdate"_s);
    d.year = date.left(4);
    d.month = date.mid(4, 2);
    d.day = date.mid(6, 2);
    // The invoice leaves the company in whole won: supply, tax and total as the window shows
    // them (the stored tax keeps its decimals).
    const WholeWon won = wholeWon(number(u"tmkumk"_s), number(u"tmvat"_s));
    const TaxDigitBoxes kumk = taxDigitBoxes(won.supply, 10);
    const TaxDigitBoxes vat = taxDigitBoxes(won.tax, 9);
    // Both amounts are checked before either is stored. The supply amount has room for ten
    // characters and the tax for nine, a minus sign included; if both overflow, the message names
    // the supply amount.
    if (!kumk.fits || !vat.fits) {
        if (error)
            *error = u"세금계산서 %1-%2의 %3이(가) 칸 수를 넘어 출력할 수 없습니다."_s.arg(
                date, text(u"tmno"_s), kumk.fits ? u"세액"_s : u"공급가액"_s);
        return d;
    }
    d.kumk = kumk.boxes;
    d.vat = vat.boxes;
    // The blank count is that of the supply amount alone: 1250000 has seven digits and leaves
    // three of the ten boxes blank.
    d.blankCount = kumk.blankCount;
    d.site = input.site;
    // The item rows get the same whole-won values as the digit boxes, so their shares add up to
    // the amounts printed above them.
    d.rows = taxItemRows(date, input.lines, won);
    auto amount = [&](const QString &field) {
        const Decimal v = number(field);
        return v.isNull() ? QString() : fFormatAmount(v.round(0));
    };
    // The total comes from the same whole-won values as supply and tax, not from the stored
    // tmtkumk. The payment amounts below are stored values, each rounded by itself, with null left
    // empty.
    d.total = fFormatAmount(won.total);
    d.cash = amount(u"tmckumk"_s);
    d.cheque = amount(u"tmskumk"_s);
    d.note = amount(u"tmnkumk"_s);
    d.credit = amount(u"tmakumk"_s);
    d.receipt = input.receipt;
    return d;
}

// Writes the same data into both copies. Texts and visibility are set in either case, also when a
// value is empty or not split, so nothing depends on what the elements held before.
void fillTaxInvoicePage(report::BandOccurrence &o, const TaxInvoicePageData &d)
{
    for (int copy = 0; copy < 2; ++copy) {
        const QString n = QString::number(copy);
        for (int side = 0; side < 2; ++side) {
            const std::array<QString, 6> &values = side == 0 ? d.left : d.right;
            const QString s = side == 0 ? u"L"_s : u"R"_s;
            for (int f = 0; f < 6; ++f) {
                const QString name = u"qrd"_s + s + kTaxPartyNames[f] + n;
                if (f == 0) {
                    o.setText(name, values[f]);
                    continue;
                }
                // f - 1 turns the index into a TaxPartyField, which has no entry for the
                // registration number. The limit depends on the block, so the same value may be
                // split on one side and not on the other.
                const TaxPartyText t =
                    taxPartySplit(values[f], taxPartyLimit(TaxPartyField(f - 1), side == 1));
                o.setText(name, t.split ? QString() : t.line1);
                // Either the single line or the pair "a" and "b" shows, since they occupy the same
                // cell.
                o.setElementVisible(name, !t.split);
                o.setText(name + u"a"_s, t.line1);
                o.setText(name + u"b"_s, t.line2);
                o.setElementVisible(name + u"a"_s, t.split);
                o.setElementVisible(name + u"b"_s, t.split);
            }
        }
        o.setText(u"qrlBook"_s + n, d.book);
        o.setText(u"qrlVolume"_s + n, d.volume);
        // value(i) gives an empty string past the end of the list, so data with missing boxes
        // leaves them blank.
        for (int i = 0; i < 4; ++i)
            o.setText(u"qrlIno%1_%2"_s.arg(n).arg(i), d.serial.value(i));
        o.setText(u"qrlYear"_s + n, d.year);
        o.setText(u"qrlMonth"_s + n, d.month);
        o.setText(u"qrlDay"_s + n, d.day);
        o.setText(u"qrlBlank"_s + n, QString::number(d.blankCount));
        for (int i = 0; i < 10; ++i)
            o.setText(u"qrlKumk%1_%2"_s.arg(n).arg(i), d.kumk.value(i));
        for (int i = 0; i < 9; ++i)
            o.setText(u"qrlVat%1_%2"_s.arg(n).arg(i), d.vat.value(i));
        o.setText(u"qrlSite"_s + n, d.site);
        // Rows beyond those of the invoice are cleared, so a short invoice leaves the rest of the
        // table empty.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c)
                o.setText(taxCell(copy, r + 1, c + 1),
                          r < d.rows.size() ? d.rows[r][c] : QString());
        o.setText(u"qrlTotal"_s + n, d.total);
        o.setText(u"qrlCash"_s + n, d.cash);
        o.setText(u"qrlCheque"_s + n, d.cheque);
        o.setText(u"qrlNote"_s + n, d.note);
        o.setText(u"qrlCredit"_s + n, d.credit);
        // The circle's position counts from the top of the band, so the lower copy adds its
        // offset: a claim there puts it at 529 + 469 = 998. moveTop keeps its size.
        if (report::ResolvedElement *circle = o.find(u"qrsCircle"_s + n)) {
            const qreal top = (copy == 0 ? 0 : taxInvoiceCopyPitch) + (d.receipt ? 449 : 469);
            circle->rect.moveTop(top);
        }
    }
}

}   // namespace korvo
