// The statement window's widgets and layout.
#include "sales/inpsup.h"

#include "app/kit/entryheader.h"
#include "app/kit/entrywidgets.h"
#include "app/kit/partnerpane.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"
#include "platform/ui/stringgrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// The grids come first because later steps take them as arguments: makeLineTotals works on
// dgrdExcute, and the columns of the left and right halves take finished widgets. buildHeader and
// buildToolbar are called from here while the layout is put together, so neither needs a call of
// its own.
void TfrmInpSup::buildUi()
{

    DBAdvGrid3 = makeNamed<DataGrid>(this, u"DBAdvGrid3"_s);
    setupListGrid(DBAdvGrid3,
                  {GridColumn(u"sname"_s, u"창고명"_s, 90),
                   GridColumn(u"cname"_s, u"거래처명"_s, 110),
                   GridColumn(u"smno"_s, u"전표번호"_s, 60, Qt::AlignCenter)},
                  &cdstMast, ListSelection::Single);
    rbMastSort1 = makeNamed<QRadioButton>(this, u"rbMastSort1"_s, u"거래처순"_s);
    rbMastSort2 = makeNamed<QRadioButton>(this, u"rbMastSort2"_s, u"전표번호순"_s);
    // Radio buttons with the same parent exclude each other, so checking this one leaves
    // rbMastSort1 off and the list's sort choice starts on the slip number.
    rbMastSort2->setChecked(true);

    dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
    dgrdExcute->setToolTip(u"순서는 자동으로 부여됩니다."_s);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn total(u"sdkumk"_s, u"납품금액"_s, 90, right, u"###,###,###,##0"_s);
    // The braced list below takes a copy of this column, so the flag has to be set before the
    // column is passed on; a change to `total` after that would not reach the grid.
    total.readOnly = true;
    dgrdExcute->setColumns(
        lineColumns(kind(),
                    {quantityColumn(u"sdqty"_s, u"납품수량"_s, 70),
                     GridColumn(u"sdupr"_s, u"납품단가"_s, 80, right, u"###,###,###,##0"_s), total},
                    {GridColumn(u"sdbrand"_s, u"메이커"_s, 90)}));
    dgrdExcute->setDataSet(&cdstDetail);
    // A line already carried into a tax invoice is drawn yellow with black text.
    colourCarriedLines(dgrdExcute, cdstDetail, kind().carriedOn);
    dbgOrdSup = makeNamed<StringGrid>(this, u"dbgOrdSup"_s);
    // A hidden widget takes no room in a Qt layout. While this grid is hidden dgrdExcute gets the
    // whole stretch; once both show, their equal stretch of 1 shares the height between them.
    dbgOrdSup->hide();
    dbgOrdSup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // std::tie assigns by position, not by name, so these six members must stand in the order in
    // which parts() gives its values.
    std::tie(pnlTotal, rbSort1, rbSort2, edtKumk, edtVat, edtTkumk) =
        makeLineTotals(this, dgrdExcute).parts();

    stsbSup = makeNamed<QStatusBar>(this, u"stsbSup"_s);
    stsbSup->setSizeGripEnabled(false);

    auto *left = new QVBoxLayout;
    auto *sorts = new QHBoxLayout;
    sorts->addWidget(rbMastSort1);
    sorts->addWidget(rbMastSort2);
    left->addLayout(sorts);
    left->addWidget(DBAdvGrid3, 1);
    pane = new PartnerPane(BalanceSide::Receivables, this);
    left->addWidget(pane);
    // The three columns set above take 90 + 110 + 60 = 260 pixels, so a fixed width of 290 leaves
    // 30 for whatever else the grid draws.
    DBAdvGrid3->setFixedWidth(290);

    // The day chooser stays usable whatever the statement allows.
    QHBoxLayout *day = dayChooser(this, u"납품일자"_s);
    day->addWidget(makeNamed<QLabel>(this, u"lblNoDateChange"_s, u"(납품일자 변경 불가!!)"_s));
    day->addStretch();
    auto *work = new QVBoxLayout;
    work->addLayout(day);
    work->addWidget(buildHeader());
    work->addWidget(dgrdExcute, 1);
    work->addWidget(dbgOrdSup, 1);
    work->addWidget(pnlTotal);
    layoutEntryWindow(this, buildToolbar(), left, work, stsbSup);
}

