/*
 * Builds the customers window and wires it to its handlers. The list, the hidden export grid and
 * the bound boxes of the detail panel share cdstCust, so the row picked in the list is the row the
 * details show and change. The constructor creates the widgets first and connects them afterwards,
 * because the connections use the widget pointers; no rows are read until FormCreate runs. The
 * mobile number is not bound: one field is split over three plain boxes, filled on scrolling and
 * handled when a box is left. closeEvent saves first and may keep the window open.
 */
#include "master/inpcust.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/kit/entrywidgets.h"
#include "master/masterkit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/desktop.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/named.h"

#include <QComboBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmInpCust::TfrmInpCust(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpCust"_s, u"거래처정보"_s), parent)
{
    adoptDataSets({{&cdstCust, u"cdstCust"_s}, {&cdstSql, u"cdstSql"_s}});
    buildUi();
    connectEvents();
}

// The data sets are members and are destroyed before the QWidget base deletes its child widgets.
// Both grids therefore let go of cdstCust here, or they would outlive it with a dangling pointer.
TfrmInpCust::~TfrmInpCust()
{
    dgrdCust->setDataSet(nullptr);
    DBAdvGrid1->setDataSet(nullptr);
}

void TfrmInpCust::buildUi()
{
    pnlLeft = makeNamed<QWidget>(this, u"pnlLeft"_s);
    dgrdCust = makeNamed<DataGrid>(pnlLeft, u"dgrdCust"_s);
    // The order matters: cdstCustNewRecord and dgrdCustColChanging take column 0 to be the code.
    dgrdCust->setColumns({GridColumn(u"ccode"_s, u"코  드"_s, 60),
                          GridColumn(u"cname"_s, u"명  칭"_s, 170),
                          GridColumn(u"cno"_s, u"사업자번호"_s, 110)});
    dgrdCust->setAppendOnArrowDown(true);
    // Qt emits customContextMenuRequested only under this policy; connectEvents opens PopupMenu1
    // from that signal.
    dgrdCust->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(dgrdCust);
    // The columns take 60 + 170 + 110 = 340 pixels, which leaves 40 for the frame and a scroll
    // bar.
    pnlLeft->setMinimumWidth(380);

    // Carries the wider set of columns for the export. rb12Click gives it the list's data set, so
    // a saved workbook follows the list's filter.
    DBAdvGrid1 = makeNamed<DataGrid>(this, u"DBAdvGrid1"_s);
    const QList<std::pair<const char16_t *, const char16_t *>> exported = {
        {u"ccode", u"코드"},      {u"cname", u"명  칭"},           {u"cno", u"사업자번호"},
        {u"cowner", u"대표자명"}, {u"cman", u"담당자명"},          {u"czipcode", u"우편번호"},
        {u"caddr1", u"주소1"},    {u"caddr2", u"주소2"},           {u"ddd_ddno", u"전화지역"},
        {u"ctel", u"전화번호"},   {u"ddd_ddno_cfax", u"팩스지역"}, {u"cfax", u"팩스번호"},
        {u"csmshp", u"핸드폰"},   {u"cstatus", u"업 태"},          {u"citem", u"종 목"},
        {u"cemail", u"E-Mail"},   {u"curl", u"홈페이지"},          {u"cremark", u"비고"},
        {u"cbank", u"은행"},      {u"cbranch", u"지점"},           {u"cbankno", u"계좌"},
        {u"cbankname", u"예금주"}};
    QList<GridColumn> columns;
    for (const auto &[field, caption] : exported)
        columns.append(GridColumn(QString::fromUtf16(field), QString::fromUtf16(caption)));
    DBAdvGrid1->setColumns(columns);
    DBAdvGrid1->setReadOnly(true);
    DBAdvGrid1->hide();

    PopupMenu1 = makeNamed<QMenu>(this, u"PopupMenu1"_s);
    mitmExcel = PopupMenu1->addAction(u"엑셀로 저장하기"_s);
    mitmExcel->setObjectName(u"mitmExcel"_s);

    auto *detail = new QScrollArea(this);
    // The scroll area takes ownership of the panel, which buildDetail therefore creates without a
    // parent.
    detail->setWidget(buildDetail());
    detail->setWidgetResizable(true);
    detail->setFrameShape(QFrame::NoFrame);
    detail->setMinimumWidth(500);
    pnlInsert = buildInsertPanel();
    // A hidden widget takes no room in the layout, so the details fill the column until the panel
    // is shown. While it is visible, cdstCustBeforeDelete refuses to delete.
    pnlInsert->hide();
    auto *right = new QVBoxLayout;
    right->addWidget(pnlInsert);
    right->addWidget(detail, 1);

    auto *body = new QHBoxLayout;
    body->addWidget(pnlLeft, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());
    layout->addLayout(body, 1);
    resize(960, 640);
    installEnterAsTab(this);
}

