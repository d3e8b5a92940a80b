/*
 * Runs the window that lists and edits the unit prices of one customer's materials, for all
 * warehouses or a single one. A typed customer code is checked against the loaded cdstCust when
 * its box loses focus, while a lookup fills code, name and kind itself; showCustomer then displays
 * the kind. A change of the customer or warehouse code closes the open list through closeList,
 * after its pending edits have been handled. Posting or deleting a price row runs applyPrices.
 * FormCreate has to run before the window is used, since it binds the price grid and loads the
 * customers.
 */
#include "master/inpcustupr.h"

#include "app/core/appcontext.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "master/custuprshared.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/busyindicator.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/searchbox.h"
#include "platform/ui/workbookexport.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kPriceFormat = u"###,###,###,###"_s;

}   // namespace

TfrmInpCustupr::TfrmInpCustupr(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpCustUpr"_s, u"거래처별 단가관리"_s), parent)
{
    adoptDataSets({{&cdstCustupr, u"cdstCustupr"_s},
                   {&cdstCust, u"cdstCust"_s},
                   {&cdsSql, u"cdsSql"_s},
                   {&cdsUse, u"cdsUse"_s}});
    cdstCustupr.setUpdateTable(u"custupr"_s);
    // The widgets must exist before connectEvents can attach signals and filters to them.
    buildUi();
    connectEvents();
}

TfrmInpCustupr::~TfrmInpCustupr()
{
    // The data sets are members and are destroyed before the base class deletes its child widgets,
    // so the grids must let go of them first.
    grdCustupr->setDataSet(nullptr);
    grdUse->setDataSet(nullptr);
}

void TfrmInpCustupr::buildUi()
{
    edtCustCode = makeNamed<ButtonEdit>(this, u"edtCustCode"_s);
    edtCustCode->setMaxLength(4);
    edtCustCode->setFixedWidth(80);
    elblCustName = makeNamed<QLabel>(this, u"elblCustName"_s);
    elblCustName->setMinimumWidth(180);
    elblCustgubn = makeNamed<QLabel>(this, u"elblCustgubn"_s);
    // This label is hidden and in no layout: it carries the raw cchk of a lookup's choice from
    // custLookup to showCustomer.
    elblCustgubn1 = makeNamed<QLabel>(this, u"elblCustgubn1"_s);
    elblCustgubn1->hide();
    rbtnAll = makeNamed<QRadioButton>(this, u"rbtnAll"_s, u"전체"_s);
    rbtnSite = makeNamed<QRadioButton>(this, u"rbtnSite"_s, u"창고별"_s);
    rbtnAll->setChecked(true);
    pnlSite = makeNamed<QWidget>(this, u"pnlSite"_s);
    edtScode = makeNamed<ButtonEdit>(pnlSite, u"edtScode"_s);
    edtScode->setMaxLength(10);
    edtScode->setFixedWidth(110);
    elblSiteName = makeNamed<QLabel>(pnlSite, u"elblSiteName"_s);
    auto *site = new QHBoxLayout(pnlSite);
    site->setContentsMargins(0, 0, 0, 0);
    site->addWidget(new QLabel(u"창고코드"_s, pnlSite));
    site->addWidget(edtScode);
    site->addWidget(elblSiteName, 1);
    pnlSite->hide();
    edtSearch = makeNamed<QLineEdit>(this, u"edtSearch"_s);
    btnOpen = makeNamed<QPushButton>(this, u"btnOpen"_s, u"전체자재 Open"_s);
    aniSearch = makeNamed<BusyIndicator>(this, u"aniSearch"_s);
    aniSearch->hide();

    grdCustupr = makeNamed<DataGrid>(this, u"grdCustupr"_s);
    QList<GridColumn> columns{
        GridColumn(u"stname"_s, u"자재명칭"_s, 180),
        GridColumn(u"stsize"_s, u"규격"_s, 120),
        GridColumn(u"stunit"_s, u"단위"_s, 40),
        GridColumn(u"sname"_s, u"창고명"_s, 90),
    };
    // Only the four descriptive columns are locked. The price columns are appended after this loop
    // and keep the default, so a new descriptive column belongs in the list above.
    for (GridColumn &c : columns)
        c.readOnly = true;
    // The display order is not the order of the field numbers: cuupr3 stands second and cuupr7
    // fourth. Move a field and its caption together.
    const std::pair<const char16_t *, const char16_t *> prices[] = {
        {u"cuupr1", u"견적단가"}, {u"cuupr3", u"발주단가"}, {u"cuupr2", u"계약단가"},
        {u"cuupr7", u"납품단가"}, {u"cuupr4", u"입고단가"}, {u"cuupr5", u"협정단가"},
        {u"cuupr6", u"임시단가"},
    };
    for (auto [field, caption] : prices)
        columns.append(GridColumn(QString::fromUtf16(field), QString::fromUtf16(caption), 80,
                                  Qt::AlignRight | Qt::AlignVCenter, kPriceFormat));
    grdCustupr->setColumns(columns);
    grdCustupr->setContextMenuPolicy(Qt::CustomContextMenu);
    lblMainitem = makeNamed<QLabel>(this, u"lblMainitem"_s);

    pnlUse = makeNamed<QWidget>(this, u"pnlUse"_s);
    grdUse = makeNamed<DataGrid>(pnlUse, u"grdUse"_s);
    setupListGrid(grdUse,
                  {GridColumn(u"gubn"_s, u"전표종류"_s, 70), GridColumn(u"udate"_s, u"날짜"_s, 80),
                   GridColumn(u"num"_s, u"전표번호"_s, 60),
                   GridColumn(u"upr"_s, u"단가"_s, 90, Qt::AlignRight | Qt::AlignVCenter,
                              u"###,###,###,##0"_s)},
                  &cdsUse);
    grdUse->setContextMenuPolicy(Qt::CustomContextMenu);
    btnUseClose = makeNamed<QPushButton>(pnlUse, u"btnUseClose"_s, u"닫 기"_s);
    auto *use = new QVBoxLayout(pnlUse);
    use->setContentsMargins(0, 0, 0, 0);
    use->addWidget(grdUse, 1);
    use->addWidget(btnUseClose, 0, Qt::AlignRight);
    // The four columns take 70 + 80 + 60 + 90 = 300, which leaves 40 of the fixed width over.
    pnlUse->setFixedWidth(340);
    pnlUse->hide();

    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"작업종료"_s);
    btnUse = makeNamed<QPushButton>(this, u"btnUse"_s, u"사용현황조회"_s);
    m_popup = makeNamed<QMenu>(this, u"PopupMenu1"_s);
    m_popup->addAction(u"엑셀로 저장하기"_s, this, &TfrmInpCustupr::exportToExcel)
        ->setObjectName(u"mitmExcel"_s);

    auto *row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(u"거 래 처"_s, this));
    row1->addWidget(edtCustCode);
    row1->addWidget(elblCustName);
    row1->addWidget(elblCustgubn);
    row1->addStretch(1);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(u"구    분"_s, this));
    row2->addWidget(rbtnAll);
    row2->addWidget(rbtnSite);
    row2->addWidget(pnlSite);
    row2->addStretch(1);
    auto *row3 = new QHBoxLayout;
    row3->addWidget(new QLabel(u"자재검색"_s, this));
    row3->addWidget(edtSearch, 1);
    row3->addWidget(btnOpen);
    row3->addWidget(aniSearch);
    auto *grids = new QHBoxLayout;
    grids->addWidget(grdCustupr, 1);
    grids->addWidget(pnlUse);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblMainitem, 1);
    buttons->addWidget(btnUse);
    buttons->addWidget(bbtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(row3);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);
    stsbWork = makeNamed<StatusPanels>(this, u"stsbWork"_s);
    stsbWork->addPanel(150);
    stsbWork->addPanel(400);
    layout->addWidget(stsbWork);
    setMinimumSize(900, 520);
    resize(980, 560);
    installEnterAsTab(this);
}

