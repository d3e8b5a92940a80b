/*
 * Turns a member's invoice into rows and SQL statements for the electronic tax invoice service,
 * and turns the service's codes back into texts and permitted actions. Nothing here opens a
 * connection: callers pass the data in and run the ServiceStatements they get. For issuing, the
 * checks come first, then billColumns builds the bill, dealColumns derives the attached statement
 * from those columns, and insertStatement or updateStatement binds them. For display, invoiceState
 * gives a code that oldInvoiceLock turns into allowed actions. Amounts go out in whole won, with
 * shareWholeWon fitting the lines to the totals.
 */
#include "tax/einvoice_rules.h"

#include "app/core/commproc.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace korvo::einvoice {

namespace {

// Text longer than the width is cut, so the result has exactly that width; billKey depends on this
// for its fixed positions.
QString einvPadRight(const QString &text, int width)
{
    return text.leftJustified(width, u' ', true);
}

// Takes blanks off the end only, since those are the padding of billKey; a leading blank belongs
// to the value and stays.
QString einvTrimRight(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

bool einvBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The service's amount columns get "0" for an amount that is null, not an empty text.
QString einvAmountText(const Decimal &value)
{
    return value.isNull() ? u"0"_s : value.toText();
}

// A price or amount of an item in whole won.
QString einvWonText(const Decimal &value)
{
    // A null price is passed on without rounding and comes out as "0".
    return einvAmountText(value.isNull() ? value : value.round(0));
}

// Texts for the entry window. A code without an entry, such as RCV, which just the list table
// knows, is looked up as an empty text.
const QHash<QString, QString> &einvEntryTexts()
{
    static const QHash<QString, QString> texts{
        {u"RDY"_s, u"업체전달준비중"_s},      {u"SAV"_s, u"전자세금계산서 저장"_s},
        {u"SND"_s, u"전자세금계산서 발행"_s}, {u"ACK"_s, u"전자세금계산서 승인"_s},
        {u"CAN"_s, u"전자세금계산서 반려"_s}, {u"ERR"_s, u"전자세금계산서 교부에러"_s},
        {u"NLR"_s, u"국세청 응답대기중"_s},
    };
    return texts;
}

const QHash<QString, QString> &einvListTexts()
{
    static const QHash<QString, QString> texts{
        {u"RDY"_s, u"전달준비"_s},     {u"SAV"_s, u"저장"_s},       {u"SND"_s, u"업체전달"_s},
        {u"RCV"_s, u"업체수신"_s},     {u"ACK"_s, u"업체승인"_s},   {u"CAN"_s, u"반려"_s},
        {u"ERR"_s, u"에러"_s},         {u"CCR"_s, u"세금계산서"_s}, {u"FIN"_s, u"종료"_s},
        {u"NLR"_s, u"국세청전송중"_s},
    };
    return texts;
}

// Detail codes of a processed result: those read from rslt_status_code ...
const QHash<QString, QString> &einvStatusCodeTexts()
{
    // entryState tries this table first and goes to the result_code table when the detail is not
    // in it.
    static const QHash<QString, QString> texts{
        {u"SUC001"_s, u"(전송성공)"_s},
        {u"SYN002"_s, u"전자서명 오류"_s},
        {u"SYN003"_s, u"승인번호오류"_s},
        {u"SYN004"_s, u"스키마 오류"_s},
        {u"ERR001"_s, u"공급자 사업자번호 오류"_s},
        {u"ERR002"_s, u"공급받는자 사업자번호 오류"_s},
        {u"ERR003"_s, u"수탁사업자등록번호 오류"_s},
    };
    return texts;
}

// ... and those read from result_code.
const QHash<QString, QString> &einvResultCodeTexts()
{
    static const QHash<QString, QString> texts{
        {u"ERR004"_s, u"전송일시 오류"_s}, {u"ERR005"_s, u"발행일시 오류"_s},
        {u"ERR006"_s, u"작성일시 오류"_s}, {u"ERR007"_s, u"공급가액, 세액 오류"_s},
        {u"ERR008"_s, u"코드유형 오류"_s}, {u"ERR010"_s, u"국세청 등록번호 오류"_s},
        {u"ERR999"_s, u"기타오류"_s},
    };
    return texts;
}

const QHash<QString, QString> &einvFailCodeTexts()
{
    static const QHash<QString, QString> texts{
        {u"SYS001"_s, u"연계사업자 인증오류"_s},
        {u"SYS002"_s, u"중복된 SubmitID"_s},
        {u"SYS003"_s, u"존재하지않는 SubmitID"_s},
        {u"SYN001"_s, u"복호화 실패"_s},
    };
    return texts;
}

// Takes yyyymm and steps over the turn of the year: 202401 gives month 0, which becomes 12 with
// the year lowered, so the result is 202312.
QString einvPrevMonth(const QString &yyyymm)
{
    int year = yyyymm.left(4).toInt();
    int month = yyyymm.mid(4, 2).toInt() - 1;
    if (month < 1) {
        month = 12;
        --year;
    }
    return QString::number(year).rightJustified(4, u'0')
           + QString::number(month).rightJustified(2, u'0');
}

// Column names cannot be bound as parameters and are joined into the SQL text, so the statement
// builders accept just letters, digits and underscores, with no digit in front.
bool einvPlainName(const QString &name)
{
    static const QRegularExpression plain(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    return plain.match(name).hasMatch();
}

// The tables insertStatement may write to. The comparison is case-sensitive, so callers have to
// use these capitals.
const QStringList kEinvTables{u"CUSTOMER"_s, u"TAX_BILL"_s, u"TAX_BILL_ITEM"_s, u"DEAL_STMT"_s,
                              u"DEAL_STMT_ITEM"_s};

}   // namespace

// --- keys

QString billKey(const QString &memberId, const QString &date8, const QString &no4,
                const QString &scode)
{
    // Fixed layout that splitBillKey cuts by position: member in 0-9, scode in 11-20, date and
    // number in 22-33, then "-1", 36 characters in all. This holds if date8 has 8 characters and
    // no4 has 4, as they are not padded here.
    return einvPadRight(memberId, 10) + u"-"_s + einvPadRight(scode, 10) + u"-"_s + date8 + no4
           + u"-1"_s;
}

// Returns member, scode and the 12 characters of date and number together, such as 202401050007.
// The padding is taken off the first two parts again.
BillKeyParts splitBillKey(const QString &key)
{
    return {einvTrimRight(key.mid(0, 10)), einvTrimRight(key.mid(11, 10)), key.mid(22, 12)};
}

// There is no separator, so the parts can be told apart only when docNum has 8 characters:
// "20240105" and 12 give "2024010512".
QString serviceKey(const QString &docNum, qint64 docSeq)
{
    return docNum + QString::number(docSeq);
}

// The way back from serviceKey: the first 8 characters are the document number, the rest its
// sequence. A key needs at least 9 characters; an empty one, or one whose rest is no number, gives
// nothing.
std::optional<ServiceKey> parseServiceKey(const QString &key)
{
    if (key.size() < 9)
        return std::nullopt;
    bool ok = false;
    const qint64 seq = key.mid(8).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return ServiceKey{key.left(8), seq};
}

QString randomKey(QRandomGenerator &generator)
{
    QString key;
    key.reserve(8);
    // bounded() excludes its upper limit, so the index stays inside the alphabet. The caller's
    // generator makes the result repeatable for a given seed.
    for (int i = 0; i < 8; ++i)
        key += kKeyAlphabet.at(int(generator.bounded(quint32(kKeyAlphabet.size()))));
    return key;
}

QString randomKey()
{
    // Seeded once, from the system's entropy source.
    static QRandomGenerator generator(QRandomGenerator::system()->generate());
    return randomKey(generator);
}

QString issueId(const QString &docNum, const QString &key8)
{
    return docNum + kIssueCode + key8;
}

// --- states

bool isLiveRow(const BillRow &row)
{
    // A row counts as deleted by the mark D in either case. An empty mark means live.
    return row.delStatus.trimmed().compare(u"D"_s, Qt::CaseInsensitive) != 0;
}

QString entryStatusText(const QString &status)
{
    return einvEntryTexts().value(status.trimmed());
}

QString listStatusText(const QString &status)
{
    return einvListTexts().value(status.trimmed());
}

// Two codes decide. While the tax office has given no process code, the service's own status does:
// SAV and ERR can be edited, CAN is refused, the rest is locked. Once there is a process code it
// takes precedence: 01 is done, 02 in progress, 03 could not be processed.
EntryState entryState(const BillRow &row)
{
    EntryState state;
    QString text;
    const QString process = row.processCode.trimmed();
    const QString status = row.status.trimmed();
    if (process.isEmpty()) {
        text = entryStatusText(status);
        if (status == u"SAV"_s || status == u"ERR"_s)
            state.code = kEditable;
        else if (status == u"CAN"_s)
            state.code = kRefused;
        else
            state.code = kLocked;
    } else if (process == u"01"_s) {
        text = u"국세청처리완료 "_s;
        const QString detail = row.statusCode.trimmed();
        if (detail == u"SUC001"_s) {
            text += einvStatusCodeTexts().value(detail);
            // A successful report locks the invoice; any other detail under process code 01 counts
            // as refused, even one without a known text.
            state.code = kLocked;
        } else {
            // A detail of ERR001 is found in the first table. If the detail is blank and
            // result_code is ERR007, the text comes from the second table.
            text += einvStatusCodeTexts().contains(detail)
                        ? einvStatusCodeTexts().value(detail)
                        : einvResultCodeTexts().value(row.resultCode.trimmed());
            state.code = kRefused;
        }
    } else if (process == u"02"_s) {
        text = u"국세청 처리중"_s;
        state.code = kLocked;
    } else if (process == u"03"_s) {
        text = u"국세청 처리불가 "_s + einvFailCodeTexts().value(row.failCode.trimmed());
        state.code = kRefused;
    } else {
        // An unknown process code locks the invoice and leaves the text empty.
        state.code = kLocked;
    }
    // The mark for an attached statement or eight blanks go in front of the text, so the label is
    // not empty even when the text is.
    state.label = (row.supAttach.trimmed() == u"Y"_s ? u"거래(Y) "_s : QString(8, u' ')) + text;
    return state;
}

// The number is stored as text: empty, non-numeric, zero and negative values all mean not issued,
// while " 12 " means issued.
bool wasIssued(const QString &tmtavnetno)
{
    bool ok = false;
    const double n = tmtavnetno.trimmed().toDouble(&ok);
    return ok && n > 0;
}

// The order of the tests matters. An invoice never issued is answered without the service, so it
// gets its code while the service is down. After that, no shown invoice or no service means
// unknown.
EntryState invoiceState(const QString &tmtavnetno, bool invoiceShown, bool serviceUp,
                        const std::optional<BillRow> &liveRow)
{
    if (!wasIssued(tmtavnetno))
        return {kNeverIssued, {}};
    if (!invoiceShown || !serviceUp)
        return {kUnknown, {}};
    // The invoice carries an issue number but the service has no live row for it, so it is locked
    // instead of being offered for a second issue.
    if (!liveRow || !isLiveRow(*liveRow))
        return {kLocked, {}};
    return entryState(*liveRow);
}

// The list goes by the service's status first and looks at the tax office's process code just for
// NLF, while entryState looks at the process code first. A processed invoice without success shows
// its raw detail code.
QString listStateText(const BillRow &row)
{
    const QString status = row.status.trimmed();
    if (status != u"NLF"_s)
        return listStatusText(status);
    const QString process = row.processCode.trimmed();
    if (process == u"01"_s) {
        const QString detail = row.statusCode.trimmed();
        return detail == u"SUC001"_s ? u"국세청신고성공"_s : detail;
    }
    if (process == u"02"_s)
        return u"국세청전송중"_s;
    if (process == u"03"_s)
        return u"처리불가"_s;
    return {};
}

// --- locks

OldLock oldInvoiceLock(const OldLockInput &in)
{
    // The default-constructed lock is the answer for a view-only user, and the branches below
    // start from it.
    OldLock lock;
    if (in.viewOnly)
        return lock;
    const int code = in.code;
    // A refused invoice is not editable, but it may be discarded. With open set and kRefused,
    // discard is true while remove, issue and edit are false; with kLocked or kUnknown, discard is
    // false too.
    const bool editable = code == kNeverIssued || code == kEditable;
    if (in.open) {
        lock.insert = true;
        lock.send = true;
        lock.remove = editable;
        lock.discard = editable || code == kRefused;
        lock.issue = editable;
        lock.edit = editable;
        return lock;
    }
    // When not open, insert, send and discard also depend on the base rights passed in, and remove
    // and edit keep their defaults. issue follows the state code in both cases.
    lock.insert = in.baseInsert;
    lock.send = in.baseSend;
    lock.discard = (editable || code == kRefused) && in.baseDiscard;
    lock.issue = editable;
    return lock;
}

// --- issue checks

bool serviceMonthShown(const QString &yyyymm)
{
    // Comparing as text works because yyyymm has a fixed width: 202112 is still shown, 202201 is
    // not.
    return yyyymm <= u"202112"_s;
}

// Dates are compared as text, so both must be yyyymmdd. A date after the server's is in advance,
// and the server's own month is accepted. The previous month is accepted up to the 11th: 20240215
// passes on 20240311 but is out of period on 20240312. Anything from January is out of period in
// March.
IssueDate issueDateCheck(const QString &date8, const QString &serverDate8)
{
    if (date8 > serverDate8)
        return IssueDate::InAdvance;
    const QString month = date8.left(6);
    const QString serverMonth = serverDate8.left(6);
    if (month == serverMonth)
        return IssueDate::Ok;
    // The previous month is worked out by the calendar, so in January 2024 it is 202312 and
    // December invoices still pass until the 11th.
    const QString previous = einvPrevMonth(serverMonth);
    if (month < previous)
        return IssueDate::OutOfPeriod;
    return serverDate8.mid(6, 2) <= u"11"_s ? IssueDate::Ok : IssueDate::OutOfPeriod;
}

QString issueDateMessage(IssueDate check)
{
    switch (check) {
    case IssueDate::InAdvance:
        return u"전자세금계산서 선발행은 불가합니다. 계산서 일자이후에 전자세금계산서를 생성/전송하십시오."_s;
    case IssueDate::OutOfPeriod:
        return u"전자세금계산서 전송기간을 확인하십시오. 전송할 수 없는 세금계산서입니다."_s;
    case IssueDate::Ok:
        break;
    }
    // Reached for a date that is Ok: an empty message means there is nothing to report.
    return {};
}

// Returns the message of the first empty box, so the order of this table is the order in which the
// user is asked to fill them. Blanks alone count as empty. An empty result means the invoice is
// complete.
QString missingBoxMessage(const IssueBoxes &b)
{
    const std::pair<const QString *, const char16_t *> order[] = {
        {&b.buyerRegnum, u"사업자 등록번호가 없습니다."},
        {&b.buyerCompany, u"상호가 없습니다."},
        {&b.supplierEmployer, u"공급자 성명이 없습니다."},
        {&b.buyerEmployer, u"공급받는자 성명이 없습니다."},
        {&b.supplierAddress, u"공급자 주소가 없습니다."},
        {&b.buyerAddress, u"공급받는자 주소가 없습니다."},
        {&b.supplierBizcond, u"공급자 업태가 없습니다."},
        {&b.buyerBizcond, u"공급받는자 업태가 없습니다."},
        {&b.supplierBizitem, u"공급자 종목이 없습니다."},
        {&b.buyerBizitem, u"공급받는자 종목이 없습니다."},
        {&b.buyerPerson, u"공급받는자 담당자가 없습니다."},
        {&b.buyerMail, u"공급받는자 이메일이 없습니다."},
        {&b.supplierPerson, u"공급자 담당자가 없습니다."},
        {&b.supplierMail, u"공급자 이메일이 없습니다."},
    };
    for (const auto &[value, message] : order)
        if (einvBlank(*value))
            return QString::fromUtf16(message);
    // Missing lines are reported after the boxes, when no box is left to fill.
    if (!b.hasLines)
        return u"계산서 내용이 없습니다."_s;
    return {};
}

QString connectFailedMessage()
{
    return u"전자세금계산서 서버로 연결할 수 없습니다.\r\r 잠시후 다시 작업해주시십시오. "_s;
}

QString notRegisteredMessage(const QString &webAddress)
{
    return u" "_s + webAddress + u" 에 가입을 하지 않으셨습니다. 가입후 사용하십시오."_s;
}

QString otherAccountMessage(const QString &account, const QString &sellerId)
{
    return u" 설정된 전자세금계산서 서비스 계정("_s + account
           + u")이 이 회사의 사업자번호로 가입된 계정("_s + sellerId
           + u")과 다릅니다.\r\r 설정 파일의 계정을 확인하십시오."_s;
}

QString issueQuestion(const QString &web)
{
    return u" 매출 전자세금계산서를 업체에 전송하시겠습니까? \r\r 거래명세서를 첨부하려면 예(Yes), 첨부를 안하시려면 아니오(No)를 선택하세요.\r\r\r\r 업체 담당자의 핸드폰번호와 E-MAIL 을 확인하십시오.\r\r 한번 전송 후 재전송하시려면 "_s
           + web + u" 에서 이메일 재전송이 가능합니다. \r\r 매월 10일까지 국세청전송은 "_s + web
           + u" 에서 일괄전송하셔야 합니다. "_s;
}

// --- column mappers

QString stamp14(const QDateTime &when)
{
    return when.toString(u"yyyyMMddHHmmss"_s);
}

QString dateTimeText(const QDateTime &when)
{
    return when.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// Gives the first column of that name, compared with case; a name that is not there gives an
// invalid QVariant.
QVariant columnValue(const Columns &columns, const QString &name)
{
    for (const auto &[column, value] : columns)
        if (column == name)
            return value;
    return {};
}

// Builds the TAX_BILL columns for an insert or an update. doc_seq is not among them in either
// case, so the caller handles it.
Columns billColumns(const BillInput &in)
{
    Columns c;
    // The identifying columns and the initial values are written for a new row alone, so an update
    // leaves the issue id and the numbers stored in deal_stmt_num and receipt_num as they are.
    if (in.newRow) {
        c << qMakePair(u"doc_num"_s, QVariant(in.docNum))
          << qMakePair(u"user_id"_s, QVariant(in.sellerId))
          << qMakePair(u"issue_id"_s, QVariant(in.issueId))
          << qMakePair(u"reg_id"_s, QVariant(QString()));
        for (const QString &blank : {u"succ_issue_id"_s, u"succ_xml_file"_s, u"rvalue"_s,
                                     u"signer_cert"_s, u"signature"_s})
            c << qMakePair(blank, QVariant(u" "_s));
        c << qMakePair(u"deal_stmt_num"_s, QVariant(QString()))
          << qMakePair(u"receipt_num"_s, QVariant(QString()));
    }
    auto add = [&c](const QString &name, const QVariant &value) { c << qMakePair(name, value); };
    // A tax kind other than "0" or "1" leaves out doc_type, tax_kind and tax_type_code, so an
    // update keeps what the row already has. The same goes for biz_gubun and egubn below.
    const bool taxed = in.taxKind == u"0"_s;
    const bool exempt = in.taxKind == u"1"_s;
    // Saving makes the row live again for isLiveRow, even if it had been marked D.
    add(u"del_status"_s, u"N"_s);
    if (taxed || exempt)
        add(u"doc_type"_s, taxed ? u"01"_s : u"03"_s);
    add(u"doc_gubun"_s, u"1"_s);
    add(u"msg_type"_s, u"1"_s);
    if (taxed || exempt)
        add(u"tax_kind"_s, taxed ? u"1"_s : u"2"_s);
    add(u"tax_type"_s, u"01"_s);
    if (taxed || exempt)
        add(u"tax_type_code"_s, taxed ? u"0101"_s : u"0301"_s);
    if (in.egubn == u"0"_s || in.egubn == u"1"_s)
        add(u"biz_gubun"_s, in.egubn == u"0"_s ? u"01"_s : u"02"_s);
    const Party &s = in.supplier;
    add(u"sup_regnum"_s, s.regnum);
    add(u"sup_company"_s, s.company);
    add(u"sup_employer"_s, s.employer);
    add(u"sup_address"_s, s.address);
    add(u"sup_bizcond"_s, s.bizcond);
    add(u"sup_bizitem"_s, s.bizitem);
    // The supplier's department goes out empty, while the buyer's is filled from the party.
    add(u"sup_empsector"_s, QString());
    add(u"sup_employee"_s, s.employee);
    add(u"sup_empemail"_s, s.email);
    add(u"sup_empmobile"_s, s.mobile);
    add(u"sup_attach"_s, in.attach ? u"Y"_s : u"N"_s);
    const Party &b = in.buyer;
    add(u"buy_id"_s, in.buyerId);
    add(u"buy_regnum"_s, b.regnum);
    add(u"buy_company"_s, b.company);
    add(u"buy_employer"_s, b.employer);
    add(u"buy_address"_s, b.address);
    add(u"buy_bizcond"_s, b.bizcond);
    add(u"buy_bizitem"_s, b.bizitem);
    add(u"buy_empsector"_s, b.empsector);
    add(u"buy_employee"_s, b.employee);
    add(u"buy_empemail"_s, b.email);
    add(u"buy_empmobile"_s, b.mobile);
    // The record leaves the company in whole won, as the invoice window shows the amounts.
    const WholeWon won = wholeWon(in.supply, in.tax);
    add(u"tax_supprice"_s, einvAmountText(won.supply));
    add(u"tax_taxprice"_s, einvAmountText(won.tax));
    add(u"pay_totalprice"_s, einvAmountText(won.total));
    add(u"tax_bigo"_s, in.remark);
    add(u"item_num"_s, QString::number(in.lineCount));
    // Each build puts the row back to SAV, which entryState reads as editable as long as no
    // process code is set.
    add(u"status"_s, u"SAV"_s);
    add(u"b_status"_s, in.key);
    add(u"pay_way"_s, in.firstLineKind.trimmed() == u"5"_s ? u"40"_s : u"10"_s);
    add(u"pay_chk"_s, in.claim.trimmed() == u"1"_s ? u"01"_s : u"02"_s);
    add(u"sbm_tm"_s, stamp14(in.now));
    add(u"reg_date"_s, dateTimeText(in.now));
    return c;
}

// 20240105 becomes "01-05". A blank date takes the fallback, which is used as passed, without
// trimming.
QString monthDay(const QString &date8, const QString &fallback8)
{
    const QString d = einvBlank(date8) ? fallback8 : date8.trimmed();
    return d.mid(4, 2) + u"-"_s + d.mid(6, 2);
}

// Reads an invoice line by its field names; a field missing from the map reads as an empty text. A
// line without a date of its own gets the day of the invoice.
ServiceItem invoiceLineItem(const QVariantMap &line, const QString &invoiceDate8)
{
    auto text = [&line](const char16_t *name) {
        return line.value(QString::fromUtf16(name)).toString();
    };
    auto amount = [&](const char16_t *name) { return Decimal::fromText(text(name).trimmed()); };
    ServiceItem item;
    item.seq = text(u"tdseq").trimmed().toInt();
    item.gendate = monthDay(text(u"tddate"), invoiceDate8);
    item.name = text(u"tdname");
    item.unit = text(u"tdsize");
    item.qty = amount(u"tdqty");
    item.price = amount(u"tdupr");
    item.supply = amount(u"tdkumk");
    item.tax = amount(u"tdvat");
    item.remark = text(u"tdremark");
    // The line number kept as code goes out as item_code, and shareWholeWon uses it to settle
    // ties.
    item.code = text(u"tdsno").trimmed();
    return item;
}

// Statement lines take their place from the caller and get no code, so shareWholeWon falls back on
// seq for them.
ServiceItem statementLineItem(const QVariantMap &line, int seq)
{
    auto text = [&line](const char16_t *name) {
        return line.value(QString::fromUtf16(name)).toString();
    };
    auto amount = [&](const char16_t *name) { return Decimal::fromText(text(name).trimmed()); };
    ServiceItem item;
    item.seq = seq;
    item.gendate = monthDay(text(u"trdate"));
    item.name = text(u"stname");
    item.unit = text(u"stsize");
    item.qty = amount(u"sdqty");
    item.price = amount(u"sdupr");
    item.supply = amount(u"sdkumk");
    // The tax is not read from the line but worked out as a tenth of the supply, with null taken
    // as zero, and passed through fTruncAmount: a supply of 12345 enters it as 1234.5.
    item.tax =
        fTruncAmount(item.supply.isNull() ? Decimal(0) : item.supply * Decimal::fromText(u"0.1"));
    item.remark = text(u"sdremark");
    return item;
}

// Replaces the lines' amounts with whole-won shares that fit the invoice's totals. Rounded one by
// one, three lines of 33.4 would give 99, while their sum of 100.2 rounds to 100. Call it before
// the item columns are built, since those round each line on its own.
void shareWholeWon(QList<ServiceItem> &items, const Decimal &supply, const Decimal &tax)
{
    const WholeWon won = wholeWon(supply, tax);
    // Ties go to the lower line number (an attached statement line's place when it has none).
    QList<Decimal> supplies, taxes, numbers;
    for (const ServiceItem &item : std::as_const(items)) {
        supplies << item.supply;
        taxes << item.tax;
        bool ok = false;
        const Decimal no = Decimal::fromText(item.code, &ok);
        numbers << (ok && !no.isNull() ? no : Decimal(item.seq));
    }
    // Supply and tax are shared separately, each against its own total. The lists run parallel to
    // items, and the loop below relies on getting one share per item in the same order.
    supplies = wholeWonShares(supplies, won.supply, numbers);
    taxes = wholeWonShares(taxes, won.tax, numbers);
    for (int i = 0; i < items.size(); ++i) {
        items[i].supply = supplies[i];
        items[i].tax = taxes[i];
    }
}

namespace {

Columns einvItemColumns(const QString &docNum, qint64 docSeq, const ServiceItem &item,
                        const QDateTime &now, bool withCode)
{
    // item_num is the quantity here, while in billColumns the same name holds the number of lines.
    // The quantity goes out unrounded; price, supply and tax are rounded to whole won.
    Columns c{
        {u"doc_num"_s, docNum},
        {u"doc_seq"_s, docSeq},
        {u"item_seq"_s, item.seq},
        {u"tax_gendate"_s, item.gendate},
        {u"item_name"_s, item.name},
        {u"item_unit"_s, item.unit},
        {u"item_num"_s, einvAmountText(item.qty)},
        {u"item_danga"_s, einvWonText(item.price)},
        {u"tax_supprice"_s, einvWonText(item.supply)},
        {u"tax_taxprice"_s, einvWonText(item.tax)},
        {u"item_bigo"_s, item.remark},
    };
    // Lines of the bill carry item_code; lines of an attached statement go out without that
    // column.
    if (withCode)
        c << qMakePair(u"item_code"_s, QVariant(item.code));
    c << qMakePair(u"reg_date"_s, QVariant(dateTimeText(now)));
    return c;
}

}   // namespace

Columns billItemColumns(const QString &docNum, qint64 docSeq, const ServiceItem &item,
                        const QDateTime &now)
{
    return einvItemColumns(docNum, docSeq, item, now, true);
}

Columns dealItemColumns(const QString &docNum, qint64 docSeq, const ServiceItem &item,
                        const QDateTime &now)
{
    return einvItemColumns(docNum, docSeq, item, now, false);
}

Columns dealColumns(const Columns &bill, bool newRow, qint64 billSeq, const QString &invoiceDate8,
                    const Decimal &supply, const Decimal &tax, const Decimal &total,
                    const QDateTime &now)
{
    // Whole won; the record's total is the sum of its rounded parts, not the stored total.
    Q_UNUSED(total)
    const WholeWon won = wholeWon(supply, tax);
    Columns c;
    // The number is taken from the bill's columns, so they have to include doc_num. billColumns
    // adds it for a new row alone, and without it taxbill_docnum below would lack its first part.
    const QString docNum = columnValue(bill, u"doc_num"_s).toString();
    if (newRow) {
        c << qMakePair(u"doc_num"_s, QVariant(docNum))
          << qMakePair(u"user_id"_s, columnValue(bill, u"user_id"_s));
    }
    static const QStringList copied{u"biz_gubun"_s,    u"sup_regnum"_s,   u"sup_company"_s,
                                    u"sup_employer"_s, u"sup_address"_s,  u"sup_bizcond"_s,
                                    u"sup_bizitem"_s,  u"buy_id"_s,       u"buy_regnum"_s,
                                    u"buy_company"_s,  u"buy_employer"_s, u"buy_address"_s,
                                    u"buy_bizcond"_s,  u"buy_bizitem"_s,  u"buy_empsector"_s,
                                    u"buy_employee"_s, u"buy_empemail"_s, u"buy_empmobile"_s,
                                    u"status"_s};
    for (const QString &name : copied) {
        // A column the bill does not have is left out instead of being written as null, so an
        // update does not clear it. This can happen with biz_gubun.
        for (const auto &[column, value] : bill)
            if (column == name)
                c << qMakePair(name, value);
    }
    const QString d = invoiceDate8;
    // The date goes out with hyphens, 20240105 as 2024-01-05. taxbill_docnum ties the statement to
    // its bill by the bill's service key, so billSeq must be known before this call.
    c << qMakePair(u"tax_gendate"_s,
                   QVariant(d.left(4) + u"-"_s + d.mid(4, 2) + u"-"_s + d.mid(6, 2)))
      << qMakePair(u"tax_attach"_s, QVariant(1))
      << qMakePair(u"taxbill_docnum"_s, QVariant(serviceKey(docNum, billSeq)))
      << qMakePair(u"create_date"_s, QVariant(dateTimeText(now)))
      << qMakePair(u"tax_supprice"_s, QVariant(einvAmountText(won.supply)))
      << qMakePair(u"tax_taxprice"_s, QVariant(einvAmountText(won.tax)))
      << qMakePair(u"pay_totalprice"_s, QVariant(einvAmountText(won.total)));
    return c;
}

// The hyphen is added only when there is an area code, so a number stored whole, as mobile numbers
// can be, stays as it is.
QString phoneText(const QString &area, const QString &number)
{
    const QString a = area.trimmed();
    const QString n = number.trimmed();
    return a.isEmpty() ? n : a + u"-"_s + n;
}

Columns customerColumns(const CustomerInput &in)
{
    const Party &b = in.buyer;
    const QString tel = phoneText(in.telArea, in.tel);
    // The row belongs to the seller's account (cust_userid) and describes the buyer. The same
    // telephone text fills company_tel and cust_telno.
    return {
        {u"cust_userid"_s, in.sellerId},  {u"cust_regnum"_s, b.regnum},
        {u"cust_company"_s, b.company},   {u"company_tel"_s, tel},
        {u"cust_employer"_s, b.employer}, {u"cust_address"_s, b.address},
        {u"cust_gubun"_s, u"01"_s},       {u"cust_bizcond"_s, b.bizcond},
        {u"cust_bizitem"_s, b.bizitem},   {u"cust_empsector"_s, b.empsector},
        {u"cust_employee"_s, b.employee}, {u"cust_mobile"_s, b.mobile},
        {u"cust_telno"_s, tel},           {u"cust_faxno"_s, phoneText(in.faxArea, in.fax)},
        {u"cust_email"_s, b.email},       {u"zip_code"_s, in.zip.trimmed()},
        {u"sms_send"_s, u"Y"_s},
    };
}

// --- statements

std::optional<ServiceStatement> insertStatement(const QString &table, const Columns &columns)
{
    // Table and column names end up in the SQL text, so an unlisted table, an empty column list or
    // a name that is not plain gives no statement at all. Callers have to check the result before
    // running it.
    if (!kEinvTables.contains(table) || columns.isEmpty())
        return std::nullopt;
    ServiceStatement st;
    QStringList names, marks;
    for (const auto &[name, value] : columns) {
        if (!einvPlainName(name))
            return std::nullopt;
        names << name;
        marks << u"?"_s;
        // Names, marks and values grow together, so the nth question mark belongs to the nth
        // value. Two columns give "(doc_num, doc_seq) values (?, ?)".
        st.values << value;
    }
    st.sql = u"insert into "_s + table + u" ("_s + names.join(u", "_s) + u") values ("_s
             + marks.join(u", "_s) + u")"_s;
    return st;
}

std::optional<ServiceStatement> updateStatement(const QString &table, const Columns &columns,
                                                const QString &docNum, qint64 docSeq)
{
    // Updates are limited to the two header tables; item tables are refused here although
    // insertStatement accepts them.
    if ((table != u"TAX_BILL"_s && table != u"DEAL_STMT"_s) || columns.isEmpty())
        return std::nullopt;
    ServiceStatement st;
    QStringList sets;
    for (const auto &[name, value] : columns) {
        if (!einvPlainName(name))
            return std::nullopt;
        sets << name + u" = ?"_s;
        st.values << value;
    }
    st.sql = u"update "_s + table + u" set "_s + sets.join(u", "_s)
             + u" where doc_num = ? and doc_seq = ?"_s;
    // The key values go last because the where clause follows the set list; added earlier, they
    // would be bound to the wrong columns.
    st.values << docNum << docSeq;
    return st;
}

// Modes: 0 deletes a bill, 1 an attached statement, 2 just the lines of a statement, 3 marks a
// bill as discarded. Another mode gives an empty list. The time is used by mode 3 alone.
QList<ServiceStatement> removalStatements(int mode, const ServiceKey &key, const QDateTime &now)
{
    const QVariantList k{key.docNum, key.docSeq};
    auto del = [&k](const QString &table) {
        return ServiceStatement{u"delete from "_s + table + u" where doc_num = ? and doc_seq = ?"_s,
                                k};
    };
    switch (mode) {
    case 0:
        // The lines are deleted before their header, here and in mode 1, so no line is left
        // without a header in between.
        return {del(u"TAX_BILL_ITEM"_s), del(u"TAX_BILL"_s)};
    case 1:
        return {del(u"DEAL_STMT_ITEM"_s), del(u"DEAL_STMT"_s)};
    case 2:
        return {del(u"DEAL_STMT_ITEM"_s)};
    case 3:
        // The row stays and gets the mark D, which isLiveRow reads. Because the time comes from
        // the caller, a repeated run with the same time writes the same values.
        return {ServiceStatement{u"update TAX_BILL set del_status = 'D', del_tm = ? "
                                 "where doc_num = ? and doc_seq = ?"_s,
                                 {stamp14(now), key.docNum, key.docSeq}}};
    default:
        return {};
    }
}

// --- the discard notice

std::optional<DiscardNotice> discardNotice(const DiscardNoticeInput &in)
{
    // No notice is made for a bill that is still in state SAV or for a buyer without a mobile
    // number. The number is tested after its hyphens are removed, so one made of hyphens alone
    // counts as missing.
    const QString status = in.status.trimmed();
    QString mobile = in.buyerMobile;
    mobile.remove(u'-');
    mobile = mobile.trimmed();
    // No live row read again means nothing was marked: nothing to announce.
    if (status.isEmpty() || status == u"SAV"_s || mobile.isEmpty())
        return std::nullopt;
    // The sender's number gets the same clean-up but may be empty; the notice is made all the
    // same.
    QString sender = in.supplierMobile;
    sender.remove(u'-');
    const QString d = in.docNum;
    DiscardNotice n;
    n.senderName = in.supplierCompany;
    n.senderPhone = sender.trimmed();
    n.receiverName = in.buyerCompany;
    n.receiverPhone = mobile;
    // Each "\\n" puts a backslash and the letter n into the text, not a line break. The date is
    // cut out of docNum, so it has to be yyyymmdd: 20240105 reads 2024.01.05.
    n.text = u"[세금계산서 폐기안내]\\n"_s + in.supplierCompany
             + u"에서 전송한 세금계산서를 폐기하였습니다. \\n"_s
             + u"전송된 세금계산서 또는 전자세금계산서를 확인하시기 바랍니다. \\n\\n"_s
             + u"날짜 : "_s + d.left(4) + u"."_s + d.mid(4, 2) + u"."_s + d.mid(6, 2) + u" \\n"_s
             + u"번호 : "_s + QString::number(in.docSeq);
    // The shorter fallback names the document by its whole service key, where the main text shows
    // date and sequence apart.
    n.fallback = in.supplierCompany + u"에서 "_s + in.buyerCompany + u"로 전송한 문서("_s
                 + serviceKey(in.docNum, in.docSeq) + u")를 폐기하였습니다."_s;
    return n;
}

}   // namespace korvo::einvoice