QWidget *TfrmInpCust::buildTop()
{
    pnlTop = makeNamed<QWidget>(this, u"pnlTop"_s);
    // Radio buttons under one parent exclude each other, so one of the four filters holds at a
    // time; rb12Click turns them into 0 to 3.
    rb11 = makeNamed<QRadioButton>(pnlTop, u"rb11"_s, u"전체"_s);
    rb12 = makeNamed<QRadioButton>(pnlTop, u"rb12"_s, u"매출/매입"_s);
    rb13 = makeNamed<QRadioButton>(pnlTop, u"rb13"_s, u"매입"_s);
    rb14 = makeNamed<QRadioButton>(pnlTop, u"rb14"_s, u"매출"_s);
    // Checked before connectEvents runs, so this does not trigger rb12Click and a query; the first
    // load is left to FormCreate.
    rb11->setChecked(true);
    cbSearch = makeNamed<QComboBox>(pnlTop, u"cbSearch"_s);
    // edtSearchChange picks the search field by this position: 0 is cname, 1 is ccode, 2 is cno.
    // Reordering the entries means reordering its list too.
    cbSearch->addItems({u"명칭"_s, u"코드"_s, u"사업자번호"_s});
    edtSearch = makeNamed<QLineEdit>(pnlTop, u"edtSearch"_s);
    edtSearch->setFixedWidth(150);
    setHangulInput(edtSearch, true);
    auto navButton = [this](const QString &name, const QString &text, const QString &tip) {
        auto *b = makeNamed<QToolButton>(pnlTop, name);
        b->setText(text);
        b->setToolTip(tip);
        // A click leaves the focus where it was, so moving through the list does not pull the user
        // out of the box in use.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    nbFirst = navButton(u"nbFirst"_s, u"|◀"_s, u"처음"_s);
    nbPrior = navButton(u"nbPrior"_s, u"◀"_s, u"이전"_s);
    nbNext = navButton(u"nbNext"_s, u"▶"_s, u"다음"_s);
    nbLast = navButton(u"nbLast"_s, u"▶|"_s, u"마지막"_s);
    nbInsert = navButton(u"nbInsert"_s, u"+"_s, u"추가"_s);
    nbDelete = navButton(u"nbDelete"_s, u"−"_s, u"삭제"_s);
    btnOnline = makeNamed<QPushButton>(pnlTop, u"btnOnline"_s, u"On-Line 거래처추가"_s);
    btnOnline->setToolTip(u"(주)제림 프로그램을 사용하고있는 거래처를 등록합니다."_s);
    // The style's hint measures the mixed Latin and Hangul caption a little short: room for it.
    btnOnline->setMinimumWidth(btnOnline->fontMetrics().horizontalAdvance(btnOnline->text()) + 24);
    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"작업종료"_s);

    auto *line = new QHBoxLayout(pnlTop);
    line->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : std::initializer_list<QWidget *>{rb11, rb12, rb13, rb14})
        line->addWidget(w);
    line->addSpacing(12);
    line->addWidget(cbSearch);
    line->addWidget(edtSearch);
    line->addSpacing(12);
    for (QWidget *w :
         std::initializer_list<QWidget *>{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete})
        line->addWidget(w);
    line->addStretch(1);
    line->addWidget(btnOnline);
    // Adding it to this layout makes the button a child of pnlTop, so setPanelsEnabled switches it
    // along with the rest of the row.
    line->addWidget(bbtnClose);
    return pnlTop;
}

