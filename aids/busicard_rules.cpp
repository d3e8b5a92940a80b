/*
 * Builds and reads the "[code] name" entries of the group box and turns typed e-mail and page text
 * into targets for the shell. Both target functions answer with empty text when they refuse the
 * input, so callers test for that before opening anything.
 */
#include "aids/busicard_rules.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

QString cardGroupEntry(const QString &code, const QString &name)
{
    return u"["_s + code + u"] "_s + name;
}

QString cardGroupCode(const QString &entry)
{
    const int open = entry.indexOf(u'[');
    // The search starts after "[", so a "]" further left is ignored.
    const int close = entry.indexOf(u']', open + 1);
    if (open < 0 || close < 0)
        return {};
    return entry.mid(open + 1, close - open - 1);
}

int cardGroupIndex(const QStringList &entries, const QString &code)
{
    // Blanks are trimmed on both sides of the comparison, so "01 " finds "[01] name".
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (cardGroupCode(entries.at(i)).trimmed() == wanted)
            return i;
    }
    return -1;
}

QString cardMailTarget(const QString &email)
{
    const QString address = email.trimmed();
    // One address: no blanks, no further header or second address smuggled in.
    if (address.isEmpty() || address.contains(u' ') || address.contains(u'?')
        || address.contains(u',') || address.contains(u';') || !address.contains(u'@'))
        return {};
    return u"mailto:"_s + address;
}

QString cardPageTarget(const QString &url)
{
    QString text = url.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(u"://"_s))
        text.prepend(u"http://"_s);
    const QUrl parsed(text, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty()
        || (scheme != u"http"_s && scheme != u"https"_s))
        return {};
    return parsed.toString();
}

}   // namespace korvo
