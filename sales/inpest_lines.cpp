// The estimate window's lines: the picker, line inserts and deletes, deleting the estimate.
#include "sales/inpest.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/entryplumbing.h"
#include "app/kit/sliplink.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"
#include "sales/inpest_rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

void TfrmInpEst::dgrdExcuteDblClick()
{
    // Lines are added only while the estimate may be sent or carried on.
    if (!btnTnsEst->isEnabled() || !btnTnsSlip->isEnabled() || !dayHasSlips())
        return;
    const AddLinesStep step = estAddLinesStep(currentState(), currentBasecode(),
                                              !edtCustCode->text().trimmed().isEmpty(), true);
    if (step.kind == AddLinesStep::Ask && fMsgBox(step.text, u"자재추가"_s, MB_YESNO) != IDYES)
        return;
    const AddLinesStep next = estAddLinesStep(currentState(), currentBasecode(),
                                              !edtCustCode->text().trimmed().isEmpty(), false);
    if (next.kind == AddLinesStep::Refuse) {
        showMessage(next.text);
        return;
    }
    openPicker();
}

void TfrmInpEst::btnTnsItemClick()
{
    if (!dayHasSlips())
        return;
    if (currentState() == u"4"_s
        && fMsgBox(u"거래처에 메일로 발송된 전표입니다. 자재를 추가하시겠습니까?"_s, u"자재추가"_s,
                   MB_YESNO)
               != IDYES)
        return;
    if (!currentBasecode().trimmed().isEmpty())
        showMessage(u"거래처에서 발송된 전표에 자재를 추가할 경우 확인요망!"_s);
    dgrdExcuteDblClick();
}

void TfrmInpEst::openPicker()
{
    if (leaveAllowed())
        pViwItem(context(), host(), pickerArgs());
}

ViwItemArgs TfrmInpEst::pickerArgs() const
{
    // The lines go into the estimate shown (or a new one), at its customer's prices.
    const ShownDoc doc = lineTarget();
    ViwItemArgs args = viwItemArgs(kind(), {context().signIn.gsMemberId, doc.date, doc.number},
                                   const_cast<ClientDataSet &>(cdstDetail));
    args.customer = doc.ccode;
    args.priceColumn = customerPriceColumn(const_cast<ClientDataSet &>(cdstCust), doc.ccode,
                                           context().signIn.giDefaultUpr);
    return args;
}

// The builder's lines of an answer to a request for quotation stay as they came.
bool TfrmInpEst::detailBeforeInsert(ClientDataSet &)
{
    if (currentBasecode().trimmed().isEmpty())
        return true;
    showMessage(u"거래처에서 직접 견적의뢰한 내역은 자재를 추가할 수 없습니다."_s);
    return false;
}

bool TfrmInpEst::detailBeforeDelete(ClientDataSet &ds)
{
    if (!btnTnsEst->isEnabled() || !btnTnsSlip->isEnabled())
        return false;
    const DeleteStep step = estLineDeleteStep(currentState(), currentBasecode());
    if (fMsgBox(step.text, step.caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        if (!step.cancelMessage.isEmpty())
            showMessage(step.cancelMessage);
        return false;
    }
    if (auto r = cleanLine(host().SQLConnection(), ds.recNo() - 1); !r) {
        showError(r.error().message);
        return false;
    }
    return true;
}

// The links made from a line go with it; the statements made from it stay.
Result<void> TfrmInpEst::cleanLine(Connection &conn, int row)
{
    return deleteLineLinks(conn, context().signIn.gsMemberId, kind().code, lineRef(row), false,
                           true);
}

void TfrmInpEst::btnDeleteClick()
{
    if (!leaveAllowed())
        return;
    if (!deleteChosen())
        return;
    const DeleteStep step = estSlipDeleteStep(currentState(), currentBasecode());
    if (fMsgBox(step.text, step.caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        if (!step.cancelMessage.isEmpty())
            showMessage(step.cancelMessage);
        return;
    }
    // The estimate goes whole in one work unit: each line's links, the lines, the header.
    deleteDocument([this](Connection &conn, int row) { return cleanLine(conn, row); });
}

}   // namespace korvo