QWidget *TfrmInpCust::buildDetail()
{
    pnlRight = makeNamed<QWidget>(nullptr, u"pnlRight"_s);
    // Makes a box that shows and edits one field of cdstCust. The length caps typing, for example
    // 7 characters for the postal code; 0 or less would set no limit here.
    auto bound = [this](const QString &name, const QString &field, int length,
                        bool readOnly = false) {
        auto *box = makeNamed<DBEdit>(pnlRight, name);
        box->setDataField(&cdstCust, field);
        if (length > 0)
            box->setMaxLength(length);
        box->setReadOnly(readOnly);
        return box;
    };
    auto tool = [this](const QString &name) { return helpButton(pnlRight, name); };
    rgCchk = makeNamed<DBRadioGroup>(pnlRight, u"rgCchk"_s);
    // The first list is what the user sees, the second what cchk stores: choosing 매입처 stores 1.
    // cdstCustNewRecord starts a customer with 2, 매출처.
    rgCchk->setItems({u"매입/매출"_s, u"매입처"_s, u"매출처"_s}, {u"0"_s, u"1"_s, u"2"_s});
    rgCchk->setDataField(&cdstCust, u"cchk"_s);
    rgCgubn = makeNamed<DBRadioGroup>(pnlRight, u"rgCgubn"_s);
    // cgubn decides how the number is checked and named: 1 means a person with a resident number,
    // otherwise it is taken as a business number.
    rgCgubn->setItems({u"사업자"_s, u"개인"_s}, {u"0"_s, u"1"_s});
    rgCgubn->setDataField(&cdstCust, u"cgubn"_s);
    lblNo = makeNamed<QLabel>(pnlRight, u"lblNo"_s, u"사업자번호"_s);
    dedtNo = bound(u"dedtNo"_s, u"cno"_s, 15);
    dedtOwner = bound(u"dedtOwner"_s, u"cowner"_s, 20);
    dedtMan = bound(u"dedtMan"_s, u"cman"_s, 20);
    dedtZipcode = bound(u"dedtZipcode"_s, u"czipcode"_s, 7);
    sbtnZipcode = tool(u"sbtnZipcode"_s);
    // Read-only, as are the third and the two old address lines: they are filled by the postal
    // code lookup, which receives these boxes in dedtZipcodeClickBtn. The second line is left open
    // for typing.
    dedtAddr1 = bound(u"dedtAddr1"_s, u"caddr1"_s, 60, true);
    dedtAddr2 = bound(u"dedtAddr2"_s, u"caddr2"_s, 40);
    dedtAddr3 = bound(u"dedtAddr3"_s, u"caddr3"_s, 30, true);
    dedtAddrOld1 = bound(u"dedtAddrOld1"_s, u"caddrold1"_s, 60, true);
    dedtAddrOld2 = bound(u"dedtAddrOld2"_s, u"caddrold2"_s, 60, true);
    dedtDDD = bound(u"dedtDDD"_s, u"ddd_ddno"_s, 4);
    sbtnDDD = tool(u"sbtnDDD"_s);
    dedtTel = bound(u"dedtTel"_s, u"ctel"_s, 10);
    dedtFaxDDD = bound(u"dedtFaxDDD"_s, u"ddd_ddno_cfax"_s, 4);
    sbtnFaxDDD = tool(u"sbtnFaxDDD"_s);
    dedtFax = bound(u"dedtFax"_s, u"cfax"_s, 10);
    // These three boxes have no data field. showMobile fills them from csmshp when the row
    // changes, and cbHpExit passes them on when one is left.
    cbHp = makeNamed<QComboBox>(pnlRight, u"cbHp"_s);
    cbHp->addItems(mobilePrefixes());
    cbHp->setCurrentIndex(int(mobilePrefixes().size()) - 1);
    edtHp1 = makeNamed<QLineEdit>(pnlRight, u"edtHp1"_s);
    edtHp2 = makeNamed<QLineEdit>(pnlRight, u"edtHp2"_s);
    for (QLineEdit *box : {edtHp1, edtHp2}) {
        box->setMaxLength(4);
        box->setFixedWidth(60);
    }
    btnSms = makeNamed<QPushButton>(pnlRight, u"btnSms"_s, u"문자보내기"_s);
    dedtStatus = bound(u"dedtStatus"_s, u"cstatus"_s, 40);
    dedtItem = bound(u"dedtItem"_s, u"citem"_s, 40);
    dedtEmail = bound(u"dedtEmail"_s, u"cemail"_s, 40);
    btnEmail = makeNamed<QPushButton>(pnlRight, u"btnEmail"_s, u"바로가기"_s);
    dedtUrl = bound(u"dedtUrl"_s, u"curl"_s, 50);
    btnUrl = makeNamed<QPushButton>(pnlRight, u"btnUrl"_s, u"바로가기"_s);
    dedtRemark = bound(u"dedtRemark"_s, u"cremark"_s, 60);
    dedtBank = bound(u"dedtBank"_s, u"cbank"_s, 2);
    sbtnBank = tool(u"sbtnBank"_s);
    dedtBranch = bound(u"dedtBranch"_s, u"cbranch"_s, 30);
    dedtBankNo = bound(u"dedtBankNo"_s, u"cbankno"_s, 30);
    dedtBankName = bound(u"dedtBankName"_s, u"cbankname"_s, 30);
    dedtTman = bound(u"dedtTman"_s, u"ctman"_s, 20);
    dedtThp = bound(u"dedtThp"_s, u"cthp"_s, 13);
    dedtTemail = bound(u"dedtTemail"_s, u"ctemail"_s, 40);
    rgUprchk = makeNamed<DBRadioGroup>(pnlRight, u"rgUprchk"_s);
    QStringList prices;
    // Captions count from 1 while the stored values count from 0: 단가3 is stored as 2. FormCreate
    // later replaces the captions with the member's own names and leaves the values alone.
    for (int k = 1; k <= 8; ++k)
        prices.append(u"단가"_s + QString::number(k));
    rgUprchk->setItems(prices, {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}, 4);
    rgUprchk->setDataField(&cdstCust, u"uprchk"_s);
    for (DBEdit *box : {dedtZipcode, dedtDDD, dedtFaxDDD, dedtBank})
        box->setFixedWidth(80);

    auto row = [](std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        for (QWidget *w : widgets)
            line->addWidget(w);
        line->addStretch(1);
        return line;
    };
    auto *form = new QFormLayout(pnlRight);
    form->addRow(u"거래처구분"_s, rgCchk);
    form->addRow(u"구    분"_s, rgCgubn);
    form->addRow(lblNo, dedtNo);
    form->addRow(u"대표자명"_s, dedtOwner);
    form->addRow(u"담당자명"_s, dedtMan);
    form->addRow(u"우편번호"_s, row({dedtZipcode, sbtnZipcode}));
    form->addRow(u"주    소"_s, dedtAddr1);
    form->addRow(QString(), dedtAddr2);
    form->addRow(QString(), dedtAddr3);
    form->addRow(u"구 주 소"_s, dedtAddrOld1);
    form->addRow(QString(), dedtAddrOld2);
    form->addRow(u"전화번호"_s, row({dedtDDD, sbtnDDD, dedtTel}));
    form->addRow(u"팩스번호"_s, row({dedtFaxDDD, sbtnFaxDDD, dedtFax}));
    form->addRow(u"핸드폰번호"_s,
                 row({cbHp, new QLabel(u"-"_s, pnlRight), edtHp1, new QLabel(u"-"_s, pnlRight),
                      edtHp2, btnSms, new QLabel(u"☜ SMS전송"_s, pnlRight)}));
    form->addRow(u"업    태"_s, dedtStatus);
    form->addRow(u"종    목"_s, dedtItem);
    form->addRow(u"E - Mail"_s, row({dedtEmail, btnEmail}));
    form->addRow(u"홈페이지"_s, row({dedtUrl, btnUrl}));
    form->addRow(u"비    고"_s, dedtRemark);
    form->addRow(u"은행/계좌"_s, row({dedtBank, sbtnBank, dedtBranch, dedtBankNo}));
    form->addRow(u"예 금 주"_s, dedtBankName);
    form->addRow(u"계산서담당"_s, dedtTman);
    form->addRow(u"담당핸드폰"_s, dedtThp);
    form->addRow(u"담당E-MAIL"_s, dedtTemail);
    form->addRow(u"적용단가"_s, rgUprchk);

    // Hangul for names, addresses, remarks and accounts; Latin for codes and numbers.
    for (QWidget *w : std::initializer_list<QWidget *>{dedtOwner, dedtMan, dedtAddr2, dedtRemark,
                                                       dedtBankNo, dedtBankName, dedtTman})
        setHangulInput(w, true);
    for (QWidget *w :
         std::initializer_list<QWidget *>{dedtNo, dedtZipcode, dedtDDD, dedtTel, dedtFaxDDD,
                                          dedtFax, edtHp1, edtHp2, dedtEmail, dedtUrl, dedtBank})
        setHangulInput(w, false);
    return pnlRight;
}

