// The goods-receipt window: its columns, state rule, deletes with the approval check and the
// order-link reset, and the hand-over to the purchase tax invoice.
#include "purchase/inpwar.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "platform/data/connection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/msgbox.h"
#include "purchase/purchase_rules.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The same conditions as the select in fSignListClear, which spells them out with its table alias.
// Keep the two alike, or the delete would hit other entries than those the user was asked about.
// The leading space separates it from the table name it is appended to.
const QString kSignWhere = u" where member_mid = $1 and sltype = 'C13' and slscode = $2 "
                           "and sldate = $3 and slno = $4"_s;

}   // namespace

TfrmInpWar::TfrmInpWar(AppContext &ctx, FormHost &host, QWidget *parent)
    : PurchaseForm(
        ctx, host, *slipKind(13), u"frmInpWar"_s,
        {u"입고"_s, u"입고일자"_s,
         u"새로운 전표추가에는 창고코드가 필요합니다.\r\r창고를 선택하신후에 다시 작업해 주십시오!!"_s,
         u"입고전표 거래처코드 넣기"_s, u"입고전표 거래처코드를 넣어주십시오."_s, true},
        parent)
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn kumk(u"wdkumk"_s, u"입고금액"_s, 90, right, u"###,###,###,##0"_s);
    // Has to be set before the list below takes its copy of the column.
    kumk.readOnly = true;
    setLineColumns({quantityColumn(u"wdqty"_s, u"입고수량"_s, 70),
                    GridColumn(u"wdupr"_s, u"입고단가"_s, 80, right, u"###,###,###,##0"_s), kumk});
    btnTnsSlip = addToolButton(u"btnTnsSlip"_s, u"세금계산서전송"_s);
    connect(btnTnsSlip, &QPushButton::clicked, this, &TfrmInpWar::btnTnsSlipClick);
}

SlipLock TfrmInpWar::stateLock(const SlipLockInput &input) const
{
    return receiptLock(input);
}

void TfrmInpWar::applyLock(const SlipLock &l)
{
    // The base class goes first, so that the settings below have the last word on a widget both of
    // them touch. The transfer button follows a flag of its own, apart from the one for the delete
    // button.
    PurchaseForm::applyLock(l);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCustCode, btnCustHelp, edtCman})
        w->setEnabled(l.headerBoxes);
    pnlTotal->setEnabled(l.totals);
    for (QPushButton *b : {btnDelete, btnTnsItem, tbtnCupr})
        b->setEnabled(l.actions);
    btnTnsSlip->setEnabled(l.transfer);
}

bool TfrmInpWar::fSignListClear()
{
    // Fewer than four key parts means there is no complete document key to look up, and false
    // stops the delete.
    const QStringList key = currentKey();
    if (key.size() < 4)
        return false;
    Connection &conn = host().SQLConnection();
    // The left join keeps an entry whose user has no puser record, so it still counts as an
    // approval.
    auto rows = conn.query(u"select s.sluser, p.puname, s.slsign from signlist s "
                           "left join puser p on p.member_mid = s.member_mid and p.puid = s.sluser "
                           "where s.member_mid = $1 and s.sltype = 'C13' and s.slscode = $2 "
                           "and s.sldate = $3 and s.slno = $4 order by s.sluser"_s,
                           {key[0], key[1], key[2], key[3]});
    if (!rows) {
        showError(rows.error().message);
        return false;
    }
    if (rows->rowCount() == 0)
        return true;
    // Approval entries go with the receipt only in the hands of a user with the approval right.
    if (host().menuTag(u"mitmSanction"_s) != 0) {
        // This comes before the signatures are looked at, so entries nobody has signed yet also
        // stop a user without the right. A menu tag of 0 is what lets the user go on.
        showMessage(
            u"결재내용이 있는 전표입니다.\r\r결재 권한이 있는 사용자만 삭제할 수 있습니다."_s);
        return false;
    }
    QString text = u"이미 결재한 결재자가 있습니다.\r\r"_s;
    int signedCount = 0;
    for (int r = 0; r < rows->rowCount(); ++r) {
        // A null slsign is an entry not signed yet. With three entries and the second one null,
        // the text names two approvers, numbered 1 and 2.
        if (rows->isNull(r, 2))
            continue;
        ++signedCount;
        text += u" 결재자 "_s + QString::number(signedCount) + u" : ["_s + rows->text(r, 0)
                + u"] "_s + rows->text(r, 1) + u"\r\r"_s;
    }
    // Entries without a signature need no question; cleanDocument removes them with the receipt.
    if (signedCount == 0)
        return true;
    text += u" 삭제하시겠습니까 ? "_s;
    // No is the default button, so pressing Enter by reflex keeps the receipt.
    return fMsgBox(text, u" 결재내용삭제"_s, MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING) == IDYES;
}

