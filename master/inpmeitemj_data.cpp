// The stock and synonyms window: lists, detail rows, pickers, saving and the export.
#include "master/inpmeitemj.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "master/inpmeitem_rules.h"
#include "master/materialshared.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// 23505 is the SQLSTATE PostgreSQL gives for a unique key violation. Its text announces a reload,
// which applyOf carries out for the stock and maker rows.
QString refusedText(const DbError &error)
{
    if (error.sqlState == u"23505"_s)
        return u"이미 등록되어 있는 자료입니다.\r화면을 다시 읽습니다."_s;
    return u"저장하지 못했습니다.\r"_s + error.message;
}

}   // namespace

// Replaces the list; an empty filter loads all of the member's materials. Callers that may have an
// edit in progress flush first, since this method saves nothing of the list itself. False means
// the error has already been shown.
bool TfrmInpMeitemJ::openMaterials(const QString &nameFilter)
{
    QString sql = u"select member_mid, stitem_stcode, stname, stsize, stunit, meicode, mesupr, "
                  "mepupr, meupr1, meupr2, meupr3, meupr4, meupr5, meupr6, mtname, mtsize, "
                  "mtunit, mtbigo from meitem where member_mid = :mid"_s;
    SqlValues values{{u"mid"_s, m_ctx.signIn.gsMemberId}};
    if (!nameFilter.isEmpty()) {
        // strpos looks for the text anywhere in the name and takes it literally, so % and _ are
        // ordinary characters, unlike with LIKE. A search for "50%" finds only names that contain
        // those three characters.
        sql += u" and strpos(stname, :text) > 0"_s;
        values.append({u"text"_s, nameFilter});
    }
    sql += u" order by stname, stsize, stunit"_s;
    auto opened = openDataSet(cdstMeItem, m_host.sckiTotal(), u"dstpMeitemJ"_s, sql, values);
    if (!opened) {
        showError(opened.error().message);
        return false;
    }
    // The local index repeats the order of the query and puts stname first, which is the field
    // that findNearest in edtSearchChange compares with.
    cdstMeItem.setIndexFieldNames(u"stname;stsize;stunit"_s);
    cdstMeItem.first();
    materialsScrolled();
    return true;
}

// The flush comes first because reopening the list would drop a pending edit. If it fails, the
// current list and the button stay as they are.
void TfrmInpMeitemJ::bbtnAllOpenClick()
{
    if (!flush(cdstMeItem) || !openMaterials(QString()))
        return;
    m_allLoaded = true;
    bbtnAllOpen->setEnabled(false);
}

void TfrmInpMeitemJ::edtSearchEnter()
{
    if (!flush(cdstMeItem))
        return;
    const QString text = edtSearch->text();
    if (!openMaterials(text))
        return;
    m_allLoaded = text.isEmpty();
    bbtnAllOpen->setEnabled(!m_viewOnly && !m_allLoaded);
}

// Typing jumps within the rows already loaded and runs no query of the list. It is skipped after a
// filtered search, where the list is incomplete, and while a row is being edited, so that typing
// here does not move the cursor off an unposted row.
void TfrmInpMeitemJ::edtSearchChange(const QString &text)
{
    if (m_allLoaded && !text.isEmpty() && cdstMeItem.isActive()
        && cdstMeItem.state() == ClientDataSet::State::Browse)
        cdstMeItem.findNearest({text});
}

void TfrmInpMeitemJ::materialsScrolled()
{
    if (!cdstMeItem.isActive() || cdstMeItem.isEmpty()) {
        stsbMeitemJ->setPanelText(0, materialCountText(0, 0));
        stsbMeitemJ->setPanelText(1, QString());
    } else {
        auto text = [this](const QString &f) { return cdstMeItem.fieldByName(f).asString(); };
        stsbMeitemJ->setPanelText(0,
                                  materialCountText(cdstMeItem.recNo(), cdstMeItem.recordCount()));
        stsbMeitemJ->setPanelText(1, materialText(text(u"stitem_stcode"_s), text(u"stname"_s),
                                                  text(u"stsize"_s), text(u"stunit"_s)));
    }
    pDetailOpen();
}

