/*
 * Turns the gathered version facts into one decision, without touching disk or network itself. The
 * name and address checks are also used by the caller before it downloads, so both sides apply the
 * same rules. Unless an update or a stop is chosen, the default outcome lets the program run on.
 */
#include "app/signin/updatecheck_rules.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

QString updateServerUnreachableText()
{
    return u"업데이트 서버에 연결할 수 없습니다!\r\r다시 한번 연결을 시도해 주십시오"_s;
}

QString updateServerErrorCaption()
{
    return u"업데이트 에러"_s;
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return false;
    for (const QChar c : name) {
        // The colon is refused too, so "C:x.exe" cannot pass as a drive-relative name.
        if (c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':')
            return false;
    }
    return true;
}

bool isAllowedUpdateSource(const QString &address)
{
    // Tested before parsing, since a bare path has no scheme and would be refused below.
    if (address.startsWith(u'/'))
        return true;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return !url.host().isEmpty();
    if (scheme == u"file"_s)
        return !url.path().isEmpty();
    return false;
}

UpdateDecision decideUpdate(const UpdateFacts &facts)
{
    UpdateDecision d;
    // A blank version counts as 0 and stays comparable: installed 0 against published 1.2 leads to
    // an update.
    const bool comparable = facts.installed >= 0 && facts.published > 0;
    if (comparable && facts.installed >= facts.published) {
        d.deleteLeftOverIni = true;
        return d;
    }
    if (comparable) {
        // The updater must stay inside the exe folder, and a download must come from a source
        // we trust; otherwise nothing is given up and the program runs on.
        const QString url = facts.serverDir + facts.exeDirUp;
        // With the updater present nothing is downloaded, so its address is not checked.
        if (!isPlainFileName(facts.exeDirUp)
            || (!facts.updaterPresent && !isAllowedUpdateSource(url))) {
            d.message = updateServerUnreachableText();
            d.caption = updateServerErrorCaption();
            return d;
        }
        d.outcome = UpdateOutcome::Update;
        d.clearSignInKey = true;
        d.updaterName = facts.exeDirUp;
        if (!facts.updaterPresent)
            d.updaterUrl = url;
        return d;
    }
    // Reached only when a version is negative; a published 0 falls through and runs on with a
    // message.
    if (facts.fileRead && facts.published != 0) {
        d.outcome = UpdateOutcome::Stop;
        d.message = u"서버에 연결할 수 없습니다!\r\r다시 한번 연결을 시도해 주십시오"_s;
        d.caption = u"경고"_s;
        return d;
    }
    d.message = updateServerUnreachableText();
    d.caption = updateServerErrorCaption();
    return d;
}

}   // namespace korvo
