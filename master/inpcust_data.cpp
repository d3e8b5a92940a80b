// The customers window's data: the list and its search, new rows, the checks before a row is
// saved, the code lock, applying, the delete rule and closing.
#include "master/inpcust.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "master/inpcust_rules.h"
#include "master/masterkit.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/data/workunit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The own business's row carries this text as both its code and its number, so checkNumber lets
// that pair pass unchecked.
const QString kOwnBusiness = u"####"_s;

QString refusedMessage(const DbError &error)
{
    // 23505 is PostgreSQL's state for a broken unique key, taken here as a customer code already
    // in use. Any other error keeps its own text.
    if (error.sqlState == u"23505"_s)
        return u"이미 등록되어있는 거래처 코드입니다.\r코드를 바꾸어 다시 입력하세요."_s;
    return u"저장하지 못했습니다.\r"_s + error.message;
}

}   // namespace

Result<void> TfrmInpCust::FormCreate()
{
    // A menu tag of 1 opens the window for viewing, which locks the grid, the details and the
    // adding and deleting buttons below.
    m_viewOnly = m_host.menuTag(u"mitmCustomer"_s) == 1;
    cbSearch->setCurrentIndex(0);
    // The price choice carries the member's own names of the eight prices.
    QStringList names;
    // An unset name falls back to its number: an empty entry at k = 2 gives 단가3. The list must
    // hold eight names.
    for (int k = 0; k < 8; ++k) {
        const QString name = m_ctx.signIn.gsUprNames.at(k);
        names.append(name.isEmpty() ? u"단가"_s + QString::number(k + 1) : name);
    }
    rgUprchk->setCaptions(names);
    dgrdCust->setReadOnly(m_viewOnly);
    dgrdCust->setAppendOnArrowDown(!m_viewOnly);
    dgrdCust->setSelectionBehavior(m_viewOnly ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
    for (QToolButton *b : {nbInsert, nbDelete})
        b->setEnabled(!m_viewOnly);
    btnOnline->setEnabled(!m_viewOnly);
    pnlRight->setEnabled(!m_viewOnly);
    rb12Click();
    // A list that cannot be read was shown by rb12Click.
    if (!cdstCust.isActive())
        return DbError::abort();
    return {};
}

void TfrmInpCust::rb12Click()
{
    int filter = 0;
    if (rb12->isChecked())
        filter = 1;
    else if (rb13->isChecked())
        filter = 2;
    else if (rb14->isChecked())
        filter = 3;
    // Reopening would drop a row being edited, so it is posted first; a refused post leaves the
    // list as it is.
    if (cdstCust.isActive() && !postPending())
        return;
    // The filter number is a position among the buttons, not a stored cchk value.
    // custKindFilterValue translates it, and an empty text leaves the condition out of the query.
    const QString kind = custKindFilterValue(filter);
    QString sql = u" select *  from  customer  where member_mid = :mid "_s;
    SqlValues values{{u"mid"_s, m_ctx.signIn.gsMemberId}};
    if (!kind.isEmpty()) {
        sql += u" and cchk = :cchk "_s;
        values.append({u"cchk"_s, kind});
    }
    sql += u" order by cname "_s;
    const Result<void> opened =
        openDataSet(cdstCust, m_host.sckiTotal(), u"dstpCust"_s, sql, values);
    dgrdCust->setDataSet(&cdstCust);
    DBAdvGrid1->setDataSet(&cdstCust);
    if (!opened.ok()) {
        showError(opened.error().message);
        return;
    }
    // A fresh list needs its order and search position set again, and the details redrawn for the
    // row it lands on.
    edtSearchChange();
    cdstCustAfterScroll();
}

void TfrmInpCust::edtSearchChange()
{
    // Sorting or jumping while a row is being edited would move away from it, so the search waits
    // for Browse state.
    if (!cdstCust.isActive() || cdstCust.state() != ClientDataSet::State::Browse)
        return;
    static const QStringList fields{u"cname"_s, u"ccode"_s, u"cno"_s};
    const QString field = fields.value(cbSearch->currentIndex(), u"cname"_s);
    if (cdstCust.indexFieldNames() != field)
        cdstCust.setIndexFieldNames(field);
    if (!edtSearch->text().isEmpty())
        cdstCust.findNearest({edtSearch->text()});
}

void TfrmInpCust::cdstCustAfterScroll()
{
    setNumberLabel();
    // During an edit or insert the boxes may hold digits not yet in the row, so they are not
    // refilled then.
    if (!cdstCust.isActive() || cdstCust.state() != ClientDataSet::State::Browse)
        return;
    // While this is set, cbHpExit ignores the boxes, so showing a number does not write it back.
    m_showingHp = true;
    showMobile(cbHp, edtHp1, edtHp2,
               cdstCust.isEmpty() ? QString() : cdstCust.fieldByName(u"csmshp"_s).asString());
    m_showingHp = false;
}

void TfrmInpCust::cdstCustNewRecord()
{
    m_showingHp = true;
    cbHp->setCurrentIndex(cbHp->findText(QString::fromUtf16(kBlankPrefix)));
    edtHp1->clear();
    edtHp2->clear();
    m_showingHp = false;
    // The defaults: a business (cgubn 0) that buys (cchk 2) at the first price (uprchk 0), dated
    // by the server.
    cdstCust.fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
    cdstCust.fieldByName(u"cgubn"_s).setValue(u"0"_s);
    cdstCust.fieldByName(u"cdate"_s).setValue(m_ctx.signIn.gsServerDate);
    cdstCust.fieldByName(u"cchk"_s).setValue(u"2"_s);
    cdstCust.fieldByName(u"uprchk"_s).setValue(u"0"_s);
    const QModelIndex current = dgrdCust->currentIndex();
    if (current.isValid() && current.column() != 0)
        dgrdCust->setCurrentIndex(current.siblingAtColumn(0));
}

bool TfrmInpCust::cdstCustBeforePost(ClientDataSet &ds)
{
    if (fIsBlank(ds.fieldByName(u"ccode"_s).asString())) {
        fMsgBox(u"거래처코드를 입력해 주세요"_s, u"입력오류"_s, MB_OK);
        return false;
    }
    if (fIsBlank(ds.fieldByName(u"cname"_s).asString())) {
        fMsgBox(u"거래처명을 입력해 주세요"_s, u"입력오류"_s, MB_OK);
        return false;
    }
    const bool person = ds.fieldByName(u"cgubn"_s).asString() == u"1"_s;
    if (fIsBlank(ds.fieldByName(u"cno"_s).asString()) && fIsBlank(edtCno->text())) {
        fMsgBox(person ? u"주민등록번호를 입력해 주세요"_s : u"사업자등록번호를 입력해 주세요"_s,
                u"입력오류"_s, MB_OK);
        // The focus moves after the current event is done, so the handling of the refused post
        // does not take it back.
        QTimer::singleShot(0, dedtNo, [box = dedtNo] { box->setFocus(); });
        return false;
    }
    return checkNumber(ds);
}

// The number's check digit and its uniqueness among the member's customers. Also run when the
// window is closed and while a lookup writes into the row.
bool TfrmInpCust::checkNumber(ClientDataSet &ds)
{
    const QString typed = ds.fieldByName(u"cno"_s).asString().trimmed();
    const QString code = ds.fieldByName(u"ccode"_s).asString();
    // A blank number passes here because cdstCustBeforePost does its own blank check.
    if (typed.isEmpty() || (code == kOwnBusiness && typed == kOwnBusiness))
        return true;
    const bool person = ds.fieldByName(u"cgubn"_s).asString() == u"1"_s;
    const CustNumber number =
        checkCustNumber(person ? CustNumberKind::Person : CustNumberKind::Business, typed);
    if (!number.valid) {
        const QString text = person ? u"주민등록번호가 틀렸습니다.\r\r수정하시겠습니까?"_s
                                    : u"사업자등록번호가 틀렸습니다.\r\r수정하시겠습니까?"_s;
        const QString caption = person ? u"주민등록번호 오류"_s : u"사업자등록번호 오류"_s;
        // Yes clears the number and refuses the post for correction. No keeps the number as typed
        // and goes on to the search for duplicates.
        if (fMsgBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            ds.fieldByName(u"cno"_s).setValue(QString());
            QTimer::singleShot(0, dedtNo, [box = dedtNo] { box->setFocus(); });
            return false;
        }
    } else if (number.stored != typed) {
        ds.fieldByName(u"cno"_s).setValue(number.stored);
    }
    // Another customer of the member with the same number, however its dashes were typed.
    const QString digits = number.digits.isEmpty() ? typed : number.digits;
    // The number matches as typed or by digits alone, so 123-45-67890 also finds 1234567890. With
    // no digits to compare, $4 is empty and the second test is switched off; otherwise it would
    // match rows whose numbers hold no digits, such as ####. ccode <> $2 leaves out the customer
    // itself.
    auto found = m_host.SQLConnection().query(
        u"select ccode from customer where member_mid = $1 and ccode <> $2 "
        u"and (cno = $3 or ($4 <> '' and regexp_replace(cno, '[^0-9]', '', 'g') = $4)) "
        u"limit 1"_s,
        {m_ctx.signIn.gsMemberId, code, typed, number.digits.isEmpty() ? QString() : digits});
    if (!found.ok()) {
        showError(found.error().message);
        return false;
    }
    if (found->rowCount() > 0) {
        fMsgBox(person ? u"이미 등록되어있는 주민등록번호입니다."_s
                       : u"이미 등록되어있는 사업자 번호입니다."_s,
                u"입력오류"_s, MB_OK);
        ds.fieldByName(u"cno"_s).setValue(QString());
        return false;
    }
    return true;
}

void TfrmInpCust::cdstCustAfterPost()
{
    // While closing, saveForClose does the applying, so nothing is sent from here.
    if (m_closing || cdstCust.changeCount() == 0)
        return;
    const Result<int> applied = cdstCust.applyUpdates(-1);
    if (!applied.ok())
        fMsgBox(refusedMessage(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
}

bool TfrmInpCust::cdstCustBeforeDelete(ClientDataSet &ds)
{
    // A code left from an earlier delete must not reach cdstCustAfterDelete.
    m_deletingCode.clear();
    if (m_viewOnly || !pnlRight->isEnabled() || pnlInsert->isVisible())
        return false;
    if (fMsgBox(u"삭제하시겠습니까?"_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        fMsgBox(u"사용자가 작업을 취소하였습니다."_s, u"삭제"_s, MB_OK);
        return false;
    }
    // A row the server never took is used nowhere.
    if (ds.state() == ClientDataSet::State::Insert
        || ds.updateStatus() == ClientDataSet::UpdateStatus::Inserted)
        return true;
    const QString code = ds.fieldByName(u"ccode"_s).asString();
    // The server function answers with one label per row for what still uses the customer; no rows
    // means it may go.
    auto used = m_host.SQLConnection().query(u"select korvo_customer_usage($1, $2)"_s,
                                             {m_ctx.signIn.gsMemberId, code});
    if (!used.ok()) {
        showError(used.error().message);
        return false;
    }
    QStringList labels;
    for (int r = 0; r < used->rowCount(); ++r)
        labels.append(used->text(r, 0));
    if (!labels.isEmpty()) {
        fMsgBox(custInUseMessage(labels), u"삭제"_s, MB_OK);
        return false;
    }
    // Kept because the row is gone by the time cdstCustAfterDelete needs its code.
    m_deletingCode = code;
    return true;
}

void TfrmInpCust::cdstCustAfterDelete()
{
    const QString code = std::exchange(m_deletingCode, QString());
    if (m_closing || cdstCust.changeCount() == 0)
        return;
    // No code means the server never held the row, so there are no totals to remove and the
    // ordinary apply is enough.
    if (code.isEmpty()) {
        cdstCustAfterPost();
        return;
    }
    // The customer's stock totals go with it, in one work unit.
    Connection &conn = m_host.SQLConnection();
    WorkUnit unit(conn);
    (void)conn.exec(u"delete from cudtotal where cudtmid = $1 and cudtccode = $2"_s,
                    {m_ctx.signIn.gsMemberId, code});
    const Result<int> applied = cdstCust.applyUpdates(-1);
    const Result<void> committed = unit.commit();
    if (applied.ok() && committed.ok()) {
        fMsgBox(u"삭제 완료!"_s, u"삭제"_s, MB_OK);
        return;
    }
    // Nothing was deleted: the customer comes back into the list.
    cdstCust.cancelUpdates();
    // The apply's error comes first; a commit error is shown when the apply itself went through.
    fMsgBox(refusedMessage(applied.ok() ? committed.error() : applied.error()), u"삭제오류"_s,
            MB_OK | MB_ICONERROR);
}

bool TfrmInpCust::dgrdCustEditGuard(int row, const QString &field)
{
    return codeCellEditable(cdstCust, row, field, u"ccode"_s,
                            u"거래처코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s);
}

void TfrmInpCust::dgrdCustColChanging()
{
    const QModelIndex current = dgrdCust->currentIndex();
    const bool code = !current.isValid() || current.column() == 0;
    pSetIme(code ? 0 : 1, dgrdCust);
}

// Posts a row being edited; false (and the row kept) when the post was refused.
bool TfrmInpCust::postPending()
{
    if (!cdstCust.isActive() || cdstCust.state() == ClientDataSet::State::Browse)
        return true;
    const Result<void> posted = cdstCust.post();
    // An aborted post was stopped by a check that has shown its own message, so it is not reported
    // twice.
    if (!posted.ok() && !posted.error().aborted)
        showError(posted.error().message);
    return posted.ok();
}

bool TfrmInpCust::saveForClose()
{
    m_closing = true;   // the applies below are the closing's own
    // A row counts as blank when it has neither code nor name, whatever else is in it.
    const bool blank = cdstCust.isActive() && fIsBlank(cdstCust.fieldByName(u"ccode"_s).asString())
                       && fIsBlank(cdstCust.fieldByName(u"cname"_s).asString());
    if (!saveBeforeClose(cdstCust, blank, refusedMessage)) {
        // The window stays open, so later posts must apply themselves again and the next close
        // must save again.
        m_closing = false;
        return false;
    }
    return true;
}

}   // namespace korvo