// The boxes of this panel are plain, not tied to cdstCust, so typing here does not touch the
// current row.
QWidget *TfrmInpCust::buildInsertPanel()
{
    auto *panel = makeNamed<QWidget>(this, u"pnlInsert"_s);
    edtCcode = makeNamed<QLineEdit>(panel, u"edtCcode"_s);
    edtCcode->setMaxLength(4);
    // The empty text matches too, so the box can be cleared. # and $ are allowed, so the own
    // business's code #### can be typed. The validator belongs to the box and goes with it.
    edtCcode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[A-Za-z0-9#$]{0,4}"_s), edtCcode));
    edtCname = makeNamed<QLineEdit>(panel, u"edtCname"_s);
    // cdstCustBeforePost reads this box as well: a row without a number passes its blank check
    // while this box holds text.
    edtCno = makeNamed<QLineEdit>(panel, u"edtCno"_s);
    // At most three typed letters or digits: the two lookups fill name and number.
    for (QLineEdit *box : {edtCname, edtCno})
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"[A-Za-z0-9]{0,3}"_s), box));
    setHangulInput(edtCname, true);
    lblMchk = makeNamed<QLabel>(panel, u"lblMchk"_s);
    lblMchk->hide();
    btnBuilder = makeNamed<QPushButton>(panel, u"btnBuilder"_s, u"건설사"_s);
    btnSeller = makeNamed<QPushButton>(panel, u"btnSeller"_s, u"판매상"_s);
    bbtnInsert = makeNamed<QPushButton>(panel, u"bbtnInsert"_s, u"추가"_s);
    bbtnInsertClose = makeNamed<QPushButton>(panel, u"bbtnInsertClose"_s, u"종료"_s);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(u"거래처코드"_s, panel), 0, 0);
    grid->addWidget(edtCcode, 0, 1);
    grid->addWidget(new QLabel(u"거래처명칭"_s, panel), 1, 0);
    grid->addWidget(edtCname, 1, 1);
    grid->addWidget(btnBuilder, 1, 2);
    grid->addWidget(new QLabel(u"사업자번호"_s, panel), 2, 0);
    grid->addWidget(edtCno, 2, 1);
    grid->addWidget(btnSeller, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbtnInsert);
    buttons->addWidget(bbtnInsertClose);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->addWidget(new QLabel(u"※ 먼저 조회를 눌러서 거래처를 추가하십시오."_s, panel), 4, 0, 1,
                    3);
    return panel;
}