bool TfrmInpWar::askDeleteDocument()
{
    // A receipt whose lines are in a tax invoice stays.
    const int chk = cdstDetail.fieldIndex(u"wdchk"_s);
    // One invoiced line is enough to refuse the whole receipt. This runs before the approvals, so
    // the user is not asked about a delete that cannot happen. A receipt with signed approvals
    // then asks twice, once for the approvals and once for the document.
    for (int row = 0; row < cdstDetail.recordCount(); ++row) {
        if (cdstDetail.textAt(row, chk) == u"1"_s) {
            showMessage(u"세금계산서로 전송된 자재가 있는 전표입니다. 삭제할 수 없습니다."_s);
            return false;
        }
    }
    if (!fSignListClear())
        return false;
    if (fMsgBox(u"전표를 삭제하시겠습니까? "_s, u"전표삭제"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        showMessage(u"사용자가 작업을 취소하였습니다."_s);
        return false;
    }
    return true;
}

void TfrmInpWar::lineDeleteLocked()
{
    // Speaks up only in state "0" of a window that is not view-only; otherwise the locked delete
    // passes in silence.
    if (!viewOnly() && currentState() == u"0"_s)
        showMessage(u"삭제할 수 없습니다."_s);
}

bool TfrmInpWar::askDeleteLine(ClientDataSet &line)
{
    // The rule answers with either a refusal or a question, along with the texts for it, so this
    // method only shows them and turns the answer into true or false.
    const DeleteQuestion q =
        receiptLineDelete(currentState(), line.fieldByName(u"wdchk"_s).asString() == u"1"_s);
    if (q.refused) {
        showMessage(q.text);
        return false;
    }
    if (fMsgBox(q.text, q.caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        showMessage(q.cancelMessage);
        return false;
    }
    return true;
}

// A receipt line's link to its order line goes, and the order line is "not received" again
// when no other receipt line comes from it.
Result<void> TfrmInpWar::cleanLine(Connection &conn, const SlipLineRef &line)
{
    // 13 is the slip kind the constructor passes to slipKind; the two have to agree.
    return deleteLineLinks(conn, context().signIn.gsMemberId, 13, line, true, false);
}

// With the receipt go its approval entries (checked before) and its links to tax invoices.
Result<void> TfrmInpWar::cleanDocument(Connection &conn, const QStringList &key)
{
    // Works on the connection handed in, not on the host's, so the caller decides which unit of
    // work the deletes belong to. The key must have its four parts, as they are used unchecked. A
    // failure here returns before the invoice links are touched.
    if (auto r =
            conn.exec(u"delete from signlist"_s + kSignWhere, {key[0], key[1], key[2], key[3]});
        !r)
        return r.error();
    // The kind is written '13' in this table but 'C13' in signlist.
    if (auto r = conn.exec(u"delete from taxrslip where trmid = $1 and trslcode = '13' "
                           "and trscode = $2 and trdate = $3 and trno = $4 and trtgubn = '0'"_s,
                           {key[0], key[1], key[2], key[3]});
        !r)
        return r.error();
    return {};
}

std::pair<QString, QString> TfrmInpWar::printQuestion() const
{
    return {u"입고전표를 출력하시겠습니까??"_s, u"입고전표출력"_s};
}

void TfrmInpWar::btnTnsSlipClick()
{
    // Without a document to hand over, no window opens.
    if (auto request = handOverDocument())
        openTransfer(*request, u"frmTnsTax"_s, u"세금계산서전송"_s);
}

}   // namespace korvo
