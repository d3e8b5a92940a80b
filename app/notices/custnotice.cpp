/*
 * Lets a member's user write a dated notice, send it to chosen customers, and browse or delete
 * notices already stored. The constructor builds the widgets and then connects them; FormCreate
 * sets the dates and loads the sent list, while the received list waits until its tab is first
 * shown. Choosing customers goes through the picker dialog, which leaves its result in tm_cust;
 * the window reads that table back into cdsTmCust, and sending walks that set. The two tabs share
 * one memo, which pgcNoticeChange binds to the list in front.
 */
#include "app/notices/custnotice.h"

#include "app/core/appcontext.h"
#include "app/core/commproc_ui.h"
#include "app/core/korvoproc.h"
#include "app/host/formhost.h"
#include "app/kit/formopen.h"
#include "app/lookups/hlponedialog.h"
#include "app/notices/custnotice_hlpcust.h"
#include "app/notices/custnotice_rules.h"
#include "app/notices/custnotice_send.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/named.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The grouping folds the copies for several users of one company into a single line. max(viewchk)
// turns copies holding "0" and "1" into "1", so the line stops counting as unread once one of them
// has been read.
const auto kSentSql =
    u"select u.sdate, u.no, u.fgroup, u.userdesc, e.ename, max(u.edate)::varchar(8) edate, "
    "       max(u.fid)::varchar(10) fid, max(u.sid)::varchar(10) sid, "
    "       max(u.viewchk)::varchar(1) viewchk "
    "  from usernotice u, enter e "
    " where u.mid = :mid and u.sid = :uid and u.tmid = e.member_mid "
    " group by u.sdate, u.no, u.fgroup, u.userdesc, e.ename "
    " order by u.sdate desc, u.no, u.fgroup, u.userdesc"_s;

// The first arm takes notices sent within the user's own company, the second those that came from
// other companies; fid '*' addresses every user. Here ename is the sender's name, because the join
// is on u.mid and not on u.tmid as in kSentSql.
const auto kReceivedSql =
    u"select u.*, e.ename from usernotice u, enter e "
    " where ((u.mid = :mid1 and u.mid = u.tmid) or (u.tmid = :mid2 and u.mid <> u.tmid)) "
    "   and (coalesce(u.pgubn, '') = '' or u.pgubn = 'C') "
    "   and (u.fid = :uid or u.fid = '*') and u.mid = e.member_mid "
    " order by u.sdate desc, no, fgroup, userdesc"_s;

// Reads the rows the picker wrote for the same member and user; tmid is the member id of the
// customer's company in the network.
const auto kRecipientsSql = u"select tm_mid, tm_uid, ccode, cname, cno, tmid from tm_cust "
                            "where tm_mid = :mid and tm_uid = :uid"_s;

DataGrid *listGrid(QWidget *parent, const QString &name, ClientDataSet &ds,
                   const QList<GridColumn> &columns)
{
    auto *grid = makeNamed<DataGrid>(parent, name);
    setupListGrid(grid, columns, &ds, ListSelection::Extended);
    return grid;
}

// Unread notices in light cyan, read ones in white.
std::function<RowColor(int)> readColours(ClientDataSet &ds)
{
    // The set is captured by reference and the column looked up on each call, so the colours
    // follow a reloaded list. A set without the viewchk column gives white rows.
    return [&ds](int row) {
        const int f = ds.findField(u"viewchk"_s).index();
        const bool unread = f >= 0 && ds.textAt(row, f) == u"0"_s;
        return RowColor{unread ? QColor(0xE0, 0xFF, 0xFF) : QColor(Qt::white), {}};
    };
}

}   // namespace

Tfrmhalvnotice::Tfrmhalvnotice(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host,
                 FormSpec::mdi(u"frmHalvNotice"_s, u"공지사항 관리 (거래처에 공지보내기)"_s),
                 parent)
{
    adoptDataSets(
        {{&cdsTmCust, u"cdsTmCust"_s}, {&cdsUserNotice, u"cdsUserNotice"_s}, {&cdsN2, u"cdsN2"_s}});
    // The sent list shows a receiver column that the query does not return, so it is worked out
    // per record from fgroup and fid: fgroup "1" shows "본사ID", while a group custNoticeUserName
    // does not know shows the fid itself.
    cdsUserNotice.addCalculatedField(u"fgroupname"_s);
    cdsUserNotice.onCalcFields = [](ClientDataSet &ds) {
        ds.findField(u"fgroupname"_s)
            .setValue(custNoticeUserName(ds.findField(u"fgroup"_s).asString(),
                                         ds.findField(u"fid"_s).asString()));
    };
    buildUi();
    connectEvents();
}

