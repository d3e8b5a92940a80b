// The purchase frame's widgets and layout.
#include "purchase/purchaseform.h"

#include "app/kit/entryheader.h"
#include "app/kit/entrywidgets.h"
#include "app/kit/partnerpane.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// Creates the list and line grids first, then totals, status line and pane, and only then the
// header and toolbar, because the layouts at the end take finished widgets. pnlToolbar is set by
// buildToolbar and so must exist before layoutEntryWindow receives it.
void PurchaseForm::buildUi()
{
    // The number field's name follows the slip kind: a letter "x" would make m "xm" and the
    // column's field "xmno". The grid therefore fits each kind whose header table names its number
    // this way.
    const QString m = kind().letter + u"m"_s;

    DBAdvGrid3 = makeNamed<DataGrid>(this, u"DBAdvGrid3"_s);
    setupListGrid(DBAdvGrid3,
                  {GridColumn(u"sname"_s, u"창 고 명"_s, 130),
                   GridColumn(m + u"no"_s, u"전표번호"_s, 70, Qt::AlignCenter)},
                  &cdstMast, ListSelection::Single);
    DBAdvGrid3->setFixedWidth(230);
    AdvComboBox1 = makeNamed<QComboBox>(this, u"AdvComboBox1"_s);
    AdvComboBox1->addItems({u"창고명순"_s, u"전표번호순"_s});

    dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
    dgrdExcute->setDataSet(&cdstDetail);
    dgrdExcute->horizontalHeader()->setStretchLastSection(true);
    // A line already carried into the next document is drawn yellow with black text.
    colourCarriedLines(dgrdExcute, cdstDetail, kind().carriedOn);
    // A document without supplier has no prices: no totals beside the line order.
    std::tie(pnlTotal, rbSort1, rbSort2, edtKumk, edtVat, edtTkumk) =
        makeLineTotals(this, dgrdExcute,
                       m_texts.withSupplier ? TotalsShown::All : TotalsShown::None)
            .parts();

    statusBar1 = makeNamed<QStatusBar>(this, u"statusBar1"_s);
    statusBar1->setSizeGripEnabled(false);
    // The pane is created even for a window without a supplier and is merely hidden, so code that
    // uses the pointer, such as AdvGlowButton2Click, still has an object to call.
    pane = new PartnerPane(BalanceSide::Payables, this);
    pane->setVisible(m_texts.withSupplier);

    auto *left = new QVBoxLayout;
    left->addLayout(dayChooser(this, m_texts.dayCaption));
    left->addWidget(AdvComboBox1);
    // The stretch of 1 gives the day's list the spare height of the left column; the line grid
    // takes it in the same way on the right.
    left->addWidget(DBAdvGrid3, 1);
    left->addWidget(pane);

    auto *work = new QVBoxLayout;
    work->addWidget(buildHeader());
    work->addWidget(dgrdExcute, 1);
    work->addWidget(pnlTotal);

    buildToolbar();
    layoutEntryWindow(this, pnlToolbar, left, work, statusBar1);
}

