// The rules of the older sales-invoice flow with the e-invoice service: keys, states and their
// buttons, the date window, the month rule, the columns of the service's tables, removal modes
// and the discard notice.
#include "tax/einvoice_rules.h"

#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo::einvoice {
namespace {

// The state columns of a row; the rest blank.
BillRow bill(const QString &status, const QString &process = {}, const QString &statusCode = {},
             const QString &result = {}, const QString &fail = {}, const QString &attach = {})
{
    // Only these six columns are set. delStatus keeps its default, which must count as live:
    // invoiceState treats a row marked D as absent, and then even a SAV row would come out as
    // kLocked instead of kEditable.
    BillRow r;
    r.status = status;
    r.processCode = process;
    r.statusCode = statusCode;
    r.resultCode = result;
    r.failCode = fail;
    r.supAttach = attach;
    return r;
}

TEST(EinvoiceKeys, BillKeyOfA1)
{
    const QString key = billKey(u"A1"_s, u"20220115"_s, u"0002"_s);
    // The member id and the $$$$ part are each padded to ten characters, so the length is 10 + 1 +
    // 10 + 1 + 12 + 2 = 36 for a short member id as well as a full one.
    EXPECT_EQ(key, u"A1        -$$$$      -202201150002-1"_s);
    EXPECT_EQ(key.size(), 36);
    // Splitting takes the padding off again, but leaves date and number joined as one
    // twelve-character part. The closing -1 is not handed back.
    EXPECT_EQ(splitBillKey(key), (BillKeyParts{u"A1"_s, u"$$$$"_s, u"202201150002"_s}));
    // A member id of the full width leaves no blank.
    EXPECT_EQ(splitBillKey(billKey(u"ABCDEFGHIJ"_s, u"20211201"_s, u"0010"_s)).member,
              u"ABCDEFGHIJ"_s);
}

TEST(EinvoiceKeys, IssueIdShapeAndOneGenerator)
{
    // The id is the eight-digit date, the fixed run 41000070 and the eight-character random key,
    // 24 in all. The size is asserted first because the loop takes what follows position 16 as the
    // random part.
    const QString id = issueId(u"20220115"_s, randomKey());
    ASSERT_EQ(id.size(), 24);
    EXPECT_TRUE(id.startsWith(u"2022011541000070"_s));
    for (QChar ch : id.mid(16))
        EXPECT_TRUE(kKeyAlphabet.contains(ch)) << qPrintable(id);
    // Keys drawn back to back (within one clock tick) differ: the generator is not reseeded.
    QSet<QString> keys;
    for (int i = 0; i < 200; ++i)
        keys.insert(randomKey());
    // A set drops duplicates, so one repeated key would already bring the count down to 199.
    EXPECT_EQ(keys.size(), 200);
    // Every character of the alphabet can come up.
    QRandomGenerator fixed(7);
    QSet<QChar> seen;
    // The generator with a fixed seed makes the same draws on each run, so this check cannot fail
    // by chance. 400 keys of eight characters give 3200 draws.
    for (int i = 0; i < 400; ++i)
        for (QChar ch : randomKey(fixed))
            seen.insert(ch);
    // Equality also requires that the alphabet lists no character twice, since the set would count
    // it once.
    EXPECT_EQ(seen.size(), kKeyAlphabet.size());
}

TEST(EinvoiceKeys, ServiceKey)
{
    // The date part has a fixed width of eight, which is what lets doc_seq follow without a
    // separator and still be parted from it: 20220115 and 37 give 2022011537.
    EXPECT_EQ(serviceKey(u"20220115"_s, 37), u"2022011537"_s);
    const auto k = parseServiceKey(u"2022011537"_s);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->docNum, u"20220115"_s);
    EXPECT_EQ(k->docSeq, 37);
    // A date with nothing after it, or with something that is not a number, gives no key at all
    // instead of one with doc_seq 0.
    EXPECT_FALSE(parseServiceKey(u"20220115"_s));
    EXPECT_FALSE(parseServiceKey(u"20220115x"_s));
}

