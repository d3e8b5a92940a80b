// The materials window: lists, search, pickers, saving, the delete rule, the usage list, the
// customer prices, opening a used slip and the export.
#include "master/inpmeitem.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/entryform.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "master/inpmeitem_rules.h"
#include "master/materialshared.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The columns of the list; the key and every column the window edits or shows.
const QString kMaterialColumns =
    u"select member_mid, stitem_stcode, stname, stsize, stunit, meicode, mesupr, mepupr, "
    "meupr1, meupr2, meupr3, meupr4, meupr5, meupr6, megcode, megcode1, megcode2, megcode3, "
    "megcode4, macode from meitem where member_mid = :mid"_s;
// The same three columns as the "order by" in openMaterials(), as an index on the client side. The
// name has to stay first: edtSearchChange() passes a single value to findNearest(), and that value
// is meant for stname.
const QString kOrder = u"stname;stsize;stunit"_s;
const QString kCancelled = u"사용자가 작업을 취소하였습니다."_s;

QString refusedApplyText(const DbError &error)
{
    return u"저장하지 못했습니다.\r"_s + error.message;
}

}   // namespace

// Fills the class code to class name map from the member's classes. refreshMaterials() runs it
// ahead of openMaterials(), so the names are current by the time the material rows are read.
void TfrmInpMeitem::openItems()
{
    auto opened =
        openDataSet(cdstItem, m_host.sckiTotal(), u"dstpItem"_s,
                    u"select icode, iname from item where member_mid = :mid order by icode"_s,
                    {{u"mid"_s, m_ctx.signIn.gsMemberId}});
    // Cleared before the result is checked, so a failed open leaves an empty map and not the names
    // of an earlier read.
    m_itemNames.clear();
    if (!opened) {
        showError(opened.error().message);
        return;
    }
    for (cdstItem.first(); !cdstItem.eof(); cdstItem.next())
        m_itemNames.insert(cdstItem.fieldByName(u"icode"_s).asString(),
                           cdstItem.fieldByName(u"iname"_s).asString());
}

// The one place that reads the material list; the open button, the search box and
// refreshMaterials() all come through here. An empty filter reads the member's whole list. It
// returns false after showing the error, and callers then leave m_allLoaded as it was.
bool TfrmInpMeitem::openMaterials(const QString &nameFilter, bool keepCode)
{
    // The code has to be taken before openDataSet() replaces the rows. It stays empty when the
    // caller does not want the position kept or there is no current row, and the list then starts
    // at its first row.
    const QString code = keepCode && cdstMeItem.isActive() && !cdstMeItem.isEmpty()
                             ? cdstMeItem.fieldByName(u"stitem_stcode"_s).asString()
                             : QString();
    // Every row is listed, those without a name too (marked in the grid) so they can be mended.
    QString sql = kMaterialColumns;
    SqlValues values{{u"mid"_s, m_ctx.signIn.gsMemberId}};
    if (!nameFilter.isEmpty()) {
        // The text is searched as typed: no wildcard, quote or double quote is special.
        sql += u" and strpos(stname, :text) > 0"_s;
        // Bound only together with the condition that names it, so the values match the parameters
        // in the text. A search for "50%" looks for exactly those three characters. Rows whose
        // stname is null fail the condition and are absent from a filtered list.
        values.append({u"text"_s, nameFilter});
    }
    sql += u" order by stname, stsize, stunit"_s;
    auto opened = openDataSet(cdstMeItem, m_host.sckiTotal(), u"dstpMeitem"_s, sql, values);
    if (!opened) {
        showError(opened.error().message);
        return false;
    }
    cdstMeItem.setIndexFieldNames(kOrder);
    if (!code.isEmpty())
        cdstMeItem.locate(u"stitem_stcode"_s, {code});
    else
        cdstMeItem.first();
    // Called by hand after the reposition so that whatever follows the current row matches the new
    // list, also when the list came back empty.
    materialsScrolled();
    return true;
}

void TfrmInpMeitem::refreshMaterials()
{
    // A half-typed row is given up here: its unposted values are dropped before the list is read
    // again.
    if (cdstMeItem.state() != ClientDataSet::State::Browse)
        cdstMeItem.cancel();
    openItems();
    openMaterials(m_allLoaded ? QString() : edtSearch->text(), true);
}

void TfrmInpMeitem::bbtnAllOpenClick()
{
    if (!openMaterials(QString(), false))
        return;
    m_allLoaded = true;
    setButtonBars(true);
}

void TfrmInpMeitem::edtSearchEnter()
{
    cdstMeItem.first();
    const QString text = edtSearch->text();
    if (!openMaterials(text, false))
        return;
    // A name search leaves part of the list; "전체자재 Open" brings the whole list back.
    m_allLoaded = text.isEmpty();
    setButtonBars(true);
}

