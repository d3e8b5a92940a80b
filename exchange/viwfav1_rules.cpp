/*
 * Builds the title and date of an estimate and holds the statements that read received requests
 * and their lines.
 */
#include "exchange/viwfav1_rules.h"

#include "app/core/commproc.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr int kViwFav1TitleWidth = 40;   // estmast.emtitle, characters
constexpr int kViwFav1RequestTitleCut = 35;

// The first n characters of `text`, never splitting a surrogate pair.
QString viwFav1Cut(const QString &text, int n)
{
    if (n <= 0)
        return {};
    int units = 0;
    int chars = 0;
    while (units < text.size() && chars < n) {
        // A surrogate pair is one character of two units. A lone high surrogate at the very end
        // takes one unit, so units stays within the text.
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
        ++chars;
    }
    return text.left(units);
}

}   // namespace

QString favEstimateTitle(const QString &requestTitle, bool registeredNow)
{
    if (!registeredNow)
        return viwFav1Cut(requestTitle, kViwFav1RequestTitleCut) + u"의 견적"_s;
    const QString head = u"'"_s;
    const QString tail = u"' 에 대한 견적입니다"_s;
    // The head has 1 character and the tail 12, which leaves 40 - 13 = 27 for the request's title.
    // The other branch gives at most 35 + 4 = 39.
    const int room = kViwFav1TitleWidth - int(head.size() + tail.size());
    return head + viwFav1Cut(requestTitle, room) + tail;
}

QString favEstimateDate(int year, int month, int day)
{
    return QString::number(year).rightJustified(4, u'0')
           + QString::number(month).rightJustified(2, u'0')
           + QString::number(fDayClamp(year, month, day)).rightJustified(2, u'0');
}

// One server statement for the whole list (see docs/list-queries.md).
const QString kViwFav1ListSql =
    u"select * from korvo_quotation_inbox(:p_first) order by aedate desc, aeno, aescode, aefmid"_s;

// seqno runs without gaps while fdsno keeps the stored number: lines stored as 2 and 5 get seqno 1
// and 2.
const QString kViwFav1LinesSql =
    u"select row_number() over (order by l.sno) as seqno, l.sno as fdsno, l.stname, l.stsize, "
    "l.stunit, l.qty as fdqty, l.udate as fdudate, l.remark as fdremark, l.brand as fdbrand "
    "from korvo_received_lines('quotation', :fmid, :scode, :date, :no) l order by l.sno"_s;

}   // namespace korvo
