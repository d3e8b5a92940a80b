// The users window's data: users, their passwords and rights, the checks before a user is
// saved, enabling and releasing users, and closing.
#include "master/inppuser.h"

#include "app/core/appcontext.h"
#include "master/viwidm.h"
#include "app/host/formhost.h"
#include "master/memberrules.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/data/workunit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Indexed by the stored mnlimit value: "0" is read and write, "1" view only, "2" no access.
// cdstMenuLimitCalcFields uses the number directly as the index, so a new order here would
// mislabel existing rights.
const QString kLimitNames[] = {u"읽기/쓰기"_s, u"조회만가능"_s, u"접근불가"_s};

QString refusedUserMessage(const DbError &error)
{
    // SQLSTATE 23505 is a unique violation: for a user row, the puid typed is already taken and
    // the user can pick another. Any other error keeps the server's own text after the general
    // sentence.
    if (error.sqlState == u"23505"_s)
        return u"이미 등록된 사용자ID입니다.\r다른 ID로 입력하세요."_s;
    return u"저장하지 못했습니다.\r"_s + error.message;
}

}   // namespace

// The check runs before any dataset is opened, so a refusal returns the abort error with nothing
// read. load() shows its own failures in a message box before it aborts.
Result<void> TfrmInpPuser::FormCreate()
{
    if (!pViwID(m_ctx, m_host, parentWidget()))
        return DbError::abort();
    return load();
}

Result<void> TfrmInpPuser::load()
{
    const SignInState &s = m_ctx.signIn;
    // A sign-in without a program code counts as "11". openLimits() and pMenuChkAdd() use the same
    // fallback and must agree, or rights would be stored under one code and looked up under
    // another.
    const QString prgCode = s.gsPrgCode.isEmpty() ? u"11"_s : s.gsPrgCode;
    const Result<void> menus = openDataSet(
        cdstPrgMenu, m_host.sckiTotal(), u"dstpFind1"_s,
        u"select * from  prgmenu where program_prgcode = :p_prgcode   and program_prgcode = '11' "
        u"order by pmcode "_s,
        {{u"p_prgcode"_s, prgCode}});
    if (!menus.ok()) {
        showError(menus.error().message);
        return DbError::abort();
    }
    // cdstMenuLimitCalcFields finds a menu name with findKey() on this index, so it must be
    // pmcode. The menu list is also opened before the rights, whose calculated names come from it.
    cdstPrgMenu.setIndexFieldNames(u"pmcode"_s);
    m_viewOnly = m_host.menuTag(u"mitmPUser"_s) == 1;
    if (!openUsers())
        return DbError::abort();
    dbgUser->setReadOnly(m_viewOnly);
    dbgUser->setAppendOnArrowDown(!m_viewOnly);
    dbgUser->setSelectionBehavior(m_viewOnly ? QAbstractItemView::SelectRows
                                             : QAbstractItemView::SelectItems);
    btnChange->setEnabled(!m_viewOnly);
    if (m_viewOnly)
        dbgLimit->setToolTip(QString());
    openLimits();
    return {};
}

// Runs from load() and again after a failed commit, to put the server's rows back in the list. On
// failure the grid is left read-only and false is returned, which makes load() abort.
bool TfrmInpPuser::openUsers()
{
    // The password column is the client's alone: what is typed there is set as a new password
    // (never read back, never written by the row's apply).
    const Result<void> opened = openDataSet(
        cdstPuser, m_host.sckiTotal(), u"dstpPuser"_s,
        u"select u.member_mid, u.program_prgcode, u.puid, ''::text as pupw, u.puname, u.pcuse, "
        u"u.pustate, u.puauthkey, u.pbuse, u.pause, u.ppuse, u.pnuse, u.peuse, u.puscode, "
        u"u.puip, u.enddate, u.pcomcode, u.ptemail, u.pthp "
        u"from puser u where (u.member_mid = :p_mid)  order by puid "_s,
        {{u"p_mid"_s, m_ctx.signIn.gsMemberId}});
    dbgUser->setDataSet(&cdstPuser);
    if (!opened.ok()) {
        showError(opened.error().message);
        dbgUser->setReadOnly(true);
        return false;
    }
    readPasswordState();
    return true;
}

void TfrmInpPuser::readPasswordState()
{
    // Emptied first, so after a failed query passwordStored() answers false for each user and
    // cdstPuserBeforePost counts only a password typed in the row.
    m_withPassword.clear();
    auto ids = m_host.SQLConnection().query(u"select korvo_users_with_password($1)"_s,
                                            {m_ctx.signIn.gsMemberId});
    if (!ids.ok()) {
        showError(ids.error().message);
        return;
    }
    for (int r = 0; r < ids->rowCount(); ++r)
        m_withPassword.insert(ids->text(r, 0));
}