void TfrmInpCustupr::connectEvents()
{
    connect(edtCustCode, &ButtonEdit::buttonClicked, this, &TfrmInpCustupr::custLookup);
    connect(edtScode, &ButtonEdit::buttonClicked, this, &TfrmInpCustupr::siteLookup);
    // textEdited comes from the user's typing only, so the setText below does not call this
    // handler again.
    connect(edtCustCode, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text != text.toUpper())
            edtCustCode->setText(text.toUpper());
    });
    // textChanged is also raised by setText, so a code chosen in a lookup closes the old list just
    // as a typed one does.
    connect(edtCustCode, &QLineEdit::textChanged, this, &TfrmInpCustupr::closeList);
    connect(edtScode, &QLineEdit::textChanged, this, &TfrmInpCustupr::closeList);
    connect(rbtnSite, &QRadioButton::toggled, this, [this](bool on) {
        pnlSite->setVisible(on);
        if (on)
            edtScode->setFocus();
    });
    connect(edtSearch, &QLineEdit::textChanged, this, &TfrmInpCustupr::edtSearchChange);
    attachSearchKeys(edtSearch, cdstCustupr);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmInpCustupr::btnOpenClick);
    connect(btnUse, &QPushButton::clicked, this, &TfrmInpCustupr::btnUseClick);
    connect(btnUseClose, &QPushButton::clicked, this, &TfrmInpCustupr::btnUseCloseClick);
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(&cdstCustupr, &ClientDataSet::dataChanged, this,
            &TfrmInpCustupr::cdstCustuprDataChange);
    connect(&cdstCustupr, &ClientDataSet::afterScroll, this, &TfrmInpCustupr::showMainitem);
    // Each finished post or delete runs applyPrices at once; closeList and closeEvent deal with
    // what is still pending when the list or the window closes.
    connect(&cdstCustupr, &ClientDataSet::afterPost, this, &TfrmInpCustupr::applyPrices);
    connect(&cdstCustupr, &ClientDataSet::afterDelete, this, &TfrmInpCustupr::applyPrices);
    cdstCustupr.beforeDelete = [this](ClientDataSet &ds) { return cdstCustuprBeforeDelete(ds); };
    cdstCustupr.beforeInsert = [](ClientDataSet &) { return false; };   // rows come from elsewhere
    // Both grids share one menu. The clicked grid takes the focus before the menu opens because
    // exportToExcel chooses its grid by focus.
    for (DataGrid *grid : {grdCustupr, grdUse})
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &pos) {
            grid->setFocus();
            m_popup->popup(grid->viewport()->mapToGlobal(pos));
        });
    // Enter in an empty code box opens its lookup.
    setEnterHandler(edtCustCode, [this] {
        // With a code in the box the handler declines the key, and the code is checked when the
        // box loses focus.
        if (!edtCustCode->text().trimmed().isEmpty())
            return false;
        custLookup();
        return true;
    });
    setEnterHandler(edtScode, [this] {
        if (!edtScode->text().trimmed().isEmpty())
            return false;
        siteLookup();
        return true;
    });
    edtCustCode->installEventFilter(this);
    edtScode->installEventFilter(this);
    edtSearch->installEventFilter(this);
}

