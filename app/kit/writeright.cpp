/*
 * Decides from menu rights whether the user may write a kind of document. Each factory pairs a
 * menu entry with the phrase that begins the refusal text; checkMayWrite shows that text when
 * mayWrite says no.
 */
#include "app/kit/writeright.h"

#include "app/host/formhost.h"
#include "platform/ui/msgbox.h"

using namespace Qt::StringLiterals;

namespace korvo {

MadeDocument madeStatement()
{
    return {u"mitmSup"_s, u"거래명세서를"_s};
}
MadeDocument madeEstimate()
{
    return {u"mitmEstimate"_s, u"견적서를"_s};
}
MadeDocument madeGoodsReceipt()
{
    return {u"mitmWar"_s, u"입고전표를"_s};
}
MadeDocument madePurchaseInvoice()
{
    return {u"mitmTaxMI"_s, u"세금계산서(매입)를"_s};
}

bool mayWrite(const FormHost &host, const MadeDocument &made)
{
    return host.menuTag(made.menuEntry) == 0;
}

bool checkMayWrite(const FormHost &host, const MadeDocument &made)
{
    if (mayWrite(host, made))
        return true;
    showMessage(made.what + u" 작성할 권한이 없습니다."_s);
    return false;
}

}   // namespace korvo
