/*
 * Shows the notices addressed to the signed-in member and user in a read-only grid, with the
 * current notice's text in a memo below. rdgviewClick runs the list query for the chosen radio
 * button, a hook fills four calculated display columns, and each scroll or open refills the memo
 * and the link label from the current row. Double clicks on the grid, the memo and the status bar
 * mark the notice read, open its linked document and close the window. Marking and deleting go to
 * the server first, and the list changes only when that succeeded.
 */
#include "exchange/vusernotice.h"

#include "app/core/appcontext.h"
#include "app/partners/crossmember.h"
#include "platform/data/dataaccess.h"
#include "platform/report/formatmask.h"
#include "platform/ui/datagrid.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcVusernotice, "korvo.vusernotice")

const QColor kReadColor(128, 255, 255);
const QString kDateMask = u"!9999.99.99;0; "_s;

}   // namespace

// The order matters: the calculated fields and the hooks must be in place before rdgviewClick
// opens the dataset for the first time. buildUi has checked rbNew by then, so the window starts
// with the unread notices.
TfrmVusernotice::TfrmVusernotice(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmVusernotice"_s, u"공지사항"_s), parent)
{
    cdsUserNotice.setObjectName(u"cdsUserNotice"_s);
    cdsUserNotice.setReadOnly(false);
    for (const QString &name : {u"viewname"_s, u"sendid"_s, u"sendidname"_s, u"sdatetext"_s})
        cdsUserNotice.addCalculatedField(name);
    buildUi();
    connectEvents();
    // Escape closes; the frame fits the window and is centred in the frame area.
    rdgviewClick();
}

TfrmVusernotice::~TfrmVusernotice()
{
    // The grid is a child widget and outlives the member cdsUserNotice, since Qt deletes children
    // only in the base destructor. It must let go of the dataset here.
    DBGrid1->setDataSet(nullptr);
    cdsUserNotice.close();
}

void TfrmVusernotice::buildUi()
{
    auto *rdgview = new QGroupBox(this);
    rdgview->setObjectName(u"rdgview"_s);
    rbAll = new QRadioButton(u"1.전체 공지 사항"_s, rdgview);
    rbAll->setObjectName(u"rbAll"_s);
    rbNew = new QRadioButton(u"2.신규 공지 사항"_s, rdgview);
    rbNew->setObjectName(u"rbNew"_s);
    rbNew->setChecked(true);
    auto *radios = new QHBoxLayout(rdgview);
    radios->addWidget(rbAll);
    radios->addWidget(rbNew);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setToolTip(u"확인체크를 마우스 더블클릭하시면 더이상 메세지가 나타나지 않습니다."_s);
    DBGrid1->setColumns({
        GridColumn(u"sdatetext"_s, u"보낸일자"_s, 80),
        GridColumn(u"sendid"_s, u"보낸 ID"_s, 80),
        GridColumn(u"sendidname"_s, u"보낸 사람"_s, 120),
        GridColumn(u"viewname"_s, u"확인체크"_s, 60, Qt::AlignCenter),
    });
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSet(&cdsUserNotice);
    // The colour depends on the text that noticeViewName returns for a read notice; if the wording
    // changes there, it must change here too.
    DBGrid1->setRowColor([this](int row) {
        const int field = cdsUserNotice.fieldIndex(u"viewname"_s);
        if (field >= 0 && cdsUserNotice.textAt(row, field) == u"확인O"_s)
            return RowColor{kReadColor, Qt::black};
        return RowColor{};
    });

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    // Mouse events of a text edit arrive at its viewport, so a filter on Memo1 itself would miss
    // the double click.
    Memo1->viewport()->installEventFilter(this);

    EllipsLabel1 =
        new QLabel(u"건설사의 공지내용을 [Double Click] 하면 발주/견적요청으로 이동합니다."_s,
                   this);
    EllipsLabel1->setObjectName(u"EllipsLabel1"_s);
    EllipsLabel1->setWordWrap(true);
    EllipsLabel1->hide();

    bbtnSave = new QPushButton(u"작업종료"_s, this);
    bbtnSave->setObjectName(u"bbtnSave"_s);
    m_status = new QStatusBar(this);
    m_status->setObjectName(u"StatusBar1"_s);
    m_status->setSizeGripEnabled(false);
    m_status->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rdgview);
    layout->addWidget(DBGrid1, 3);
    layout->addWidget(Memo1, 2);
    layout->addWidget(EllipsLabel1);
    layout->addWidget(bbtnSave, 0, Qt::AlignRight);
    layout->addWidget(m_status);
    setFixedSize(400, 400);
}

