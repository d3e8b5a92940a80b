// The texts of the tax-invoice page apart from any print: digit boxes, item rows, party values
// cut by bytes, the window's hand-over and what a run prints.
#include "app/core/commproc.h"
#include "app/print/reportrun.h"
#include "reports/taxinvoice_text.h"
#include "reports/taxinvoiceprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

Decimal dec(const char *text)
{
    // Amounts enter as text, so values such as 0.5 or 1.04 reach Decimal without passing through a
    // binary double, which cannot hold 1.04 exactly.
    return Decimal::fromText(QString::fromLatin1(text));
}

TEST(TaxInvoiceText, DigitBoxesAreRightAlignedWithTheBlankCount)
{
    struct Case
    {
        const char *value;
        int boxes;
        bool fits;
        int blanks;
        QString shown;   // the boxes joined, blanks as "_"
    };
    // Seven digits in ten boxes leave three blanks, and a fraction of .00 takes no box. Zero still
    // prints one digit, so nine boxes leave eight blanks. Ten digits in ten boxes is the upper
    // edge; an eleventh digit, or one box fewer, no longer fits.
    const QList<Case> cases{
        {"1234000", 10, true, 3, u"___1234000"_s},
        {"1234000.00", 10, true, 3, u"___1234000"_s},
        {"7", 4, true, 3, u"___7"_s},
        {"0", 9, true, 8, u"________0"_s},
        {"1234567890", 10, true, 0, u"1234567890"_s},
        {"12345678901", 10, false, 0, QString()},
        {"1234567890", 9, false, 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const TaxDigitBoxes b = taxDigitBoxes(dec(c.value), c.boxes);
        EXPECT_EQ(b.fits, c.fits);
        // A value that does not fit must give no boxes at all, so that no shortened amount can
        // reach the page. Its blank count is left unchecked.
        if (!c.fits) {
            EXPECT_TRUE(b.boxes.isEmpty());
            continue;
        }
        EXPECT_EQ(b.blankCount, c.blanks);
        ASSERT_EQ(b.boxes.size(), c.boxes);
        QString shown;
        // Marking blanks makes the position visible: digits set from the left would read
        // 1234000___ and fail, although the count of blanks is the same.
        for (const QString &box : b.boxes)
            shown += box.isEmpty() ? u"_"_s : box;
        EXPECT_EQ(shown, c.shown);
    }
}

QList<TaxInvoiceLine> taxLines(int count)
{
    // Line i has quantity i, price 1000, supply i * 1000 and tax i * 100, so tax is a tenth of
    // supply and the expected sums below can be worked out by hand.
    QList<TaxInvoiceLine> lines;
    for (int i = 1; i <= count; ++i)
        lines.append({u"자재%1"_s.arg(i), u"규격%1"_s.arg(i), Decimal(i), Decimal(1000),
                      Decimal(i * 1000), Decimal(i * 100), Decimal(i)});
    return lines;
}

// The printed amounts of an invoice whose stored header is the sum of its lines.
WholeWon headerOf(const QList<TaxInvoiceLine> &lines)
{
    Decimal amount(0), vat(0);
    for (const TaxInvoiceLine &l : lines) {
        // A null amount counts as zero, which the line with a null tax in
        // ItemCellsKeepDecimalsAndCutByBytes relies on.
        amount += l.amount.isNull() ? Decimal(0) : l.amount;
        vat += l.vat.isNull() ? Decimal(0) : l.vat;
    }
    // Rounding comes after adding: two taxes of 0.5 give an invoice tax of 1, where rounding them
    // first would give 2.
    return wholeWon(amount, vat);
}

// Up to four lines print as they are; more put the rest into row 4, which then adds up.
TEST(TaxInvoiceText, ItemRowsAddUpToTheInvoice)
{
    // Four is the last count that prints line by line; six and seven make row 4 a collecting row.
    for (int count : {2, 4, 6, 7}) {
        SCOPED_TRACE(count);
        const QList<TaxInvoiceLine> lines = taxLines(count);
        const QList<TaxItemRow> rows = taxItemRows(u"20261210"_s, lines, headerOf(lines));
        ASSERT_EQ(rows.size(), std::min(count, 4));
        EXPECT_EQ(rows[0], (TaxItemRow{u"12.10"_s, u"자재1"_s, u"규격1"_s, u"1"_s, u"1,000"_s,
                                       u"1,000"_s, u"100"_s}));
        if (count <= 4) {
            EXPECT_EQ(rows.last()[1], u"자재%1"_s.arg(count));
            continue;
        }
        int amount = 0;
        for (int i = 4; i <= count; ++i)
            amount += i * 1000;
        EXPECT_EQ(rows[3], (TaxItemRow{u"12.10"_s, u"자재4外"_s, QString(), QString(), QString(),
                                       fFormatAmount(Decimal(amount)),
                                       fFormatAmount(Decimal(amount / 10))}));
    }
}

// The printed item taxes and supply amounts add up to the printed invoice: two lines of tax 0.5
// under an invoice tax of 1 print 1 and nothing, not 1 and 1; with more than four lines row 4
// carries the rest.
TEST(TaxInvoiceText, ItemAmountsAddUpToThePrintedInvoice)
{
    struct Case
    {
        const char *name;
        QList<std::pair<const char *, const char *>> lines;   // supply amount, tax
        QStringList vats, amounts;
    };
    // Rounding line by line would miss the header in these cases. Three supplies of 10.4 round to
    // 30, but their sum 31.2 prints as 31, so the first row takes the extra won. Six taxes of 0.5
    // make 3, which rows 1 to 3 use up, leaving row 4 empty although its own lines hold 1.5. For
    // the return, the single -1 is expected on the second row.
    const QList<Case> cases{
        {"two halves", {{"5", "0.5"}, {"5", "0.5"}}, {u"1"_s, QString()}, {u"5"_s, u"5"_s}},
        {"fractions of supply and tax",
         {{"10.4", "1.04"}, {"10.4", "1.04"}, {"10.4", "1.04"}},
         {u"1"_s, u"1"_s, u"1"_s},
         {u"11"_s, u"10"_s, u"10"_s}},
        {"six halves",
         {{"5", "0.5"}, {"5", "0.5"}, {"5", "0.5"}, {"5", "0.5"}, {"5", "0.5"}, {"5", "0.5"}},
         {u"1"_s, u"1"_s, u"1"_s, QString()},
         {u"5"_s, u"5"_s, u"5"_s, u"15"_s}},
        {"a returned half",
         {{"-5", "-0.5"}, {"-5", "-0.5"}},
         {QString(), u"-1"_s},
         {u"-5"_s, u"-5"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<TaxInvoiceLine> lines;
        // The quantity is 1, so the same value serves as price and supply amount. The last field
        // numbers the lines from 1, as taxLines does.
        for (const auto &[amount, vat] : c.lines)
            lines.append({u"자재"_s, QString(), dec("1"), dec(amount), dec(amount), dec(vat),
                          Decimal(int(lines.size()) + 1)});
        const WholeWon won = headerOf(lines);
        const QList<TaxItemRow> rows = taxItemRows(u"20261210"_s, lines, won);
        QStringList vats, amounts;
        Decimal vatSum(0), amountSum(0);
        // Cell 5 holds the supply amount and cell 6 the tax. A zero prints as an empty cell, so
        // empty is read back as 0, and the grouping commas are removed before parsing.
        for (const TaxItemRow &r : rows) {
            amounts << r[5];
            vats << r[6];
            amountSum +=
                r[5].isEmpty() ? Decimal(0) : Decimal::fromText(QString(r[5]).remove(u','));
            vatSum += r[6].isEmpty() ? Decimal(0) : Decimal::fromText(QString(r[6]).remove(u','));
        }
        EXPECT_EQ(vats, c.vats);
        EXPECT_EQ(amounts, c.amounts);
        // These sums are checked against the header as well as the listed texts, so a wrong
        // expectation in the table cannot hide rows that do not add up.
        EXPECT_EQ(vatSum, won.tax);
        EXPECT_EQ(amountSum, won.supply);
        EXPECT_EQ(amountSum + vatSum, won.total);
    }
}

TEST(TaxInvoiceText, ItemCellsKeepDecimalsAndCutByBytes)
{
    // A Hangul syllable counts as two bytes. The first name is cut to 12 syllables, 24 bytes,
    // because a thirteenth would end at byte 26; the second fills exactly 25 bytes and stays
    // whole. The size text is cut from 19 to 15 bytes.
    QList<TaxInvoiceLine> lines{
        {u"가나다라마바사아자차카타파하거"_s /* 30 bytes */, u"1234567890123456789"_s, dec("1.5"),
         dec("1200.5"), dec("1800.75"), dec("0"), Decimal(1)},
        {u"A가나다라마바사아자차카타"_s /* 25 bytes */, QString(), dec("2.60"), dec("0"), dec("0"),
         Decimal(), Decimal(2)},
    };
    const QList<TaxItemRow> rows = taxItemRows(u"20260105"_s, lines, headerOf(lines));
    ASSERT_EQ(rows.size(), 2);
    // Quantities keep their decimals; prices and amounts print in whole won as the window shows.
    EXPECT_EQ(rows[0], (TaxItemRow{u"01.05"_s, u"가나다라마바사아자차카타"_s, u"123456789012345"_s,
                                   u"1.5"_s, u"1,201"_s, u"1,801"_s, QString()}));
    EXPECT_EQ(rows[1][1], u"A가나다라마바사아자차카타"_s);
    EXPECT_EQ(rows[1][3], u"2.6"_s);
    // A zero price leaves its cell empty rather than printing 0.
    EXPECT_EQ(rows[1][4], QString());
}

TEST(TaxInvoiceText, LongPartyValuesTakeTwoLinesWithoutSplittingASyllable)
{
    struct Case
    {
        QString value;
        int limit;
        bool split;
        QString line1, line2;
    };
    // A value that exactly fills its limit stays on one line: eight syllables at 16 bytes, four at
    // 8. In the last case the brackets take one byte each, so "(주)홍길" fills the 8 bytes and the
    // final syllable moves down.
    const QList<Case> cases{
        // 20 bytes on a 16-byte block: the syllable at the break moves to the second line.
        {u"A가나다라마바사아BCD"_s, 16, true, u"A가나다라마바사"_s, u"아BCD"_s},
        {u"가나다라마바사아자차"_s, 16, true, u"가나다라마바사아"_s, u"자차"_s},
        {u"가나다라마바사아"_s, 16, false, u"가나다라마바사아"_s, QString()},
        {u"홍길동전"_s, 8, false, u"홍길동전"_s, QString()},
        {u"(주)홍길동"_s, 8, true, u"(주)홍길"_s, u"동"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.value));
        const TaxPartyText t = taxPartySplit(c.value, c.limit);
        EXPECT_EQ(t.split, c.split);
        EXPECT_EQ(t.line1, c.line1);
        EXPECT_EQ(t.line2, c.line2);
    }
    // The name limits match the page: SidesSealAndLongNames breaks the same name at 16 bytes in
    // the left block and at 18 in the right one.
    EXPECT_EQ(taxPartyLimit(TaxPartyField::Name, false), 16);
    EXPECT_EQ(taxPartyLimit(TaxPartyField::Name, true), 18);
    EXPECT_EQ(taxPartyLimit(TaxPartyField::Address, true), 38);
    EXPECT_EQ(taxPartyLimit(TaxPartyField::Item, false), 18);
}

TEST(TaxInvoiceText, HandOverKeyAndRuns)
{
    // The key is eight digits of date, four of invoice number, then one flag for sales and one for
    // receipt. Here that is 20261210, 0007, 1 and 1.
    const TaxPrintKey sales = taxPrintKey(u"20261210000711"_s);
    EXPECT_TRUE(sales.valid && sales.sales && sales.receipt);
    EXPECT_EQ(sales.date + sales.number, u"202612100007"_s);
    const TaxPrintKey purchase = taxPrintKey(u"20261210000700"_s);
    EXPECT_TRUE(purchase.valid);
    EXPECT_FALSE(purchase.sales || purchase.receipt);
    // With thirteen characters the last flag is missing, and the key is rejected as a whole.
    EXPECT_FALSE(taxPrintKey(u"2026121000071"_s).valid);

    PrintRequest request;
    request.gsPrtDateNo = u"20261210000700"_s;
    request.gsPrtSiteName = u"현장"_s;
    // Without a report centre the run covers the one invoice handed over: the warehouse code
    // passed in is kept, and the range start is the key without its two flags.
    const TaxInvoiceRun window = taxInvoiceRun(request, nullptr, false, false, u"$$$$"_s, u"U1"_s);
    EXPECT_FALSE(window.sales);
    EXPECT_TRUE(window.siteText.isEmpty());   // a purchase invoice shows no site
    EXPECT_EQ(window.query.scode, u"$$$$"_s);
    EXPECT_EQ(window.query.fromDateNo, u"202612100007"_s);

    ReportCentreChoices centre;
    // The bounds join date and number, so 0000 and 9999 take in whole days at both ends.
    centre.fromDateNo = u"202612010000"_s;
    centre.toDateNo = u"202612319999"_s;
    centre.linkedStatements = true;
    const TaxInvoiceRun sold = taxInvoiceRun({}, &centre, true, true, u"$$$$"_s, u"U1"_s);
    EXPECT_TRUE(sold.sales && sold.statements && sold.siteFromInvoice && sold.halfStatements);
    // A range has no key to read the receipt flag from; RangeOrderAndSides shows the circle
    // following what is stored with the invoice.
    EXPECT_FALSE(sold.receiptFromKey);
    EXPECT_TRUE(sold.query.scode.isEmpty());
    EXPECT_EQ(sold.query.userId, u"U1"_s);
    // linkedStatements stays on from above, so this shows that the purchase side overrides it.
    centre.purchaseSide = true;
    const TaxInvoiceRun bought = taxInvoiceRun({}, &centre, true, false, u"$$$$"_s, u"U1"_s);
    EXPECT_FALSE(bought.sales || bought.statements || bought.siteFromInvoice);
    // A range run without a centre leaves both bounds empty instead of failing on the null
    // pointer.
    const TaxInvoiceRun none = taxInvoiceRun({}, nullptr, true, false, u"$$$$"_s, u"U1"_s);
    EXPECT_TRUE(none.query.fromDateNo.isEmpty() && none.query.toDateNo.isEmpty());
}

}   // namespace
}   // namespace korvo