Result<void> TfrmInpCustupr::FormCreate()
{
    // A menu tag of 1 makes the window view only: the price grid is read-only and selects whole
    // rows, where otherwise single cells are selected for editing.
    m_viewOnly = m_host.menuTag(u"mitmCustupr"_s) == 1;
    grdCustupr->setDataSet(&cdstCustupr);
    grdCustupr->setReadOnly(m_viewOnly);
    grdCustupr->setSelectionBehavior(m_viewOnly ? QAbstractItemView::SelectRows
                                                : QAbstractItemView::SelectItems);
    // All customers of the signed-in member are loaded once, so checking a typed code needs no
    // further query. A failure is shown, but the window still opens.
    const auto opened = openDataSet(cdstCust, m_host.sckiTotal(), u"dstpCust"_s,
                                    u"select * from customer where member_mid = :mid"_s,
                                    {{u"mid"_s, m_ctx.signIn.gsMemberId}});
    if (!opened.ok())
        showError(opened.error().message);
    // findKey in showCustomer and edtCustCodeExit searches by this index.
    cdstCust.setIndexFieldNames(u"ccode"_s);
    return {};
}

// Name and kind of the customer in the code box; a lookup's choice also enables the query.
void TfrmInpCustupr::showCustomer(bool fromLookup)
{
    // After a lookup the kind is taken from the hidden label, which custLookup has just filled.
    // For a typed code, name and kind come from cdstCust, and an unknown code leaves the labels as
    // they are.
    QString kind = elblCustgubn1->text();
    if (!fromLookup) {
        if (!cdstCust.findKey({edtCustCode->text().trimmed()}))
            return;
        elblCustName->setText(cdstCust.fieldByName(u"cname"_s).asString());
        kind = cdstCust.fieldByName(u"cchk"_s).asString();
    }
    // "1" and "2" have their own captions; "0", an empty kind and other values show as both.
    elblCustgubn->setText(kind == u"1"_s ? u"매입"_s : kind == u"2"_s ? u"매출"_s : u"매입/매출"_s);
    if (fromLookup) {
        btnOpen->setEnabled(true);
        btnOpen->setFocus();
    }
}

void TfrmInpCustupr::custLookup()
{
    HlpOneArgs args = lookupArgs(Lookup::Customer, m_ctx.signIn);
    args.fields = u"cname;ccode"_s;
    args.headers = u"거래처명;코드"_s;
    args.widths = u"150;80"_s;
    args.searchText = elblCustName->text();
    // The separator keeps the two parts apart: without it code "A1" with name "B" would equal code
    // "A" with name "1B".
    const QString before = edtCustCode->text() + u'\x1f' + elblCustName->text();
    const LookupPick picked = fHlpOne(m_ctx, m_host, args);
    if (!picked) {
        showError(picked.error().message);
        return;
    }
    if (const auto &row = picked.value()) {
        elblCustName->setText(row->value(u"cname"_s));
        edtCustCode->setText(row->value(u"ccode"_s));
        elblCustgubn1->setText(row->value(u"cchk"_s));
    }
    // This also holds when nothing was chosen but a code is in the box, so the query button is
    // enabled again and takes the focus. It is skipped when the code is empty and nothing changed.
    if (edtCustCode->text() + u'\x1f' + elblCustName->text() != before
        || !edtCustCode->text().trimmed().isEmpty())
        showCustomer(true);
}