void TfrmInpPuser::openLimits()
{
    // Only a row in Browse state counts as stored; otherwise the rights are opened with an empty
    // user id. m_shownUser remembers whose rights the grid holds, so that callers can tell whether
    // a reload is needed.
    const bool stored = cdstPuser.isActive() && !cdstPuser.isEmpty()
                        && cdstPuser.state() == ClientDataSet::State::Browse;
    m_shownUser = stored ? cdstPuser.fieldByName(u"puid"_s).asString() : QString();
    const SignInState &s = m_ctx.signIn;
    const Result<void> opened = openDataSet(
        cdstMenuLimit, m_host.sckiTotal(), u"dstpMenuLimit"_s,
        u"select * from menulimit m where (m.puser_member_mid = :p_mid) and "
        u" (m.puser_program_prgcode = :p_prgcode) and  (m.puser_puid = :p_puid) order by mncode"_s,
        {{u"p_mid"_s, s.gsMemberId},
         {u"p_prgcode"_s, s.gsPrgCode.isEmpty() ? u"11"_s : s.gsPrgCode},
         {u"p_puid"_s, m_shownUser}});
    dbgLimit->setDataSet(&cdstMenuLimit);
    if (!opened.ok())
        showError(opened.error().message);
}

void TfrmInpPuser::dsPuserDataChange()
{
    if (!cdstPuser.isActive() || m_closing)
        return;
    // While a new row is typed the rights grid is empty; otherwise it follows the cursor.
    if (cdstPuser.state() == ClientDataSet::State::Insert) {
        // Once m_shownUser is empty and no rights rows are left, further changes while the new row
        // is typed send no query.
        if (!m_shownUser.isEmpty() || cdstMenuLimit.recordCount() > 0)
            openLimits();
        return;
    }
    // In Edit state the rights stay as they are: the row still belongs to the user shown, and
    // openLimits() would treat it as not stored and empty the grid.
    if (cdstPuser.state() != ClientDataSet::State::Browse)
        return;
    const QString puid =
        cdstPuser.isEmpty() ? QString() : cdstPuser.fieldByName(u"puid"_s).asString();
    if (puid != m_shownUser || !cdstMenuLimit.isActive())
        openLimits();
}

void TfrmInpPuser::cdstPuserNewRecord()
{
    const SignInState &s = m_ctx.signIn;
    cdstPuser.fieldByName(u"member_mid"_s).setValue(s.gsMemberId);
    cdstPuser.fieldByName(u"program_prgcode"_s).setValue(u"11"_s);
    // These flags start at "1", and for pcuse that reads as 미사용 in cdstPuserCalcFields: the new
    // user stays disabled until a double-click sets it to "0".
    for (const char16_t *flag : {u"pbuse", u"pcuse", u"pause", u"ppuse", u"pnuse", u"peuse"})
        cdstPuser.fieldByName(QString::fromUtf16(flag)).setValue(u"1"_s);
    cdstPuser.fieldByName(u"pustate"_s).setValue(u"1"_s);
    const QModelIndex current = dbgUser->currentIndex();
    if (current.isValid() && current.column() != 0)
        dbgUser->setCurrentIndex(current.siblingAtColumn(0));
}

void TfrmInpPuser::cdstPuserCalcFields(ClientDataSet &ds)
{
    ds.fieldByName(u"calcuse"_s)
        .setValue(ds.fieldByName(u"pcuse"_s).asString() != u"1"_s ? u"사용"_s : u"미사용"_s);
    ds.fieldByName(u"calstate"_s)
        .setValue(ds.fieldByName(u"puauthkey"_s).asString().trimmed().isEmpty() ? u"미사용"_s
                                                                                : u"사용중"_s);
}

