// The estimate window's widgets and layout.
#include "sales/inpest.h"

#include "app/kit/entryheader.h"
#include "app/kit/entrywidgets.h"
#include "app/kit/partnerpane.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// Asks for enough width to show all line columns beside the day's list. It reads both grids, so
// buildUi must have run first.
QSize TfrmInpEst::sizeHint() const
{
    const QSize hint = EntryForm::sizeHint();
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    // A style may report -1 for the layout spacing, so at least 6 is taken for each of the two
    // gaps. With margins of 9, the list at 290 and columns of 700, this gives 9 + 290 + 12 + 700 +
    // 9 = 1020.
    const int needed = margins.left() + DBAdvGrid3->width() + 2 * std::max(spacing, 6)
                       + columnsFitWidth(dgrdExcute) + margins.right();
    return {std::max(hint.width(), needed), hint.height()};
}

// Both grids are made before the parts that depend on them: the totals take dgrdExcute, and the
// left column takes DBAdvGrid3. The header and toolbar are built on the way, so applyLock, which
// uses their widgets without a null check, can run only after this.
void TfrmInpEst::buildUi()
{
    DBAdvGrid3 = makeNamed<DataGrid>(this, u"DBAdvGrid3"_s);
    setupListGrid(DBAdvGrid3,
                  {GridColumn(u"cname"_s, u"거래처명"_s, 105),
                   GridColumn(u"emtitle"_s, u"견적제목"_s, 95),
                   GridColumn(u"emno"_s, u"전표번호"_s, 60, Qt::AlignCenter)},
                  &cdstMast, ListSelection::Single);

    dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
    dgrdExcute->setToolTip(u"순서는 자동으로 부여됩니다."_s);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = u"###,###,###,##0"_s;
    GridColumn total(u"edkumk"_s, u"견적금액"_s, 90, right, amount);
    // The amount stays closed to typing even while applyLock leaves the grid open for change.
    total.readOnly = true;
    dgrdExcute->setColumns(
        lineColumns(kind(),
                    {quantityColumn(u"edqty"_s, u"견적수량"_s, 70),
                     GridColumn(u"edupr"_s, u"견적단가"_s, 80, right, amount), total},
                    {GridColumn(u"edbrand"_s, u"메이커"_s, 90)}, u"비 고"_s));
    dgrdExcute->setDataSet(&cdstDetail);
    // A line already carried into a statement is drawn yellow with black text.
    colourCarriedLines(dgrdExcute, cdstDetail, kind().carriedOn);
    // The parts are matched by position, so two members of the same type swapped here would still
    // compile and end up holding each other's widget.
    std::tie(pnlTotal, rbSort1, rbSort2, edtKumk, edtVat, edtTkumk) =
        makeLineTotals(this, dgrdExcute).parts();

    stsbEst = makeNamed<QStatusBar>(this, u"stsbEst"_s);
    stsbEst->setSizeGripEnabled(false);

    auto *left = new QVBoxLayout;
    left->addWidget(DBAdvGrid3, 1);
    pane = new PartnerPane(BalanceSide::Receivables, this);
    left->addWidget(pane);
    // The fixed width gives all extra room to the work side, and sizeHint counts on it.
    DBAdvGrid3->setFixedWidth(290);

    // The day chooser stays usable whatever the estimate allows.
    QHBoxLayout *day = dayChooser(this, u"견적일자"_s);
    // The chooser sits in the work column and not inside pnlHeader, because applyLock disables
    // that panel as a whole and would take the chooser with it.
    day->addStretch();
    auto *work = new QVBoxLayout;
    work->addLayout(day);
    work->addWidget(buildHeader());
    work->addWidget(dgrdExcute, 1);
    work->addWidget(pnlTotal);
    layoutEntryWindow(this, buildToolbar(), left, work, stsbEst);
}

