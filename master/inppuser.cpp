/*
 * Shows the member's users and their menu rights in two grids, and changes the administrator's id
 * and password in a panel below them. Grid edits travel through the data sets, whose signals and
 * hooks connectEvents ties to the window's handlers, while the rights are changed from a context
 * menu. While the administrator panel is open, the grids and buttons are disabled and m_editLock
 * is set; cancelling or succeeding undoes both. Closing asks saveForClose first and can be refused
 * by it.
 */
#include "master/inppuser.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "master/admincheck.h"
#include "master/memberrules.h"
#include "master/viwidm.h"
#include "platform/data/connection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The password column: shows only whether a password is set (stored, or typed now) and takes
// a new one in a masked box.
class PasswordDelegate final : public QStyledItemDelegate
{
public:
    // The window is borrowed, not owned; it is asked at paint time whether a user has a stored
    // password.
    PasswordDelegate(TfrmInpPuser *window, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_window(window)
    { }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *box = new QLineEdit(parent);
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(10);
        setHangulInput(box, false);
        return box;
    }
    // The base class would fill the editor from the model. With an empty body the box opens blank,
    // and the present value is not copied into it.
    void setEditorData(QWidget *, const QModelIndex &) const override { }

protected:
    // The base class must run first, because the text it puts in is replaced here. A password
    // counts as set if the cell holds a new text or the window knows one for the puid of the same
    // row. The four dots are the same for any password, so not even its length shows.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool typed = !index.data(Qt::EditRole).toString().isEmpty();
        const int idColumn = m_window->dbgUser->columnIndex(u"puid"_s);
        const QString puid = index.siblingAtColumn(idColumn).data(Qt::DisplayRole).toString();
        option->text = typed || m_window->passwordStored(puid) ? u"●●●●"_s : QString();
    }

private:
    TfrmInpPuser *m_window;
};

// The user-id column: typed in upper case, at most 10 characters.
class UserIdDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *box = new QLineEdit(parent);
        box->setMaxLength(10);
        setUpperCaseInput(box);
        return box;
    }
};

}   // namespace

