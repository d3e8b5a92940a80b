#pragma once

#include "platform/data/decimal.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QRandomGenerator;

namespace korvo::einvoice {

// The pure rules of the older sales-invoice flow with the outside e-invoice service: the
// document key, the issue id, the states and their texts, the lock matrix of the older invoice
// window, the date window of an issue, the columns written into the service's five tables and
// the statements that remove or mark its rows. Table-tested without widgets or a database.

// --- keys

// The head-office warehouse under which the sales invoices lie.
inline const QString kHeadOffice = QStringLiteral("$$$$");

// The document key b_status (36 characters): member id padded to 10, "-", warehouse padded to
// 10, "-", date (yyyymmdd) and number (4 digits), "-", side "1".
QString billKey(const QString &memberId, const QString &date8, const QString &no4,
                const QString &scode = kHeadOffice);

// A key taken apart, trailing blanks removed: characters 1-10, 12-21 and 23-34.
struct BillKeyParts
{
    QString member, scode, dateNo;
    bool operator==(const BillKeyParts &) const = default;
};
BillKeyParts splitBillKey(const QString &key);

// The service key of a row: doc_num (8 characters) followed by doc_seq; and back.
QString serviceKey(const QString &docNum, qint64 docSeq);
struct ServiceKey
{
    QString docNum;
    qint64 docSeq = 0;
};
std::optional<ServiceKey> parseServiceKey(const QString &key);

// The alphabet of the random key and the issue id of a new TAX_BILL row: doc_num, "41000070",
// then eight characters drawn independently and uniformly from the alphabet (24 characters).
inline const QString kKeyAlphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
inline const QString kIssueCode = QStringLiteral("41000070");
QString randomKey(QRandomGenerator &generator);
// From the one generator of the process, seeded once from the system's entropy (never reseeded
// per call, so two keys drawn within one clock tick differ).
QString randomKey();
QString issueId(const QString &docNum, const QString &key8);

// --- states

// The state code of an invoice in the older window.
enum StateCode : int {
    kNeverIssued = 0,   // tmtavnetno 0 or empty: no lookup
    kLocked = 1,        // issued, nothing allowed (also: no live row)
    kEditable = 2,      // SAV or ERR without a national-tax result
    kRefused = 3,       // CAN, or a refused national-tax result
    kUnknown = 9,       // no invoice shown or no service connection
};

// The state columns of a TAX_BILL row.
struct BillRow
{
    QString status;        // status
    QString processCode;   // rslt_process_code
    QString statusCode;    // rslt_status_code
    QString resultCode;    // result_code
    QString failCode;      // rslt_fail_code
    QString supAttach;     // sup_attach
    QString delStatus;     // del_status ("D" in any case: discarded)
};

// Whether a row counts as live: del_status is not "D", compared without case.
bool isLiveRow(const BillRow &row);

// The entry window's reading of a live row: the code and the text of the state label
// ("거래(Y) " or eight blanks, then the state text).
struct EntryState
{
    int code = kLocked;
    QString label;
    bool operator==(const EntryState &) const = default;
};
EntryState entryState(const BillRow &row);
// The entry window's code of an invoice: tmtavnetno, whether an invoice is shown and the
// service is up, and the live row when one was found.
EntryState invoiceState(const QString &tmtavnetno, bool invoiceShown, bool serviceUp,
                        const std::optional<BillRow> &liveRow);
// tmtavnetno says "issued": a number above 0.
bool wasIssued(const QString &tmtavnetno);

// The list window's state text of a row (column 상태).
QString listStateText(const BillRow &row);

// The entry window's text of a status without a national-tax result (empty for RCV, CCR, FIN,
// NLF and unknown values).
QString entryStatusText(const QString &status);
// The list's text of a status without a national-tax result.
QString listStatusText(const QString &status);

// --- the older window's locks

struct OldLockInput
{
    bool viewOnly = false;   // the Tag of mitmTaxM is 1
    bool open = true;        // date open and tmcchk neither "0" nor "1"
    int code = kNeverIssued;
    bool baseInsert = false;    // 계산서추가 of the ordinary lock (a locked invoice)
    bool baseSend = false;      // the send button of the ordinary lock (a locked invoice)
    bool baseDiscard = false;   // 폐기처리 of the ordinary lock: a closed date keeps its invoice
};

struct OldLock
{
    bool insert = false;    // 계산서추가
    bool send = false;      // " 건설사로  계산서발송"
    bool remove = false;    // 계산서삭제
    bool discard = false;   // 폐기처리
    bool issue = false;     // the issue button
    bool edit = false;      // pEditOn
    bool operator==(const OldLock &) const = default;
};
OldLock oldInvoiceLock(const OldLockInput &in);

// --- issue checks

// The month rule: the issue and home-page buttons show for "202112" and earlier months.
bool serviceMonthShown(const QString &yyyymm);

enum class IssueDate { Ok, InAdvance, OutOfPeriod };
// The date window of an issue, against the sign-in's server date: no date after it; the server
// month is open; the month before it while the server day is 11 or less; older months never.
IssueDate issueDateCheck(const QString &date8, const QString &serverDate8);
QString issueDateMessage(IssueDate check);

// The boxes an issue needs, in the order they are tested.
struct IssueBoxes
{
    QString buyerRegnum, buyerCompany, supplierEmployer, buyerEmployer, supplierAddress,
        buyerAddress, supplierBizcond, buyerBizcond, supplierBizitem, buyerBizitem, buyerPerson,
        buyerMail, supplierPerson, supplierMail;
    bool hasLines = false;
};
// The message of the first blank box (blanks count as blank), then of an invoice without lines;
// empty when the issue may go on.
QString missingBoxMessage(const IssueBoxes &boxes);

// Texts the window shows.
QString connectFailedMessage();   // "전자세금계산서 서버로 연결할 수 없습니다. ..."
QString notRegisteredMessage(const QString &webAddress);
// The seller's business number is registered at the service under another user id than the
// account the settings give this member: the service would take none of its rows.
QString otherAccountMessage(const QString &account, const QString &sellerId);
QString issueQuestion(const QString &webAddress);
inline const QString kIssueCaption = QStringLiteral("전자세금계산서 발행");

// --- column mappers (names are the service's; values go as bound parameters)

using Columns = QList<QPair<QString, QVariant>>;
QVariant columnValue(const Columns &columns, const QString &name);

// A block of the invoice (supplier or buyer).
struct Party
{
    QString regnum, company, employer, address, bizcond, bizitem, empsector, employee, email,
        mobile;
};

struct BillInput
{
    bool newRow = true;
    QString docNum;     // invoice date yyyymmdd
    QString sellerId;   // the seller's mb_id
    QString buyerId;    // the buyer's mb_id, empty when not registered
    QString issueId;    // of a new row
    QString taxKind;    // tmgubn: "0" 과세, "1" 면세, anything else: not written
    QString egubn;      // the own enter.egubn: "0" -> "01", "1" -> "02", else not written
    Party supplier, buyer;
    bool attach = false;
    Decimal supply, tax, total;
    QString remark;   // tmrefer1
    int lineCount = 0;
    QString key;             // b_status
    QString firstLineKind;   // tdgubn of the first line
    QString claim;           // tmchk: "0" 청구 -> "02", "1" 영수 -> "01"
    QDateTime now;           // the server's current date and time
};
// TAX_BILL, in the order written; the new-row group first and only for a new row.
Columns billColumns(const BillInput &in);

// A line of TAX_BILL_ITEM or DEAL_STMT_ITEM.
struct ServiceItem
{
    int seq = 0;
    QString gendate;   // "mm-dd"
    QString name, unit;
    Decimal qty, price, supply, tax;
    QString remark, code;
};
// "mm-dd" from a date yyyymmdd; the fallback date when the first is blank.
QString monthDay(const QString &date8, const QString &fallback8 = {});
// An invoice line (taxdetail fields tdseq, tddate, tdname, tdsize, tdqty, tdupr, tdkumk, tdvat,
// tdremark, tdsno) as an item; the invoice date stands in for a blank tddate.
ServiceItem invoiceLineItem(const QVariantMap &line, const QString &invoiceDate8);
// A linked statement line (trdate, stname, stsize, sdqty, sdupr, sdkumk, sdremark) as the
// seq-th attached item; its tax is a tenth of sdkumk with the fraction dropped.
ServiceItem statementLineItem(const QVariantMap &line, int seq);

// The items' supply amounts and taxes as their whole-won shares (wholeWonShares) of the
// record's supply amount and tax, so that the items add up to the record in whole won.
void shareWholeWon(QList<ServiceItem> &items, const Decimal &supply, const Decimal &tax);

Columns billItemColumns(const QString &docNum, qint64 docSeq, const ServiceItem &item,
                        const QDateTime &now);
Columns dealItemColumns(const QString &docNum, qint64 docSeq, const ServiceItem &item,
                        const QDateTime &now);

// DEAL_STMT from the TAX_BILL row's columns: doc_num and user_id on a new row, then biz_gubun,
// the supplier and buyer columns and status copied, the invoice date, the link and the totals.
Columns dealColumns(const Columns &bill, bool newRow, qint64 billSeq, const QString &invoiceDate8,
                    const Decimal &supply, const Decimal &tax, const Decimal &total,
                    const QDateTime &now);

struct CustomerInput
{
    QString sellerId;
    Party buyer;
    QString telArea, tel, faxArea, fax, zip;   // the buyer's customer row
};
// "area-number", or the number alone when the area code is blank.
QString phoneText(const QString &area, const QString &number);
Columns customerColumns(const CustomerInput &in);

// --- statements

struct ServiceStatement
{
    QString sql;   // placeholders "?"; table and column names from fixed lists only
    QVariantList values;
    bool operator==(const ServiceStatement &) const = default;
};
// INSERT of the columns into one of the five tables (CUSTOMER, TAX_BILL, TAX_BILL_ITEM,
// DEAL_STMT, DEAL_STMT_ITEM); nullopt for another table name.
std::optional<ServiceStatement> insertStatement(const QString &table, const Columns &columns);
// UPDATE of TAX_BILL or DEAL_STMT by doc_num and doc_seq.
std::optional<ServiceStatement> updateStatement(const QString &table, const Columns &columns,
                                                const QString &docNum, qint64 docSeq);

// The removal modes of a service key:
// 0 the TAX_BILL row and its items, 1 the DEAL_STMT row and its items, 2 the DEAL_STMT items
// only, 3 the TAX_BILL row marked discarded (del_status "D", del_tm = now as yyyymmddhhnnss).
// Empty for another mode.
QList<ServiceStatement> removalStatements(int mode, const ServiceKey &key, const QDateTime &now);

// The service's text forms of a moment: "yyyymmddhhnnss" (sbm_tm, del_tm) and
// "yyyy-MM-dd hh:mm:ss" (reg_date, create_date).
QString stamp14(const QDateTime &when);
QString dateTimeText(const QDateTime &when);

// --- the discard notice

struct DiscardNoticeInput
{
    QString status;            // the row's status, read again just before
    QString supplierCompany;   // 상호 of the supplier block
    QString supplierMobile;    // tmhp
    QString buyerCompany;      // cname
    QString buyerMobile;       // tmchp
    QString docNum;
    qint64 docSeq = 0;
};
struct DiscardNotice
{
    QString senderName, senderPhone, receiverName, receiverPhone, text, fallback;
};
inline const QString kDiscardTemplate = QStringLiteral("ZERIM_S05");
// The template message to the buyer, or nullopt for a saved ("SAV") row or a blank mobile.
std::optional<DiscardNotice> discardNotice(const DiscardNoticeInput &in);

}   // namespace korvo::einvoice