void TfrmInpMeitemJ::pDetailOpen()
{
    // Pending detail changes of the material left behind are written first.
    if (!flush(cdsMJaego) || !flush(cdstmaker))
        return;
    const QString code = cdstMeItem.isActive() && !cdstMeItem.isEmpty()
                             ? cdstMeItem.fieldByName(u"stitem_stcode"_s).asString()
                             : QString();
    const SqlValues values{{u"mid"_s, m_ctx.signIn.gsMemberId}, {u"code"_s, code}};
    auto makers = openDataSet(cdstmaker, m_host.sckiTotal(), u"dstpMaker"_s,
                              u"select member_mid, stitem_stcode, mno, mname, mupr, tel from maker "
                              "where member_mid = :mid and stitem_stcode = :code order by mno"_s,
                              values);
    if (!makers) {
        showError(makers.error().message);
        return;
    }
    // Rows whose warehouse or location was deleted are kept in the list, marked.
    auto stock =
        openDataSet(cdsMJaego, m_host.sckiTotal(), u"dstpMeitemJaego"_s,
                    u"select j.member_mid, j.scode, j.stcode, j.hno, j.jaego1, j.jaego2, j.jaego3, "
                    "coalesce(s.sname, '(삭제된 창고 ' || j.scode || ')') as sname, "
                    "coalesce(h.wcode, '(삭제된 위치 ' || j.hno || ')') as wcode, "
                    "case when s.scode is null or h.hno is null then '1' else '0' end as gone "
                    "from meitemjaego j "
                    "left join site s on s.member_mid = j.member_mid and s.scode = j.scode "
                    "left join hcode h on h.member_mid = j.member_mid and h.hno = j.hno "
                    "where j.member_mid = :mid and j.stcode = :code "
                    "order by j.stcode, s.sname, h.wcode"_s,
                    values);
    if (!stock)
        showError(stock.error().message);
}

void TfrmInpMeitemJ::edtScodeButtonClick()
{
    if (!m_editMode)
        return;
    auto picked = pickInto(
        m_ctx, m_host,
        boxPickerArgs(u"select scode, sname from site where member_mid = :mid and scuse = '0'"_s,
                      m_ctx.signIn.gsMemberId, u"scode;sname"_s, u"창고코드;창고명칭"_s,
                      edtScode->text()),
        {{u"scode"_s, edtScode}, {u"sname"_s, edtSname}});
    if (!picked)
        showError(picked.error().message);
    edtWcode->setFocus();
}

void TfrmInpMeitemJ::edtWcodeButtonClick()
{
    if (!m_editMode)
        return;
    auto picked = pickInto(
        m_ctx, m_host,
        boxPickerArgs(u"select hno, wcode from hcode where member_mid = :mid order by hno"_s,
                      m_ctx.signIn.gsMemberId, u"hno;wcode"_s, u"위치코드;위치명칭"_s,
                      edtWcode->text()),
        {{u"hno"_s, edtWcode}, {u"wcode"_s, edtWname}});
    if (!picked)
        showError(picked.error().message);
}

void TfrmInpMeitemJ::btnJaegoAddClick()
{
    if (!m_editMode || !cdsMJaego.isActive() || cdstMeItem.isEmpty())
        return;
    const QString scode = edtScode->text().trimmed();
    const QString hno = edtWcode->text().trimmed();
    // Both names must be filled too. Their boxes are read only, so a code typed by hand without a
    // pick is refused while its name is empty.
    if (scode.isEmpty() || hno.isEmpty() || edtSname->text().trimmed().isEmpty()
        || edtWname->text().trimmed().isEmpty()) {
        fMsgBox(u"창고와 위치를 지정하십시오"_s, u"안내"_s, MB_OK);
        return;
    }
    if (!flush(cdsMJaego))
        return;
    // One stock row is kept per warehouse and location: if the pair is already listed, no second
    // row is added and the boxes keep their text.
    if (cdsMJaego.locate(u"scode;hno"_s, {scode, hno}))
        return;
    // beforeInsert lets a row in only while this flag is set. It is cleared before the result is
    // looked at, so that a refused append cannot leave inserting open to the grid.
    m_adding = true;
    const bool appended = cdsMJaego.append();
    m_adding = false;
    if (!appended)
        return;
    // When pDetailOpen reads a row, sname, wcode and gone are worked out from the joined tables
    // and not read from meitemjaego. They are filled by hand here so that the new row looks like a
    // loaded one before any reload.
    auto set = [this](const QString &f, const QVariant &v) {
        cdsMJaego.fieldByName(f).setValue(v);
    };
    set(u"member_mid"_s, m_ctx.signIn.gsMemberId);
    set(u"scode"_s, scode);
    set(u"sname"_s, edtSname->text());
    set(u"hno"_s, hno);
    set(u"wcode"_s, edtWname->text());
    set(u"stcode"_s, cdstMeItem.fieldByName(u"stitem_stcode"_s).asString());
    set(u"jaego1"_s, 0);
    set(u"jaego2"_s, 0);
    set(u"jaego3"_s, 0);
    set(u"gone"_s, u"0"_s);
    (void)cdsMJaego.post();
    edtWcode->clear();
    edtWname->clear();
    setDefaultWarehouse();
    dgrdJaego->setFocus();
}

