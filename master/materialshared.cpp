/*
 * Supports the material windows at three points: filling picker arguments, exporting the grid, and
 * saving before closing. The picker functions only build arguments, which the caller completes and
 * runs. Export and closing both ask the user first where something is at stake, and a refusal
 * leaves the data as it is. The close check works through a list of datasets and gives one answer
 * for them all.
 */
#include "master/materialshared.h"

#include "app/lookups/lookups.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workbookexport.h"

using namespace Qt::StringLiterals;

namespace korvo {

HlpOneArgs itemPickerArgs(const SignInState &signIn, const QString &headers, const QString &widths)
{
    // The shared lookup supplies the query; headers and widths are replaced afterwards, so the
    // window's own values win.
    HlpOneArgs args = lookupArgs(Lookup::MaterialClass, signIn);
    args.headers = headers;
    args.widths = widths;
    return args;
}

HlpOneArgs levelPickerArgs(int level, const QString &g1, const QString &g2, const QString &g3,
                           const QString &widths)
{
    HlpOneArgs args;
    args.widths = widths;
    switch (level) {
    case 1:
        args.sql = u"select gcode1, gname1 from group1 order by gcode1"_s;
        args.headers = u"코드;대분류명"_s;
        break;
    case 2:
        args.sql = u"select gcode2, gname2 from group2 where group1_gcode1 = :g1 order by gcode2"_s;
        args.params = {g1};
        args.headers = u"코드;중분류명칭"_s;
        break;
    case 3:
        args.sql = u"select gcode3, gname3 from group3 where group2_group1_gcode1 = :g1"
                   " and group2_gcode2 = :g2 order by gcode3"_s;
        args.params = {g1, g2};
        args.headers = u"코드;소분류명칭"_s;
        break;
    default:
        args.sql = u"select gcode4, gname4 from group4 where group3_group2_group1_gcode1 = :g1"
                   " and group3_group2_gcode2 = :g2 and group3_gcode3 = :g3 order by gcode4"_s;
        args.params = {g1, g2, g3};
        args.headers = u"코드;세분류명칭"_s;
        // Level 0 or 5 is handled as 4, and the reset makes the column names below match this
        // query.
        level = 4;
        break;
    }
    // Level 2 gives "gcode2;gname2".
    const QString n = QString::number(level);
    args.fields = u"gcode"_s + n + u";gname"_s + n;
    return args;
}

// The query must take exactly one parameter, the member id. The fixed widths describe two columns,
// so fields and headers should name two each. The same fields are both shown and returned.
HlpOneArgs boxPickerArgs(const QString &sql, const QString &mid, const QString &fields,
                         const QString &headers, const QString &searchText)
{
    HlpOneArgs args;
    args.sql = sql;
    args.params = {mid};
    args.fields = fields;
    args.headers = headers;
    args.widths = u"60;170"_s;
    args.resultFields = fields;
    args.searchText = searchText;
    return args;
}

void exportMaterials(const QTableView *grid, const QString &serverDate)
{
    // The date becomes part of the file name, and the question shows the full path before anything
    // is written.
    const QString name = u"취급자재정보("_s + serverDate + u").xls"_s;
    if (fMsgBox(u"취급자재를 Excel 로 저장하시겠습니까? \r\r"_s + excelExportPath(name)
                    + u" 로 저장됩니다. "_s,
                u"취급자재저장!"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    exportGridToExcel(grid, name);
}

bool materialsCloseAllowed(const QList<ClientDataSet *> &sets)
{
    bool saved = true;
    // A failure does not end the loop: the remaining sets are still saved, in list order, and the
    // user is asked once at the end.
    for (ClientDataSet *ds : sets) {
        if (!ds->isActive())
            continue;
        if (ds->state() != ClientDataSet::State::Browse) {
            auto posted = ds->post();
            if (!posted) {
                // An aborted post gives no message here but still leads to the question below.
                if (!posted.error().aborted)
                    showError(posted.error().message);
                saved = false;
                // The set's other pending changes are not applied while its current row is
                // unposted.
                continue;
            }
        }
        if (ds->changeCount() > 0) {
            auto applied = ds->applyUpdates(-1);
            if (!applied) {
                fMsgBox(u"저장하지 못했습니다.\r"_s + applied.error().message, u"저장오류"_s,
                        MB_OK | MB_ICONERROR);
                saved = false;
            }
        }
    }
    if (!saved
        && fMsgBox(u"저장되지 않은 자료가 있습니다.\r저장하지 않고 닫으시겠습니까?"_s, u"종료"_s,
                   MB_YESNO | MB_ICONQUESTION)
               != IDYES)
        return false;
    // Drops what could not be saved, with the user's consent. The sets stay open; closing them is
    // left to the caller.
    for (ClientDataSet *ds : sets) {
        if (ds->isActive())
            ds->cancelUpdates();
    }
    return true;
}

}   // namespace korvo