// Creates the widgets and binds the grids to their sets without reading any data; the lists stay
// empty until FormCreate.
void Tfrmhalvnotice::buildUi()
{
    auto *layout = new QHBoxLayout(this);

    auto *writing = new QGroupBox(u"공지사항 만들기"_s, this);
    auto *w = new QGridLayout(writing);
    dpCustDate1 = new DatePicker(writing);
    dpCustDate1->setObjectName(u"dpCustDate1"_s);
    dpCustDate2 = new DatePicker(writing);
    dpCustDate2->setObjectName(u"dpCustDate2"_s);
    w->addWidget(new QLabel(u"공지일자"_s, writing), 0, 0);
    w->addWidget(dpCustDate1, 0, 1);
    w->addWidget(new QLabel(u"공지마감일"_s, writing), 1, 0);
    w->addWidget(dpCustDate2, 1, 1);
    w->addWidget(new QLabel(u"받는거래처"_s, writing), 2, 0);
    lblCustCount = new QLabel(writing);
    lblCustCount->setObjectName(u"lblCustCount"_s);
    w->addWidget(lblCustCount, 2, 1);
    btnCustSelect = new QPushButton(u"거래처선택"_s, writing);
    btnCustSelect->setObjectName(u"btnCustSelect"_s);
    w->addWidget(btnCustSelect, 2, 2);
    dgrdCust = listGrid(writing, u"dgrdCust"_s, cdsTmCust,
                        {GridColumn(u"ccode"_s, u"거래처 코드"_s, 80),
                         GridColumn(u"cname"_s, u"거래처 명"_s, 180)});
    w->addWidget(dgrdCust, 3, 0, 1, 3);
    MemCust = new QPlainTextEdit(writing);
    MemCust->setObjectName(u"MemCust"_s);
    w->addWidget(MemCust, 4, 0, 1, 3);
    w->addWidget(new QLabel(u"현재글자수"_s, writing), 5, 0);
    lblLength = new QLabel(u"0"_s, writing);
    lblLength->setObjectName(u"lblLength"_s);
    w->addWidget(lblLength, 5, 1);
    w->addWidget(new QLabel(u"(255자를 넘길수 없음)"_s, writing), 5, 2);
    btnSend = new QPushButton(u"공지사항발송"_s, writing);
    btnSend->setObjectName(u"btnSend"_s);
    w->addWidget(btnSend, 6, 0, 1, 3);
    layout->addWidget(writing, 2);

    auto *lists = new QGroupBox(u"공지사항"_s, this);
    auto *l = new QVBoxLayout(lists);
    pgcNotice = new QTabWidget(lists);
    pgcNotice->setObjectName(u"pgcNotice"_s);
    dgrdSent = listGrid(pgcNotice, u"dgrdSent"_s, cdsUserNotice,
                        {GridColumn(u"sdate"_s, u"공지일자"_s, 80),
                         GridColumn(u"ename"_s, u"받는 거래처"_s, 160),
                         GridColumn(u"fgroupname"_s, u"받는 사용자"_s, 90)});
    dgrdSent->setRowColor(readColours(cdsUserNotice));
    dgrdRecv = listGrid(pgcNotice, u"dgrdRecv"_s, cdsN2,
                        {GridColumn(u"sdate"_s, u"공지일자"_s, 80),
                         GridColumn(u"ename"_s, u"보낸 거래처"_s, 160),
                         GridColumn(u"sid"_s, u"보낸 사용자"_s, 90)});
    dgrdRecv->setRowColor(readColours(cdsN2));
    pgcNotice->addTab(dgrdSent, u"보낸 공지"_s);
    pgcNotice->addTab(dgrdRecv, u"받은 공지"_s);
    l->addWidget(pgcNotice, 2);
    memNotice = new DBMemo(lists);
    memNotice->setObjectName(u"memNotice"_s);
    // The memo shows the userdesc of a stored notice, so it is for reading only; new text is typed
    // in MemCust.
    memNotice->setReadOnly(true);
    l->addWidget(memNotice, 1);
    auto *legend = new QHBoxLayout;
    auto *unread = new QLabel(u"미확인한 공지사항"_s, lists);
    unread->setStyleSheet(u"background: #E0FFFF"_s);
    auto *read = new QLabel(u"확인한 공지사항"_s, lists);
    read->setStyleSheet(u"background: white"_s);
    legend->addWidget(unread);
    legend->addWidget(read);
    legend->addStretch();
    l->addLayout(legend);
    btnDelete = new QPushButton(u"현재 공지사항 지우기(이미 전달된 사항은 지워지지 않음)"_s, lists);
    btnDelete->setObjectName(u"btnDelete"_s);
    l->addWidget(btnDelete);
    btnClose = new QPushButton(u"작업종료"_s, lists);
    btnClose->setObjectName(u"btnClose"_s);
    l->addWidget(btnClose);
    stsbWork = new QStatusBar(lists);
    stsbWork->setObjectName(u"stsbWork"_s);
    stsbWork->showMessage(
        u"  거래처 중 건설사 본사/자재사용자에게만 공지사항이 전달됩니다.(일부업체는 "
        "전송할 수 없으므로 직접 연락바랍니다.)"_s);
    l->addWidget(stsbWork);
    layout->addWidget(lists, 3);
}

