/*
 * Fills in the query, parameters, columns and headings of picker dialogs without running anything.
 * Values travel as parameters, never inside the SQL text. The caller completes the returned
 * arguments before opening the dialog.
 */
#include "master/materialpickers.h"

using namespace Qt::StringLiterals;

namespace korvo {

HlpOneArgs itemPickerArgs(const QString &mid, const QString &headers, const QString &widths)
{
    HlpOneArgs args;
    args.sql = u"select iname, icode from item where member_mid = :mid"_s;
    args.params = {mid};
    // Name comes before code here, the reverse of the level pickers, so headers and widths must
    // follow that order.
    args.fields = u"iname;icode"_s;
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
        // Listed in the order in which the placeholders appear in the query.
        args.params = {g1, g2};
        args.headers = u"코드;소분류명칭"_s;
        break;
    default:
        args.sql = u"select gcode4, gname4 from group4 where group3_group2_group1_gcode1 = :g1"
                   " and group3_group2_gcode2 = :g2 and group3_gcode3 = :g3 order by gcode4"_s;
        args.params = {g1, g2, g3};
        args.headers = u"코드;세분류명칭"_s;
        // Any level outside 1 to 3 lands here. Resetting it keeps the columns in step with the
        // query: 7 gives "gcode4;gname4".
        level = 4;
        break;
    }
    const QString n = QString::number(level);
    args.fields = u"gcode"_s + n + u";gname"_s + n;
    return args;
}

} // namespace korvo
