// The older sales tax-invoice window: the issue at the e-invoice service, the attached
// statement, and delete and discard with the service's rows.
#include "tax/inptaxold.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/messages/alimsend.h"
#include "platform/data/connection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/msgbox.h"
#include "tax/inpweb.h"

#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

// Copies the detail rows as text, one map per row keyed by field name, in dataset order. writeBill
// and sendDealStmt build the service's items from these maps, so a field needed there has to be in
// the list below. Without detail lines the result is empty.
QList<QVariantMap> TfrmInpTaxOld::invoiceLines() const
{
    QList<QVariantMap> lines;
    if (!hasLines())
        return lines;
    const ClientDataSet &d = cdstDetail;
    const QStringList fields{u"tdseq"_s,    u"tddate"_s, u"tdname"_s, u"tdsize"_s,
                             u"tdqty"_s,    u"tdupr"_s,  u"tdkumk"_s, u"tdvat"_s,
                             u"tdremark"_s, u"tdsno"_s,  u"tdgubn"_s};
    for (int row = 0; row < d.recordCount(); ++row) {
        QVariantMap line;
        for (const QString &f : fields)
            line.insert(f, d.textAt(row, d.fieldIndex(f)));
        lines << line;
    }
    return lines;
}

// The delivery-statement lines linked to the invoice, in the order of the links.
QList<QVariantMap> TfrmInpTaxOld::linkedStatementLines(QString &error) const
{
    QList<QVariantMap> lines;
    // Matching the statement's smccode with the invoice's tmccode keeps out statements of another
    // customer. The select list is read by position into the names below, so the two must change
    // together.
    auto rows = host().SQLConnection().query(
        u"select t.trdate, st.stname, st.stsize, sd.sdqty, sd.sdupr, sd.sdkumk, sd.sdremark "
        "from taxrslip t join supmast sm on sm.site_member_mid = t.trmid and sm.site_scode = "
        "t.trscode and sm.smdate = t.trdate and sm.smno = t.trno join supdetail sd on "
        "sd.supmast_site_member_mid = sm.site_member_mid and sd.supmast_site_scode = "
        "sm.site_scode and sd.supmast_smdate = sm.smdate and sd.supmast_smno = sm.smno join "
        "meitem st on st.member_mid = sd.supmast_site_member_mid and st.stitem_stcode = "
        "sd.stitem_stcode where t.trmid = $1 and t.trslcode = '12' and t.trtdate = $2 and "
        "t.trtno = $3 and t.trscode = $4 and t.trtgubn = '1' and sm.smccode = $5 "
        "order by t.trtdate, t.trtno, t.trscode, t.trdate, t.trno, sd.sdsno"_s,
        {context().signIn.gsMemberId, headerText(u"tmdate"_s), headerText(u"tmno"_s),
         headerText(u"tmscode"_s), headerText(u"tmccode"_s)});
    // A failed query and an invoice without links both return an empty list; only the error text
    // tells them apart. sendDealStmt relies on this: it falls back to the invoice's own lines only
    // when the error is empty.
    if (!rows) {
        error = rows.error().message;
        return lines;
    }
    const QStringList names{u"trdate"_s, u"stname"_s, u"stsize"_s,  u"sdqty"_s,
                            u"sdupr"_s,  u"sdkumk"_s, u"sdremark"_s};
    for (int r = 0; r < rows->rowCount(); ++r) {
        QVariantMap line;
        for (int c = 0; c < names.size(); ++c)
            line.insert(names[c], rows->text(r, c));
        lines << line;
    }
    return lines;
}

// The map is keyed by column position, "0" to "4". writeBill reads 0 and 1 as the telephone, 2 and
// 3 as the fax and 4 as the postcode, so the select order matters. A failed query or a missing
// customer gives an empty map, which turns into empty strings there and does not stop the issue.
QVariantMap TfrmInpTaxOld::buyerCustomerRow() const
{
    QVariantMap row;
    auto rows = host().SQLConnection().query(
        u"select ddd_ddno, ctel, ddd_ddno_cfax, cfax, czipcode from customer "
        "where member_mid = $1 and ccode = $2"_s,
        {context().signIn.gsMemberId, headerText(u"tmccode"_s)});
    if (rows && rows->rowCount() > 0)
        for (int c = 0; c < 5; ++c)
            row.insert(QString::number(c), rows->text(0, c));
    return row;
}