// The calculated fields are declared before the grids that name them as columns are built; the
// hooks that fill them follow in connectEvents.
TfrmInpPuser::TfrmInpPuser(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpPuser"_s, u"사용자정보"_s), parent)
{
    adoptDataSets({{&cdstPrgMenu, u"cdstPrgMenu"_s},
                   {&cdstPuser, u"cdstPuser"_s},
                   {&cdstMenuLimit, u"cdstMenuLimit"_s}});
    cdstPuser.addCalculatedField(u"calcuse"_s);
    cdstPuser.addCalculatedField(u"calstate"_s);
    cdstMenuLimit.addCalculatedField(u"menuname"_s);
    cdstMenuLimit.addCalculatedField(u"callimit"_s);
    buildUi();
    connectEvents();
}

// The grids are child widgets and are deleted only by the base class destructor. Detaching them
// here keeps them from using a data set while the window is being torn down.
TfrmInpPuser::~TfrmInpPuser()
{
    dbgUser->setDataSet(nullptr);
    dbgLimit->setDataSet(nullptr);
}

void TfrmInpPuser::buildUi()
{
    dbgUser = makeNamed<DataGrid>(this, u"dbgUser"_s);
    // calcuse and calstate are calculated fields, so typing into them is turned off; a double
    // click passes the field's name to dbgUserDblClick instead.
    GridColumn use(u"calcuse"_s, u"판매"_s, 50, Qt::AlignCenter);
    use.readOnly = true;
    GridColumn state(u"calstate"_s, u"상태"_s, 55, Qt::AlignCenter);
    state.readOnly = true;
    dbgUser->setColumns(
        {GridColumn(u"puid"_s, u"사용자ID"_s, 80), GridColumn(u"pupw"_s, u"비밀번호"_s, 70),
         GridColumn(u"puname"_s, u"사용자명"_s, 90), use, state,
         GridColumn(u"ptemail"_s, u"E-MAIL"_s, 150), GridColumn(u"pthp"_s, u"핸드폰번호"_s, 100)});
    // The delegates are tied to column numbers: puid must stay at 0 and pupw at 1 in the list
    // above. If the columns moved, the masking would land on another field and a typed password
    // would be readable in the grid.
    dbgUser->setItemDelegateForColumn(0, new UserIdDelegate(dbgUser));
    dbgUser->setItemDelegateForColumn(1, new PasswordDelegate(this, dbgUser));
    dbgUser->setToolTip(u"판매의 사용여부에 따라 추가된메뉴가 반영됩니다."_s);
    dbgUser->setAppendOnArrowDown(true);

    dbgLimit = makeNamed<DataGrid>(this, u"dbgLimit"_s);
    dbgLimit->setColumns({GridColumn(u"menuname"_s, u"프로그램메뉴"_s, 180),
                          GridColumn(u"callimit"_s, u"사용권한"_s, 90, Qt::AlignCenter)});
    dbgLimit->setReadOnly(true);
    dbgLimit->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLimit->setToolTip(u"마우스 오른쪽 클릭으로 사용권한을 변경하실수있습니다."_s);
    // Qt emits customContextMenuRequested only under this policy; without it the rights menu would
    // not open.
    dbgLimit->setContextMenuPolicy(Qt::CustomContextMenu);
    pmnLimit = makeNamed<QMenu>(this, u"pmnLimit"_s);
    N1 = pmnLimit->addAction(u"읽기/쓰기"_s);
    N1->setObjectName(u"N1"_s);
    N2 = pmnLimit->addAction(u"조회만가능"_s);
    N2->setObjectName(u"N2"_s);
    N3 = pmnLimit->addAction(u"접근불가"_s);
    N3->setObjectName(u"N3"_s);

    pnlButtons = makeNamed<QWidget>(this, u"pnlButtons"_s);
    btnChange = makeNamed<QPushButton>(pnlButtons, u"btnChange"_s, u"관리자변경"_s);
    btnClose = makeNamed<QPushButton>(pnlButtons, u"btnClose"_s, u"작업종료"_s);
    auto *buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(btnChange);
    buttons->addWidget(btnClose);

    stbStatus = makeNamed<QStatusBar>(this, u"stbStatus"_s);
    stbStatus->setSizeGripEnabled(false);
    stbStatus->addWidget(
        new QLabel(u" 판매/상태는 [더블클릭] 으로 변경할 수 있습니다."_s, stbStatus));

    auto *grids = new QHBoxLayout;
    grids->addWidget(dbgUser, 3);
    grids->addWidget(dbgLimit, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addWidget(buildPassPanel());
    layout->addWidget(pnlButtons);
    layout->addWidget(stbStatus);
    resize(940, 520);
    installEnterAsTab(this);
}

// Leaves the panel hidden; btnChangeClick shows it and AdvGlowButton2Click hides it again.
QWidget *TfrmInpPuser::buildPassPanel()
{
    auto *box = makeNamed<QGroupBox>(this, u"pnlPass"_s);
    box->setTitle(u"관리자변경"_s);
    pnlPass = box;
    auto line = [box](const QString &name, bool masked) {
        auto *edit = makeNamed<QLineEdit>(box, name);
        edit->setMaxLength(10);
        edit->setFixedWidth(140);
        if (masked)
            edit->setEchoMode(QLineEdit::Password);
        setHangulInput(edit, false);
        return edit;
    };
    edtOldid = line(u"edtOldid"_s, false);
    edtOldpw = line(u"edtOldpw"_s, true);
    edtNewId = line(u"edtNewId"_s, false);
    edtNewpw = line(u"edtNewpw"_s, true);
    edtNPass = line(u"edtNPass"_s, true);
    for (QLineEdit *id : {edtOldid, edtNewId})
        setUpperCaseInput(id);
    AdvGlowButton1 = makeNamed<QPushButton>(box, u"AdvGlowButton1"_s, u"확   인"_s);
    AdvGlowButton2 = makeNamed<QPushButton>(box, u"AdvGlowButton2"_s, u"취   소"_s);
    auto *form = new QFormLayout;
    form->addRow(u"기존관리자 ID"_s, edtOldid);
    form->addRow(u"기존관리자 PW"_s, edtOldpw);
    form->addRow(u"신규관리자 ID"_s, edtNewId);
    form->addRow(u"신규관리자 PW"_s, edtNewpw);
    form->addRow(u"변경 PW 확인"_s, edtNPass);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AdvGlowButton1);
    buttons->addWidget(AdvGlowButton2);
    auto *layout = new QHBoxLayout(box);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch(1);
    box->hide();
    return box;
}

// The signals report what has already happened, while the before hooks return a bool and can stop
// a post or a delete, as the one for cdstPrgMenu does by returning false.
void TfrmInpPuser::connectEvents()
{
    connect(&cdstPuser, &ClientDataSet::newRecord, this, &TfrmInpPuser::cdstPuserNewRecord);
    connect(&cdstPuser, &ClientDataSet::afterPost, this, &TfrmInpPuser::cdstPuserAfterPost);
    connect(&cdstPuser, &ClientDataSet::afterDelete, this, &TfrmInpPuser::cdstPuserAfterDelete);
    connect(&cdstPuser, &ClientDataSet::dataChanged, this, &TfrmInpPuser::dsPuserDataChange);
    connect(&cdstPuser, &ClientDataSet::afterScroll, this, &TfrmInpPuser::dsPuserDataChange);
    cdstPuser.onCalcFields = [this](ClientDataSet &ds) { cdstPuserCalcFields(ds); };
    cdstPuser.beforePost = [this](ClientDataSet &ds) { return cdstPuserBeforePost(ds); };
    cdstPuser.beforeDelete = [this](ClientDataSet &ds) { return cdstPuserBeforeDelete(ds); };
    cdstMenuLimit.onCalcFields = [this](ClientDataSet &ds) { cdstMenuLimitCalcFields(ds); };
    connect(&cdstMenuLimit, &ClientDataSet::afterPost, this, &TfrmInpPuser::cdstMenuLimitAfterPost);
    connect(&cdstMenuLimit, &ClientDataSet::afterDelete, this,
            &TfrmInpPuser::cdstMenuLimitAfterPost);
    // The program's menu entries are the server's; none is deleted here.
    cdstPrgMenu.beforeDelete = [](ClientDataSet &) { return false; };
    dbgUser->setEditGuard(
        [this](int row, const QString &field) { return dbgUserEditGuard(row, field); });
    connect(dbgUser, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (const GridColumn *c =
                index.isValid() ? &dbgUser->columns().at(index.column()) : nullptr)
            dbgUserDblClick(c->field);
    });
    connect(dbgLimit, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu stays shut for a view-only user and while the administrator panel is open. For
        // a scroll area the position comes in viewport coordinates, so the viewport does the
        // mapping.
        if (!m_viewOnly && !m_editLock)
            pmnLimit->popup(dbgLimit->viewport()->mapToGlobal(pos));
    });
    // The right is passed as a text code: "0" for read and write, "1" for view only, "2" for no
    // access.
    connect(N1, &QAction::triggered, this, [this] { setLimit(u"0"_s); });
    connect(N2, &QAction::triggered, this, [this] { setLimit(u"1"_s); });
    connect(N3, &QAction::triggered, this, [this] { setLimit(u"2"_s); });
    connect(btnChange, &QPushButton::clicked, this, &TfrmInpPuser::btnChangeClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmInpPuser::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmInpPuser::AdvGlowButton2Click);
}

