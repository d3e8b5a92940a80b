// The purchase frame's actions: the material picker, deleting lines and documents, the
// companion views, the document print and the text message.
#include "purchase/purchaseform.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/entryplumbing.h"
#include "app/kit/linefollower.h"
#include "app/kit/pricedslip.h"
#include "app/kit/partnerpane.h"
#include "app/kit/sliplink.h"
#include "platform/data/connection.h"
#include "platform/data/workunit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kPickWarehouseFirst = u"창고부터 선택해 주십시오."_s;
const QString kNoLine = u"해당 자재를 선택하신 후에 작업하십시오. "_s;

}   // namespace

// --- lines

void PurchaseForm::dgrdExcuteDblClick()
{
    // Lines are added only where the document may be changed.
    if (!lock().actions || !btnMastInsert->isEnabled())
        return;
    if (edtScode->text().trimmed().isEmpty()) {
        showMessage(kPickWarehouseFirst);
        return;
    }
    if (pickerAllowed())
        openPicker();
}

void PurchaseForm::btnTnsItemClick()
{
    if (!leaveAllowed())
        return;
    if (edtScode->text().trimmed().isEmpty()) {
        showMessage(kPickWarehouseFirst);
        edtScode->setFocus();
        return;
    }
    dgrdExcuteDblClick();
}

void PurchaseForm::openPicker()
{
    if (!leaveAllowed())
        return;
    // The current line's name, exactly as stored, filters the picker when its cell is chosen.
    const bool lines = cdstDetail.isActive() && !cdstDetail.isEmpty();
    const QString name =
        lines ? cdstDetail.fieldByName(u"stname"_s).asString().trimmed() : QString();
    const QModelIndex cell = dgrdExcute->currentIndex();
    const bool nameCell = cell.isValid() && dgrdExcute->columnIndex(u"stname"_s) == cell.column();
    ViwItemArgs args = pickerArgs();
    if (nameCell)
        args.nameSearch = name;
    pViwItem(context(), host(), args);
}

ViwItemArgs PurchaseForm::pickerArgs() const
{
    auto &lines = const_cast<ClientDataSet &>(cdstDetail);
    // The lines go into the document shown (or a new one), at its supplier's prices.
    const ShownDoc doc = lineTarget();
    ViwItemArgs args =
        viwItemArgs(kind(), {context().signIn.gsMemberId, doc.scode, doc.date, doc.number}, lines);
    args.warehouse = doc.scode;
    args.customer = doc.ccode;
    // The picker shows the supplier's own price column first.
    args.priceColumn = customerPriceColumn(const_cast<ClientDataSet &>(cdstCust), doc.ccode,
                                           context().signIn.giDefaultUpr);
    return args;
}

// A line delete: refused without a word on a locked document, then the window's questions,
// then the links of the line go (in their own work unit) before the line is applied.
bool PurchaseForm::detailBeforeDelete(ClientDataSet &ds)
{
    if (!lock().actions) {
        lineDeleteLocked();
        return false;
    }
    if (!askDeleteLine(ds))
        return false;
    Connection &conn = host().SQLConnection();
    WorkUnit unit(conn);
    if (auto r = cleanLine(conn, lineRef(ds.recNo() - 1)); !r) {
        showError(r.error().message);
        return false;
    }
    if (auto r = unit.commit(); !r) {
        showError(r.error().message);
        return false;
    }
    return true;
}

void PurchaseForm::btnDeleteClick()
{
    if (!lock().actions)
        return;
    if (!deleteChosen())
        return;
    if (!leaveAllowed() || !askDeleteDocument())
        return;
    deleteDocument([this](Connection &conn, int row) { return cleanLine(conn, lineRef(row)); },
                   [this](Connection &conn, const QStringList &key) {
                       return cleanDocument(conn, key);
                   });
}

// --- companion views

// The views of the current line open as windows of their own (an open one of the window is
// closed first) and follow the line while they are open (followLine).
void PurchaseForm::btnViwRSlipClick()
{
    if (!leaveAllowed())
        return;
    if (!cdstDetail.isActive() || cdstDetail.isEmpty()) {
        showMessage(kNoLine);
        return;
    }
    openFollower(host(), u"frmViwRslip1"_s, u"관련전표"_s, m_relView, newFollowedLine());
}

void PurchaseForm::btnViwCuprClick()
{
    if (!leaveAllowed())
        return;
    if (!cdstDetail.isActive() || cdstDetail.isEmpty()) {
        showMessage(kNoLine);
        return;
    }
    FollowedLine line = newFollowedLine();
    line.side = u"1"_s;
    openFollower(host(), u"frmViwCupr"_s, u"단가조회"_s, m_cuprView, line);
}

void PurchaseForm::btnViwioClick()
{
    if (!leaveAllowed())
        return;
    if (!cdstDetail.isActive() || cdstDetail.isEmpty()) {
        showMessage(kNoLine.trimmed());
        return;
    }
    openFollower(host(), u"frmViwIo"_s, u"수불조회"_s, m_ioView, newFollowedLine());
}

// Every move to another line, in this document or another one: the open views that were not
// closed with "작업종료" show the new line. The document is the one shown.
void PurchaseForm::followLine()
{
    if (!cdstDetail.isActive() || cdstDetail.isEmpty())
        return;
    followViews({m_relView, m_cuprView, m_ioView}, newFollowedLine());
}

void PurchaseForm::tbtnCuprClick()
{
    if (!priceApplyAllowed() || !leaveAllowed())
        return;
    if (!cdstDetail.isActive() || cdstDetail.isEmpty()) {
        showMessage(u"적용할 자재가 없습니다, 확인하십시오."_s);
        return;
    }
    const ShownDoc doc = shownDoc();
    const QString prices = cdstCust.locate(u"ccode"_s, {doc.ccode})
                               ? cdstCust.fieldByName(u"uprchk"_s).asString()
                               : QString();
    const PricedSlip slip{kind().code, doc.scode, doc.ccode, doc.date, doc.number, prices};
    // The price dialog works on this window (its parent) and runs modally.
    openWriting(u"frmViwUpr"_s, u"단가적용"_s, handing(slip));
}

std::optional<TransferRequest> PurchaseForm::handOverDocument()
{
    if (!leaveAllowed())
        return std::nullopt;
    if (edtScode->text().trimmed().isEmpty()) {
        showMessage(kPickWarehouseFirst);
        return std::nullopt;
    }
    return newTransferRequest();
}

// --- document print and text message

void PurchaseForm::AdvGlowButton1Click()
{
    if (!documentPrintable())
        return;
    const auto [question, caption] = printQuestion();
    if (fMsgBox(question, caption, MB_YESNO) != IDYES)
        return;
    PrintRequest request = newPrintRequest(QString::number(kind().code));
    request.gsPrtCaller.clear();
    openSlipPrint(request, u"전표"_s);
}

void PurchaseForm::AdvGlowButton2Click()
{
    if (leaveAllowed())
        pane->sendTextMessage(context(), host(), lineTarget());
}

}   // namespace korvo