void TfrmInpMeitem::edtSearchChange(const QString &text)
{
    // Only moves within rows already loaded. After a name search the list is partial, so the
    // nearest row there could mislead; Enter is then the way to search.
    if (!m_allLoaded || text.isEmpty() || !cdstMeItem.isActive())
        return;
    // A row being edited is left alone, because moving away from it while the user types in the
    // search box would disturb the edit.
    if (cdstMeItem.state() != ClientDataSet::State::Browse)
        return;
    cdstMeItem.findNearest({text});
}

void TfrmInpMeitem::pickCell(const QString &field)
{
    // Both pickers write into the current row, so edit mode and at least one row are required.
    if (!m_editMode || cdstMeItem.isEmpty())
        return;
    auto text = [this](const QString &name) { return cdstMeItem.fieldByName(name).asString(); };
    HlpOneArgs args;
    if (field == u"meicode"_s) {
        args = itemPickerArgs(m_ctx.signIn, u"구분명;구 분"_s, u"180;50"_s);
        args.searchText = text(u"iname"_s);
        args.resultFields = u"icode"_s;
    } else {
        // The level is the last character of the field name: "megcode3" gives 3. "megcode" ends in
        // a letter, so toInt() gives 0 and the range check below turns it away.
        const int level = field.right(1).toInt();
        if (level < 1 || level > 4)
            return;
        // Level 1 has no parent and is not refused. For level 3 with megcode1 filled and megcode2
        // blank, the text asks for the upper levels and the picker stays shut.
        const QString refusal = levelPickerRefusal(level, text(u"megcode1"_s), text(u"megcode2"_s),
                                                   text(u"megcode3"_s));
        if (!refusal.isEmpty()) {
            fMsgBox(refusal, u"안내"_s, MB_OK);
            return;
        }
        args = levelPickerArgs(level, text(u"megcode1"_s), text(u"megcode2"_s), text(u"megcode3"_s),
                               u"40;180"_s);
        args.searchText = text(field);
        // The result column carries the level too: for level 2 gcode2 is copied into megcode2 by
        // the pair given to pickIntoRecord().
        args.resultFields = u"gcode"_s + QString::number(level);
    }
    auto picked = pickIntoRecord(m_ctx, m_host, args, cdstMeItem, {{args.resultFields, field}});
    if (!picked)
        showError(picked.error().message);
    // The picked value is posted straight away, so it does not wait for the user to leave the row.
    // If the row is not in edit state there is nothing to post. An aborted post shows no second
    // message here.
    if (cdstMeItem.state() == ClientDataSet::State::Edit) {
        auto posted = cdstMeItem.post();
        if (!posted && !posted.error().aborted)
            showError(posted.error().message);
    }
}

// Works on the row about to be posted, so a changed level and the joined code are stored together.
// It accepts every post.
bool TfrmInpMeitem::meItemBeforePost(ClientDataSet &ds)
{
    // The classification code always follows its four levels.
    auto text = [&ds](const QString &name) { return ds.fieldByName(name).asString(); };
    ds.fieldByName(u"megcode"_s)
        .setValue(megcodeOf(text(u"megcode1"_s), text(u"megcode2"_s), text(u"megcode3"_s),
                            text(u"megcode4"_s)));
    return true;
}

