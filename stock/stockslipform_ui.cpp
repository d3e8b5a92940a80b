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

void StockSlipForm::buildUi()
{
    dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
    dgrdExcute->setDataSet(&cdstDetail);
    dgrdExcute->horizontalHeader()->setStretchLastSection(true);
    setLineColumns();

    rbSort1 = makeNamed<QRadioButton>(this, u"rbSort1"_s, u"입력순"_s);
    rbSort2 = makeNamed<QRadioButton>(this, u"rbSort2"_s, u"품명순"_s);
    rbSort1->setChecked(true);

    // The totals only display: their group is disabled.
    grpTotal = makeNamed<QGroupBox>(this, u"grpTotal"_s);
    grpTotal->setEnabled(false);
    auto *totals = new QHBoxLayout(grpTotal);
    totals->setContentsMargins(4, 2, 4, 2);
    for (auto [caption, box, name] : {std::tuple{u"공급가액"_s, &edtKumk, u"edtKumk"_s},
                                      std::tuple{u"세    액"_s, &edtVat, u"edtVat"_s},
                                      std::tuple{u"합계금액"_s, &edtTkumk, u"edtTkumk"_s}}) {
        *box = totalBox(grpTotal, name);
        auto *label = new QLabel(caption, grpTotal);
        totals->addWidget(label);
        totals->addWidget(*box);
        // Without tax only the total shows.
        if (!m_design.withCustomer && name != u"edtTkumk"_s) {
            label->hide();
            (*box)->hide();
        }
    }
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(rbSort1);
    bottom->addWidget(rbSort2);
    bottom->addStretch();
    bottom->addWidget(grpTotal);

    statusBar1 = makeNamed<QStatusBar>(this, u"statusBar1"_s);
    statusBar1->setSizeGripEnabled(false);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 0);
    main->addWidget(buildToolbar());
    main->addWidget(buildHeader());
    if (m_design.pages.size() > 1) {
        tsLos = makeNamed<QTabBar>(this, u"tsLos"_s);
        for (const StockSlipPage &p : m_design.pages)
            tsLos->addTab(p.tab);
        tsLos->setFocusPolicy(Qt::NoFocus);
        main->addWidget(tsLos);
    }
    main->addWidget(dgrdExcute, 1);
    main->addLayout(bottom);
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
    if (m_design.withCustomer) {
        header.customer(true);
        edtCcode = makeNamed<QLineEdit>(p, u"edtCcode"_s);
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
    btnClose = toolButton(bar, row, m_design.closeName, u"작업종료"_s);
    return bar;
}

// The line columns of the shown kind: position, name (typed in, it searches the materials),
// size, unit and cost item, then quantity, price and amount in the kind's words, and the remark.
void StockSlipForm::setLineColumns()
{
    const SlipKind &k = kind();
    const StockSlipPage &p = page();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> columns{GridColumn(u"dseq"_s, u"순서"_s, 34, Qt::AlignCenter),
                              GridColumn(u"stname"_s, u"품  명"_s, 150),
                              GridColumn(u"stsize"_s, u"규  격"_s, 100),
                              GridColumn(u"stunit"_s, u"단위"_s, 40, Qt::AlignCenter),
                              GridColumn(k.costItem, u"비목"_s, 36, Qt::AlignCenter),
                              quantityColumn(k.quantity, p.word + u"수량"_s, 70),
                              GridColumn(k.price, p.word + u"단가"_s, 80, right, p.priceFormat),
                              GridColumn(k.amount, p.word + u"금액"_s, 96, right, p.amountFormat),
                              GridColumn(k.letter + u"dremark"_s, u"비 고"_s, 120)};
    for (int i : {0, 2, 3, 4, 7})
        columns[i].readOnly = true;
    dgrdExcute->setColumns(columns);
}

}   // namespace korvo