void TfrmInpPuser::cdstMenuLimitCalcFields(ClientDataSet &ds)
{
    const QString code = ds.fieldByName(u"mncode"_s).asString();
    QString name;
    if (cdstPrgMenu.isActive()) {
        // findKey() moves the cursor of the menu list, which pMenuChkAdd() walks while its posts
        // can recalculate these fields. Putting the cursor back keeps that walk from skipping or
        // repeating entries.
        const ClientDataSet::Bookmark at = cdstPrgMenu.bookmark();
        if (cdstPrgMenu.findKey({code}))
            name = cdstPrgMenu.fieldByName(u"pmname"_s).asString();
        cdstPrgMenu.gotoBookmark(at);
    }
    // A code missing from the menu list leaves the name empty, and pMenuChkAdd() takes an empty
    // menuname as the sign of a right to remove.
    ds.fieldByName(u"menuname"_s).setValue(name);
    const int limit = ds.fieldByName(u"mnlimit"_s).asString().toInt();
    // The clamp keeps the index inside the three names: "1" shows 조회만가능, while a stored "5"
    // becomes 2 and shows 접근불가.
    ds.fieldByName(u"callimit"_s).setValue(kLimitNames[std::clamp(limit, 0, 2)]);
}

bool TfrmInpPuser::cdstPuserBeforePost(ClientDataSet &ds)
{
    if (m_viewOnly || m_editLock)
        return false;
    // User ids are kept trimmed and in capitals: " ab1 " is saved as "AB1". The password lookup
    // and the checks below use this form.
    const QString puid = ds.fieldByName(u"puid"_s).asString().trimmed().toUpper();
    if (puid != ds.fieldByName(u"puid"_s).asString())
        ds.fieldByName(u"puid"_s).setValue(puid);
    // The checks hold for every save, wherever it comes from.
    const bool hasPassword =
        m_withPassword.contains(puid) || !ds.fieldByName(u"pupw"_s).asString().isEmpty();
    // A password counts as present when it is already stored or typed in this row, so a stored
    // user can be changed with pupw left empty.
    if (const auto refused = userSaveRefusal(puid, m_ctx.signIn.gsMemberId,
                                             m_ctx.signIn.gsMasterUserId, hasPassword)) {
        showMessage(*refused);
        return false;
    }
    ds.fieldByName(u"pustate"_s).setValue(u"1"_s);
    return true;
}

void TfrmInpPuser::cdstPuserAfterPost()
{
    if (m_closing || cdstPuser.changeCount() == 0)
        return;
    const QString puid = cdstPuser.fieldByName(u"puid"_s).asString();
    const QString typed = cdstPuser.fieldByName(u"pupw"_s).asString();
    // The row and its new password land together.
    Connection &conn = m_host.SQLConnection();
    WorkUnit unit(conn);
    const Result<int> applied = cdstPuser.applyUpdates(-1);
    // The row's apply leaves pupw out, so a typed password needs its own call, made after the row
    // has been applied. An empty pupw means that no new password was typed.
    if (applied.ok() && !typed.isEmpty())
        (void)conn.query(u"select korvo_user_password_set($1, $2, $3)"_s,
                         {m_ctx.signIn.gsMemberId, puid, typed});
    const Result<void> committed = unit.commit();
    if (!applied.ok() || !committed.ok()) {
        fMsgBox(refusedUserMessage(applied.ok() ? committed.error() : applied.error()),
                u"저장오류"_s, MB_OK | MB_ICONERROR);
        // The server took nothing of the unit: the list shows what it holds.
        if (applied.ok())
            openUsers();
        return;
    }
    // m_withPassword is otherwise filled only when the list is opened, so a newly set password is
    // recorded here, after the commit has succeeded.
    if (!typed.isEmpty())
        m_withPassword.insert(puid);
    dsPuserDataChange();
}

