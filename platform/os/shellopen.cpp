/*
 * Checks an address against a short list of schemes and hands it to a separately started program.
 * mailTo goes through openUrl, which calls isAllowed first, so web and mail addresses meet the
 * same check. The opener name and the last error are function-local statics shared by the whole
 * process.
 */
#include "platform/os/shellopen.h"

#include <QProcess>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString &opener()
{
    static QString program = u"xdg-open"_s;
    return program;
}

QString &errorText()
{
    static QString text;
    return text;
}

}   // namespace

bool ShellOpen::isAllowed(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"mailto"_s)
        return !url.path().isEmpty();
    // A host is required, so "https:page" is refused although its scheme is listed.
    return (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

bool ShellOpen::openUrl(const QString &address)
{
    if (!isAllowed(address)) {
        errorText() = u"refused address: "_s + address;
        return false;
    }
    // The address is one argument of the opener, never a shell command line.
    if (!QProcess::startDetached(opener(), {address.trimmed()})) {
        errorText() = u"cannot start "_s + opener();
        return false;
    }
    // Success clears the text, so lastError() does not repeat an earlier refusal.
    errorText().clear();
    return true;
}

bool ShellOpen::mailTo(const QString &address)
{
    return openUrl(u"mailto:"_s + address.trimmed());
}

QString ShellOpen::lastError()
{
    return errorText();
}

void ShellOpen::setOpener(const QString &program)
{
    opener() = program.isEmpty() ? u"xdg-open"_s : program;
}

}   // namespace korvo
