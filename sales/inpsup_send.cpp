// The statement window's send: the statement as the send dialogs get it, and the statement
// shown anew after a send.
#include "app/core/appcontext.h"
#include "app/core/commproc.h"      // wholeWon
#include "app/kit/entrywidgets.h"   // numberText
#include "app/kit/formopen.h"
#include "platform/data/clientdataset.h"
#include "sales/inpsup.h"
#include "sales/sendrequests.h"

#include <QDialog>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korvo {

SupSendRequest TfrmInpSup::sendRequest()
{
    // The statement shown goes to its own customer and site; the boxes choose the next new
    // statement's.
    const ShownDoc doc = shownDoc();
    SupSendRequest r;
    r.siteCode = doc.site;
    r.siteName = doc.siteName;
    // The total as the window and the print show it: the whole-won supply and tax added
    // (1,810,017.5 + 181,001.75 states 1,991,020, not the stored 1,991,019.25 cut).
    const WholeWon won = wholeWon(doc.kumk, doc.vat);
    r.doc = {doc.date,           doc.ccode, doc.cname, r.siteName, numberText(won.total),
             doc.customer.mobile};
    r.key = {context().signIn.gsMemberId, doc.scode, doc.date, doc.number};
    const auto field = [this](const QString &name) {
        return cdstMast.fieldByName(name).asString();
    };
    if (doc.shown && !field(u"smsucode"_s).isEmpty())
        r.key.sucode = field(u"smsucode"_s);
    r.basecode = doc.shown ? field(u"basecode"_s).trimmed() : QString();
    return r;
}

void TfrmInpSup::openSendDialog(const QString &formName, const QString &caption)
{
    const SupSendRequest request = sendRequest();
    // A send changed the statement on the server: it is shown as it is now.
    if (runDialog(host(), this, formName, caption, handing(request)) == QDialog::Accepted)
        openAt(request.key.scode, request.doc.customerCode, request.key.date, request.key.no);
}

}   // namespace korvo