void TfrmInpMeitem::applyPending()
{
    // This branch must come before the changeCount() test: the deleted row is still in the change
    // log, and applying it would send a second delete for a material the server no longer has.
    if (m_deletedOnServer) {
        // The delete rule removed the material on the server already.
        m_deletedOnServer = false;
        // Takes the logged delete as done without sending it. This relies on meItemBeforeDelete()
        // having applied the other changes first, since they would be taken as done as well.
        cdstMeItem.mergeChangeLog();
        showStatus();
        return;
    }
    // While the window closes, closeEvent() sees to pending changes through
    // materialsCloseAllowed(), so posts made on the way do not apply a second time.
    if (m_closing || cdstMeItem.changeCount() == 0)
        return;
    auto applied = cdstMeItem.applyUpdates(-1);
    if (!applied)
        fMsgBox(refusedApplyText(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
}

// Guards a row delete; false keeps the row. The order matters: confirm, write other pending
// changes, let the server check and delete, then set the flag that tells applyPending() not to
// send the delete again.
bool TfrmInpMeitem::meItemBeforeDelete(ClientDataSet &ds)
{
    Q_UNUSED(ds)
    if (!m_editMode || m_rangeMode)
        return false;
    if (fMsgBox(
            u"자재를 삭제하시겠습니까?  \r\r모든 전표가 삭제된 자재만 삭제가능합니다. \r\r집계내역에서도 삭제됩니다!"_s,
            u"자재삭제"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        fMsgBox(kCancelled, u"안내"_s, MB_OK);
        return false;
    }
    // Other changes are written first: the delete itself is done by the server.
    if (cdstMeItem.changeCount() > 0) {
        auto applied = cdstMeItem.applyUpdates(-1);
        if (!applied) {
            fMsgBox(refusedApplyText(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
            return false;
        }
    }
    if (!pDeleteCheck())
        return false;
    // Set only after the server has deleted the material. Set earlier, a refused delete would
    // leave the flag standing and the next ordinary change would be merged without being sent.
    m_deletedOnServer = true;
    return true;
}

bool TfrmInpMeitem::pDeleteCheck()
{
    const QString code = cdstMeItem.fieldByName(u"stitem_stcode"_s).asString();
    // Count, totals and material in one statement: nothing can start naming the material
    // between the count and the delete.
    auto done = m_host.SQLConnection().query(u"select korvo_meitem_delete($1, $2)"_s,
                                             {m_ctx.signIn.gsMemberId, code});
    if (!done) {
        showError(done.error().message);
        return false;
    }
    // The function returns how many uses it found. With 3, nothing was deleted and the user is
    // pointed to the two panels; with 0 the material is already gone from the server when this
    // returns.
    if (done->value(0, 0).toLongLong() > 0) {
        fMsgBox(
            u" 해당자재는 전표에서 이미 사용하였습니다. \r\r사용현황조회/거래처별 적용단가를 참조하세요."_s,
            u"자재삭제"_s, MB_OK);
        return false;
    }
    fMsgBox(u"삭제 완료!"_s, u"자재삭제"_s, MB_OK);
    return true;
}

// One button both opens and closes the panel, and the panel's visibility is the state it goes by.
// Hiding also closes the dataset, so the rows of an earlier material do not linger.
void TfrmInpMeitem::bbtnUseClick()
{
    if (pnlUse->isVisible()) {
        pnlUse->hide();
        bbtnUse->setText(u"사용현황조회"_s);
        cdstFind.close();
        setButtonBars(true);
        return;
    }
    if (fMsgBox(u"자재 사용 현황을 조회 하시겠습니까?  \r\r조회시 자재검색 속도 저하됩니다."_s,
                u"자재사용현황조회!"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        fMsgBox(kCancelled, u"안내"_s, MB_OK);
        return;
    }
    pnlUse->show();
    bbtnUse->setText(u"조회 중!"_s);
    setButtonBars(true);
    pUseOpen();
}

// Without a current material the query still runs, with an empty code, so the list of the previous
// material is replaced.
void TfrmInpMeitem::pUseOpen()
{
    const QString code = cdstMeItem.isActive() && !cdstMeItem.isEmpty()
                             ? cdstMeItem.fieldByName(u"stitem_stcode"_s).asString()
                             : QString();
    // The date comes twice: udate as stored, which openUsageRow() hands on as date8, and udatetext
    // for reading, where "20240315" becomes "2024.03.15".
    auto opened = openDataSet(
        cdstFind, m_host.sckiTotal(), u"dstpMeitemFind1"_s,
        u"select gubn, scode, sname, udate, num, ccode, cscode, upr, substr(udate, 1, 4) || '.' || "
        "substr(udate, 5, 2) || '.' || substr(udate, 7, 2) as udatetext "
        "from korvo_meitem_usage(:mid, :code)"_s,
        {{u"mid"_s, m_ctx.signIn.gsMemberId}, {u"code"_s, code}});
    if (!opened)
        showError(opened.error().message);
}

void TfrmInpMeitem::bbtnCustUprClick()
{
    if (pnlCustUpr->isVisible()) {
        pnlCustUpr->hide();
        bbtnCustUpr->setText(u"거래처별 적용단가"_s);
        cdsCustUpr.close();
        setButtonBars(true);
        return;
    }
    if (fMsgBox(u"거래처별 적용단가를 조회 하시겠습니까?  \r\r조회시 검색속도가 저하됩니다."_s,
                u"자재사용현황조회!"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        fMsgBox(kCancelled, u"안내"_s, MB_OK);
        return;
    }
    pnlCustUpr->show();
    bbtnCustUpr->setText(u"조회 중!"_s);
    setButtonBars(true);
    pCustUprOpen();
}

void TfrmInpMeitem::pCustUprOpen()
{
    const QString code = cdstMeItem.isActive() && !cdstMeItem.isEmpty()
                             ? cdstMeItem.fieldByName(u"stitem_stcode"_s).asString()
                             : QString();
    // The applied price column of each customer, named as the member names its prices. Values
    // are bound in the order the text names them.
    SqlValues values;
    // Parameter names count from 1 and the array from 0: :n1 takes gsUprNames[0] and :n8 takes
    // gsUprNames[7].
    for (int k = 0; k < 8; ++k)
        values.append({u"n"_s + QString::number(k + 1), m_ctx.signIn.gsUprNames[k]});
    values.append({u"mid"_s, m_ctx.signIn.gsMemberId});
    values.append({u"code"_s, code});
    // The two case lists must stay in step, since uprchk picks both the price's name and its
    // column: '2' gives :n3 with meupr1, '7' gives :n8 with meupr6. An uprchk outside '0' to '7'
    // yields null for both. The cast cuts names longer than ten characters. Site and material are
    // left joins, so a price row without them is still listed; one without its customer is not.
    auto opened = openDataSet(
        cdsCustUpr, m_host.sckiTotal(), u"dstpMeitemFind5"_s,
        u"select c.ccode, c.cname, u.cuscode as scode, s.sname, "
        "cast(case c.uprchk when '0' then :n1 when '1' then :n2 when '2' then :n3 "
        "when '3' then :n4 when '4' then :n5 when '5' then :n6 when '6' then :n7 "
        "when '7' then :n8 end as varchar(10)) as uprname, "
        "case c.uprchk when '0' then m.mesupr when '1' then m.mepupr when '2' then m.meupr1 "
        "when '3' then m.meupr2 when '4' then m.meupr3 when '5' then m.meupr4 "
        "when '6' then m.meupr5 when '7' then m.meupr6 end as meupr, "
        "coalesce(u.cuupr1, 0) as upr1, coalesce(u.cuupr3, 0) as upr3, "
        "coalesce(u.cuupr4, 0) as upr4, coalesce(u.cuupr7, 0) as upr7 "
        "from custupr u "
        "join customer c on c.member_mid = u.customer_member_mid and c.ccode = u.customer_ccode "
        "left join site s on s.member_mid = u.customer_member_mid and s.scode = u.cuscode "
        "left join meitem m on m.member_mid = u.customer_member_mid "
        "and m.stitem_stcode = u.stitem_stcode "
        "where u.customer_member_mid = :mid and u.stitem_stcode = :code "
        "order by c.ccode, c.cname, u.cuscode, s.sname"_s,
        values);
    if (!opened)
        showError(opened.error().message);
}

// Turns the row's kind into a form through usageTarget(), opens that form, and hands it the slip's
// keys. A kind that has no form ends quietly.
void TfrmInpMeitem::openUsageRow()
{
    if (!cdstFind.isActive() || cdstFind.isEmpty())
        return;
    auto text = [this](const QString &name) {
        return cdstFind.fieldByName(name).asString().trimmed();
    };
    const UsageTarget target = usageTarget(text(u"gubn"_s));
    if (target.formName.isEmpty())
        return;
    QWidget *w = m_host.openForm(target.formName, target.caption);
    // The cast also gives null when openForm() returned no window, so one test covers a missing
    // form and a form that cannot be positioned on a slip.
    auto *entry = qobject_cast<EntryForm *>(w);
    if (!entry) {
        fMsgBox(target.caption + u" 화면은 아직 준비되지 않았습니다."_s, u"안내"_s, MB_OK);
        return;
    }
    OpenAtDoc doc;
    doc.warehouse = text(u"scode"_s);
    doc.warehouseName = text(u"sname"_s);
    doc.customer = text(u"ccode"_s);
    doc.site = text(u"cscode"_s);
    doc.date8 = text(u"udate"_s);
    doc.number = text(u"num"_s);
    doc.slipKind = target.slipKind;
    entry->openAt(doc);
    // Comes last, after the slip has been handed over: this window frees itself when closed, so no
    // member may be used after this call.
    closeMdiChild(this);
}

void TfrmInpMeitem::exportToExcel()
{
    exportMaterials(dgrdMeitem, m_ctx.signIn.gsServerDate);
}

void TfrmInpMeitem::closeEvent(QCloseEvent *event)
{
    // Once a close has gone through, m_closing stays true, so a repeated close event skips the
    // checks and goes straight to the base class.
    if (!m_closing && cdstMeItem.isActive()) {
        m_closing = true;   // the applies below are the closing's own
        if (!materialsCloseAllowed({&cdstMeItem})) {
            // The window stays open, so the flag is taken back; otherwise applyPending() would go
            // on skipping later posts.
            m_closing = false;
            event->ignore();
            return;
        }
        for (ClientDataSet *ds : {&cdstMeItem, &cdstItem, &cdstFind, &cdsCustUpr, &cdsSql})
            ds->close();
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