// A failed query gives the same empty text as a missing row, so the caller cannot tell them apart
// and writes the bill with an empty value.
QString TfrmInpTaxOld::ownEgubn() const
{
    auto rows = host().SQLConnection().query(u"select egubn from enter where member_mid = $1"_s,
                                             {context().signIn.gsMemberId});
    return rows && rows->rowCount() > 0 ? rows->text(0, 0).trimmed() : QString();
}

// Reads the first row of cdstEnter. A closed or empty dataset and an unknown field all give an
// empty string, so a missing value reaches the issue as an empty box.
QString TfrmInpTaxOld::companyText(const QString &field) const
{
    const int f = cdstEnter.isActive() && !cdstEnter.isEmpty() ? cdstEnter.fieldIndex(field) : -1;
    return f < 0 ? QString() : cdstEnter.textAt(0, f).trimmed();
}

// Gathers the supplier's company details from cdstEnter, and its contact person and the buyer from
// the invoice shown. The click handler takes this once and hands the same value on to writeBill,
// so what was checked is what gets written. With no invoice shown it returns early with only
// defaults.
TfrmInpTaxOld::IssueSource TfrmInpTaxOld::issueSource() const
{
    IssueSource src;
    const ShownDoc doc = shownDoc();
    if (!doc.shown)
        return src;
    const auto header = [this](const QString &field) { return headerText(field).trimmed(); };
    src.shown = true;
    src.date = doc.date;
    const QString supplierAddress =
        QStringList{companyText(u"eaddr1"_s), companyText(u"eaddr2"_s), companyText(u"eaddr3"_s)}
            .join(u' ')
            .trimmed();
    // The party is filled by position, and the buyer below follows the same order. The empty
    // string holds the place where the buyer has its site name; without it the contact person,
    // mail and mobile number would each move up one field.
    src.supplier = {companyText(u"eno"_s),
                    companyText(u"ename"_s),
                    companyText(u"eowner"_s),
                    supplierAddress,
                    companyText(u"estatus"_s),
                    companyText(u"eitem"_s),
                    QString(),
                    header(u"tmman"_s),
                    header(u"tmmail"_s),
                    header(u"tmhp"_s)};
    const QString buyerAddress =
        (headerText(u"caddr1"_s) + headerText(u"caddr2"_s) + headerText(u"caddr3"_s)).trimmed();
    src.buyer = {header(u"cno"_s),     doc.cname,          header(u"cowner"_s), buyerAddress,
                 header(u"cstatus"_s), header(u"citem"_s), doc.siteName,        header(u"tmcman"_s),
                 header(u"tmcmail"_s), header(u"tmchp"_s)};
    // The amounts are brought to whole won once. The bill, the sharing among its items and the
    // attached statement all use these figures, so they cannot differ through separate rounding.
    const WholeWon won = wholeWon(doc.kumk, doc.vat);
    src.supply = won.supply;
    src.tax = won.tax;
    src.total = won.total;
    src.hasLines = hasLines();
    return src;
}

// --- the issue