// A state read, its code and label, and the buttons of an open invoice with that code.
TEST(EinvoiceStates, StateCodeAndButtons)
{
    struct Case
    {
        const char *what;
        BillRow row;
        int code;
        QString label;
        bool remove, discard, issue, edit;
    };
    // Eight blanks hold the place of the statement mark in the label. In a fixed-width font the
    // mark takes the same room: two Hangul syllables of two columns each, then four narrow
    // characters.
    const QString pad(8, u' ');
    // Under NLF the process code decides which column explains the result. With 01 it is the
    // status code, and a bare ERR there passes the question on to the result code, as with ERR007.
    // With 03 it is the fail code. A status or process code that is not known is kLocked with only
    // the blanks as label, so it opens none of the four buttons that change the invoice.
    const Case cases[] = {
        {"SAV", bill(u"SAV"_s), kEditable, pad + u"전자세금계산서 저장"_s, true, true, true, true},
        {"SAV with a statement", bill(u"SAV"_s, QString(), QString(), QString(), QString(), u"Y"_s),
         kEditable, u"거래(Y) 전자세금계산서 저장"_s, true, true, true, true},
        {"ERR", bill(u"ERR"_s), kEditable, pad + u"전자세금계산서 교부에러"_s, true, true, true,
         true},
        {"SND", bill(u"SND"_s), kLocked, pad + u"전자세금계산서 발행"_s, false, false, false,
         false},
        {"RDY", bill(u"RDY"_s), kLocked, pad + u"업체전달준비중"_s, false, false, false, false},
        {"NLR", bill(u"NLR"_s), kLocked, pad + u"국세청 응답대기중"_s, false, false, false, false},
        {"unknown status", bill(u"XYZ"_s), kLocked, pad, false, false, false, false},
        {"CAN", bill(u"CAN"_s), kRefused, pad + u"전자세금계산서 반려"_s, false, true, false,
         false},
        {"01 SUC001", bill(u"NLF"_s, u"01"_s, u"SUC001"_s), kLocked,
         pad + u"국세청처리완료 (전송성공)"_s, false, false, false, false},
        {"01 status code error", bill(u"NLF"_s, u"01"_s, u"ERR002"_s), kRefused,
         pad + u"국세청처리완료 공급받는자 사업자번호 오류"_s, false, true, false, false},
        {"01 result code error", bill(u"NLF"_s, u"01"_s, u"ERR"_s, u"ERR007"_s), kRefused,
         pad + u"국세청처리완료 공급가액, 세액 오류"_s, false, true, false, false},
        {"02", bill(u"NLF"_s, u"02"_s), kLocked, pad + u"국세청 처리중"_s, false, false, false,
         false},
        {"03", bill(u"NLF"_s, u"03"_s, QString(), QString(), u"SYS002"_s), kRefused,
         pad + u"국세청 처리불가 중복된 SubmitID"_s, false, true, false, false},
        {"other result", bill(u"NLF"_s, u"09"_s), kLocked, pad, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A document number and two true flags stand for an issued invoice whose row could be
        // read, so the code and label depend on the row alone.
        const EntryState state = invoiceState(u"37"_s, true, true, c.row);
        EXPECT_EQ(state.code, c.code);
        EXPECT_EQ(state.label, c.label);
        // With view only off and the date open, the code alone settles the four changing buttons:
        // kEditable allows all of them, kRefused only discard, kLocked none. Insert and send do
        // not depend on it here.
        const OldLock lock = oldInvoiceLock({false, true, state.code, false, false, false});
        EXPECT_EQ(lock.remove, c.remove);
        EXPECT_EQ(lock.discard, c.discard);
        EXPECT_EQ(lock.issue, c.issue);
        EXPECT_EQ(lock.edit, c.edit);
        EXPECT_TRUE(lock.insert);
        EXPECT_TRUE(lock.send);
    }
}

TEST(EinvoiceStates, WithoutRowOrService)
{
    const BillRow sav = bill(u"SAV"_s);
    // The document number is judged before anything else. Blank or 0 means never issued, even when
    // a row is passed along, as here, or when a flag is false, as in the next check.
    EXPECT_EQ(invoiceState(u""_s, true, true, sav).code, kNeverIssued);
    EXPECT_EQ(invoiceState(u"0"_s, true, false, std::nullopt).code, kNeverIssued);
    // If either flag is false the answer is kUnknown, and a row that happens to be there does not
    // change that. kLocked in contrast needs both flags true and no live row.
    EXPECT_EQ(invoiceState(u"37"_s, false, true, sav).code, kUnknown);
    EXPECT_EQ(invoiceState(u"37"_s, true, false, std::nullopt).code, kUnknown);
    EXPECT_EQ(invoiceState(u"37"_s, true, true, std::nullopt).code, kLocked);
    // A row marked discarded, in either case, counts as absent.
    for (const QString &mark : {u"D"_s, u"d"_s}) {
        BillRow gone = sav;
        gone.delStatus = mark;
        EXPECT_FALSE(isLiveRow(gone));
        EXPECT_EQ(invoiceState(u"37"_s, true, true, gone).code, kLocked);
    }
    BillRow live = sav;
    live.delStatus = u"N"_s;
    EXPECT_TRUE(isLiveRow(live));
}

TEST(EinvoiceStates, ListTexts)
{
    // These short texts are separate from the labels of invoiceState. For NLF the process code
    // decides: 01 gives the success text only for SUC001 and otherwise shows the raw code, 02
    // reads the same as NLR, and 03 needs no fail code. An unknown status gives an empty text.
    const std::pair<BillRow, QString> cases[] = {
        {bill(u"RDY"_s), u"전달준비"_s},
        {bill(u"SAV"_s), u"저장"_s},
        {bill(u"SND"_s), u"업체전달"_s},
        {bill(u"RCV"_s), u"업체수신"_s},
        {bill(u"ACK"_s), u"업체승인"_s},
        {bill(u"CAN"_s), u"반려"_s},
        {bill(u"ERR"_s), u"에러"_s},
        {bill(u"CCR"_s), u"세금계산서"_s},
        {bill(u"FIN"_s), u"종료"_s},
        {bill(u"NLR"_s), u"국세청전송중"_s},
        {bill(u"NLF"_s, u"01"_s, u"SUC001"_s), u"국세청신고성공"_s},
        {bill(u"NLF"_s, u"01"_s, u"ERR001"_s), u"ERR001"_s},
        {bill(u"NLF"_s, u"02"_s), u"국세청전송중"_s},
        {bill(u"NLF"_s, u"03"_s), u"처리불가"_s},
        {bill(u"XYZ"_s), QString()},
    };
    for (const auto &[row, text] : cases)
        EXPECT_EQ(listStateText(row), text) << qPrintable(row.status);
}

TEST(EinvoiceLocks, Matrix)
{
    struct Case
    {
        const char *what;
        // Both structs are filled by position. The input starts with view only, date open and the
        // state code; swapping two of its bool members would still compile and quietly change what
        // each case means.
        OldLockInput in;
        OldLock out;   // insert, send, remove, discard, issue, edit
    };
    // View only wins over everything: its two cases set all other flags and still expect {}, which
    // is every button off. Compare the open and sent cases with the same code: sending takes away
    // send, remove and edit, but leaves discard and issue for codes 0 and 2. On a closed date with
    // code 2 only issue is left.
    const Case cases[] = {
        {"view only, never issued", {true, true, kNeverIssued, true, true, true}, {}},
        {"view only, saved", {true, true, kEditable, true, true, true}, {}},
        {"open 0",
         {false, true, kNeverIssued, false, false, false},
         {true, true, true, true, true, true}},
        {"open 9",
         {false, true, kUnknown, false, false, false},
         {true, true, false, false, false, false}},
        {"open 3",
         {false, true, kRefused, false, false, false},
         {true, true, false, true, false, false}},
        {"sent 0",
         {false, false, kNeverIssued, true, false, true},
         {true, false, false, true, true, false}},
        {"sent 2",
         {false, false, kEditable, true, false, true},
         {true, false, false, true, true, false}},
        {"sent 1",
         {false, false, kLocked, true, false, true},
         {true, false, false, false, false, false}},
        {"sent 3",
         {false, false, kRefused, true, false, true},
         {true, false, false, true, false, false}},
        {"closed date 2",
         {false, false, kEditable, false, false, false},
         {false, false, false, false, true, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(oldInvoiceLock(c.in), c.out) << c.what;
}

TEST(EinvoiceIssue, DateWindow)
{
    struct Case
    {
        const char *date, *server;
        IssueDate out;
    };
    // A date after the server's is in advance. A date in the server's month passes, and one in the
    // month before passes through day 11: 20211130 is accepted on 20211211 and refused on
    // 20211212. Two months back is refused even early in the month, so 20211031 fails on 20211205.
    const Case cases[] = {
        {"20211206", "20211205", IssueDate::InAdvance},
        {"20211205", "20211205", IssueDate::Ok},
        {"20211201", "20211205", IssueDate::Ok},
        {"20211130", "20211205", IssueDate::Ok},
        {"20211130", "20211211", IssueDate::Ok},
        {"20211130", "20211212", IssueDate::OutOfPeriod},
        {"20211031", "20211205", IssueDate::OutOfPeriod},
        {"20211001", "20211101", IssueDate::Ok},
        {"20211231", "20220105", IssueDate::Ok},   // across the year
        {"20211130", "20220105", IssueDate::OutOfPeriod},
    };
    for (const Case &c : cases)
        EXPECT_EQ(issueDateCheck(QString::fromLatin1(c.date), QString::fromLatin1(c.server)), c.out)
            << c.date << " on " << c.server;
    EXPECT_TRUE(issueDateMessage(IssueDate::InAdvance).startsWith(u"전자세금계산서 선발행은"_s));
    EXPECT_TRUE(
        issueDateMessage(IssueDate::OutOfPeriod).startsWith(u"전자세금계산서 전송기간을"_s));
}

TEST(EinvoiceIssue, MonthRule)
{
    // The cut lies between December 2021 and January 2022; the other two months check that it
    // holds well away from the edge on both sides.
    EXPECT_TRUE(serviceMonthShown(u"202112"_s));
    EXPECT_TRUE(serviceMonthShown(u"202001"_s));
    EXPECT_FALSE(serviceMonthShown(u"202201"_s));
    EXPECT_FALSE(serviceMonthShown(u"202310"_s));
}

TEST(EinvoiceIssue, RequiredBoxesInOrder)
{
    IssueBoxes full{u"123-45-67890"_s, u"건설"_s,   u"김"_s,   u"이"_s,   u"서울"_s,
                    u"부산"_s,         u"도소매"_s, u"건설"_s, u"자재"_s, u"토목"_s,
                    u"박"_s,           u"b@x"_s,    u"최"_s,   u"s@x"_s,  true};
    EXPECT_EQ(missingBoxMessage(full), QString());
    IssueBoxes b = full;
    // Three blanks count as missing, just like the cleared supplier mail. With both mails gone
    // only the first in the order of checks is named, the buyer's. Clearing the registration
    // number as well moves the message to that one, as it is checked earlier.
    b.buyerMail = u"   "_s;
    b.supplierMail.clear();
    EXPECT_EQ(missingBoxMessage(b), u"공급받는자 이메일이 없습니다."_s);
    b.buyerRegnum.clear();
    EXPECT_EQ(missingBoxMessage(b), u"사업자 등록번호가 없습니다."_s);
    // Starting again from the full set leaves the missing lines as the only gap, so an earlier
    // message cannot cover this one.
    b = full;
    b.hasLines = false;
    EXPECT_EQ(missingBoxMessage(b), u"계산서 내용이 없습니다."_s);
}

BillInput sampleBill()
{
    // The document date and the clock lie on different days, so a column that took the wrong one
    // would show. newRow and attach keep their defaults, which the tests rely on as a new row
    // without an attachment.
    BillInput in;
    in.docNum = u"20211130"_s;
    in.sellerId = u"seller"_s;
    in.issueId = u"2021113041000070abcdefgh"_s;
    in.taxKind = u"0"_s;
    in.egubn = u"1"_s;
    in.supplier = {u"111-11-11111"_s, u"공급사"_s, u"김"_s, u"서울"_s, u"도소매"_s,
                   u"자재"_s,         {},          u"최"_s, u"s@x"_s,  u"010-1-2"_s};
    in.buyer = {u"222-22-22222"_s, u"O'Neil 건설"_s, u"이"_s, u"부산"_s, u"건설"_s,
                u"토목"_s,         u"현장1"_s,       u"박"_s, u"b@x"_s,  u"010-3-4"_s};
    in.supply = Decimal::fromText(u"1005");
    in.tax = Decimal::fromText(u"100.5");
    in.total = Decimal::fromText(u"1105.5");
    in.lineCount = 2;
    in.key = billKey(u"A1"_s, u"20211130"_s, u"0001"_s);
    in.firstLineKind = u"5"_s;
    in.claim = u"0"_s;
    in.now = QDateTime(QDate(2021, 12, 1), QTime(0, 5, 9));
    return in;
}

TEST(EinvoiceColumns, TaxBill)
{
    BillInput in = sampleBill();
    Columns c = billColumns(in);
    // The first column tells the two forms apart: a new row starts with doc_num, an existing one
    // with del_status. An update names doc_num in its where clause, so it need not be among the
    // columns set.
    EXPECT_EQ(c.first().first, u"doc_num"_s);
    EXPECT_EQ(columnValue(c, u"issue_id"_s).toString(), in.issueId);
    EXPECT_EQ(columnValue(c, u"succ_xml_file"_s).toString(), u" "_s);
    EXPECT_EQ(columnValue(c, u"doc_type"_s).toString(), u"01"_s);
    EXPECT_EQ(columnValue(c, u"tax_kind"_s).toString(), u"1"_s);
    EXPECT_EQ(columnValue(c, u"tax_type_code"_s).toString(), u"0101"_s);
    EXPECT_EQ(columnValue(c, u"biz_gubun"_s).toString(), u"02"_s);
    EXPECT_EQ(columnValue(c, u"buy_company"_s).toString(), u"O'Neil 건설"_s);
    EXPECT_EQ(columnValue(c, u"buy_empsector"_s).toString(), u"현장1"_s);
    EXPECT_EQ(columnValue(c, u"sup_attach"_s).toString(), u"N"_s);
    // Whole won as the invoice window shows them; the total is the sum of the two.
    EXPECT_EQ(columnValue(c, u"tax_supprice"_s).toString(), u"1005"_s);
    // A half is rounded up: 100.5 becomes 101, and 1005 + 101 = 1106.
    EXPECT_EQ(columnValue(c, u"tax_taxprice"_s).toString(), u"101"_s);
    EXPECT_EQ(columnValue(c, u"pay_totalprice"_s).toString(), u"1106"_s);
    EXPECT_EQ(columnValue(c, u"item_num"_s).toString(), u"2"_s);
    EXPECT_EQ(columnValue(c, u"status"_s).toString(), u"SAV"_s);
    EXPECT_EQ(columnValue(c, u"b_status"_s).toString(), in.key);
    EXPECT_EQ(columnValue(c, u"pay_way"_s).toString(), u"40"_s);
    EXPECT_EQ(columnValue(c, u"pay_chk"_s).toString(), u"02"_s);
    // Date and time of one reading of the server clock (never the sign-in date with today's time).
    EXPECT_EQ(columnValue(c, u"sbm_tm"_s).toString(), u"20211201000509"_s);
    EXPECT_EQ(columnValue(c, u"reg_date"_s).toString(), u"2021-12-01 00:05:09"_s);

    // An existing row: no new-row columns; exempt; other kinds and claims.
    in.newRow = false;
    in.taxKind = u"1"_s;
    in.egubn = u"9"_s;
    in.attach = true;
    in.firstLineKind = u"6"_s;
    in.claim = u"1"_s;
    // Several inputs changed at once, so a wrong pay_way or pay_chk has to be followed back to its
    // input in billColumns.
    c = billColumns(in);
    EXPECT_EQ(c.first().first, u"del_status"_s);
    // columnValue answers an invalid QVariant for a column that is not in the list. That differs
    // from a column written empty: an update built from this list leaves the stored issue_id as it
    // is.
    EXPECT_FALSE(columnValue(c, u"issue_id"_s).isValid());
    EXPECT_FALSE(columnValue(c, u"biz_gubun"_s).isValid());
    EXPECT_EQ(columnValue(c, u"doc_type"_s).toString(), u"03"_s);
    EXPECT_EQ(columnValue(c, u"tax_kind"_s).toString(), u"2"_s);
    EXPECT_EQ(columnValue(c, u"tax_type_code"_s).toString(), u"0301"_s);
    EXPECT_EQ(columnValue(c, u"sup_attach"_s).toString(), u"Y"_s);
    EXPECT_EQ(columnValue(c, u"pay_way"_s).toString(), u"10"_s);
    EXPECT_EQ(columnValue(c, u"pay_chk"_s).toString(), u"01"_s);
    // A converted invoice (no taxation choice) writes none of the three.
    in.taxKind = u"2"_s;
    c = billColumns(in);
    for (const QString &name : {u"doc_type"_s, u"tax_kind"_s, u"tax_type_code"_s})
        EXPECT_FALSE(columnValue(c, name).isValid()) << qPrintable(name);
}

TEST(EinvoiceColumns, ItemsFromLinesAndStatements)
{
    // The tax of 77 is deliberately not a tenth of 1005, so a computed tax could not pass for the
    // typed one.
    const QVariantMap line{{u"tdseq"_s, 2},          {u"tddate"_s, u"        "_s},
                           {u"tdname"_s, u"철근"_s}, {u"tdsize"_s, u"D10"_s},
                           {u"tdqty"_s, u"3"_s},     {u"tdupr"_s, u"335"_s},
                           {u"tdkumk"_s, u"1005"_s}, {u"tdvat"_s, u"77"_s},
                           {u"tdremark"_s, u"r"_s},  {u"tdsno"_s, u"4"_s}};
    const ServiceItem item = invoiceLineItem(line, u"20211130"_s);
    EXPECT_EQ(item.seq, 2);
    EXPECT_EQ(item.gendate, u"11-30"_s);     // a blank line date takes the invoice date
    EXPECT_EQ(item.tax.toText(), u"77"_s);   // the tax as typed
    QVariantMap dated = line;
    dated[u"tddate"_s] = u"20211105"_s;
    EXPECT_EQ(invoiceLineItem(dated, u"20211130"_s).gendate, u"11-05"_s);

    const QDateTime now(QDate(2021, 12, 1), QTime(9, 0, 0));
    // The line's tdsno of 4 becomes item_code for a bill item; the statement item table gets the
    // same item without that column.
    const Columns bi = billItemColumns(u"20211130"_s, 37, item, now);
    EXPECT_EQ(columnValue(bi, u"doc_seq"_s).toLongLong(), 37);
    EXPECT_EQ(columnValue(bi, u"item_code"_s).toString(), u"4"_s);
    EXPECT_EQ(columnValue(bi, u"item_danga"_s).toString(), u"335"_s);
    EXPECT_FALSE(
        columnValue(dealItemColumns(u"20211130"_s, 5, item, now), u"item_code"_s).isValid());

    // A statement line has no tax of its own, so a tenth of the amount is taken and cut toward
    // zero. 1009.99 gives 100.999 and so 100, and 99 gives 9. For -1005 the tenth is -100.5, which
    // becomes -100; rounding down would give -101.
    const std::pair<const char *, const char *> taxes[] = {
        {"1005", "100"}, {"1009.99", "100"}, {"99", "9"}, {"-1005", "-100"}, {"0", "0"}};
    for (const auto &[amount, tax] : taxes) {
        const QVariantMap sl{{u"trdate"_s, u"20211103"_s},
                             {u"stname"_s, u"합판"_s},
                             {u"stsize"_s, u"12T"_s},
                             {u"sdqty"_s, u"1"_s},
                             {u"sdupr"_s, QString::fromLatin1(amount)},
                             {u"sdkumk"_s, QString::fromLatin1(amount)},
                             {u"sdremark"_s, u""_s}};
        const ServiceItem s = statementLineItem(sl, 3);
        EXPECT_EQ(s.tax.toText(), QString::fromLatin1(tax)) << amount;
        EXPECT_EQ(s.seq, 3);
        EXPECT_EQ(s.gendate, u"11-03"_s);
    }
}

TEST(EinvoiceColumns, DealStatementCopiesTheBill)
{
    const BillInput in = sampleBill();
    // This local name hides the bill() helper for the rest of the test. The statement's columns
    // are built from it, so billColumns has to run first.
    const Columns bill = billColumns(in);
    const QDateTime now(QDate(2021, 12, 1), QTime(9, 0, 0));
    // The amounts go in unrounded and are brought to whole won here again, the same way as for the
    // bill. The 37 is the bill's doc_seq: joined with the date it becomes taxbill_docnum, the link
    // from the statement back to its bill.
    Columns d = dealColumns(bill, true, 37, u"20211130"_s, in.supply, in.tax, in.total, now);
    EXPECT_EQ(columnValue(d, u"doc_num"_s).toString(), u"20211130"_s);
    EXPECT_EQ(columnValue(d, u"user_id"_s).toString(), u"seller"_s);
    EXPECT_EQ(columnValue(d, u"buy_empmobile"_s).toString(), u"010-3-4"_s);
    EXPECT_EQ(columnValue(d, u"status"_s).toString(), u"SAV"_s);
    EXPECT_EQ(columnValue(d, u"tax_gendate"_s).toString(), u"2021-11-30"_s);
    EXPECT_EQ(columnValue(d, u"taxbill_docnum"_s).toString(), u"2021113037"_s);
    EXPECT_EQ(columnValue(d, u"tax_attach"_s).toInt(), 1);
    EXPECT_EQ(columnValue(d, u"tax_taxprice"_s).toString(), u"101"_s);   // 100.5 stored
    EXPECT_EQ(columnValue(d, u"pay_totalprice"_s).toString(), u"1106"_s);
    EXPECT_FALSE(columnValue(d, u"sup_empsector"_s).isValid());
    EXPECT_FALSE(columnValue(d, u"b_status"_s).isValid());
    d = dealColumns(bill, false, 37, u"20211130"_s, in.supply, in.tax, in.total, now);
    EXPECT_FALSE(columnValue(d, u"doc_num"_s).isValid());
}

TEST(EinvoiceColumns, Customer)
{
    CustomerInput in;
    in.sellerId = u"seller"_s;
    in.buyer.company = u"O'Neil"_s;
    in.telArea = u"02"_s;
    in.tel = u"123-4567"_s;
    // A blank area code counts as none, so the fax number comes out without a leading hyphen,
    // while 02 and 123-4567 are joined by one.
    in.faxArea = u" "_s;
    in.fax = u"765-4321"_s;
    in.zip = u"06236"_s;
    const Columns c = customerColumns(in);
    EXPECT_EQ(columnValue(c, u"company_tel"_s).toString(), u"02-123-4567"_s);
    EXPECT_EQ(columnValue(c, u"cust_telno"_s).toString(), u"02-123-4567"_s);
    EXPECT_EQ(columnValue(c, u"cust_faxno"_s).toString(), u"765-4321"_s);
    EXPECT_EQ(columnValue(c, u"zip_code"_s).toString(), u"06236"_s);
    EXPECT_EQ(columnValue(c, u"cust_gubun"_s).toString(), u"01"_s);
    EXPECT_EQ(columnValue(c, u"sms_send"_s).toString(), u"Y"_s);
    // The apostrophe travels as a bound value, never inside the statement's text.
    const auto st = insertStatement(u"CUSTOMER"_s, c);
    ASSERT_TRUE(st);
    EXPECT_FALSE(st->sql.contains(u"O'Neil"_s));
    // One placeholder for each column: a value written into the text, or a column left out, would
    // break the match with the bound values.
    EXPECT_EQ(st->sql.count(u'?'), c.size());
    EXPECT_TRUE(st->values.contains(QVariant(u"O'Neil"_s)));
}

TEST(EinvoiceStatements, FixedTablesOnly)
{
    const Columns c{{u"status"_s, u"SAV"_s}};
    // Table and column names cannot be bound as values, so they are checked before they enter the
    // text. An unlisted table, a listed one with more text behind it and a column name holding an
    // expression all give no statement.
    EXPECT_FALSE(insertStatement(u"g4_member"_s, c));
    EXPECT_FALSE(insertStatement(u"TAX_BILL; drop table x"_s, c));
    EXPECT_FALSE(insertStatement(u"TAX_BILL"_s, {{u"status = 'x', a"_s, 1}}));
    const auto up = updateStatement(u"TAX_BILL"_s, c, u"20211130"_s, 37);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->sql, u"update TAX_BILL set status = ? where doc_num = ? and doc_seq = ?"_s);
    // The order of values must follow the placeholders: first the columns to set, then doc_num and
    // doc_seq.
    EXPECT_EQ(up->values, (QVariantList{u"SAV"_s, u"20211130"_s, qint64(37)}));
    // CUSTOMER is accepted for an insert but not here, where the row is found by doc_num and
    // doc_seq.
    EXPECT_FALSE(updateStatement(u"CUSTOMER"_s, c, u"20211130"_s, 37));
}

TEST(EinvoiceStatements, RemovalModes)
{
    const ServiceKey key{u"20211130"_s, 37};
    const QDateTime now(QDate(2021, 12, 1), QTime(0, 0, 1));
    // The first three words are enough to show which table is hit and in which order.
    auto tables = [&](int mode) {
        QStringList out;
        for (const ServiceStatement &s : removalStatements(mode, key, now))
            out << s.sql.section(u' ', 0, 2);
        return out;
    };
    // The items go before the row they belong to, so a run that stops halfway leaves a bill
    // without items and not items without a bill. Mode 2 removes the statement's items and keeps
    // the statement itself.
    EXPECT_EQ(tables(0), (QStringList{u"delete from TAX_BILL_ITEM"_s, u"delete from TAX_BILL"_s}));
    EXPECT_EQ(tables(1),
              (QStringList{u"delete from DEAL_STMT_ITEM"_s, u"delete from DEAL_STMT"_s}));
    EXPECT_EQ(tables(2), (QStringList{u"delete from DEAL_STMT_ITEM"_s}));
    const auto mark = removalStatements(3, key, now);
    // Mode 3 keeps the row and only marks it, with the time as first bound value. The mark D is
    // what isLiveRow looks for. A mode outside 0 to 3 yields an empty list, so nothing is deleted.
    ASSERT_EQ(mark.size(), 1);
    EXPECT_TRUE(mark[0].sql.startsWith(u"update TAX_BILL set del_status = 'D'"_s));
    EXPECT_EQ(mark[0].values, (QVariantList{u"20211201000001"_s, u"20211130"_s, qint64(37)}));
    EXPECT_TRUE(removalStatements(4, key, now).isEmpty());
}

TEST(EinvoiceDiscard, NoticeOnlyForIssuedRowsWithAMobile)
{
    DiscardNoticeInput in{u"SND"_s,    u"공급사"_s,        u"010-1111-2222"_s,
                          u"건설사"_s, u"010-3333-4444"_s, u"20211130"_s,
                          37};
    const auto n = discardNotice(in);
    ASSERT_TRUE(n);
    // Only the digits of the phone numbers are kept.
    EXPECT_EQ(n->senderPhone, u"01011112222"_s);
    EXPECT_EQ(n->receiverPhone, u"01033334444"_s);
    // The doubled backslashes put a backslash and the letter n into the text as two characters,
    // not a line break. The text names the number as 37 alone, while the fallback joins it with
    // the date as 2021113037.
    EXPECT_EQ(n->text, u"[세금계산서 폐기안내]\\n공급사에서 전송한 세금계산서를 폐기하였습니다. \\n"
                       u"전송된 세금계산서 또는 전자세금계산서를 확인하시기 바랍니다. \\n\\n"
                       u"날짜 : 2021.11.30 \\n번호 : 37"_s);
    EXPECT_EQ(n->fallback, u"공급사에서 건설사로 전송한 문서(2021113037)를 폐기하였습니다."_s);
    in.status = u"SAV"_s;
    EXPECT_FALSE(discardNotice(in));
    in.status = u"CAN"_s;
    // Once the hyphen and blanks are dropped no digit is left, so there is nobody to send to,
    // whatever the status.
    in.buyerMobile = u" - "_s;
    EXPECT_FALSE(discardNotice(in));
    in.buyerMobile = u"010"_s;
    in.status.clear();   // no live row found again
    EXPECT_FALSE(discardNotice(in));
}

}   // namespace
}   // namespace korvo::einvoice
