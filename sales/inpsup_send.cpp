// The statement window's send: the statement as the send dialogs get it, and the statement
// shown anew after a send.
#include "app/core/appcontext.h"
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
    SupSendRequest r;
    // The statement shown goes to its own customer; the customer box chooses the next new
    // statement's.
    const bool shown = dayHasSlips();
    const QString ccode = shown ? cdstMast.fieldByName(u"smccode"_s).asString().trimmed()
                                : edtCustCode->text().trimmed();
    const bool found = cdstCust.locate(u"ccode"_s, {ccode});
    r.doc = {dayText(),
             ccode,
             shown ? cdstMast.fieldByName(u"cname"_s).asString() : edtCustName->text(),
             edtCName->text(),
             edtTkumk->text(),
             found ? cdstCust.fieldByName(u"csmshp"_s).asString().trimmed() : QString()};
    const auto field = [this](const QString &name) {
        return cdstMast.fieldByName(name).asString();
    };
    r.key = {context().signIn.gsMemberId, field(u"site_scode"_s), field(u"smdate"_s),
             field(u"smno"_s)};
    if (!field(u"smsucode"_s).isEmpty())
        r.key.sucode = field(u"smsucode"_s);
    r.basecode = field(u"basecode"_s).trimmed();
    r.siteCode = edtCCode->text();
    r.siteName = edtCName->text();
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
