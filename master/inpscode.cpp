/*
 * Builds and wires the window for warehouse codes: a grid for code and name, a panel of boxes for
 * the other fields of the current row, and a hidden grid that supplies the Excel export. They all
 * work on one data set, cdstSite, whose signals and callbacks lead to the record handlers, with
 * applyPending running after each post. Most boxes are bound to a field, but the mobile number is
 * split over three unbound boxes and reaches the row through cbHpExit. Closing passes through
 * saveForClose, which can keep the window open.
 */
#include "master/inpscode.h"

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
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/workbookexport.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// connectEvents uses the widgets that buildUi creates, so the two calls cannot change places.
TfrmInpScode::TfrmInpScode(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpScode"_s, u"창고코드"_s), parent)
{
    adoptDataSets({{&cdstSite, u"cdstSite"_s}});
    buildUi();
    connectEvents();
}

// cdstSite is a member and is destroyed before the base class deletes the child widgets. Detaching
// the grids first keeps them from pointing at a data set that is already gone.
TfrmInpScode::~TfrmInpScode()
{
    DBAdvGrid1->setDataSet(nullptr);
    DBAdvGrid2->setDataSet(nullptr);
}

void TfrmInpScode::buildUi()
{
    DBAdvGrid1 = makeNamed<DataGrid>(this, u"DBAdvGrid1"_s);
    DBAdvGrid1->setColumns(
        {GridColumn(u"scode"_s, u"창고코드"_s, 90), GridColumn(u"sname"_s, u"창고명칭"_s, 180)});
    // Arrow down on the last row starts a new record, which reaches cdstSiteNewRecord through the
    // newRecord signal.
    DBAdvGrid1->setAppendOnArrowDown(true);
    DBAdvGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBAdvGrid1->setMinimumWidth(300);

    // Never shown: this grid defines what mitmExcelClick exports. A column meant for the workbook
    // has to be added here, as DBAdvGrid1 carries only code and name.
    DBAdvGrid2 = makeNamed<DataGrid>(this, u"DBAdvGrid2"_s);
    DBAdvGrid2->setColumns(
        {GridColumn(u"scode"_s, u"창고코드"_s), GridColumn(u"sname"_s, u"창고명칭"_s),
         GridColumn(u"smanager"_s, u"담당자"_s), GridColumn(u"szipcode"_s, u"우편번호"_s),
         GridColumn(u"saddr1"_s, u"주소1"_s), GridColumn(u"saddr2"_s, u"주소2"_s),
         GridColumn(u"ddd_ddno"_s, u"DDD"_s), GridColumn(u"stel"_s, u"전화번호"_s),
         GridColumn(u"sm_hp1"_s, u"핸드폰"_s), GridColumn(u"sremark"_s, u"비  고"_s)});
    DBAdvGrid2->setReadOnly(true);
    DBAdvGrid2->hide();

    PopupMenu1 = makeNamed<QMenu>(this, u"PopupMenu1"_s);
    mitmExcel = PopupMenu1->addAction(u"엑셀로 저장하기"_s);
    mitmExcel->setObjectName(u"mitmExcel"_s);

    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"작업종료"_s);
    stbStatus = makeNamed<QStatusBar>(this, u"stbStatus"_s);
    stbStatus->setSizeGripEnabled(false);
    stbStatus->addWidget(new QLabel(u" 창고코드는 삭제할 수 없습니다. "_s, stbStatus));

    auto *body = new QHBoxLayout;
    body->addWidget(DBAdvGrid1, 1);
    body->addWidget(buildPanel());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    layout->addWidget(stbStatus);
    resize(820, 460);
    installEnterAsTab(this);
}