// Makes the header's fields first and places them in a grid afterwards. Qt's default tab order
// follows the order of creation, which is why builder calls and single fields alternate here:
// moving a creation line also moves its field in the tab order, even if its grid cell stays the
// same.
QWidget *TfrmInpSup::buildHeader()
{
    pnlHeader = makeNamed<QWidget>(this, u"pnlHeader"_s);
    QWidget *p = pnlHeader;
    EntryHeaderBuilder header(*this, p);
    // Fields placed below but not created by name in this method, such as edtNo and edtScode, come
    // from the builder, so its calls must run before the grid is filled.
    header.warehouse().customer();
    edtCCode = makeNamed<QLineEdit>(p, u"edtCCode"_s);
    // Read-only stops typing but not setText, so code can still fill the box.
    edtCCode->setReadOnly(true);
    edtCName = readOnlyBox(p, u"edtCName"_s);
    header.number().manager().customerContact();
    edtPlace = makeNamed<QLineEdit>(p, u"edtPlace"_s);
    // The limit counts QString characters, not bytes, and QLineEdit also cuts longer text that
    // code sets.
    edtPlace->setMaxLength(40);
    header.terms(cdstSetcon, cdstDelicon);
    edtOrdDay = readOnlyBox(p, u"edtOrdDay"_s);
    header.remark();
    laSupchk = makeNamed<QLabel>(p, u"laSupchk"_s);
    laSupchk->setStyleSheet(u"color: green; font-weight: bold;"_s);
    lblSup = makeNamed<QLabel>(p, u"lblSup"_s);
    lblSup->setStyleSheet(u"color: red;"_s);
    lblUprchk = makeNamed<QLabel>(p, u"lblUprchk"_s);
    lblUprchk->hide();
    btnCSiteHelp = helpButton(p, u"btnCSiteHelp"_s);
    btnManHelp = helpButton(p, u"btnManHelp"_s);

    advpnlReSend = makeNamed<QWidget>(p, u"advpnlReSend"_s);
    btnmodify = makeNamed<QPushButton>(advpnlReSend, u"btnmodify"_s, u"수정"_s);
    btnReSend = makeNamed<QPushButton>(advpnlReSend, u"btnReSend"_s, u"재전송"_s);
    AdvGlowButton3 =
        makeNamed<QPushButton>(advpnlReSend, u"AdvGlowButton3"_s, u"발주대비 납품조회"_s);
    // The three buttons are children of advpnlReSend, so showing, hiding or disabling that panel
    // acts on them together.
    auto *resend = new QHBoxLayout(advpnlReSend);
    resend->setContentsMargins(0, 0, 0, 0);
    resend->addWidget(btnmodify);
    resend->addWidget(btnReSend);
    resend->addWidget(AdvGlowButton3);
    resend->addStretch();

    auto *g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(2);
    // The grid has four columns: captions in 0 and 2, fields in 1 and 3. `col` is the caption's
    // column, so a second pair on the same row starts at 2. A nullptr stands for a part that the
    // pair does not have.
    auto pair = [g](int row, int col, const QString &caption, QWidget *code, QWidget *help,
                    QWidget *name) { addHeaderPair(g, row, col, caption, code, help, name); };
    pair(0, 0, u"전표번호"_s, edtNo, nullptr, nullptr);
    pair(1, 0, u"창고코드"_s, edtScode, btnScodeHelp, edtSname);
    pair(1, 2, u"담 당 자"_s, edtMan, btnManHelp, nullptr);
    pair(2, 0, u"거래처코드"_s, edtCustCode, btnCustHelp, edtCustName);
    pair(2, 2, u"업체담당자"_s, edtCman, nullptr, nullptr);
    pair(3, 0, u"거래처현장"_s, edtCCode, btnCSiteHelp, edtCName);
    pair(3, 2, u"납품장소"_s, edtPlace, nullptr, nullptr);
    pair(4, 0, u"결재조건"_s, edtSetcon, btnSetconHelp, edtSetName);
    pair(4, 2, u"인도조건"_s, edtDelicon, btnDeliconHelp, edtDeliname);
    pair(5, 0, u"발주요청일"_s, edtOrdDay, nullptr, nullptr);
    // These two labels fill the free right half of row 5, beside the order request day.
    g->addWidget(laSupchk, 5, 2);
    g->addWidget(lblSup, 5, 3);
    g->addWidget(new QLabel(u"참고사항"_s, p), 6, 0);
    g->addWidget(dmemRefer, 6, 1, 1, 3);
    g->addWidget(advpnlReSend, 7, 0, 1, 4);
    // Both field columns get the same stretch, so extra width is shared between them and the
    // caption columns do not grow.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return p;
}

QWidget *TfrmInpSup::buildToolbar()
{
    pnlToolbar = makeNamed<QWidget>(this, u"pnlToolbar"_s);
    auto *bar = new QHBoxLayout(pnlToolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    // The pointer is taken by reference, so the call stores the new button in the window's member.
    // Buttons stand from left to right in the order of the calls.
    auto button = [this, bar](QPushButton *&b, const QString &name, const QString &caption) {
        b = toolButton(pnlToolbar, bar, name, caption);
    };
    EntryHeaderBuilder(*this, pnlToolbar).insertButton(bar).materialButton(bar).deleteButton(bar);
    button(tbtnCupr, u"tbtnCupr"_s, u"단가적용"_s);
    button(btnTnsSup, u"btnTnsSup"_s, u"납품발송"_s);
    button(btnTnsSlip, u"btnTnsSlip"_s, u"세금계산서전송"_s);
    button(btnPrt, u"btnPrt"_s, u"거래명세서A4"_s);
    button(btnPrt1, u"btnPrt1"_s, u"거래명세서½"_s);
    btnPrt1->setToolTip(u"세부 자료가 10개 이하일 경우만 사용합니다."_s);
    button(AdvGlowButton1, u"AdvGlowButton1"_s, u"전표"_s);
    button(btnViwRSlip, u"btnViwRSlip"_s, u"관련전표"_s);
    button(btnViwCupr, u"btnViwCupr"_s, u"단가조회"_s);
    button(btnViwio, u"btnViwio"_s, u"수불조회"_s);
    button(btnRefresh, u"btnRefresh"_s, u"새로고침"_s);
    // The stretch takes up the spare width and pushes the close button to the right end, away from
    // the others.
    bar->addStretch();
    button(btnClose, u"btnClose"_s, u"작업종료"_s);
    return pnlToolbar;
}

}   // namespace korvo