// The builder calls come before the grid is filled because addHeaderPair is handed the box
// pointers by value. A box added to the builder later than its addHeaderPair call would not get
// its place.
QWidget *PurchaseForm::buildHeader()
{
    AdvPanel36 = makeNamed<QWidget>(this, u"AdvPanel36"_s);
    QWidget *p = AdvPanel36;
    EntryHeaderBuilder header(*this, p);
    header.warehouse().number().customer().manager().customerContact();
    header.terms(cdstSetcon, cdstDelicon).remark();
    lblUprchk = makeNamed<QLabel>(p, u"lblUprchk"_s);
    // The label is a child of the panel but in no layout; unhidden, it would lie over the panel's
    // top left corner.
    lblUprchk->hide();
    btnManHelp = helpButton(p, u"btnManHelp"_s);
    header.insertButton();

    auto *g = new QGridLayout(p);
    m_headerGrid = g;
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(2);
    addHeaderPair(g, 0, 0, u"창고코드"_s, edtScode, btnScodeHelp, edtSname);
    addHeaderPair(g, 0, 2, u"전표번호"_s, edtNo, btnMastInsert, nullptr);
    // With a supplier, the person stands in row 1 from column 2 and the contact below it. Without
    // one, the person moves to column 0, which frees columns 2 and 3 of rows 1 and 2 for the
    // window's own boxes.
    if (m_texts.withSupplier) {
        addHeaderPair(g, 1, 0, u"거래처코드"_s, edtCustCode, btnCustHelp, edtCustName);
        addHeaderPair(g, 1, 2, u"담 당 자"_s, edtMan, btnManHelp, nullptr);
        addHeaderPair(g, 2, 2, u"업체담당자"_s, edtCman, nullptr, nullptr);
    } else {
        // The places of the supplier and its contact are the window's own (from column 2).
        addHeaderPair(g, 1, 0, u"담 당 자"_s, edtMan, btnManHelp, nullptr);
        // These boxes exist in both cases, since the builder has made them already. They are in no
        // layout here, so they must be hidden or they would show with the panel.
        for (QWidget *w :
             std::initializer_list<QWidget *>{edtCustCode, edtCustName, btnCustHelp, edtCman})
            w->hide();
    }
    addHeaderPair(g, 2, 0, u"결제조건"_s, edtSetcon, btnSetconHelp, edtSetName);
    addHeaderPair(g, 3, 0, u"인도조건"_s, edtDelicon, btnDeliconHelp, edtDeliname);
    g->addWidget(new QLabel(u"참고사항"_s, p), 4, 0);
    // The remark spans columns 1 to 3 of row 4, the last row the frame uses; a window's own rows
    // start below it.
    g->addWidget(dmemRefer, 4, 1, 1, 3);
    // Captions stand in columns 0 and 2, so only the box columns 1 and 3 share the extra width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return p;
}

void PurchaseForm::buildToolbar()
{
    pnlToolbar = makeNamed<QWidget>(this, u"pnlToolbar"_s);
    m_toolbar = new QHBoxLayout(pnlToolbar);
    m_toolbar->setContentsMargins(0, 0, 0, 0);
    m_toolbar->setSpacing(2);
    EntryHeaderBuilder(*this, pnlToolbar).materialButton(m_toolbar).deleteButton(m_toolbar);
    tbtnCupr = toolButton(pnlToolbar, m_toolbar, u"tbtnCupr"_s, u"단가적용"_s);
    // Remembers the position right after the price button, so that addToolButton can later put a
    // window's buttons before the print and view buttons. Moving this line moves those buttons
    // too.
    m_ownButtonsAt = m_toolbar->count();
    AdvGlowButton1 = toolButton(pnlToolbar, m_toolbar, u"AdvGlowButton1"_s, u"전표"_s);
    btnViwRSlip = toolButton(pnlToolbar, m_toolbar, u"btnViwRSlip"_s, u"관련전표"_s);
    btnViwCupr = toolButton(pnlToolbar, m_toolbar, u"btnViwCupr"_s, u"단가조회"_s);
    btnViwio = toolButton(pnlToolbar, m_toolbar, u"btnViwio"_s, u"수불조회"_s);
    m_toolbar->addStretch();
    btnColse = toolButton(pnlToolbar, m_toolbar, u"btnColse"_s, u"작업종료"_s);
}

// Needs buildToolbar to have run, for the panel, the layout and the insert position. The position
// advances with each call, so buttons appear in the order they are added: starting from 3, the
// first goes to 3 and the second to 4, while the later buttons shift right.
QPushButton *PurchaseForm::addToolButton(const QString &name, const QString &caption)
{
    auto *b = makeNamed<QPushButton>(pnlToolbar, name, caption);
    b->setAutoDefault(false);
    m_toolbar->insertWidget(m_ownButtonsAt++, b);
    return b;
}

// Needs dgrdExcute from buildUi. The six widths set here add up to 382, and the window's own
// columns come on top of that. The remark can grow because buildUi lets the last section stretch.
void PurchaseForm::setLineColumns(const QList<GridColumn> &own)
{
    // The widths let every typed column (the window's and the remark) show in a window of its
    // first size; the remark takes what a wider window gives.
    const LineColumnsLook look{
        .seq = 30, .name = 116, .size = 96, .unit = 36, .costItem = 34, .remark = 70};
    dgrdExcute->setColumns(lineColumns(kind(), own, {}, u"비  고"_s, look));
}

}   // namespace korvo