QWidget *TfrmInpScode::buildPanel()
{
    AdvPanel2 = makeNamed<QGroupBox>(this, u"AdvPanel2"_s);
    // Returns the box so that creating and binding fit in one statement. A length of 0 would leave
    // the box without a limit. The read-only boxes are the address parts handed to the zip lookup;
    // of the address lines, only dedtAddr2 can be typed in.
    auto bound = [this](DBEdit *box, const QString &field, int length, bool readOnly = false) {
        box->setDataField(&cdstSite, field);
        if (length > 0)
            box->setMaxLength(length);
        box->setReadOnly(readOnly);
        return box;
    };
    dedtManager = bound(makeNamed<DBEdit>(AdvPanel2, u"dedtManager"_s), u"smanager"_s, 20);
    dedtZipcode = makeNamed<DBEdit>(AdvPanel2, u"dedtZipcode"_s);
    sbtnZipcode = helpButton(AdvPanel2, u"sbtnZipcode"_s);
    bound(dedtZipcode, u"szipcode"_s, 7);
    dedtAddr1 = bound(makeNamed<DBEdit>(AdvPanel2, u"dedtAddr1"_s), u"saddr1"_s, 60, true);
    dedtAddr2 = bound(makeNamed<DBEdit>(AdvPanel2, u"dedtAddr2"_s), u"saddr2"_s, 40);
    dedtAddr3 = bound(makeNamed<DBEdit>(AdvPanel2, u"dedtAddr3"_s), u"saddr3"_s, 30, true);
    dedtDDD = makeNamed<DBEdit>(AdvPanel2, u"dedtDDD"_s);
    sbtnDDD = helpButton(AdvPanel2, u"sbtnDDD"_s);
    bound(dedtDDD, u"ddd_ddno"_s, 4);
    dedtTel = bound(makeNamed<DBEdit>(AdvPanel2, u"dedtTel"_s), u"stel"_s, 10);
    // These three boxes have no data field because the single column sm_hp1 holds the whole mobile
    // number; cbHpExit carries their content to the row.
    cbHp = makeNamed<QComboBox>(AdvPanel2, u"cbHp"_s);
    cbHp->addItems(mobilePrefixes());
    // Starts on the last prefix of the list. An empty list would give -1, which a combo box takes
    // as no selection.
    cbHp->setCurrentIndex(mobilePrefixes().size() - 1);
    edtHp1 = makeNamed<QLineEdit>(AdvPanel2, u"edtHp1"_s);
    edtHp2 = makeNamed<QLineEdit>(AdvPanel2, u"edtHp2"_s);
    for (QLineEdit *box : {edtHp1, edtHp2}) {
        box->setMaxLength(4);
        box->setFixedWidth(60);
    }
    dedtRemark = bound(makeNamed<DBEdit>(AdvPanel2, u"dedtRemark"_s), u"sremark"_s, 40);
    dedtAddrOld1 = bound(makeNamed<DBEdit>(AdvPanel2, u"dedtAddrOld1"_s), u"saddrold1"_s, 60, true);
    dedtAddrOld2 = bound(makeNamed<DBEdit>(AdvPanel2, u"dedtAddrOld2"_s), u"saddrold2"_s, 60, true);
    dedtZipcode->setFixedWidth(90);
    dedtDDD->setFixedWidth(70);

    // The stretch at the end takes up the spare width, so the boxes stay together at the left.
    auto row = [](std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        for (QWidget *w : widgets)
            line->addWidget(w);
        line->addStretch(1);
        return line;
    };
    auto *form = new QFormLayout(AdvPanel2);
    form->addRow(u"담당자명"_s, dedtManager);
    form->addRow(u"우편번호"_s, row({dedtZipcode, sbtnZipcode}));
    form->addRow(u"주        소"_s, dedtAddr1);
    form->addRow(QString(), dedtAddr2);
    form->addRow(QString(), dedtAddr3);
    form->addRow(u"전화번호"_s, row({dedtDDD, sbtnDDD, dedtTel}));
    auto *dash1 = new QLabel(u"-"_s, AdvPanel2);
    auto *dash2 = new QLabel(u"-"_s, AdvPanel2);
    form->addRow(u"핸드폰번호"_s, row({cbHp, dash1, edtHp1, dash2, edtHp2}));
    form->addRow(u"비        고"_s, dedtRemark);
    form->addRow(u"구 주 소"_s, dedtAddrOld1);
    form->addRow(QString(), dedtAddrOld2);
    AdvPanel2->setMinimumWidth(440);

    // Hangul for names, addresses and remarks; Latin for codes and numbers.
    for (QWidget *w : {static_cast<QWidget *>(dedtManager), static_cast<QWidget *>(dedtAddr2),
                       static_cast<QWidget *>(dedtRemark)})
        setHangulInput(w, true);
    for (QWidget *w : {static_cast<QWidget *>(dedtZipcode), static_cast<QWidget *>(dedtDDD),
                       static_cast<QWidget *>(dedtTel), static_cast<QWidget *>(edtHp1),
                       static_cast<QWidget *>(edtHp2)})
        setHangulInput(w, false);
    return AdvPanel2;
}

