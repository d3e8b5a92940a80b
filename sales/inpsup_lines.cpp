// The statement window's lines: the picker, amounts, remarks, deleting a line and the statement.
#include "sales/inpsup.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/kit/entryplumbing.h"
#include "app/kit/sliplink.h"
#include "app/kit/transfer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"
#include "sales/inpsup_data.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kMailedAdd = u"거래처에 메일로 발송된 전표입니다. 자재를 추가하시겠습니까?"_s;

}   // namespace

void TfrmInpSup::dgrdExcuteDblClick()
{
    if (!btnTnsSup->isEnabled() || !btnMastInsert->isEnabled() || !cdstMast.isActive())
        return;
    if (currentState() == u"4"_s && fMsgBox(kMailedAdd, u"자재추가"_s, MB_YESNO) != IDYES)
        return;
    openPicker();
}

void TfrmInpSup::btnTnsItemClick()
{
    if (currentState() == u"4"_s && fMsgBox(kMailedAdd, u"자재추가"_s, MB_YESNO) != IDYES)
        return;
    if (orderOnlyBuilder() && !cdstMast.fieldByName(u"basecode"_s).asString().trimmed().isEmpty()) {
        showMessage(
            u" 솔마루건설에서 발주서를 통해 작성된 거래명세서는 item을 추가할 수 없습니다."_s);
        return;
    }
    if (edtCustCode->text().trimmed().isEmpty()) {
        showMessage(u"거래처부터 선택해 주십시오."_s);
        return;
    }
    dgrdExcuteDblClick();
}

void TfrmInpSup::openPicker()
{
    if (leaveAllowed())
        pViwItem(context(), host(), pickerArgs());
}

ViwItemArgs TfrmInpSup::pickerArgs() const
{
    // The lines go into the statement shown (or a new one), at its customer's prices.
    const ShownDoc doc = lineTarget();
    ViwItemArgs args =
        viwItemArgs(kind(), {context().signIn.gsMemberId, doc.scode, doc.date, doc.number},
                    const_cast<ClientDataSet &>(cdstDetail));
    args.warehouse = doc.scode;
    // The picker shows the customer's own price column first.
    args.priceColumn = customerPriceColumn(const_cast<ClientDataSet &>(cdstCust), doc.ccode,
                                           context().signIn.giDefaultUpr);
    return args;
}

bool TfrmInpSup::detailBeforeDelete(ClientDataSet &ds)
{
    if (!btnTnsSup->isEnabled() || !btnTnsSlip->isEnabled())
        return false;
    const DeleteStep step =
        lineDeleteStep(currentState(), cdstMast.fieldByName(u"basecode"_s).asString(),
                       orderOnlyBuilder());
    if (step.kind == DeleteStep::Refuse) {
        showMessage(step.text);
        return false;
    }
    if (fMsgBox(step.text, step.caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        if (!step.cancelMessage.isEmpty())
            showMessage(step.cancelMessage);
        return false;
    }
    if (ds.fieldByName(u"sdchk"_s).asString() == u"1"_s
        && fMsgBox(carriedLineQuestion(true), u"삭제"_s, MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    if (auto r = cleanLine(host().SQLConnection(), ds.recNo() - 1); !r) {
        showError(r.error().message);
        return false;
    }
    return true;
}

// The links that made a line from an estimate line go with it.
Result<void> TfrmInpSup::cleanLine(Connection &conn, int row)
{
    return deleteLineLinks(conn, context().signIn.gsMemberId, kind().code, lineRef(row), true,
                           false);
}

// A line already carried into a tax invoice is repriced only after a question that says so; No
// puts the line back as stored.
bool TfrmInpSup::detailBeforePost(ClientDataSet &ds)
{
    if (ds.state() != ClientDataSet::State::Edit || ds.fieldByName(u"sdchk"_s).asString() != u"1"_s)
        return true;
    if (fMsgBox(carriedLineQuestion(false), u"단가변경"_s, MB_YESNO | MB_ICONWARNING) == IDYES)
        return true;
    ds.cancel();
    return false;
}

void TfrmInpSup::btnDeleteClick()
{
    if (!btnTnsSup->isEnabled())
        return;
    if (!deleteChosen())
        return;
    if (!leaveAllowed())
        return;
    const DeleteStep step =
        slipDeleteStep(currentState(), cdstMast.fieldByName(u"basecode"_s).asString());
    if (fMsgBox(step.text, step.caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        if (!step.cancelMessage.isEmpty())
            showMessage(step.cancelMessage);
        return;
    }
    bool carried = false;
    for (int row = 0; row < cdstDetail.recordCount(); ++row)
        carried = carried || cdstDetail.textAt(row, cdstDetail.fieldIndex(u"sdchk"_s)) == u"1"_s;
    if (carried
        && fMsgBox(carriedLineQuestion(true), u"전표삭제"_s, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    const SupKey key = currentKey();
    const SupOrigin origin{cdstMast.fieldByName(u"basecode"_s).asString(),
                           cdstMast.fieldByName(u"smscode"_s).asString(),
                           cdstMast.fieldByName(u"smmid"_s).asString()};
    // The statement goes whole in one work unit: each line's links, the lines, the header, its
    // links to tax invoices and the order request's flags.
    deleteDocument([this](Connection &conn, int row) { return cleanLine(conn, row); },
                   [key, origin](Connection &conn, const QStringList &) {
                       return supDeleteSideRows(conn, key, origin);
                   });
}

}   // namespace korvo