// postUser must succeed before anything is locked; if it returns false, the grids stay usable and
// the panel stays shut. For a view-only user it is not even called.
void TfrmInpPuser::btnChangeClick()
{
    if (m_viewOnly || !postUser())
        return;
    dbgUser->setEnabled(false);
    dbgLimit->setEnabled(false);
    pnlButtons->setEnabled(false);
    m_editLock = true;
    for (QLineEdit *box : {edtOldid, edtOldpw, edtNewId, edtNewpw, edtNPass})
        box->clear();
    pnlPass->show();
    edtOldid->setFocus();
}

// Goes from the blank test and the user's consent to the old id and password, then the new pair,
// and only then the change itself. Every refusal returns with the panel open and the boxes as
// typed, so one entry can be corrected and tried again.
void TfrmInpPuser::AdvGlowButton1Click()
{
    for (QLineEdit *box : {edtOldid, edtOldpw, edtNewId, edtNewpw, edtNPass}) {
        if (box->text().trimmed().isEmpty()) {
            showMessage(u"변경할 내용을 입력하십시오."_s);
            return;
        }
    }
    if (fMsgBox(u"관리자 ID, 패스워드를 변경하시겠습니까?"_s, u"관리자변경 "_s,
                MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    const QString oldId = edtOldid->text().trimmed().toUpper();
    const auto oldPwOk =
        masterPasswordOk(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, edtOldpw->text());
    if (!oldPwOk.ok()) {
        showError(oldPwOk.error().message);
        return;
    }
    // One message covers a wrong id and a wrong password, so it does not tell which of them
    // failed.
    if (!masterIdMatches(oldId, m_ctx.signIn.gsMasterUserId) || !oldPwOk.value()) {
        showMessage(u"기존관리자 ID, 패스워드가 일치하지않습니다. 확인하십시오. "_s);
        return;
    }
    // Both are compared trimmed, and the trimmed text is what is sent: "ab12 " and "ab12" agree,
    // and "ab12" becomes the password.
    if (edtNewpw->text().trimmed() != edtNPass->text().trimmed()) {
        showMessage(u" 신규관리자 패스워드와 확인 패스워드가 일치하지않습니다. 확인하십시오. "_s);
        return;
    }
    // The new master id follows the sign-up's rule.
    const QString newId = edtNewId->text().trimmed().toUpper();
    if (const auto refused = idRefusal(IdKind::Master, newId, m_ctx.signIn.gsMemberId)) {
        fMsgBox(refused->text, refused->caption, MB_OK);
        edtNewId->setFocus();
        return;
    }
    if (const auto refused = passwordRefusal(IdKind::Master, edtNewpw->text().trimmed())) {
        fMsgBox(refused->text, refused->caption, MB_OK);
        edtNewpw->setFocus();
        return;
    }
    // The list is bound to $1 to $5 by position: member id, old id, old password, new id, new
    // password. Changing its order would pass values to the wrong parameters.
    auto changed = m_host.SQLConnection().query(u"select korvo_master_change($1, $2, $3, $4, $5)"_s,
                                                {m_ctx.signIn.gsMemberId, oldId, edtOldpw->text(),
                                                 newId, edtNewpw->text().trimmed()});
    if (!changed.ok()) {
        showError(changed.error().message);
        return;
    }
    // A blank answer means the change was made; "old" and "user" have their own messages, and any
    // other text gets the general one. The test for a non-blank answer must therefore come after
    // the two named ones.
    const QString answer = changed->text(0, 0);
    if (answer == u"old"_s) {
        showMessage(u"기존관리자 ID, 패스워드가 일치하지않습니다. 확인하십시오. "_s);
        return;
    }
    if (answer == u"user"_s) {
        fMsgBox(u"사용자 ID 와 같은 관리자 ID 는 사용할 수 없습니다."_s, u"입력오류"_s, MB_OK);
        return;
    }
    if (!answer.isEmpty()) {
        fMsgBox(u"변경할 내용을 입력하십시오."_s, u"입력오류"_s, MB_OK);
        return;
    }
    // Later administrator checks compare with this value, so it is renewed as soon as the server
    // has agreed. Otherwise they would still expect the old id.
    m_ctx.signIn.gsMasterUserId = newId;
    showMessage(u"성공적으로 변경되었습니다."_s);
    AdvGlowButton2Click();
}

// Serves both cancelling and the end of a successful change. It clears the boxes so that no
// password stays in the hidden panel, and lifts every lock that btnChangeClick set.
void TfrmInpPuser::AdvGlowButton2Click()
{
    for (QLineEdit *box : {edtOldid, edtOldpw, edtNewId, edtNewpw, edtNPass})
        box->clear();
    pnlPass->hide();
    dbgUser->setEnabled(true);
    dbgLimit->setEnabled(true);
    pnlButtons->setEnabled(true);
    m_editLock = false;
}

// Once m_closing is set, saving is passed over. Otherwise a false from saveForClose ignores the
// event, and the window stays open.
void TfrmInpPuser::closeEvent(QCloseEvent *event)
{
    if (!m_closing && !saveForClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
