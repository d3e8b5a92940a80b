// The warehouses window's data: opening, the head-office row, new rows, the code lock, the
// delete refusal, applying and closing.
#include "master/inpscode.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "master/masterkit.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"

#include <QGroupBox>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kHeadOffice = u"$$$$"_s;

// The values every new warehouse starts with (besides member, code and name).
void setCreationValues(ClientDataSet &ds, const SignInState &s)
{
    ds.fieldByName(u"member_mid"_s).setValue(s.gsMemberId);
    for (const char16_t *name : {u"sbasis", u"ssect"})
        ds.fieldByName(QString::fromUtf16(name)).setValue(u"0"_s);
    for (const char16_t *name : {u"shire", u"stdpay", u"stotal"})
        ds.fieldByName(QString::fromUtf16(name)).setValue(u"1"_s);
    for (const char16_t *name :
         {u"sbuse", u"scuse", u"sause", u"spuse", u"snuse", u"shuse", u"smuse", u"seuse"})
        ds.fieldByName(QString::fromUtf16(name)).setValue(u"0"_s);
    ds.fieldByName(u"srdate"_s).setValue(s.gsServerDate);
}

QString refusedSiteMessage(const DbError &error)
{
    if (error.sqlState == u"23505"_s)
        return u"이미 등록된 창고코드입니다.\r코드를 바꾸어 다시 입력하세요."_s;
    return u"저장하지 못했습니다.\r"_s + error.message;
}

}   // namespace

Result<void> TfrmInpScode::FormCreate()
{
    m_viewOnly = m_host.menuTag(u"mitmScode"_s) == 1;
    if (!openSites())
        return DbError::abort();
    if (cdstSite.isEmpty() && !appendHeadOffice())
        return DbError::abort();
    // View only: whole rows are selected, nothing is edited, the details are locked.
    DBAdvGrid1->setReadOnly(m_viewOnly);
    DBAdvGrid1->setAppendOnArrowDown(!m_viewOnly);
    DBAdvGrid1->setSelectionBehavior(m_viewOnly ? QAbstractItemView::SelectRows
                                                : QAbstractItemView::SelectItems);
    AdvPanel2->setEnabled(!m_viewOnly);
    DBAdvGrid1ColChanging();
    dsrcSiteDataChange();
    return {};
}

bool TfrmInpScode::openSites()
{
    const bool opened = fCdsOpen(&m_host.sckiTotal(), cdstSite, u"dstpSite"_s,
                                 u"select a.*  from site a where member_mid = :mid "
                                 u"order by scode, sname"_s,
                                 {u"mid"_s}, {FieldType::Text}, {m_ctx.signIn.gsMemberId}, {true});
    DBAdvGrid1->setDataSet(&cdstSite);
    DBAdvGrid2->setDataSet(&cdstSite);
    if (!opened) {
        showError(cdstSite.lastError().message);
        DBAdvGrid1->setReadOnly(true);
        AdvPanel2->setEnabled(false);
    }
    return opened;
}

bool TfrmInpScode::appendHeadOffice()
{
    if (!cdstSite.append())
        return false;
    // newRecord has set the creation values.
    cdstSite.fieldByName(u"scode"_s).setValue(kHeadOffice);
    cdstSite.fieldByName(u"sname"_s).setValue(u"본사창고"_s);
    const Result<void> posted = cdstSite.post();   // applied by applyPending
    if (!posted.ok() && !posted.error().aborted)
        showError(posted.error().message);
    return posted.ok() && cdstSite.changeCount() == 0;
}

void TfrmInpScode::cdstSiteNewRecord()
{
    setCreationValues(cdstSite, m_ctx.signIn);
    // A new row has no number yet: the boxes no longer show the row it was added after.
    showHp(QString());
    const QModelIndex current = DBAdvGrid1->currentIndex();
    if (current.isValid() && current.column() != 0)
        DBAdvGrid1->setCurrentIndex(current.siblingAtColumn(0));
}

bool TfrmInpScode::cdstSiteBeforePost(ClientDataSet &ds)
{
    if (!fIsBlank(ds.fieldByName(u"scode"_s).asString()))
        return true;
    fMsgBox(u"창고코드를 입력하세요."_s, u"입력오류"_s, MB_OK);
    return false;
}

bool TfrmInpScode::cdstSiteBeforeDelete(ClientDataSet &)
{
    // No warehouse is deleted here: documents, prices and stock name it.
    if (AdvPanel2->isEnabled())
        fMsgBox(u"창고코드는 삭제할 수 없습니다.\r\r 삭제시 (주)제림에 연락바랍니다"_s,
                u"삭제오류"_s, MB_OK);
    return false;
}

void TfrmInpScode::applyPending()
{
    if (m_closing || cdstSite.changeCount() == 0)
        return;
    const Result<int> applied = cdstSite.applyUpdates(-1);
    if (!applied.ok())
        fMsgBox(refusedSiteMessage(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
}

bool TfrmInpScode::DBAdvGrid1EditGuard(int row, const QString &field)
{
    return codeCellEditable(cdstSite, row, field, u"scode"_s,
                            u"창고코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s);
}

void TfrmInpScode::DBAdvGrid1ColChanging()
{
    const QModelIndex current = DBAdvGrid1->currentIndex();
    const bool code = !current.isValid() || current.column() == 0;
    pSetIme(code ? 0 : 1, DBAdvGrid1);
}

void TfrmInpScode::dsrcSiteDataChange()
{
    if (!cdstSite.isActive() || cdstSite.state() != ClientDataSet::State::Browse)
        return;
    showHp(cdstSite.isEmpty() ? QString() : cdstSite.fieldByName(u"sm_hp1"_s).asString());
}

void TfrmInpScode::showHp(const QString &stored)
{
    m_showingHp = true;   // what the boxes show now is no edit of the row
    showMobile(cbHp, edtHp1, edtHp2, stored);
    m_showingHp = false;
}

bool TfrmInpScode::saveForClose()
{
    m_closing = true;   // the applies below are the closing's own
    const bool blank = cdstSite.isActive() && fIsBlank(cdstSite.fieldByName(u"scode"_s).asString())
                       && fIsBlank(cdstSite.fieldByName(u"sname"_s).asString());
    // The count of warehouses follows every closing, not only "작업종료".
    const bool closed =
        saveBeforeClose(cdstSite, blank, refusedSiteMessage,
                        [this](ClientDataSet &ds) { m_ctx.signIn.giSiteCount = ds.recordCount(); });
    m_closing = closed;
    return closed;
}

}   // namespace korvo
