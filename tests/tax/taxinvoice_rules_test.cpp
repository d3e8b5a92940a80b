// The tax-invoice rules: line amounts, payment kinds and splits of both sides, locks.
#include "tax/taxinvoice_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Amounts stay text up to here, so no binary fraction gets into the tables.
Decimal dec(const char *text)
{
    return Decimal::fromText(QString::fromLatin1(text));
}

// Comparing plain text also checks the digits kept: 301.5 and 301.50 would differ.
QString txt(const Decimal &d)
{
    return d.toPlainText();
}

// The tax of a taxed line is a tenth of its supply amount, unrounded: 3015 gives 301.5 and a total
// of 3316.5. Otherwise the tax already in the line is kept and only the total is worked out, 1000
// + 7 = 1007.
TEST(TaxInvoiceRules, LineAmounts)
{
    struct Case
    {
        const char *what;
        const char *kumk;
        const char *typedVat;
        bool taxed;
        const char *vat, *total;
    };
    const Case cases[] = {
        {"taxed: 3 x 1,005", "3015", "0", true, "301.5", "3316.5"},
        {"taxed: a typed tax is replaced", "1000", "7", true, "100", "1100"},
        {"exempt keeps the typed tax", "1000", "7", false, "7", "1007"},
        {"exempt without tax", "1000", "0", false, "0", "1000"},
        {"converted (no choice) keeps the tax", "2000", "150", false, "150", "2150"},
        {"a fraction of a won stays", "3.33", "0", true, "0.333", "3.663"},
        {"negative return line", "-500", "0", true, "-50", "-550"},
    };
    for (const Case &c : cases) {
        const LineAmounts a = amountsAfterKumk(dec(c.kumk), dec(c.typedVat), c.taxed);
        EXPECT_EQ(txt(a.vat), QString::fromLatin1(c.vat)) << c.what;
        EXPECT_EQ(txt(a.tkumk), QString::fromLatin1(c.total)) << c.what;
    }
    // A blank amount counts as 0.
    const LineAmounts blank = amountsAfterKumk(Decimal(), Decimal(), true);
    EXPECT_EQ(txt(blank.tkumk), u"0"_s);
}

// A kind is valid for one side only: 5 to 7 for sales, 1 to 4 for purchase. An empty or blank kind
// is told apart from a wrong one.
TEST(TaxInvoiceRules, PaymentKindsAndSplitsOfBothSides)
{
    // The split flag counts only in rows whose check is Ok.
    struct Case
    {
        TradeSide side;
        const char *kind;
        LineKindCheck check;
        bool keepsSplit;
    };
    const auto S = TradeSide::Sales, P = TradeSide::Purchase;
    const Case cases[] = {
        {S, "5", LineKindCheck::Ok, false},    {S, "6", LineKindCheck::Ok, true},
        {S, "7", LineKindCheck::Ok, false},    {S, "1", LineKindCheck::Wrong, false},
        {S, "3", LineKindCheck::Wrong, false}, {S, "", LineKindCheck::Blank, false},
        {S, " ", LineKindCheck::Blank, false}, {S, "x", LineKindCheck::Wrong, false},
        {P, "1", LineKindCheck::Ok, true},     {P, "2", LineKindCheck::Ok, false},
        {P, "3", LineKindCheck::Ok, false},    {P, "4", LineKindCheck::Ok, false},
        {P, "5", LineKindCheck::Wrong, false}, {P, "6", LineKindCheck::Wrong, false},
        {P, "", LineKindCheck::Blank, false},
    };
    for (const Case &c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        EXPECT_EQ(checkLineKind(c.side, kind), c.check) << sideCode(c.side).toStdString() << c.kind;
        if (c.check != LineKindCheck::Ok)
            continue;
        // No value means that the line's own split stays, as for sales kind 6 and purchase kind 1.
        // The other valid kinds put the whole total in the first part and 0 in the second.
        const auto split = splitAmounts(c.side, kind, dec("3316.5"));
        EXPECT_EQ(!split.has_value(), c.keepsSplit) << c.kind;
        if (split) {
            EXPECT_EQ(txt(split->first), u"3316.5"_s);
            EXPECT_EQ(txt(split->second), u"0"_s);
        }
    }
    EXPECT_EQ(defaultPaymentKind(S), u"5"_s);
    EXPECT_EQ(defaultPaymentKind(P), u"3"_s);
    // The names stand beside the kinds one for one, so a kind added to one list needs an entry in
    // the other.
    EXPECT_EQ(paymentKindNames(P).size(), paymentKinds(P).size());
}

