/*
 * Builds the window of received quotation requests, keeps its buttons in step with the user's
 * rights, and prints a request. The current row of the request list drives the rest: scrolling it
 * refills the remark and the lines, and the actions read their key from it through text().
 * Answering passes through a floating date panel that locks the list and the main buttons while it
 * shows. Signals are connected last, when all the widgets and datasets they touch exist.
 */
#include "exchange/viwfav1.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/print/reportrun.h"
#include "app/kit/writeright.h"
#include "exchange/viwfav1_rules.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmViwFav1::TfrmViwFav1(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmViwFav1"_s, u"견적의뢰조회"_s), parent)
{
    adoptDataSets({{&cdstViwFavA, u"cdstViwFavA"_s}, {&cdstFavDA, u"cdstFavDA"_s}});
    cdstViwFavA.setFirstRows(u"p_first"_s, kListFirstRows);
    // Both sets only display: the window changes requests through confirmReceived and
    // writeFavAnswer, not by editing rows.
    cdstViwFavA.setReadOnly(true);
    cdstFavDA.setReadOnly(true);
    buildUi();
    connectEvents();
}

void TfrmViwFav1::buildUi()
{
    auto *main = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"작업종료"_s);
    bbtnEstGo = makeNamed<QPushButton>(this, u"bbtnEstGo"_s, u"견적서작성"_s);
    bbtnEstDel = makeNamed<QPushButton>(this, u"bbtnEstDel"_s, u"견적의뢰서삭제"_s);
    bbtnPrint = makeNamed<QPushButton>(this, u"bbtnPrint"_s, u"견적의뢰서출력"_s);
    for (QPushButton *b : {bbtnClose, bbtnEstGo, bbtnEstDel, bbtnPrint}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    main->addLayout(bar);

    tabsAest = makeNamed<QTabWidget>(this, u"tabsAest"_s);
    auto *page = new QWidget(tabsAest);
    auto *pageLayout = new QVBoxLayout(page);
    dgrdFavA = makeNamed<DataGrid>(page, u"dgrdFavA"_s);
    GridColumn aedate(u"aedate"_s, u"의뢰일자"_s, 80);
    aedate.dateMask = true;
    GridColumn aeedate(u"aeedate"_s, u"접수마감일"_s, 80);
    aeedate.dateMask = true;
    setupListGrid(dgrdFavA,
                  {GridColumn(u"ename"_s, u"견적의뢰업체"_s, 150),
                   GridColumn(u"sname"_s, u"현    장"_s, 130),
                   GridColumn(u"suname"_s, u"공  종"_s, 100), aedate,
                   GridColumn(u"aeno"_s, u"견적전표"_s, 60),
                   GridColumn(u"aetitle"_s, u"견적제목"_s, 220), aeedate},
                  &cdstViwFavA, ListSelection::Single);
    // The two grids share the spare height 3 to 2, while the remark box between them stays at 60
    // pixels or less.
    pageLayout->addWidget(dgrdFavA, 3);
    pageLayout->addWidget(new QLabel(u"견적의뢰내역"_s, page));
    memoRefer = makeNamed<QPlainTextEdit>(page, u"memoRefer"_s);
    memoRefer->setReadOnly(true);
    memoRefer->setMaximumHeight(60);
    pageLayout->addWidget(memoRefer);
    dgrdFavDA = makeNamed<DataGrid>(page, u"dgrdFavDA"_s);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn fdudate(u"fdudate"_s, u"소요일자"_s, 80);
    fdudate.dateMask = true;
    setupListGrid(
        dgrdFavDA,
        {GridColumn(u"seqno"_s, u"순서"_s, 40, right), GridColumn(u"stname"_s, u"품    명"_s, 180),
         GridColumn(u"stsize"_s, u"규    격"_s, 120), GridColumn(u"stunit"_s, u"단위"_s, 50),
         quantityColumn(u"fdqty"_s, u"의뢰수량"_s, 80), fdudate,
         GridColumn(u"fdremark"_s, u"비고"_s, 150), GridColumn(u"fdbrand"_s, u"메이커"_s, 100)},
        &cdstFavDA, ListSelection::Single);
    pageLayout->addWidget(dgrdFavDA, 2);
    tabsAest->addTab(page, u"   지정견적  "_s);
    main->addWidget(tabsAest);

    // The date panel of the answer, above the page while it shows.
    pnlButton = makeNamed<QFrame>(this, u"pnlButton"_s);
    // The panel is a child of the window but is added to no layout, so it can float over the page.
    // showDatePanel therefore places it, and adjustSize below sizes it once its contents are in.
    pnlButton->setFrameShape(QFrame::Panel);
    pnlButton->setFrameShadow(QFrame::Raised);
    // Without a filled background the page underneath would show through the panel.
    pnlButton->setAutoFillBackground(true);
    auto *panel = new QVBoxLayout(pnlButton);
    auto *day = new QHBoxLayout;
    day->addWidget(new QLabel(u"견적일자"_s, pnlButton));
    spedYY = makeNamed<SpinEdit>(pnlButton, u"spedYY"_s, 1900, 3000);
    spedMM = makeNamed<SpinEdit>(pnlButton, u"spedMM"_s, 1, 12);
    // The day runs to 31 whatever the month; favEstimateDate gets the three values as they stand.
    spedDD = makeNamed<SpinEdit>(pnlButton, u"spedDD"_s, 1, 31);
    for (SpinEdit *e : {spedYY, spedMM, spedDD})
        day->addWidget(e);
    panel->addLayout(day);
    auto *buttons = new QHBoxLayout;
    bbtnEstMake = makeNamed<QPushButton>(pnlButton, u"bbtnEstMake"_s, u"견적서 작성"_s);
    bbtnPnlClose = makeNamed<QPushButton>(pnlButton, u"bbtnPnlClose"_s, u"작업종료"_s);
    for (QPushButton *b : {bbtnEstMake, bbtnPnlClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    panel->addLayout(buttons);
    // The server date is cut by position: characters 0 to 3 are the year, 4 and 5 the month, 6 and
    // 7 the day. This happens once, so a panel that is closed and shown again keeps the date the
    // user last set.
    const QString today = m_ctx.signIn.gsServerDate;
    spedYY->setValue(today.left(4).toInt());
    spedMM->setValue(today.mid(4, 2).toInt());
    spedDD->setValue(today.mid(6, 2).toInt());
    pnlButton->adjustSize();
    pnlButton->hide();

    resize(1000, 620);
    installEnterAsTab(this);
}

void TfrmViwFav1::connectEvents()
{
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(bbtnEstGo, &QPushButton::clicked, this, &TfrmViwFav1::bbtnEstGoClick);
    connect(bbtnEstDel, &QPushButton::clicked, this, &TfrmViwFav1::bbtnEstDelClick);
    connect(bbtnPrint, &QPushButton::clicked, this, &TfrmViwFav1::bbtnPrintClick);
    connect(bbtnEstMake, &QPushButton::clicked, this, &TfrmViwFav1::bbtnEstMakeClick);
    connect(bbtnPnlClose, &QPushButton::clicked, this, &TfrmViwFav1::bbtnPnlCloseClick);
    // FormCreate, pListOpen and pShowNoticeDocument also call this slot directly, so it has to
    // bear running twice for the same row.
    connect(&cdstViwFavA, &ClientDataSet::afterScroll, this, &TfrmViwFav1::cdstViwFavAAfterScroll);
}

// Gives an empty text when the list is closed or has no rows. The actions rely on this: an empty
// aefmid is their sign that there is no current request.
QString TfrmViwFav1::text(const QString &field)
{
    if (!cdstViwFavA.isActive() || cdstViwFavA.isEmpty())
        return {};
    return cdstViwFavA.fieldByName(field).asString();
}

// Switches between browsing and answering. The buttons' enabled state is worked out here from both
// the panel and the rights, so this must run again whenever m_viewOnly changes, as FormCreate
// does.
void TfrmViwFav1::showDatePanel(bool show)
{
    if (show) {
        pnlButton->move(187, 194);
        // The tab page is a sibling of the panel, so the panel has to be raised to lie on top of
        // it.
        pnlButton->raise();
        pnlButton->show();
        spedYY->setFocus();
    } else {
        pnlButton->hide();
    }
    // bbtnEstMakeClick reads the current row again, so the user must not be able to move to
    // another request while choosing the date.
    tabsAest->setEnabled(!show);
    bbtnClose->setEnabled(!show);
    bbtnPrint->setEnabled(!show);
    // An answer creates an estimate, so this button also needs the right to write estimates;
    // declining needs only the right to this window.
    bbtnEstGo->setEnabled(!show && !m_viewOnly && mayWrite(m_host, madeEstimate()));
    bbtnEstDel->setEnabled(!show && !m_viewOnly);
}

void TfrmViwFav1::bbtnPnlCloseClick()
{
    showDatePanel(false);
}

void TfrmViwFav1::bbtnPrintClick()
{
    // The test is on the lines, not the list: a current request without lines is not printed
    // either.
    if (!cdstFavDA.isActive() || cdstFavDA.isEmpty()) {
        showMessage(u"출력할 견적의뢰 내용이 없습니다"_s);
        return;
    }
    PrintRequest request;
    request.gsPrtFmid = text(u"aefmid"_s);
    request.gsPrtScode = text(u"aescode"_s);
    request.gsPrtCcode = text(u"fmsucode"_s);
    request.gsPrtKind = text(u"sbasis"_s);
    request.gsPrtDateNo = text(u"aedate"_s) + text(u"aeno"_s);
    const int choice = fMsgBox(u"1줄출력(YES) 2줄출력(NO) 를 선택하세요. \r\r출력하시겠습니까?"_s,
                               u"출력선택"_s, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Cancel, or closing the question, prints nothing.
    if (choice != IDYES && choice != IDNO)
        return;
    // The code is used twice below: Yes passes Q302001 and, with the prefix, qrptQ302001.
    const QString code = choice == IDYES ? u"Q302001"_s : u"Q302002"_s;
    pReportRun(m_ctx, request, u"견적의뢰서"_s, code, u"qrpt"_s + code, u"qbndPHead"_s,
               u"qbndPFoot"_s, this, 0);
}

}   // namespace korvo
