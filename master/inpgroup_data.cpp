// The classification window's data: its connection to the base server, the three levels, the
// member's declared classes and the server functions that change them.
#include "master/inpgroup.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"

#include <algorithm>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The member's classes with their names; a class whose codes the classification no longer
// holds is listed with empty names, so it can still be removed.
const QString kMemberGroups =
    u" select m.*, g1.gname1, g2.gname2, g3.gname3  from  membergroup m "
    u"   left join group1 g1 on m.gcode1 = g1.gcode1 "
    u"   left join group2 g2 on m.gcode1 = g2.group1_gcode1 and m.gcode2 = g2.gcode2 "
    u"   left join group3 g3 on m.gcode1 = g3.group2_group1_gcode1 and m.gcode2 = g3.group2_gcode2"
    u"                      and m.gcode3 = g3.gcode3 "
    u" where m.member_mid = :mid "
    u" order by gcode0, gcode1, gcode2, gcode3 "_s;

// The code of a check-list item "[code]name".
QString itemCode(const QString &text)
{
    // For "[012]pipe" the closing bracket is at 4, so mid(1, 3) gives "012". Text without a
    // leading "[" or without a "]" gives an empty string. The first "]" ends the code, so brackets
    // inside the name do not matter.
    if (!text.startsWith(u'['))
        return {};
    const qsizetype end = text.indexOf(u']');
    return end < 0 ? QString() : text.mid(1, end - 1);
}

}   // namespace

// Binds the grids, opens level 1, lets it pull in levels 2 and 3, and last reads the member's own
// list. A failed connection or query is shown in a message but not carried in the result, which is
// a success either way.
Result<void> TfrmInpGroup::FormCreate()
{
    // A menu tag of 1 means view only. The click handlers test the flag again, since Ctrl+Delete
    // reaches btnDeleteClick without the button.
    m_viewOnly = m_host.menuTag(u"mitmMemGrp"_s) == 1;
    AdvGlowButton1->setEnabled(!m_viewOnly);
    btnDelete->setEnabled(!m_viewOnly);
    dgrdGroup->setDataSet(&cdstGroup);
    dgrdGroup1->setDataSet(&cdstGroup1);
    dgrdGroup2->setDataSet(&cdstGroup2);
    if (!connectBase())
        return {};
    m_filling = true;   // level 2 and 3 follow once level 1 is open
    const bool opened = fCdsOpen(&sckiTotalBase, cdstGroup1, u"dstpFind1"_s,
                                 u" select *  from  group1  order by gcode1"_s, {}, {}, {}, {});
    m_filling = false;
    if (!opened)
        showError(cdstGroup1.lastError().message);
    else
        dsrcGroup1DataChange();
    openMemberGroups();
    return {};
}

bool TfrmInpGroup::connectBase()
{
    // An open connection is kept. Otherwise pConnect gets the sign-in's base host as HostName, and
    // a failure is shown here, so the caller need only stop.
    if (SQLConnectionB.connected())
        return true;
    const Result<void> connected =
        pConnect(SQLConnectionB, u"HostName= "_s + m_ctx.signIn.gsBaseHost);
    if (!connected.ok())
        showError(connected.error().message);
    return connected.ok();
}

void TfrmInpGroup::openMemberGroups()
{
    if (!fCdsOpen(&sckiTotalBase, cdstGroup, u"dstpMemGroup"_s, kMemberGroups, {u"mid"_s},
                  {FieldType::Text}, {m_ctx.signIn.gsMemberId}, {true}))
        showError(cdstGroup.lastError().message);
}

void TfrmInpGroup::dsrcGroup1DataChange()
{
    if (m_filling)
        return;
    m_filling = true;
    // With no level 1 row the query still runs, with an empty code, so that level 2 does not keep
    // the rows of an earlier class.
    const QString gcode1 =
        cdstGroup1.isEmpty() ? QString() : cdstGroup1.fieldByName(u"gcode1"_s).asString();
    const bool opened = fCdsOpen(&sckiTotalBase, cdstGroup2, u"dstpFind2"_s,
                                 u" select *  from  group2  where        group1_gcode1 = :g1"
                                 u" order by group1_gcode1, gcode2 "_s,
                                 {u"g1"_s}, {FieldType::Text}, {gcode1}, {true});
    // The flag has to be cleared before dsrcGroup2DataChange is called, or that call would return
    // at once. It is called by hand because scroll events raised during the open were ignored.
    m_filling = false;
    if (!opened)
        showError(cdstGroup2.lastError().message);
    dsrcGroup2DataChange();
}

