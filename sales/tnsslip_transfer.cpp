// The slip transfer's two actions: every line with its quantity, or the typed quantities.
#include "sales/tnsslip.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/partners/crossmember.h"
#include "platform/data/connection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {

// Takes the quantity from qty, and asks first if some lines were carried before.
void TfrmTnsSlip::btnAllTransClick()
{
    transfer(true);
}

// Takes the quantity from intcqty. Lines already carried are included without a question if an
// amount is typed on them.
void TfrmTnsSlip::btnSelTransClick()
{
    transfer(false);
}

// The checks before anything is written; the message is shown and true answered on a refusal.
bool TfrmTnsSlip::refused(bool all)
{
    // Without the data module the closing state cannot be asked, and the slip is treated as
    // closed. The date tested is the new slip's, not the source's.
    TdmBase1 *dm = m_ctx.dmBase1();
    if (!dm || !dm->fSlipOpen(dtpkDate->ymd())) {
        showMessage(u"이미 마감처리된 전표입니다. 전송할수 없습니다"_s);
        return true;
    }
    if (edtScode->text().trimmed().isEmpty()) {
        showMessage(all ? u"창고코드가 입력이 안되었습니다. 전송할 수 없습니다"_s
                        : u"창고코드가 입력이 안되었습니다.전송할 수 없습니다"_s);
        return true;
    }
    if (edtNo->text().trimmed().isEmpty()) {
        showMessage(u"전표번호가 없습니다. 전송할 수 없습니다"_s);
        return true;
    }
    // The name is tested as well as the code, because showCustomer leaves it blank for a code that
    // is not in the customer list.
    if (edtCustCode->text().trimmed().isEmpty() || edtCustName->text().trimmed().isEmpty()) {
        showMessage(u"거래처가 없습니다. 전송할 수 없습니다"_s);
        return true;
    }
    return false;
}

// Runs in stages: post the pending edit, check, ask about carried lines, collect lines and header,
// write through carrySlip, then reload the source window's rows. Each return before carrySlip
// leaves the database untouched and the dialog open.
void TfrmTnsSlip::transfer(bool all)
{
    // A quantity still being typed is posted first, so that the loops below read it with the other
    // rows.
    if (cdstSource.state() != ClientDataSet::State::Browse)
        (void)cdstSource.post();
    if (refused(all))
        return;
    const int qtyField = cdstSource.fieldIndex(u"intcqty"_s);
    const int chkField = cdstSource.fieldIndex(u"chk"_s);
    const int rows = cdstSource.isActive() ? cdstSource.recordCount() : 0;
    bool typed = false, carried = false;
    for (int row = 0; row < rows; ++row) {
        typed = typed || !cdstSource.textAt(row, qtyField).trimmed().isEmpty();
        carried = carried || cdstSource.textAt(row, chkField) == u"1"_s;
    }
    if (!all && !typed) {
        showMessage(u"전송할 수량을 입력하십시요!"_s);
        return;
    }
    // Lines carried before are carried again only when the user says so.
    bool skipCarried = false;
    if (all && carried) {
        const int answer = fMsgBox(
            u"이미 이송된 자재가 있습니다.\r\r예 : 모든 자재를 다시 이송합니다.\r아니오 : 이송되지 않은 자재만 이송합니다."_s,
            u"전체이송"_s, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        // Yes carries the flagged lines again, No leaves them out, and Cancel has already
        // returned.
        skipCarried = answer == IDNO;
    }

    QList<CarryLine> lines;
    const auto text = [this](int row, const char *field) {
        return cdstSource.textAt(row, cdstSource.fieldIndex(QString::fromLatin1(field)));
    };
    for (int row = 0; row < rows; ++row) {
        CarryLine line;
        // The place is the row's position in the list, not a running count. If the middle one of
        // three rows is skipped, the others keep places 0 and 2.
        line.place = row;
        line.sno = text(row, "sno");
        line.stcode = text(row, "stcode");
        line.icode = text(row, "icode");
        line.upr = Decimal::fromText(text(row, "upr"));
        line.remark = text(row, "remark");
        line.brand = text(row, "brand");
        line.qty = Decimal::fromText(all ? text(row, "qty") : text(row, "intcqty"));
        // A missing quantity becomes zero. A full transfer still carries such a line, while a
        // selective one drops it below.
        if (line.qty.isNull())
            line.qty = Decimal(0);
        if (all && skipCarried && text(row, "chk") == u"1"_s)
            continue;
        // A row without a transfer quantity keeps its place in the numbering.
        if (!all && line.qty.isZero())
            continue;
        lines << line;
    }

    CarryTarget target;
    target.scode = edtScode->text().trimmed();
    target.date = dtpkDate->ymd();
    target.ccode = edtCustCode->text().trimmed();
    target.man = edtMan->text().trimmed();
    target.cman = edtCman->text().trimmed();
    // The source's remarks go along only while the "포함" button is chosen; otherwise the new slip
    // gets an empty text.
    target.refer = rgRefer1->isChecked() ? m_source.refer : QString();
    target.place = edtPlace->text();
    target.dueDate = dtpkSdate->ymd();
    target.setcon = edtSetcon->text().trimmed();
    target.delicon = edtDelicon->text().trimmed();
    target.siteCode = m_source.kind == 8 ? m_source.siteCode : QString();
    target.fmid = m_source.fmid;
    // The supplier of an order is picked in this dialog, so the member copied from the source does
    // not apply and is looked up from the chosen code.
    if (m_source.kind == 7) {
        // A new order names the member behind its supplier.
        auto member = fCustMember(m_host.SQLConnection(), m_ctx.signIn, target.ccode);
        if (!member) {
            showError(member.error().message);
            return;
        }
        target.fmid = member.value();
    }

    // The source header's sub-contract code, as the list read it.
    CarrySource source = m_source;
    // Works on a copy, so m_source stays as it was handed over. The first row is enough because
    // the code belongs to the header and is the same on its lines.
    if (source.sucode.trimmed().isEmpty() && rows > 0 && source.kind != 8)
        source.sucode = text(0, "sucode");
    dgrdExcute->setEnabled(false);
    auto carriedOut =
        carrySlip(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, source, target, lines);
    // The grid is enabled again before the result is examined, so that the user can correct the
    // entry and retry after a failure.
    dgrdExcute->setEnabled(true);
    if (!carriedOut) {
        showError(u"전표가 전송되지 않았습니다. 아무것도 저장되지 않았습니다.\r\r"_s
                  + carriedOut.error().message);
        return;
    }
    // The number actually drawn replaces the expected one, which may differ if another slip was
    // written in the meantime.
    edtNo->setText(carriedOut->number);
    // The source window shows the carried-on flags.
    if (m_source.lines && m_source.lines->isActive() && m_source.lines->changeCount() == 0) {
        // Reopening would lose unsaved edits, so it is done only with no pending changes. The row
        // number is kept to put the user back on the same line. A failed reload is reported but
        // does not undo the transfer, which is already written.
        const int at = m_source.lines->recNo();
        if (auto r = m_source.lines->open(); !r)
            showError(r.error().message);
        m_source.lines->setRecNo(at);
    }
    showMessage(all ? u"데이타를 이송하였습니다."_s : u"데이터를 전송하였습니다."_s);
    accept();
}

}   // namespace korvo
