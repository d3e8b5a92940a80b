// The stock slip window's events, lines (picker, typed material names, deletes), status line
// and print.
#include "stock/stockslipform.h"

#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/kit/entrywidgets.h"
#include "app/host/formhost.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "stock/stockslip_rules.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo {

void StockSlipForm::connectEvents()
{
    connectStandardHeader();
    if (m_design.withCustomer) {
        connect(edtCcode, &QLineEdit::textChanged, this, &StockSlipForm::edtCcodeChange);
        connect(edtCcode, &QLineEdit::editingFinished, this,
                [this] { codeBoxLeft(edtCcode, &StockSlipForm::siteLookup); });
        connect(btnCcodeHelp, &QPushButton::clicked, this, &StockSlipForm::siteLookup);
    }
    if (tsLos)
        connect(tsLos, &QTabBar::currentChanged, this, &StockSlipForm::tsLosChange);
    connect(btnPrt, &QPushButton::clicked, this, &StockSlipForm::btnPrtClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(dgrdExcute, &QAbstractItemView::doubleClicked, this,
            &StockSlipForm::dgrdExcuteDblClick);
    // The status line names the current one of the lines shown, whatever changed them: a move,
    // another list, a delete kept or taken back, a line given up.
    for (auto changed :
         {&ClientDataSet::afterScroll, &ClientDataSet::rowsReset, &ClientDataSet::afterDelete,
          &ClientDataSet::afterCancel, &ClientDataSet::changeTakenBack, &ClientDataSet::afterClose})
        connect(&cdstDetail, changed, this, &StockSlipForm::showStatusLine);
    connect(&cdstDetail, &ClientDataSet::fieldChanged, this, [this](const QString &field) {
        // A material name typed into a line searches the materials in the picker.
        if (field.compare(u"stname"_s, Qt::CaseInsensitive) != 0 || m_searching
            || cdstDetail.state() == ClientDataSet::State::Browse)
            return;
        m_searching = true;
        m_typedName = cdstDetail.fieldByName(u"stname"_s).asString().trimmed();
        QTimer::singleShot(0, this, &StockSlipForm::searchTypedName);
    });
    if (m_design.postOnGridLeave)
        dgrdExcute->installEventFilter(this);
    for (QLineEdit *box : {edtScode, edtCustCode, edtCcode})
        if (box)
            box->installEventFilter(this);
    installEnterAsTab(this);
}

bool StockSlipForm::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a code box reads the slip its codes choose.
    if (event->type() == QEvent::FocusOut
        && (watched == edtScode || watched == edtCustCode || watched == edtCcode))
        codeBoxFocusOut(*static_cast<QFocusEvent *>(event));
    // Leaving the line grid saves the line being edited.
    if (watched == dgrdExcute && event->type() == QEvent::FocusOut
        && !dgrdExcute->isAncestorOf(QApplication::focusWidget())
        && cdstDetail.state() == ClientDataSet::State::Edit)
        (void)cdstDetail.post();
    return EntryForm::eventFilter(watched, event);
}

// --- lines

void StockSlipForm::btnTnsItemClick()
{
    if (!readChosenSlip())
        return;
    if (m_design.withCustomer && edtCustCode->text().trimmed().isEmpty()) {
        showMessage(u"거래처부터 선택해 주십시오."_s);
        return;
    }
    if (edtScode->text().trimmed().isEmpty()) {
        showMessage(u"창고부터 선택해 주십시오."_s);
        return;
    }
    dgrdExcuteDblClick();
}

void StockSlipForm::dgrdExcuteDblClick()
{
    if (!btnTnsItem->isEnabled())
        return;
    if (!dayHasSlips()) {
        showMessage(u"전표추가를 먼저해 주세요."_s);
        btnMastInsert->setFocus();
        return;
    }
    openPicker();
}

void StockSlipForm::openPicker(const QString &nameSearch)
{
    if (!leaveAllowed())
        return;
    ViwItemArgs args = pickerArgs();
    args.nameSearch = nameSearch;
    pViwItem(context(), host(), args);
}

ViwItemArgs StockSlipForm::pickerArgs() const
{
    // The lines go into the slip shown (or a new one).
    const ShownDoc doc = lineTarget();
    ViwItemArgs args =
        viwItemArgs(kind(), {context().signIn.gsMemberId, doc.scode, doc.date, doc.number},
                    const_cast<ClientDataSet &>(cdstDetail));
    args.warehouse = doc.scode;
    return args;
}

// The typed name goes to the picker as its search text, exactly as typed (the picker searches
// with it as a value); the line itself keeps its material.
void StockSlipForm::searchTypedName()
{
    const QString name = m_typedName;
    if (cdstDetail.state() != ClientDataSet::State::Browse)
        cdstDetail.cancel();
    m_typedName.clear();
    m_searching = false;
    if (name.isEmpty() || !btnTnsItem->isEnabled() || !dayHasSlips())
        return;
    openPicker(name);
}

bool StockSlipForm::detailBeforePost(ClientDataSet &ds)
{
    // A typed material name is a search, not a change of the line; a line without material is
    // not kept (lines come from the picker).
    if (m_searching)
        return false;
    return !ds.fieldByName(u"stitem_stcode"_s).asString().trimmed().isEmpty();
}

bool StockSlipForm::detailBeforeDelete(ClientDataSet &ds)
{
    Q_UNUSED(ds)
    // Locked slips lose no line, without a word.
    if (!btnTnsItem->isEnabled() || !lock().gridEditable)
        return false;
    if (fMsgBox(u"삭제합니다. "_s, u"삭제"_s, MB_YESNO) != IDYES) {
        showMessage(u"사용자가 작업을 취소하였습니다."_s);
        return false;
    }
    return true;
}

void StockSlipForm::showStatusLine()
{
    if (!m_design.withCustomer)
        return;
    const bool lines = cdstDetail.isActive() && !cdstDetail.isEmpty();
    QString text =
        stockLineCountText(lines ? cdstDetail.recNo() : 0, lines ? cdstDetail.recordCount() : 0);
    if (lines)
        text += u"    "_s + lineMaterialText(cdstDetail);
    statusBar1->showMessage(text);
}

// --- print

void StockSlipForm::btnPrtClick()
{
    // The print names the warehouse and customer from the lists.
    reopenFailedLookups();
    if (!readChosenSlip() || !documentPrintable())
        return;
    if (fMsgBox(page().printQuestion, page().printCaption, MB_YESNO) != IDYES)
        return;
    PrintRequest request = newPrintRequest(QString::number(kind().code));
    // The slip print is no document print of the report runner.
    request.gsPrtCaller.clear();
    if (m_design.withCustomer) {
        const ShownDoc doc = shownDoc();
        request.gsPrtSiteCode = doc.site;
        request.gsPrtSiteName = doc.siteName;
    } else {
        request.gsPrtCcode.clear();
        request.gsPrtCname.clear();
        request.gsPrtSiteCode.clear();
        request.gsPrtSiteName.clear();
    }
    openSlipPrint(request, u"전표"_s);
}

}   // namespace korvo