bool TfrmInpPuser::cdstPuserBeforeDelete(ClientDataSet &ds)
{
    m_deletingUser.clear();
    if (m_viewOnly || m_editLock)
        return false;
    if (fMsgBox(u"삭제하시겠습니까?"_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // A row that never reached the server leaves the id empty, and cdstPuserAfterDelete then sends
    // no delete for rights. Its typed id could equal that of a stored user, whose rights would be
    // lost.
    if (ds.state() != ClientDataSet::State::Insert
        && ds.updateStatus() != ClientDataSet::UpdateStatus::Inserted)
        m_deletingUser = ds.fieldByName(u"puid"_s).asString();
    return true;
}

void TfrmInpPuser::cdstPuserAfterDelete()
{
    const QString puid = std::exchange(m_deletingUser, QString());
    if (m_closing || cdstPuser.changeCount() == 0)
        return;
    // The user's rights go with it, in one work unit.
    Connection &conn = m_host.SQLConnection();
    WorkUnit unit(conn);
    if (!puid.isEmpty())
        (void)conn.exec(u"delete from menulimit where puser_member_mid = $1 and puser_puid = $2"_s,
                        {m_ctx.signIn.gsMemberId, puid});
    const Result<int> applied = cdstPuser.applyUpdates(-1);
    const Result<void> committed = unit.commit();
    if (!applied.ok() || !committed.ok()) {
        // The server refused the delete, so the row is put back in the list.
        cdstPuser.cancelUpdates();
        fMsgBox(refusedUserMessage(applied.ok() ? committed.error() : applied.error()),
                u"삭제오류"_s, MB_OK | MB_ICONERROR);
        return;
    }
    m_withPassword.remove(puid);
    openLimits();
}

void TfrmInpPuser::cdstMenuLimitAfterPost()
{
    // pMenuChkAdd() sets m_closing around its posts and then calls this method itself;
    // saveForClose() applies the rights on its own.
    if (m_closing || cdstMenuLimit.changeCount() == 0)
        return;
    const Result<int> applied = cdstMenuLimit.applyUpdates(-1);
    if (!applied.ok())
        fMsgBox(refusedUserMessage(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
}

bool TfrmInpPuser::dbgUserEditGuard(int row, const QString &field)
{
    if (m_viewOnly || m_editLock)
        return false;
    if (cdstPuser.state() == ClientDataSet::State::Insert && cdstPuser.recNo() == row + 1)
        return true;
    // Grid rows count from 0 and records from 1, so row 0 is record 1. The checks below read the
    // current record, so the cursor must be on the asked row first.
    if (cdstPuser.recNo() != row + 1 && !cdstPuser.setRecNo(row + 1))
        return false;
    const QString puid = cdstPuser.fieldByName(u"puid"_s).asString();
    // The row that carries the master id is refused in every column, in either letter case: "ab1"
    // matches "AB1". With no master id known the test is skipped.
    if (!m_ctx.signIn.gsMasterUserId.isEmpty()
        && puid.compare(m_ctx.signIn.gsMasterUserId, Qt::CaseInsensitive) == 0) {
        fMsgBox(u"관리자ID와 동일한 사용자ID는 사용할 수 없습니다."_s, u"사용자ID 오류"_s, MB_OK);
        if (cdstPuser.state() == ClientDataSet::State::Edit)
            cdstPuser.cancel();
        return false;
    }
    // Only the id of a stored user is locked, as menulimit rows refer to the user by it. An id
    // still empty, or on a row not yet applied, may be typed.
    if (field.compare(u"puid"_s, Qt::CaseInsensitive) != 0 || puid.isEmpty()
        || cdstPuser.updateStatus() == ClientDataSet::UpdateStatus::Inserted)
        return true;
    fMsgBox(u"사용자ID는 수정할 수 없습니다.\r삭제 후 다시 만드세요."_s, u"사용권한 확인"_s, MB_OK);
    return false;
}

// Posts a user row being edited; false (and the row kept) when the post was refused.
bool TfrmInpPuser::postUser()
{
    if (!cdstPuser.isActive() || cdstPuser.state() == ClientDataSet::State::Browse)
        return true;
    const Result<void> posted = cdstPuser.post();
    if (!posted.ok() && !posted.error().aborted)
        showError(posted.error().message);
    return posted.ok();
}

void TfrmInpPuser::dbgUserDblClick(const QString &field)
{
    // postUser() comes last in the test: a row still being typed is saved first, and a refused
    // save stops the double-click from changing anything.
    if (m_viewOnly || m_editLock || !cdstPuser.isActive() || cdstPuser.isEmpty() || !postUser())
        return;
    if (field == u"calcuse"_s) {
        const bool enable = cdstPuser.fieldByName(u"pcuse"_s).asString() == u"1"_s;
        if (!cdstPuser.edit())
            return;
        cdstPuser.fieldByName(u"pcuse"_s).setValue(enable ? u"0"_s : u"1"_s);
        // The post can succeed while the server refuses the apply, which leaves the change
        // pending. Checking changeCount() keeps rights from being added for a change that was not
        // taken.
        if (!postUser() || cdstPuser.changeCount() > 0)
            return;
        if (enable)
            pMenuChkAdd();
    } else if (field == u"calstate"_s) {
        if (cdstPuser.fieldByName(u"puauthkey"_s).asString().trimmed().isEmpty())
            return;
        if (!cdstPuser.edit())
            return;
        cdstPuser.fieldByName(u"puauthkey"_s).setValue(QString());
        cdstPuser.fieldByName(u"pustate"_s).setValue(u"1"_s);
        postUser();
    }
}

void TfrmInpPuser::pMenuChkAdd()
{
    const QString puid = cdstPuser.fieldByName(u"puid"_s).asString();
    if (puid.isEmpty())
        return;
    // The missing entries are worked out from the loaded rights, so these must belong to this
    // user.
    if (m_shownUser != puid || !cdstMenuLimit.isActive())
        openLimits();
    const SignInState &s = m_ctx.signIn;
    QSet<QString> present;
    for (int r = 0; r < cdstMenuLimit.recordCount(); ++r)
        present.insert(cdstMenuLimit.textAt(r, cdstMenuLimit.fieldIndex(u"mncode"_s)));
    // The missing entries, read and write, in one apply.
    m_closing = true;   // the posts below wait for the one apply
    cdstPrgMenu.first();
    while (!cdstPrgMenu.eof()) {
        const QString code = cdstPrgMenu.fieldByName(u"pmcode"_s).asString();
        // With menus 01, 02 and 03 and a right for 02 only, rows for 01 and 03 are added with "0".
        // The right for 02 keeps its level.
        if (!present.contains(code) && cdstMenuLimit.append()) {
            cdstMenuLimit.fieldByName(u"puser_member_mid"_s).setValue(s.gsMemberId);
            cdstMenuLimit.fieldByName(u"puser_program_prgcode"_s)
                .setValue(s.gsPrgCode.isEmpty() ? u"11"_s : s.gsPrgCode);
            cdstMenuLimit.fieldByName(u"puser_puid"_s).setValue(puid);
            cdstMenuLimit.fieldByName(u"mncode"_s).setValue(code);
            cdstMenuLimit.fieldByName(u"mnlimit"_s).setValue(u"0"_s);
            (void)cdstMenuLimit.post();
        }
        cdstPrgMenu.next();
    }
    m_closing = false;
    if (cdstMenuLimit.changeCount() > 0)
        cdstMenuLimitAfterPost();
    // Rights of entries the program no longer lists go.
    cdstMenuLimit.first();
    while (!cdstMenuLimit.eof()) {
        // After a delete the following row is under the cursor, so next() is called only for rows
        // that stay. A failed delete must end the loop, which would otherwise test the same row
        // forever.
        if (cdstMenuLimit.fieldByName(u"menuname"_s).asString().isEmpty()) {
            if (!cdstMenuLimit.deleteRecord().ok())
                break;
        } else {
            cdstMenuLimit.next();
        }
    }
    cdstMenuLimit.first();
}

void TfrmInpPuser::setLimit(const QString &mnlimit)
{
    if (m_viewOnly || m_editLock || !cdstMenuLimit.isActive() || cdstMenuLimit.isEmpty())
        return;
    if (cdstMenuLimit.state() == ClientDataSet::State::Browse && !cdstMenuLimit.edit())
        return;
    // The change is written by post(), whose handler cdstMenuLimitAfterPost applies it to the
    // server.
    cdstMenuLimit.fieldByName(u"mnlimit"_s).setValue(mnlimit);
    const Result<void> posted = cdstMenuLimit.post();
    if (!posted.ok() && !posted.error().aborted)
        showError(posted.error().message);
}

bool TfrmInpPuser::saveForClose()
{
    m_closing = true;
    bool saved = true;
    // A new row without an id cannot be saved, so it is dropped without a question.
    if (cdstPuser.isActive() && cdstPuser.state() == ClientDataSet::State::Insert
        && cdstPuser.fieldByName(u"puid"_s).asString().trimmed().isEmpty()) {
        cdstPuser.cancel();
    } else if (cdstPuser.isActive() && cdstPuser.state() != ClientDataSet::State::Browse) {
        m_closing = false;   // the post applies itself
        saved = postUser() && cdstPuser.changeCount() == 0;
        m_closing = true;
    }
    // m_closing is set here, so this post does not apply itself; the apply below sends it together
    // with other pending rights changes.
    if (saved && cdstMenuLimit.isActive() && cdstMenuLimit.state() != ClientDataSet::State::Browse)
        saved = cdstMenuLimit.post().ok();
    if (saved && cdstMenuLimit.changeCount() > 0)
        saved = cdstMenuLimit.applyUpdates(-1).ok();
    if (!saved
        && fMsgBox(u"저장되지 않은 자료가 있습니다.\r저장하지 않고 닫으시겠습니까?"_s, u"종료"_s,
                   MB_YESNO | MB_ICONQUESTION)
               != IDYES) {
        m_closing = false;
        return false;
    }
    // m_closing stays true on this path, so closing the datasets does not make dsPuserDataChange
    // query the rights again.
    for (ClientDataSet *ds : {&cdstPuser, &cdstMenuLimit, &cdstPrgMenu}) {
        ds->cancelUpdates();
        ds->close();
    }
    return true;
}

}   // namespace korvo