void TfrmInpMeitemJ::pickClass()
{
    if (!m_editMode) {
        fMsgBox(u"수정모드로 변경하세요."_s, u"안내"_s, MB_OK);
        return;
    }
    if (cdstMeItem.isEmpty()) {
        fMsgBox(u"취급자재가 존재하지 않습니다."_s, u"안내"_s, MB_OK);
        return;
    }
    HlpOneArgs args = itemPickerArgs(m_ctx.signIn, u"구  분;구분명"_s, u"70;170"_s);
    args.fields = u"icode;iname"_s;
    args.searchText = cdstMeItem.fieldByName(u"meicode"_s).asString();
    auto picked = pickIntoRecord(m_ctx, m_host, args, cdstMeItem, {{u"icode"_s, u"meicode"_s}});
    if (!picked)
        showError(picked.error().message);
    // If the picker wrote nothing, the record stays in Browse and there is nothing to post;
    // otherwise the post reaches the server through applyOf.
    if (cdstMeItem.state() == ClientDataSet::State::Edit)
        (void)cdstMeItem.post();
}

// True means that nothing is left unsaved. The post emits afterPost, whose handler applyOf runs
// before post returns, so a row the server accepted has already left the change count. A refused
// row is still counted, giving false, and callers then stop before they replace the rows.
bool TfrmInpMeitemJ::flush(ClientDataSet &ds)
{
    if (!ds.isActive())
        return true;
    if (ds.state() != ClientDataSet::State::Browse) {
        auto posted = ds.post();
        if (!posted) {
            if (!posted.error().aborted)
                showError(posted.error().message);
            return false;
        }
    }
    return ds.changeCount() == 0;
}

void TfrmInpMeitemJ::applyOf(ClientDataSet &ds)
{
    // closeEvent sets m_closing and has the pending changes dealt with by materialsCloseAllowed,
    // so the signals raised meanwhile must not apply them a second time.
    if (m_closing || ds.changeCount() == 0)
        return;
    auto applied = ds.applyUpdates(-1);
    if (applied)
        return;
    fMsgBox(refusedText(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
    // A row another computer stored meanwhile: show what the server holds.
    if (applied.error().sqlState == u"23505"_s && &ds != &cdstMeItem) {
        // The order matters: pDetailOpen begins with flush, which answers false while a change is
        // counted. With the refused row still there, a count of 1, it would return without reading
        // anything.
        ds.cancelUpdates();
        pDetailOpen();
    }
}

void TfrmInpMeitemJ::exportToExcel()
{
    exportMaterials(dgrdMeitem, m_ctx.signIn.gsServerDate);
}

void TfrmInpMeitemJ::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        m_closing = true;   // the applies below are the closing's own
        if (!materialsCloseAllowed({&cdsMJaego, &cdstmaker, &cdstMeItem})) {
            // The window stays open, so applyOf must work again for later posts.
            m_closing = false;
            event->ignore();
            return;
        }
        for (ClientDataSet *ds : {&cdsMJaego, &cdstmaker, &cdstMeItem})
            ds->close();
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