// Must run after buildUi, which sets the pointers used here. Adding the first tab makes QTabWidget
// emit currentChanged, so connecting afterwards also keeps the constructor from loading a list.
void Tfrmhalvnotice::connectEvents()
{
    connect(btnCustSelect, &QPushButton::clicked, this, &Tfrmhalvnotice::btnCustSelectClick);
    connect(btnSend, &QPushButton::clicked, this, &Tfrmhalvnotice::btnSendClick);
    connect(btnDelete, &QPushButton::clicked, this, &Tfrmhalvnotice::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(pgcNotice, &QTabWidget::currentChanged, this, &Tfrmhalvnotice::pgcNoticeChange);
    connect(MemCust, &QPlainTextEdit::textChanged, this, &Tfrmhalvnotice::MemCustChange);
}

// Shows the message of a failed step and stays silent on success, so callers can pass a load's
// result straight in and carry on.
void Tfrmhalvnotice::report(const Result<void> &done)
{
    if (!done)
        showError(done.error().message);
}

Result<void> Tfrmhalvnotice::FormCreate()
{
    pImeClear(this);
    // The server's date is preferred to the clock of this computer, which serves only when no
    // server date is set. Both forms are eight digits, as in 20261205, which the date check later
    // compares as text.
    const QString today = m_ctx.signIn.gsServerDate.isEmpty()
                              ? QDate::currentDate().toString(u"yyyyMMdd"_s)
                              : m_ctx.signIn.gsServerDate;
    dpCustDate1->setYmd(today);
    dpCustDate2->setYmd(today);
    pgcNotice->setCurrentIndex(0);
    report(loadSent());
    // Called directly because setCurrentIndex(0) emits no signal when the first tab is already
    // current; without it the memo would have no field to show.
    pgcNoticeChange();
    return {};
}

Result<void> Tfrmhalvnotice::loadSent()
{
    return openWithValues(cdsUserNotice, m_host.sckiTotal(), u"dstpUNFind3"_s, kSentSql,
                          {m_ctx.signIn.gsMemberId, m_ctx.signIn.gsUserId});
}

// The values are matched by position to :mid1, :mid2 and :uid, which is why the member id is given
// twice.
Result<void> Tfrmhalvnotice::loadReceived()
{
    return openWithValues(cdsN2, m_host.sckiTotal(), u"dstpHOne"_s, kReceivedSql,
                          {m_ctx.signIn.gsMemberId, m_ctx.signIn.gsMemberId,
                           m_ctx.signIn.gsUserId});
}

Result<void> Tfrmhalvnotice::loadRecipients()
{
    auto opened = openWithValues(cdsTmCust, m_host.sckiTotal(), u"dstpUNFind2"_s, kRecipientsSql,
                                 {m_ctx.signIn.gsMemberId, m_ctx.signIn.gsUserId});
    // The label is refreshed on failure too and then reads "(0건)", so it does not keep the count
    // of an earlier choice.
    lblCustCount->setText(u"("_s + QString::number(opened ? cdsTmCust.recordCount() : 0)
                          + u"건)"_s);
    return opened;
}

// Brings the right-hand side in line with the tab in front. A list is read only while its set is
// closed, so going back to a tab shows the rows already loaded and does not query again.
void Tfrmhalvnotice::pgcNoticeChange()
{
    const bool sent = pgcNotice->currentIndex() == 0;
    ClientDataSet &ds = sent ? cdsUserNotice : cdsN2;
    if (!ds.isActive())
        report(sent ? loadSent() : loadReceived());
    memNotice->setDataField(&ds, u"userdesc"_s);
    // Only notices the user sent can be deleted, so the button is off on the received tab.
    btnDelete->setEnabled(sent);
}

void Tfrmhalvnotice::MemCustChange()
{
    // Counts the text in the form it is stored in, where a line break takes two characters: "ab",
    // Enter, "c" shows 5.
    lblLength->setText(QString::number(custNoticeLength(MemCust->toPlainText())));
}

void Tfrmhalvnotice::btnCustSelectClick()
{
    // A picker that could not open its lists has said why (the registry).
    openByName(m_host, this, u"frmHlpCust"_s, u"거래처 선택"_s);
    // Reads the choice again however the picker was closed, because its moves are already in
    // tm_cust by then and its cancel button does not undo them.
    report(loadRecipients());
}

void Tfrmhalvnotice::btnSendClick()
{
    const QString typed = MemCust->toPlainText();
    // Before the picker has been used the set is closed; the count is then 0 and
    // custNoticeSendCheck refuses the send.
    const int count = cdsTmCust.isActive() ? cdsTmCust.recordCount() : 0;
    const QString problem =
        custNoticeSendCheck(count, typed, dpCustDate1->ymd(), dpCustDate2->ymd());
    if (!problem.isEmpty()) {
        showMessage(problem);
        return;
    }
    // Copies the recipients out before sending, so the send works on a plain list and not on the
    // set's current record. Record numbers start at 1, hence the loop from 1 to count inclusive.
    QList<CustNoticeRecipient> recipients;
    for (int r = 1; r <= count; ++r) {
        cdsTmCust.setRecNo(r);
        recipients << CustNoticeRecipient{cdsTmCust.findField(u"ccode"_s).asString(),
                                          cdsTmCust.findField(u"cname"_s).asString(),
                                          cdsTmCust.findField(u"cno"_s).asString(),
                                          cdsTmCust.findField(u"tmid"_s).asString()};
    }
    // The text goes out with CR LF line breaks, the same form whose length custNoticeSendCheck has
    // just measured against the limit.
    const CustNoticeRun run =
        sendCustNotice(m_host.sckiTotal().connection(), m_ctx.signIn, recipients,
                       dpCustDate1->ymd(), dpCustDate2->ymd(), custNoticeStoredText(typed));
    // A run that missed someone keeps the text, so it can be sent again to them.
    if (run.missed.isEmpty())
        MemCust->clear();
    // The sent list is reloaded after a partial run as well, and before the message about missed
    // recipients, so it is up to date when the user reads who was left out.
    report(loadSent());
    if (!run.missed.isEmpty())
        showMessage(custNoticeMissedText(run.missed));
}

void Tfrmhalvnotice::btnDeleteClick()
{
    // The button is already disabled on the received tab; the test here also covers a sent list
    // that is closed or empty, where there is no current record to take the key from.
    if (pgcNotice->currentIndex() != 0 || !cdsUserNotice.isActive() || cdsUserNotice.isEmpty())
        return;
    if (fMsgBox(u"삭제하시겠습니까"_s, u"경고"_s, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // The key comes from the current record of the sent list, and mid and sid confine the delete
    // to notices this user sent.
    auto done = m_host.sckiTotal().connection().exec(
        u"delete from usernotice where mid = $1 and sid = $2 and sdate = $3 and no = $4 "
        "and fgroup = $5"_s,
        {m_ctx.signIn.gsMemberId, m_ctx.signIn.gsUserId,
         cdsUserNotice.findField(u"sdate"_s).asString(),
         cdsUserNotice.findField(u"no"_s).asString(),
         cdsUserNotice.findField(u"fgroup"_s).asString()});
    if (!done) {
        showError(done.error().message);
        return;
    }
    report(loadSent());
    // A notice sent within the own company appears in both lists, so the received one is reloaded
    // too, but only if it has been opened; otherwise its first showing reads it fresh.
    if (cdsN2.isActive())
        report(loadReceived());
    // Binds the memo again, so that it shows the current record of the reloaded list.
    pgcNoticeChange();
}

}   // namespace korvo
