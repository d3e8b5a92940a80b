/*
 * Holds two address checks: one admits local files and https addresses with a host, the other
 * tells whether a target belongs to the same site as a page.
 */
#include "platform/ui/hiddenpage.h"

using namespace Qt::StringLiterals;

namespace korvo {

HiddenPage::~HiddenPage() = default;

bool allowedPageUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (url.isLocalFile())
        return true;
    return url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0 && !url.host().isEmpty();
}

bool sameSite(const QUrl &page, const QUrl &target)
{
    if (!page.isValid() || !target.isValid())
        return false;
    if (page.isLocalFile() || target.isLocalFile())
        return page.isLocalFile() && target.isLocalFile();
    // Pages the engine makes itself (a blank new window) stay allowed.
    if (target.toString() == u"about:blank"_s)
        return true;
    // A port left out counts as 443, so an https address matches the same one with 443 written
    // out.
    return page.scheme().compare(target.scheme(), Qt::CaseInsensitive) == 0
           && page.host().compare(target.host(), Qt::CaseInsensitive) == 0
           && page.port(443) == target.port(443);
}

}   // namespace korvo