// A changed value, a move to another row and a cancelled edit all lead to dsrcSiteDataChange, so
// that handler must cope with each of them.
void TfrmInpScode::connectEvents()
{
    connect(&cdstSite, &ClientDataSet::newRecord, this, &TfrmInpScode::cdstSiteNewRecord);
    connect(&cdstSite, &ClientDataSet::afterPost, this, &TfrmInpScode::applyPending);
    connect(&cdstSite, &ClientDataSet::dataChanged, this, &TfrmInpScode::dsrcSiteDataChange);
    connect(&cdstSite, &ClientDataSet::afterScroll, this, &TfrmInpScode::dsrcSiteDataChange);
    connect(&cdstSite, &ClientDataSet::afterCancel, this, &TfrmInpScode::dsrcSiteDataChange);
    // These two are assigned as callbacks rather than connected as signals, because the handler's
    // answer is returned to the data set.
    cdstSite.beforeDelete = [this](ClientDataSet &ds) { return cdstSiteBeforeDelete(ds); };
    cdstSite.beforePost = [this](ClientDataSet &ds) { return cdstSiteBeforePost(ds); };
    DBAdvGrid1->setEditGuard(
        [this](int row, const QString &field) { return DBAdvGrid1EditGuard(row, field); });
    // This link belongs to the selection model the grid has now. In Qt a view that is given
    // another model also gets a new selection model, and the connection would have to be made
    // again.
    connect(DBAdvGrid1->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            &TfrmInpScode::DBAdvGrid1ColChanging);
    connect(DBAdvGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The position arrives in viewport coordinates, so it is mapped from the viewport; mapping
        // from the grid itself would shift the menu by the size of the headers.
        PopupMenu1->popup(DBAdvGrid1->viewport()->mapToGlobal(pos));
    });
    connect(mitmExcel, &QAction::triggered, this, &TfrmInpScode::mitmExcelClick);
    connect(sbtnZipcode, &QPushButton::clicked, this, &TfrmInpScode::dedtZipcodeClickBtn);
    connect(sbtnDDD, &QPushButton::clicked, this, &TfrmInpScode::dedtDDDClickBtn);
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    onBoxExit(cbHp, [this] { cbHpExit(MobileBox::Prefix); });
    onBoxExit(edtHp1, [this] { cbHpExit(MobileBox::Middle); });
    onBoxExit(edtHp2, [this] { cbHpExit(MobileBox::Last); });
    caretToEndOnFocus(dedtAddr2);
}

// The current row must already have its code and name, tested in that order, before an address can
// be looked up for it.
void TfrmInpScode::dedtZipcodeClickBtn()
{
    if (m_viewOnly || !cdstSite.isActive())
        return;
    if (!requireFilled(cdstSite, {{u"scode"_s, u"코드를 입력하신후 진행하세요"_s},
                                  {u"sname"_s, u"명칭을 입력하신후 진행하세요"_s}}))
        return;
    startZipLookup(m_host, &cdstSite,
                   {dedtZipcode, dedtAddr1, dedtAddr2, dedtAddr3, dedtAddrOld1, dedtAddrOld2});
}

void TfrmInpScode::dedtDDDClickBtn()
{
    if (m_viewOnly || !cdstSite.isActive() || cdstSite.isEmpty())
        return;
    pickAreaCode(m_host, cdstSite, u"ddd_ddno"_s, this);
}

// Receives which of the three boxes was left, but hands over all of them, since together they make
// up the one field. Nothing is recorded while m_showingHp is set or when there is no row to write
// to.
void TfrmInpScode::cbHpExit(MobileBox left)
{
    if (m_viewOnly || m_showingHp || !cdstSite.isActive() || cdstSite.isEmpty())
        return;
    mobileBoxLeft(cdstSite, u"sm_hp1"_s, cbHp, edtHp1, edtHp2, left);
}

void TfrmInpScode::mitmExcelClick()
{
    exportGridToExcel(DBAdvGrid2, u"창고정보.xls"_s);
}

// If saveForClose returns false the event is ignored and the window stays open. With m_closing
// set, the save step is passed over.
void TfrmInpScode::closeEvent(QCloseEvent *event)
{
    if (!m_closing && !saveForClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