void TfrmInpTaxOld::AdvGlowButton2Click()
{
    // The local conditions come before the connection, and all checks come before issue(), so no
    // bill is written at the service when one of them ends the method.
    if (!m_oldLock.issue || !dayHasSlips())
        return;
    if (!leaveAllowed())
        return;
    if (!connectService()) {
        showMessage(einvoice::connectFailedMessage());
        return;
    }
    // The invoice shown, whatever its boxes hold.
    const IssueSource src = issueSource();
    const einvoice::Party &sup = src.supplier, &buy = src.buyer;
    const einvoice::IssueBoxes boxes{buy.regnum,   buy.company, sup.employer, buy.employer,
                                     sup.address,  buy.address, sup.bizcond,  buy.bizcond,
                                     sup.bizitem,  buy.bizitem, buy.employee, buy.email,
                                     sup.employee, sup.email,   src.hasLines};
    if (const QString missing = einvoice::missingBoxMessage(boxes); !missing.isEmpty()) {
        showMessage(missing);
        return;
    }
    einvoice::Service svc(m_service);
    const Result<QString> seller = svc.memberIdOf(sup.regnum);
    if (!seller) {
        showServiceError(seller.error());
        return;
    }
    // An empty id is a successful answer, not an error: the service knows no member with this
    // registration number.
    if (seller->isEmpty()) {
        showMessage(einvoice::notRegisteredMessage(m_settings.webAddress()));
        return;
    }
    // The supplier's account must be the one in the settings. The issue page refuses any other id,
    // so going on would write rows that the page could not be opened for.
    if (seller.value() != m_settings.database.user) {
        showMessage(einvoice::otherAccountMessage(m_settings.database.user, seller.value()));
        return;
    }
    // The invoice date is judged against the server date held since sign-in, not against this
    // computer's clock.
    const einvoice::IssueDate when =
        einvoice::issueDateCheck(src.date, context().signIn.gsServerDate);
    if (when != einvoice::IssueDate::Ok) {
        showMessage(einvoice::issueDateMessage(when));
        return;
    }
    // Yes issues with the statement attached, No issues without it, and any other answer stops.
    // The second button is the default, so pressing Enter means No, which still issues.
    const int answer =
        fMsgBox(einvoice::issueQuestion(m_settings.webAddress()), einvoice::kIssueCaption,
                MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer != IDYES && answer != IDNO)
        return;
    issue(src, answer == IDYES, seller.value());
}

// Three steps in a fixed order: the rows are committed at the service, their doc_seq is stored in
// the member's invoice, and the page is opened. The two servers share no transaction, so a failure
// in a later step leaves the service's rows in place; the next issue finds them by key and updates
// them. Once the number is stored the result is true, even when the page could not be opened.
bool TfrmInpTaxOld::issue(const IssueSource &src, bool attach, const QString &sellerId)
{
    // Taken before openAt reloads the window; the same key then serves the update and both
    // reloads.
    const QStringList key = currentKey();
    qint64 seq = 0;
    QString docNum;
    {
        // The block limits the transaction's life: it has ended before the lookup below and the
        // page make use of the service.
        einvoice::ServiceTx tx(m_service);
        einvoice::Service svc(m_service);
        if (auto r = tx.begin(); !r) {
            showServiceError(r.error());
            return false;
        }
        qint64 dealSeq = 0;
        const Result<qint64> written = writeBill(svc, src, attach, sellerId, dealSeq);
        if (!written) {
            showServiceError(written.error());
            return false;
        }
        seq = written.value();
        if (auto r = tx.commit(); !r) {
            showServiceError(r.error());
            return false;
        }
    }
    // A new row has the invoice date as its doc_num, while an older row keeps its own, so the live
    // row's number is preferred when it can be read.
    docNum = src.date;
    if (auto live = einvoice::Service(m_service).liveBill(billKeyOfShown()); live && live.value())
        docNum = live.value()->docNum;
    // The invoice keeps the service's number (also when it is locked for editing).
    auto stored = host().SQLConnection().exec(
        u"update taxmast set tmtavnetno = $6 where member_mid = $1 and tmscode = $2 and "
        "tmdate = $3 and tmno = $4 and tmkind = $5"_s,
        {key.value(0), key.value(1), key.value(2), key.value(3), u"1"_s, QString::number(seq)});
    if (!stored) {
        showError(u"세금계산서에 전자세금계산서 번호를 저장하지 못했습니다.\r\r"_s
                  + stored.error().message);
    }
    openAt(key.value(1), headerText(u"tmccode"_s), key.value(2), key.value(3));
    // Without the stored number the page is not opened: delete and discard look at tmtavnetno to
    // decide whether the service's rows must go too, and would pass by an invoice that lacks it.
    if (!stored)
        return false;
    // When pageRunner is set it replaces the modal window and receives the same account, doc_num
    // and doc_seq.
    if (pageRunner) {
        pageRunner(sellerId, docNum, seq);
    } else {
        // exec() runs an event loop in which the window may be destroyed, for example along with
        // its parent. The QPointer is then null and the delete after it does nothing.
        QPointer<TfrmInpWeb> web = new TfrmInpWeb(context(), host(), this);
        if (!web->openIssuePage(m_settings, sellerId, docNum, QString::number(seq))) {
            showMessage(web->error());
            delete web;
        } else {
            web->exec();
            delete web.data();
        }
    }
    // The page may have issued the invoice: its state is read again.
    openAt(key.value(1), headerText(u"tmccode"_s), key.value(2), key.value(3));
    return true;
}