// An open date and a window that is not view-only give the full rights; on the sales side, state 1
// or 0 then takes away edit, remove and send but leaves insert and discard. A closed date or a
// view-only window clears every right, while the status text still follows the state.
TEST(TaxInvoiceRules, LockMatrix)
{
    const auto S = TradeSide::Sales, P = TradeSide::Purchase;
    struct Case
    {
        TradeSide side;
        bool viewOnly, dateOpen;
        const char *state;
        TaxLock lock;
    };
    const QString sent = u"HALVEX 발송된 세금계산서!"_s;
    const QString confirmed = u"발송확인한 세금계산서!"_s;
    //                           insert edit  remove discard send status
    const TaxLock all{true, true, true, true, true, {}};
    // Sending belongs to the sales side, so a purchase invoice lacks that right even when nothing
    // is locked.
    const TaxLock allPurchase{true, true, true, true, false, {}};
    // Value-initialised: every right false and no status text.
    const TaxLock none{};
    const Case cases[] = {
        {S, false, true, "3", all},
        {S, false, true, "", all},
        {S, false, true, "1", {true, false, false, true, false, sent}},
        {S, false, true, "0", {true, false, false, true, false, confirmed}},
        {S, false, false, "3", none},
        {S, false, false, "1", {false, false, false, false, false, sent}},
        {S, true, true, "3", none},
        {S, true, true, "0", {false, false, false, false, false, confirmed}},
        {P, false, true, "3", allPurchase},
        // The send state plays no part on the purchase side.
        {P, false, true, "1", allPurchase},
        {P, false, true, "0", allPurchase},
        {P, false, false, "3", none},
        {P, true, true, "3", none},
    };
    for (const Case &c : cases) {
        const TaxLock got =
            taxInvoiceLock({c.side, c.viewOnly, c.dateOpen, QString::fromLatin1(c.state)});
        EXPECT_EQ(got, c.lock) << sideCode(c.side).toStdString() << " view " << c.viewOnly
                               << " open " << c.dateOpen << " state " << c.state;
    }
}

// No value means the line may go. A false second argument refuses on both sides with an empty
// message, and a sent state refuses with a text on the sales side only.
TEST(TaxInvoiceRules, LineDeleteRefusals)
{
    const QString sentText = u"이미 전송된 세금계산서 입니다. 삭제할 수 없습니다."_s;
    EXPECT_FALSE(lineDeleteRefusal(TradeSide::Sales, true, u"3"_s));
    EXPECT_EQ(lineDeleteRefusal(TradeSide::Sales, true, u"1"_s)->message, sentText);
    EXPECT_EQ(lineDeleteRefusal(TradeSide::Sales, true, u"0"_s)->message, sentText);
    EXPECT_EQ(lineDeleteRefusal(TradeSide::Sales, false, u"3"_s)->message, QString());
    EXPECT_FALSE(lineDeleteRefusal(TradeSide::Purchase, true, u"1"_s));
    EXPECT_EQ(lineDeleteRefusal(TradeSide::Purchase, false, u"3"_s)->message, QString());
}

TEST(TaxInvoiceRules, PrintKeyAndStoredText)
{
    // Date and number are followed by two digits taken from the side and the last argument: Sales
    // with 1 ends in 11, Purchase with -1 in 00.
    EXPECT_EQ(taxPrintDateNo(u"20261213"_s, u"0004"_s, TradeSide::Sales, 1), u"20261213000411"_s);
    EXPECT_EQ(taxPrintDateNo(u"20261213"_s, u"0004"_s, TradeSide::Purchase, -1),
              u"20261213000400"_s);
}

}   // namespace
}   // namespace korvo
