/*
 * Fixed rules and texts of the materials window, kept free of widgets and database: every function
 * works from its arguments alone. They decide when a classification picker is refused, how the
 * joined code is built, which entry window shows a kind of slip, and how the status texts read. An
 * empty text or form name means there is nothing to refuse or to open.
 */
#include "master/inpmeitem_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

}   // namespace

QString levelPickerRefusal(int level, const QString &g1, const QString &g2, const QString &g3)
{
    switch (level) {
    case 2:
        return blank(g1) ? u" 대분류를 선택한 후 작업하십시오."_s : QString();
    case 3:
        return blank(g1) || blank(g2) ? u" 대분류/중분류를 선택한 후 작업하십시오."_s : QString();
    case 4:
        return blank(g1) || blank(g2) || blank(g3)
                   ? u" 대분류/중분류/소분류를 선택한 후 작업하십시오."_s
                   : QString();
    default:
        return {};
    }
}

// Blank levels add nothing: "01", "02 ", "" and "" give "0102".
QString megcodeOf(const QString &g1, const QString &g2, const QString &g3, const QString &g4)
{
    return g1.trimmed() + g2.trimmed() + g3.trimmed() + g4.trimmed();
}

UsageTarget usageTarget(const QString &kind)
{
    struct Entry
    {
        QString kind;
        UsageTarget target;
    };
    // Damage and disposal share one form and differ in tab and slip kind; the other rows leave
    // slipKind at 0. Kinds are compared whole after trimming, so " 입고 " matches and a longer text
    // does not.
    static const Entry entries[] = {
        {u"견적"_s, {u"frmInpEst"_s, u"견적서"_s, -1}},
        {u"발주"_s, {u"frmInpOrd"_s, u"발주서"_s, -1}},
        {u"납품"_s, {u"frmInpSup"_s, u"거래명세서"_s, -1}},
        {u"입고"_s, {u"frmInpWar"_s, u"입고"_s, -1}},
        {u"의뢰"_s, {u"frmInpFav"_s, u"견적의뢰서"_s, -1}},
        {u"반입"_s, {u"frmInpHin"_s, u"반품입고"_s, -1}},
        {u"반출"_s, {u"frmInpGiv"_s, u"반품출고"_s, -1}},
        {u"파손"_s, {u"frmInpLos"_s, u"파손/폐기"_s, 0, 18}},
        {u"폐기"_s, {u"frmInpLos"_s, u"파손/폐기"_s, 1, 17}},
    };
    for (const Entry &e : entries) {
        if (e.kind == kind.trimmed())
            return e.target;
    }
    return {};
}

QString materialCountText(int recNo, int count)
{
    return u"※자재갯수 : "_s + QString::number(recNo) + u" / "_s + QString::number(count);
}

QString materialText(const QString &code, const QString &name, const QString &size,
                     const QString &unit)
{
    return u" [ "_s + code + u" ] [ "_s + name + u" ] [ "_s + size + u" ] [ "_s + unit + u" ]"_s;
}

}   // namespace korvo