void TfrmVusernotice::connectEvents()
{
    // clicked comes from the user only, not from setChecked, so checking rbNew in buildUi starts
    // no query. Clicking the button that is already checked reads the list again.
    connect(rbAll, &QRadioButton::clicked, this, &TfrmVusernotice::rdgviewClick);
    connect(rbNew, &QRadioButton::clicked, this, &TfrmVusernotice::rdgviewClick);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TfrmVusernotice::DBGrid1DblClick);
    connect(bbtnSave, &QPushButton::clicked, this, &TfrmVusernotice::bbtnSaveClick);
    connect(&cdsUserNotice, &ClientDataSet::afterScroll, this,
            &TfrmVusernotice::cdsUserNoticeAfterScroll);
    connect(&cdsUserNotice, &ClientDataSet::afterOpen, this,
            &TfrmVusernotice::cdsUserNoticeAfterScroll);
    cdsUserNotice.onCalcFields = [this](ClientDataSet &ds) { cdsUserNoticeCalcFields(ds); };
    // The hook's result decides whether the dataset may remove the row.
    cdsUserNotice.beforeDelete = [this](ClientDataSet &ds) {
        return cdsUserNoticeBeforeDelete(ds);
    };
}

void TfrmVusernotice::pReloadNotices()
{
    rdgviewClick();
}

void TfrmVusernotice::rdgviewClick()
{
    const SignInState &s = m_ctx.signIn;
    const bool onlyUnread = rbNew->isChecked();
    const QList<FieldType> types(3, FieldType::Text);
    // Names, types, values and the last list belong together by position, so a new parameter needs
    // an entry in each. A failed open is only logged, with no message box.
    if (!fCdsOpen(&m_host.sckiTotal(), cdsUserNotice, u"dspUserNoticeL"_s,
                  userNoticeListSql(onlyUnread), {u"p_mid"_s, u"p_uid"_s, u"p_date"_s}, types,
                  {s.gsMemberId, s.gsUserId, s.gsServerDate}, {true, true, true})) {
        qCWarning(lcVusernotice) << "notice list:" << cdsUserNotice.lastError().text();
    }
    // Called whatever the open returned: if the dataset is closed or empty, this clears the memo,
    // so no text of an earlier notice stays behind.
    cdsUserNoticeAfterScroll();
}

// Gives an empty string while the dataset is closed; noticeLink turns that into an invalid link,
// so callers need no check of their own.
QString TfrmVusernotice::currentText(const QString &field)
{
    return cdsUserNotice.isActive() ? cdsUserNotice.fieldByName(field).asString() : QString();
}

void TfrmVusernotice::cdsUserNoticeCalcFields(ClientDataSet &ds)
{
    ds.fieldByName(u"viewname"_s).setValue(noticeViewName(ds.fieldByName(u"viewchk"_s).asString()));
    ds.fieldByName(u"sdatetext"_s)
        .setValue(report::formatEditMask(ds.fieldByName(u"sdate"_s).asString(), kDateMask));
    // For a notice of another member the list shows mid and ename; when mid equals gsMemberId it
    // shows sid and sidname instead.
    const NoticeSender sender =
        noticeSender(m_ctx.signIn.gsMemberId, ds.fieldByName(u"mid"_s).asString(),
                     ds.fieldByName(u"ename"_s).asString(), ds.fieldByName(u"sid"_s).asString(),
                     ds.fieldByName(u"sidname"_s).asString());
    ds.fieldByName(u"sendid"_s).setValue(sender.id);
    ds.fieldByName(u"sendidname"_s).setValue(sender.name);
}

void TfrmVusernotice::cdsUserNoticeAfterScroll()
{
    // Hidden before the early return, so an empty list leaves no link label standing.
    EllipsLabel1->hide();
    if (!cdsUserNotice.isActive() || cdsUserNotice.isEmpty()) {
        Memo1->clear();
        Memo1->setToolTip(QString());
        return;
    }
    Memo1->setPlainText(noticeMemoText(currentText(u"sdate"_s), currentText(u"userdesc"_s)));
    const NoticeLink link = noticeLink(currentText(u"remark"_s));
    Memo1->setToolTip(noticeLinkHint(link));
    EllipsLabel1->setVisible(link.valid());
}