void TfrmInpGroup::dsrcGroup2DataChange()
{
    if (m_filling)
        return;
    // The old items go first, so that a failed query below cannot leave another class's items on
    // show to be ticked and added.
    chklGroup3->clear();
    chkAll->setChecked(false);
    if (!cdstGroup2.isActive() || cdstGroup2.isEmpty()) {
        cdstGroup3.close();
        return;
    }
    // Both codes come from the level 2 row, so they belong together whatever row level 1 stands
    // on. AdvGlowButton1Click reads them the same way.
    const QString gcode1 = cdstGroup2.fieldByName(u"group1_gcode1"_s).asString();
    const QString gcode2 = cdstGroup2.fieldByName(u"gcode2"_s).asString();
    if (!fCdsOpen(&sckiTotalBase, cdstGroup3, u"dstpFind3"_s,
                  u" select *  from  group3  where group2_group1_gcode1 = :g1"
                  u"   and group2_gcode2 = :g2"
                  u" order by group2_group1_gcode1, group2_gcode2, gcode3  "_s,
                  {u"g1"_s, u"g2"_s}, {FieldType::Text, FieldType::Text}, {gcode1, gcode2},
                  {true, true})) {
        showError(cdstGroup3.lastError().message);
        return;
    }
    for (cdstGroup3.first(); !cdstGroup3.eof(); cdstGroup3.next()) {
        auto *item =
            new QListWidgetItem(u"["_s + cdstGroup3.fieldByName(u"gcode3"_s).asString() + u"]"_s
                                    + cdstGroup3.fieldByName(u"gname3"_s).asString(),
                                chklGroup3);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TfrmInpGroup::AdvGlowButton1Click()
{
    if (m_viewOnly || !cdstGroup2.isActive() || cdstGroup2.isEmpty())
        return;
    QStringList codes;
    for (int i = 0; i < chklGroup3->count(); ++i) {
        if (chklGroup3->item(i)->checkState() == Qt::Checked)
            codes << itemCode(chklGroup3->item(i)->text());
    }
    if (codes.isEmpty()) {
        fMsgBox(u" 분류를 선택한 후 작업하시시오."_s, u"안내"_s, MB_OK);
        return;
    }
    if (fMsgBox(u"선택한 분류를 추가 하시겠습니까?"_s, u"추가"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    const QString gcode1 = cdstGroup2.fieldByName(u"group1_gcode1"_s).asString();
    const QString gcode2 = cdstGroup2.fieldByName(u"gcode2"_s).asString();
    QStringList refused;
    // Each class is sent in its own call, so a refused one does not stop those after it. Its code
    // and the server's message are kept for report at the end.
    for (const QString &code : std::as_const(codes)) {
        // This compares with the list as last read, and a class counts as declared already when
        // its row has "00" in gcode0. If the list is not open, the check is skipped and each
        // ticked class is sent.
        if (cdstGroup.isActive()
            && cdstGroup.locate(u"gcode0;gcode1;gcode2;gcode3"_s, {u"00"_s, gcode1, gcode2, code}))
            continue;   // declared already
        const Result<QueryResult> added =
            SQLConnectionB.query(u"select korvo_membergroup_add($1, $2, $3)"_s,
                                 {gcode1, gcode2, code});
        if (!added.ok())
            refused << u"["_s + code + u"] "_s + added.error().message;
    }
    // The list is read again before refusals are shown, so that it already holds the added classes
    // behind the message.
    openMemberGroups();
    report(refused);
}

void TfrmInpGroup::btnDeleteClick()
{
    // The list is read only: a declaration leaves it through the server function, and the list
    // is read again afterwards.
    if (m_viewOnly || !cdstGroup.isActive() || cdstGroup.isEmpty())
        return;
    if (fMsgBox(u"선택한 분류를 삭제 하시겠습니까?"_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // The position is noted because the reload loses it. After deleting row 5 of 5, min(5, 4)
    // picks row 4; after deleting row 2 of 5, row 2 is the class that followed it.
    const int row = cdstGroup.recNo();
    if (!removeCurrent())
        return;
    openMemberGroups();
    if (cdstGroup.isActive() && !cdstGroup.isEmpty())
        (void)cdstGroup.setRecNo(std::min(row, cdstGroup.recordCount()));
}

bool TfrmInpGroup::removeCurrent()
{
    // The values must stand in the order of $1 to $4. gcode0 is read from the row rather than
    // assumed to be "00", so rows with another value there are addressed correctly too.
    QVariantList key;
    for (const char16_t *name : {u"gcode0", u"gcode1", u"gcode2", u"gcode3"})
        key << cdstGroup.fieldByName(QString::fromUtf16(name)).asString();
    const Result<QueryResult> removed =
        SQLConnectionB.query(u"select korvo_membergroup_delete($1, $2, $3, $4)"_s, key);
    if (!removed.ok()) {
        // Returning false makes btnDeleteClick skip the reload, so the list and its current row
        // stay as they were.
        report({removed.error().message});
        return false;
    }
    return true;
}

void TfrmInpGroup::report(const QStringList &refused)
{
    if (!refused.isEmpty())
        fMsgBox(u"다음 분류는 저장되지 않았습니다.\r"_s + refused.join(u'\r'), u"저장오류"_s,
                MB_OK | MB_ICONERROR);
}

}   // namespace korvo
