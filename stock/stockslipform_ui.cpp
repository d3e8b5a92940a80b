// The stock slip window's widgets and layout.
#include "stock/stockslipform.h"

#include "app/kit/entryheader.h"
#include "app/kit/entrywidgets.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// Builds the window from the toolbar down to the status bar. The grid comes first because
// setLineColumns and makeLineTotals both work on it. Widgets the design leaves out stay null, so
// connectEvents, which dereferences the grid and buttons, has to run after this and tests m_design
// or the pointer for the optional ones.
void StockSlipForm::buildUi()
{
    dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
    dgrdExcute->setDataSet(&cdstDetail);
    dgrdExcute->horizontalHeader()->setStretchLastSection(true);
    setLineColumns();

    // Slips without tax show the total alone; the totals only display.
    LineTotals totals =
        makeLineTotals(this, dgrdExcute,
                       m_design.withCustomer ? TotalsShown::All : TotalsShown::TotalOnly);
    // Assigned by position: the order here must match that of parts().
    std::tie(pnlTotal, rbSort1, rbSort2, edtKumk, edtVat, edtTkumk) = totals.parts();
    totals.amounts->setEnabled(false);

    statusBar1 = makeNamed<QStatusBar>(this, u"statusBar1"_s);
    statusBar1->setSizeGripEnabled(false);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 0);
    main->addWidget(buildToolbar());
    main->addWidget(buildHeader());
    // With a single page tsLos stays null. Tabs follow the order of m_design.pages, so tab index 1
    // is pages[1].
    if (m_design.pages.size() > 1) {
        tsLos = makeNamed<QTabBar>(this, u"tsLos"_s);
        for (const StockSlipPage &p : m_design.pages)
            tsLos->addTab(p.tab);
        // A click on a tab leaves the focus where it was, so the click alone sends no FocusOut to
        // eventFilter: it neither reads the slip of a code box nor posts the line being edited.
        tsLos->setFocusPolicy(Qt::NoFocus);
        main->addWidget(tsLos);
    }
    // The grid alone has a stretch factor, so it takes the spare height.
    main->addWidget(dgrdExcute, 1);
    main->addWidget(pnlTotal);
    main->addWidget(statusBar1);
    // Only the return windows show the line in the status bar.
    statusBar1->setVisible(m_design.withCustomer);
    resize(760, 520);
}

QWidget *StockSlipForm::buildHeader()
{
    pnlHeader = makeNamed<QWidget>(this, u"pnlHeader"_s);
    QWidget *p = pnlHeader;
    EntryHeaderBuilder header(*this, p);
    header.warehouse(true);
    // Exists but is hidden and gets no place in the layout below.
    edtNo = readOnlyBox(p, u"edtNo"_s);
    edtNo->hide();
    header.insertButton();

    auto *g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(2);
    g->addWidget(new QLabel(m_design.dateCaption, p), 0, 0);
    dpDate->setParent(p);
    g->addWidget(dpDate, 0, 1);
    g->addWidget(btnMastInsert, 0, 2, Qt::AlignLeft);
    addHeaderPair(g, 1, 0, u"창고코드"_s, edtScode, btnScodeHelp, edtSname);
    // Without a customer, edtCcode, edtCname and btnCcodeHelp stay null and rows 2 and 3 are
    // unused.
    if (m_design.withCustomer) {
        header.customer(true);
        edtCcode = makeNamed<QLineEdit>(p, u"edtCcode"_s);
        // The limit also cuts a code set by the program, not only a typed one.
        edtCcode->setMaxLength(10);
        setUpperCaseInput(edtCcode);
        edtCname = readOnlyBox(p, u"edtCname"_s);
        btnCcodeHelp = helpButton(p, u"btnCcodeHelp"_s);
        addHeaderPair(g, 2, 0, u"거래처코드"_s, edtCustCode, btnCustHelp, edtCustName);
        addHeaderPair(g, 3, 0, u"거래처현장코드"_s, edtCcode, btnCcodeHelp, edtCname);
    }
    g->setColumnStretch(3, 1);
    // Date, warehouse, customer and site in turn, then "전표추가".
    QWidget *previous = dpDate;
    // setTabOrder links two widgets at a time, so each one is chained to the last that exists.
    // Without customer boxes the chain is dpDate, edtScode, btnMastInsert. The casts give the
    // braced list one element type.
    for (QWidget *next :
         {static_cast<QWidget *>(edtScode), static_cast<QWidget *>(edtCustCode),
          static_cast<QWidget *>(edtCcode), static_cast<QWidget *>(btnMastInsert)}) {
        if (!next)
            continue;
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    return p;
}

QWidget *StockSlipForm::buildToolbar()
{
    auto *bar = makeNamed<QWidget>(this, u"pnlToolbar"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    EntryHeaderBuilder(*this, bar).materialButton(row);
    btnPrt = toolButton(bar, row, u"btnPrt"_s, u"전표"_s);
    row->addStretch();
    // Only the object name comes from the design; the stretch before it keeps the button at the
    // right end.
    btnClose = toolButton(bar, row, m_design.closeName, u"작업종료"_s);
    return bar;
}

// The line columns of the shown kind: position, name (typed in, it searches the materials),
// size, unit and cost item, then quantity, price and amount in the kind's words, and the remark.
void StockSlipForm::setLineColumns()
{
    // Kind and page are read at the time of the call, so the columns follow another kind only when
    // this runs again. The word "파손" gives the headings "파손수량", "파손단가" and "파손금액".
    const SlipKind &k = kind();
    const StockSlipPage &p = page();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn amount(k.amount, p.word + u"금액"_s, 96, right, p.amountFormat);
    amount.readOnly = true;
    // The name is typed in: it searches the materials.
    const LineColumnsLook look{
        .seq = 34, .name = 150, .size = 100, .costItem = 36, .nameTyped = true};
    dgrdExcute->setColumns(
        lineColumns(k,
                    {quantityColumn(k.quantity, p.word + u"수량"_s, 70),
                     GridColumn(k.price, p.word + u"단가"_s, 80, right, p.priceFormat), amount},
                    {}, u"비 고"_s, look));
}

}   // namespace korvo