// Runs inside the transaction begun by issue(), which also commits; an error returned from any
// step here prevents that commit. The result is the bill's doc_seq, and dealSeq is set only when a
// statement is attached.
Result<qint64> TfrmInpTaxOld::writeBill(einvoice::Service &svc, const IssueSource &src, bool attach,
                                        const QString &sellerId, qint64 &dealSeq)
{
    const QDateTime now = serverNow();
    if (!now.isValid())
        return DbError::client(u"the server's clock did not answer"_s);
    // The buyer's record at the service, once; telephone, fax and postcode from its row.
    const QVariantMap cust = buyerCustomerRow();
    const einvoice::CustomerInput customer{sellerId,
                                           src.buyer,
                                           cust.value(u"0"_s).toString(),
                                           cust.value(u"1"_s).toString(),
                                           cust.value(u"2"_s).toString(),
                                           cust.value(u"3"_s).toString(),
                                           cust.value(u"4"_s).toString()};
    if (auto r = svc.ensureCustomer(customer); !r)
        return r.error();
    const Result<QString> buyerId = svc.memberIdOf(src.buyer.regnum);
    if (!buyerId)
        return buyerId.error();

    const QString key = billKeyOfShown();
    // The second argument holds the row until the transaction ends, so another window cannot
    // change it between this read and the update.
    const auto live = svc.liveBill(key, true);
    if (!live)
        return live.error();
    const QList<QVariantMap> lines = invoiceLines();
    einvoice::BillInput in;
    in.newRow = !live.value();
    // A live row keeps its doc_num because that number and doc_seq together address it in the
    // update and in its items.
    in.docNum = in.newRow ? src.date : live.value()->docNum;
    in.sellerId = sellerId;
    in.buyerId = buyerId.value();
    // The random part is drawn on each call, so writing the same bill again gives it a new issue
    // id.
    in.issueId = einvoice::issueId(in.docNum, einvoice::randomKey());
    in.taxKind = headerText(u"tmgubn"_s).trimmed();
    in.egubn = ownEgubn();
    in.supplier = src.supplier;
    in.buyer = src.buyer;
    in.attach = attach;
    in.supply = src.supply;
    in.tax = src.tax;
    in.total = src.total;
    in.remark = headerText(u"tmrefer1"_s);
    in.lineCount = int(lines.size());
    in.key = key;
    in.firstLineKind = lines.isEmpty() ? QString() : lines.first().value(u"tdgubn"_s).toString();
    in.claim = headerText(u"tmchk"_s).trimmed();
    in.now = now;
    einvoice::Columns columns = einvoice::billColumns(in);

    QString dealStmtNum;
    if (in.newRow) {
        if (auto r = svc.insert(u"TAX_BILL"_s, columns); !r)
            return r.error();
    } else {
        dealStmtNum = live.value()->dealStmtNum;
        // When the bill is now issued without a statement, the earlier one is removed and the link
        // blanked in the same update. A number that does not parse only has its link cleared. With
        // attach set, the old number stays in dealStmtNum so that sendDealStmt can reuse that
        // statement.
        if (!attach && !dealStmtNum.isEmpty()) {
            if (const auto k = einvoice::parseServiceKey(dealStmtNum)) {
                if (auto r = svc.run(einvoice::removalStatements(1, *k, now)); !r)
                    return r.error();
            }
            columns << qMakePair(u"deal_stmt_num"_s, QVariant(QString()));
            dealStmtNum.clear();
        }
        if (auto r = svc.update(u"TAX_BILL"_s, columns, in.docNum, live.value()->docSeq); !r)
            return r.error();
    }
    // The row read back by its key gives doc_seq.
    const auto written = svc.liveBill(key);
    if (!written)
        return written.error();
    if (!written.value())
        return DbError::client(u"the invoice row is not at the service"_s);
    const qint64 seq = written.value()->docSeq;

    // The items are written anew.
    if (auto r = svc.run({einvoice::ServiceStatement{
            u"delete from TAX_BILL_ITEM where doc_num = ? and doc_seq = ?"_s, {in.docNum, seq}}});
        !r)
        return r.error();
    QList<einvoice::ServiceItem> items;
    for (const QVariantMap &line : lines)
        items << einvoice::invoiceLineItem(line, src.date);
    // The sharing needs the complete list and the bill's totals, so no item is inserted before it
    // has run.
    einvoice::shareWholeWon(items, in.supply, in.tax);
    for (const einvoice::ServiceItem &item : std::as_const(items)) {
        if (auto r = svc.insert(u"TAX_BILL_ITEM"_s,
                                einvoice::billItemColumns(in.docNum, seq, item, now));
            !r)
            return r.error();
    }
    if (attach) {
        // The statement takes doc_num and user_id of the invoice row, also of one written before.
        einvoice::Columns forDeal = columns;
        if (!einvoice::columnValue(forDeal, u"user_id"_s).isValid())
            forDeal.prepend(qMakePair(u"user_id"_s, QVariant(sellerId)));
        if (!einvoice::columnValue(forDeal, u"doc_num"_s).isValid())
            forDeal.prepend(qMakePair(u"doc_num"_s, QVariant(in.docNum)));
        if (auto r = sendDealStmt(svc, src, forDeal, in.docNum, seq, dealStmtNum, dealSeq); !r)
            return r.error();
        // The link is written last because a new statement has no key until sendDealStmt has
        // inserted it and put the key into dealStmtNum.
        if (auto r = svc.update(u"TAX_BILL"_s, {{u"deal_stmt_num"_s, dealStmtNum}}, in.docNum, seq);
            !r)
            return r.error();
    }
    return seq;
}