// The builder calls create the boxes shared with other entry windows (edtNo, edtCustCode, edtMan,
// dmemRefer and so on), so they must come before the grid below places them. They are interleaved
// with this window's own boxes because Qt's default Tab order follows creation order; moving a
// call can change how the user tabs through the header.
QWidget *TfrmInpEst::buildHeader()
{
    pnlHeader = makeNamed<QWidget>(this, u"pnlHeader"_s);
    QWidget *p = pnlHeader;
    EntryHeaderBuilder header(*this, p);
    header.number().customer();
    edtSiteCode = makeNamed<QLineEdit>(p, u"edtSiteCode"_s);
    // setMaxLength counts characters, not bytes, so ten Korean letters fit as well as ten digits.
    edtSiteCode->setMaxLength(10);
    edtSiteName = readOnlyBox(p, u"edtSiteName"_s);
    edtTitle = makeNamed<QLineEdit>(p, u"edtTitle"_s);
    edtTitle->setMaxLength(40);
    header.manager();
    edtAterm = makeNamed<QLineEdit>(p, u"edtAterm"_s);
    edtAterm->setMaxLength(20);
    dtpkSdate = makeNamed<MaskDateEdit>(p, u"dtpkSdate"_s);
    edtPlace = makeNamed<QLineEdit>(p, u"edtPlace"_s);
    edtPlace->setMaxLength(40);
    header.terms(cdstSetcon, cdstDelicon);
    header.remark();
    laEstchk = makeNamed<QLabel>(p, u"laEstchk"_s);
    laEstchk->setStyleSheet(u"color: green; font-weight: bold;"_s);
    lblEst = makeNamed<QLabel>(p, u"lblEst"_s);
    lblEst->setStyleSheet(u"color: red;"_s);
    lblUprchk = makeNamed<QLabel>(p, u"lblUprchk"_s);
    // It gets no cell in the grid below; code that shows it has to place it as well, or it lies
    // over the panel's corner.
    lblUprchk->hide();
    btnSiteHelp = helpButton(p, u"btnSiteHelp"_s);
    btnManHelp = helpButton(p, u"btnManHelp"_s);

    auto *g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(2);
    // `col` is the caption's column, 0 for the left half and 2 for the right. Row 0 has no right
    // pair, as the two state labels take columns 2 and 3 there.
    auto pair = [g](int row, int col, const QString &caption, QWidget *code, QWidget *help,
                    QWidget *name) { addHeaderPair(g, row, col, caption, code, help, name); };
    pair(0, 0, u"전표번호"_s, edtNo, nullptr, nullptr);
    g->addWidget(laEstchk, 0, 2);
    g->addWidget(lblEst, 0, 3);
    pair(1, 0, u"거래처코드"_s, edtCustCode, btnCustHelp, edtCustName);
    pair(1, 2, u"담 당 자"_s, edtMan, btnManHelp, nullptr);
    pair(2, 0, u"거래처현장"_s, edtSiteCode, btnSiteHelp, edtSiteName);
    pair(2, 2, u"유효기간"_s, edtAterm, nullptr, nullptr);
    pair(3, 0, u"견적제목"_s, edtTitle, nullptr, nullptr);
    pair(3, 2, u"납기일자"_s, dtpkSdate, nullptr, nullptr);
    pair(4, 0, u"결재조건"_s, edtSetcon, btnSetconHelp, edtSetName);
    pair(4, 2, u"인도조건"_s, edtDelicon, btnDeliconHelp, edtDeliname);
    pair(5, 0, u"납품장소"_s, edtPlace, nullptr, nullptr);
    g->addWidget(new QLabel(u"참고사항"_s, p), 6, 0);
    // One row and three columns, so the remark runs under both halves up to the right edge.
    g->addWidget(dmemRefer, 6, 1, 1, 3);
    // Columns 1 and 3 share the spare width equally, while the captions keep their own.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return p;
}

QWidget *TfrmInpEst::buildToolbar()
{
    pnlToolbar = makeNamed<QWidget>(this, u"pnlToolbar"_s);
    auto *bar = new QHBoxLayout(pnlToolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    // The pointer is taken by reference so that the member itself is set; by value, the button
    // would appear but the member would not point to it. Buttons join the bar in the order of the
    // calls.
    auto button = [this, bar](QPushButton *&b, const QString &name, const QString &caption) {
        b = toolButton(pnlToolbar, bar, name, caption);
    };
    // This has to run first: it creates btnMastInsert, which the next line uses.
    EntryHeaderBuilder(*this, pnlToolbar).insertButton(bar).materialButton(bar).deleteButton(bar);
    btnMastInsert->setToolTip(u"거래처를 선택한 후  전표추가를 눌러주세요."_s);
    button(tbtnCupr, u"tbtnCupr"_s, u"단가적용"_s);
    button(btnTnsEst, u"btnTnsEst"_s, u"견적발송"_s);
    button(btnTnsSlip, u"btnTnsSlip"_s, u"거래명세서전송"_s);
    button(btnPrt, u"btnPrt"_s, u"견적서"_s);
    button(AdvGlowButton1, u"AdvGlowButton1"_s, u"전표"_s);
    button(btnViwRSlip, u"btnViwRSlip"_s, u"관련전표"_s);
    // The stretch pushes the close button to the far end, away from the working buttons.
    bar->addStretch();
    button(btnColse, u"btnColse"_s, u"작업종료"_s);
    return pnlToolbar;
}

}   // namespace korvo