void TfrmVusernotice::DBGrid1DblClick()
{
    if (!cdsUserNotice.isActive() || cdsUserNotice.isEmpty())
        return;
    // A notice already read needs no second round to the servers.
    if (currentText(u"viewchk"_s) == u"1"_s)
        return;
    // Marks the notice read here and, when the sender lives on another server, there too.
    // Notices of the own company and of senders on this server are marked like any other.
    const NoticeKey key{currentText(u"mid"_s), currentText(u"sid"_s),  currentText(u"sdate"_s),
                        currentText(u"fid"_s), currentText(u"tmid"_s), currentText(u"no"_s)};
    // There are three outcomes. An error stops here and the row stays unread; false means the
    // notice is marked but the sender's server could not be reached, so the user is told and the
    // row is still updated; true goes on silently.
    const Result<bool> marked = pUserNoticeMarkRead(m_host.SQLConnection(), m_ctx.signIn, key);
    if (!marked) {
        showError(marked.error().message);
        return;
    }
    if (!marked.value())
        showError(u"보낸 회사의 서버에 연결할 수 없어 그쪽 자료에는 확인처리를 하지 못했습니다."_s);
    // The list shows the notice read; the change is not sent again from here.
    if (cdsUserNotice.edit()) {
        cdsUserNotice.fieldByName(u"viewchk"_s).setValue(u"1"_s);
        if (!cdsUserNotice.post())
            cdsUserNotice.cancel();
    }
    // The colour covers the whole row, so more than the changed cell has to be painted again.
    DBGrid1->viewport()->update();
}

// Returns false on every path, even after a successful delete: the statement removes the row on
// the server and the reload takes it out of the list, so the dataset has no delete of its own to
// record. Deleting is open in the all-notices mode only.
bool TfrmVusernotice::cdsUserNoticeBeforeDelete(ClientDataSet &ds)
{
    if (!rbAll->isChecked())
        return false;
    if (fMsgBox(u"삭제하시겠습니까?"_s, u"삭제"_s, MB_YESNO) != IDYES)
        return false;
    // The six columns together name one notice. The values are bound by position, and their order
    // differs from that of the NoticeKey in DBGrid1DblClick.
    auto deleted = m_host.SQLConnection().exec(
        u"delete from usernotice where mid = $1 and sid = $2 and sdate = $3 and no = $4"
        " and fid = $5 and tmid = $6"_s,
        {ds.fieldByName(u"mid"_s).asString(), ds.fieldByName(u"sid"_s).asString(),
         ds.fieldByName(u"sdate"_s).asString(), ds.fieldByName(u"no"_s).asString(),
         ds.fieldByName(u"fid"_s).asString(), ds.fieldByName(u"tmid"_s).asString()});
    if (!deleted) {
        showError(deleted.error().message);
        return false;
    }
    // The row is gone on the server; the list is read again once this delete has unwound.
    QTimer::singleShot(0, this, &TfrmVusernotice::pReloadNotices);
    return false;
}

void TfrmVusernotice::Memo1DblClick()
{
    const NoticeLink link = noticeLink(currentText(u"remark"_s));
    if (!link.valid())
        return;
    // This is the calculated column: the member id for another member's notice, the user id for
    // one of the own company.
    const QString senderId = currentText(u"sendid"_s);
    const QString formName = link.kind == u'O' ? u"frmViwOrd1"_s : u"frmViwFav1"_s;
    const QString caption = link.kind == u'O' ? u"발주요청조회"_s : u"견적의뢰조회"_s;
    if (!m_host.forms().contains(formName)) {
        // The window of the linked document is not part of this program yet: say so.
        showMessage(u"\""_s + caption + u"\" 화면은 아직 이 프로그램에 없습니다."_s);
        return;
    }
    QWidget *window = m_host.openForm(formName, caption);
    // The cast gives null when openForm returned no window or one that takes no links; then the
    // document is simply not passed on.
    if (auto *target = dynamic_cast<NoticeLinkTarget *>(window))
        target->pShowNoticeDocument(link, senderId);
}

void TfrmVusernotice::bbtnSaveClick()
{
    closeMdiChild(this);
}

// Handled double clicks are consumed, so the memo does not also select the word under the mouse.
// Other events go on to the base class.
bool TfrmVusernotice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Memo1->viewport()) {
            Memo1DblClick();
            return true;
        }
        if (watched == m_status) {
            bbtnSaveClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}   // namespace korvo