// dealStmtNum goes in as the key of an earlier statement, or empty, and comes out as the key of
// the one written.
Result<void> TfrmInpTaxOld::sendDealStmt(einvoice::Service &svc, const IssueSource &src,
                                         const einvoice::Columns &bill, const QString &docNum,
                                         qint64 billSeq, QString &dealStmtNum, qint64 &dealSeq)
{
    const QDateTime now = serverNow();
    std::optional<einvoice::ServiceKey> existing = einvoice::parseServiceKey(dealStmtNum);
    bool found = false;
    if (existing) {
        if (auto r = svc.run(einvoice::removalStatements(2, *existing, now)); !r)
            return r.error();
        // Asked after the removal statements have run, since their effect decides whether the row
        // can be updated or a new one must be inserted.
        const Result<bool> there = svc.dealExists(*existing);
        if (!there)
            return there.error();
        found = there.value();
    }
    QString error;
    const QList<QVariantMap> statementLines = linkedStatementLines(error);
    if (!error.isEmpty())
        return DbError::client(error);
    einvoice::Columns columns =
        einvoice::dealColumns(bill, !found, billSeq, src.date, src.supply, src.tax, src.total, now);
    // A new statement takes the bill's doc_num; one that is still there keeps its own number and
    // sequence.
    QString dealNum = docNum;
    if (found) {
        dealNum = existing->docNum;
        dealSeq = existing->docSeq;
        if (auto r = svc.update(u"DEAL_STMT"_s, columns, dealNum, dealSeq); !r)
            return r.error();
    } else {
        const Result<qint64> seq = svc.insert(u"DEAL_STMT"_s, columns);
        if (!seq)
            return seq.error();
        dealSeq = seq.value();
    }
    QList<einvoice::ServiceItem> items;
    // Without linked statements the invoice's own lines stand in, renumbered from 1 and shared to
    // the bill's totals. Linked lines are also numbered from 1, so three lines get 1, 2 and 3, but
    // their amounts are not shared.
    if (statementLines.isEmpty()) {
        for (const QVariantMap &line : invoiceLines())
            items << einvoice::invoiceLineItem(line, src.date);
        for (int i = 0; i < items.size(); ++i)
            items[i].seq = i + 1;
        einvoice::shareWholeWon(items, src.supply, src.tax);
    } else {
        for (int i = 0; i < statementLines.size(); ++i)
            items << einvoice::statementLineItem(statementLines[i], i + 1);
    }
    for (const einvoice::ServiceItem &item : items)
        if (auto r = svc.insert(u"DEAL_STMT_ITEM"_s,
                                einvoice::dealItemColumns(dealNum, dealSeq, item, now));
            !r)
            return r.error();
    // writeBill stores this key in the bill; a later issue or removal parses it to find the
    // statement again.
    dealStmtNum = einvoice::serviceKey(dealNum, dealSeq);
    return {};
}

}   // namespace korvo