void TfrmInpCust::connectEvents()
{
    connect(&cdstCust, &ClientDataSet::newRecord, this, &TfrmInpCust::cdstCustNewRecord);
    connect(&cdstCust, &ClientDataSet::afterPost, this, &TfrmInpCust::cdstCustAfterPost);
    connect(&cdstCust, &ClientDataSet::afterDelete, this, &TfrmInpCust::cdstCustAfterDelete);
    // Opening, moving and cancelling can all change what the unbound mobile boxes and the number
    // label should show, so one handler refreshes them for the three.
    for (auto signal :
         {&ClientDataSet::afterScroll, &ClientDataSet::afterCancel, &ClientDataSet::afterOpen})
        connect(&cdstCust, signal, this, &TfrmInpCust::cdstCustAfterScroll);
    // These are hooks and not signals because they answer: false stops the post or the delete and
    // the row stays as it was.
    cdstCust.beforePost = [this](ClientDataSet &ds) { return cdstCustBeforePost(ds); };
    cdstCust.beforeDelete = [this](ClientDataSet &ds) { return cdstCustBeforeDelete(ds); };
    dgrdCust->setEditGuard(
        [this](int row, const QString &field) { return dgrdCustEditGuard(row, field); });
    connect(dgrdCust->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            &TfrmInpCust::dgrdCustColChanging);
    connect(dgrdCust, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // For a scrolling view the position is relative to the viewport, not to the widget, hence
        // the viewport does the mapping.
        PopupMenu1->popup(dgrdCust->viewport()->mapToGlobal(pos));
    });
    connect(mitmExcel, &QAction::triggered, this, &TfrmInpCust::mitmExcelClick);
    // A change of filter toggles two buttons, the old one off and the new one on. Reacting to the
    // one switched on loads the list once.
    for (QRadioButton *b : {rb11, rb12, rb13, rb14})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rb12Click();
        });
    connect(edtSearch, &QLineEdit::textChanged, this, &TfrmInpCust::edtSearchChange);
    connect(cbSearch, &QComboBox::currentIndexChanged, this, &TfrmInpCust::edtSearchChange);
    connect(nbFirst, &QToolButton::clicked, this, [this] { cdstCust.first(); });
    connect(nbPrior, &QToolButton::clicked, this, [this] { cdstCust.prior(); });
    connect(nbNext, &QToolButton::clicked, this, [this] { cdstCust.next(); });
    connect(nbLast, &QToolButton::clicked, this, [this] { cdstCust.last(); });
    // A row being edited is posted first. When its checks refuse it, no new row is started and the
    // user stays on it.
    connect(nbInsert, &QToolButton::clicked, this, [this] {
        if (postPending() && cdstCust.insert())
            dgrdCust->setFocus();
    });
    // deleteRecord runs cdstCustBeforeDelete, which asks the user, and cdstCustAfterDelete, which
    // reports the result, so its return value is not needed here.
    connect(nbDelete, &QToolButton::clicked, this, [this] {
        if (cdstCust.isActive() && !cdstCust.isEmpty())
            (void)cdstCust.deleteRecord();
    });
    connect(rgCgubn, &DBRadioGroup::clicked, this, &TfrmInpCust::setNumberLabel);
    connect(rgCchk, &DBRadioGroup::clicked, this, &TfrmInpCust::setNumberLabel);
    connect(sbtnZipcode, &QPushButton::clicked, this, &TfrmInpCust::dedtZipcodeClickBtn);
    connect(sbtnDDD, &QPushButton::clicked, this, [this] { dedtDDDClickBtn(false); });
    connect(sbtnFaxDDD, &QPushButton::clicked, this, [this] { dedtDDDClickBtn(true); });
    connect(sbtnBank, &QPushButton::clicked, this, &TfrmInpCust::dedtBankClickBtn);
    connect(btnEmail, &QPushButton::clicked, this, &TfrmInpCust::btnEmailClick);
    connect(btnUrl, &QPushButton::clicked, this, &TfrmInpCust::btnUrlClick);
    connect(btnSms, &QPushButton::clicked, this, &TfrmInpCust::btnSmsClick);
    connect(btnOnline, &QPushButton::clicked, this, &TfrmInpCust::btnOnlineClick);
    connect(btnBuilder, &QPushButton::clicked, this, [this] { btnMemberListClick(u"1"_s); });
    connect(btnSeller, &QPushButton::clicked, this, [this] { btnMemberListClick(u"0"_s); });
    connect(bbtnInsert, &QPushButton::clicked, this, &TfrmInpCust::bbtnInsertClick);
    connect(bbtnInsertClose, &QPushButton::clicked, this, &TfrmInpCust::bbtnInsertCloseClick);
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    onBoxExit(cbHp, [this] { cbHpExit(MobileBox::Prefix); });
    onBoxExit(edtHp1, [this] { cbHpExit(MobileBox::Middle); });
    onBoxExit(edtHp2, [this] { cbHpExit(MobileBox::Last); });
    onBoxExit(dedtNo, [this] { dedtNoExit(); });
    caretToEndOnFocus(dedtAddr2);
}

// Names the number box after the customer kind. Index 1 is a person; 0 and an unset choice both
// give the business label.
void TfrmInpCust::setNumberLabel()
{
    const int kind = rgCgubn->itemIndex();
    lblNo->setText(kind == 1 ? u"주민번호"_s : u"사업자번호"_s);
}

// Locks or frees the whole window apart from the add panel. View-only wins over enabled: the
// details stay locked even when the rest is freed.
void TfrmInpCust::setPanelsEnabled(bool enabled)
{
    pnlTop->setEnabled(enabled);
    pnlLeft->setEnabled(enabled);
    pnlRight->setEnabled(enabled && !m_viewOnly);
}

void TfrmInpCust::closeEvent(QCloseEvent *event)
{
    // saveForClose leaves m_closing set when it succeeds, so a further close event does not save
    // again; when it fails, ignoring the event keeps the window and its unsaved row.
    if (!m_closing && !saveForClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
