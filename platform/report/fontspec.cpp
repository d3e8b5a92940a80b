#include "platform/report/fontspec.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo::report {

QString FontSpec::drawingFamily() const
{
    if (family.startsWith(u"Nanum"_s))
        return family;
    if (family.endsWith(u'체'))
        return u"NanumGothicCoding"_s;
    if (family == u"바탕"_s || family == u"궁서"_s)
        return u"NanumMyeongjo"_s;
    return u"NanumGothic"_s;
}

QFont FontSpec::font() const
{
    QFont f(drawingFamily());
    // NanumGothicCoding lacks some Hanja ("外"); NanumGothic draws them, so that no face from
    // outside the Nanum families is picked (and embedded) for them.
    if (f.family() == u"NanumGothicCoding"_s)
        f.setFamilies({u"NanumGothicCoding"_s, u"NanumGothic"_s});
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QString FontSpec::key() const
{
    return u"%1|%2|%3%4%5"_s.arg(family)
        .arg(size)
        .arg(bold ? u'b' : u'-')
        .arg(italic ? u'i' : u'-')
        .arg(underline ? u'u' : u'-');
}

}   // namespace korvo::report