void TfrmInpCustupr::siteLookup()
{
    if (!pickWarehouse(m_ctx, m_host, elblSiteName, edtScode))
        return;
    // With a warehouse chosen the customer is the next entry, so the focus goes there.
    if (!edtScode->text().trimmed().isEmpty()) {
        edtCustCode->setFocus();
        btnOpen->setEnabled(true);
    }
}

void TfrmInpCustupr::edtCustCodeExit()
{
    const QString code = edtCustCode->text().trimmed();
    if (code.isEmpty())
        return;
    // An unknown code opens the lookup instead of an error message; an empty box may be left
    // freely.
    if (cdstCust.findKey({code}))
        showCustomer(false);
    else
        custLookup();
}

void TfrmInpCustupr::edtSearchExit()
{
    // A search needs a customer first, so leaving the search box without one opens the customer
    // lookup.
    if (edtCustCode->text().trimmed().isEmpty())
        custLookup();
    else
        searchByName(cdstCustupr, edtSearch->text());
}

void TfrmInpCustupr::edtSearchChange()
{
    searchByName(cdstCustupr, edtSearch->text());
}

bool TfrmInpCustupr::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The code boxes and the search box ask for different input modes each time they get the
        // focus.
        if (watched == edtCustCode || watched == edtScode)
            pSetIme(0, this);
        else if (watched == edtSearch)
            pSetIme(1, this);
    } else if (event->type() == QEvent::FocusOut && !m_closing) {
        // Focus losses during closing are ignored above, or the customer lookup could open over a
        // window that is going away. The warehouse box has no check on leaving.
        if (watched == edtCustCode)
            edtCustCodeExit();
        else if (watched == edtSearch)
            edtSearchExit();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmInpCustupr::closeList()
{
    // This runs on each change of either code, so with no list open it returns at once.
    if (!cdstCustupr.isActive())
        return;
    // The row being edited must be posted before applyPrices, or its change would not be among the
    // posted ones. Closing comes last because it discards the rows.
    if (cdstCustupr.state() != ClientDataSet::State::Browse)
        (void)cdstCustupr.post();
    applyPrices();
    cdstCustupr.close();
    cdsUse.close();
    lblMainitem->clear();
}

void TfrmInpCustupr::exportToExcel()
{
    // The usage grid is exported only while it has the focus; in all other cases it is the price
    // grid. With no warehouse code and customer A001 the name is "거래처단가정보--A001.xls", with both
    // dashes kept.
    const QTableView *grid = grdUse->hasFocus() ? grdUse : grdCustupr;
    exportGridToExcel(grid, u"거래처단가정보-"_s + edtScode->text().trimmed() + u"-"_s
                                + edtCustCode->text().trimmed() + u".xls"_s);
}

void TfrmInpCustupr::closeEvent(QCloseEvent *event)
{
    // The flag makes a repeated close event skip the saving and keeps eventFilter from reacting to
    // focus losses meanwhile.
    if (!m_closing) {
        m_closing = true;
        if (cdstCustupr.isActive() && cdstCustupr.state() != ClientDataSet::State::Browse) {
            auto posted = cdstCustupr.post();
            if (!posted.ok() && !posted.error().aborted)
                showError(posted.error().message);
        }
        // If the remaining changes cannot be saved, the user decides: Yes closes without them, and
        // any other answer keeps the window and its data sets open.
        if (cdstCustupr.changeCount() > 0) {
            auto applied = cdstCustupr.applyUpdates(-1);
            if (!applied.ok()
                && fMsgBox(u"저장하지 못했습니다.\r"_s + applied.error().message
                               + u"\r\r저장하지 않고 닫으시겠습니까?"_s,
                           u"저장오류"_s, MB_YESNO | MB_ICONQUESTION)
                       != IDYES) {
                // Clearing the flag brings the focus checks back and lets the next attempt to
                // close try the saving again.
                m_closing = false;
                event->ignore();
                return;
            }
        }
        for (ClientDataSet *ds : {&cdstCustupr, &cdstCust, &cdsSql, &cdsUse})
            ds->close();
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
