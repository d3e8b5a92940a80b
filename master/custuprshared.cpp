/*
 * Holds the lookups and texts that work on whatever dataset or widgets the calling window passes
 * in; nothing is kept between calls. Two functions only build a display line, one fills the
 * warehouse fields from a picker, and one moves the cursor of a price list.
 */
#include "master/custuprshared.h"

#include "platform/data/clientdataset.h"
#include "app/core/appcontext.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/msgbox.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korvo {

QString mainitemLine(ClientDataSet &scratch, ProviderConnection &server, const QString &macode)
{
    // A blank code is answered without a trip to the server.
    if (macode.trimmed().isEmpty())
        return {};
    const auto opened =
        openDataSet(scratch, server, u"dstpFind1"_s,
                    u"select macode, maname, masize, maunit from mainitem where macode = :macode"_s,
                    {{u"macode"_s, macode}});
    // A failed query looks the same to the caller as a code that is not found: an empty line, with
    // no message.
    if (!opened.ok() || scratch.isEmpty())
        return {};
    return u" 연결기준자재 : [ "_s + scratch.fieldByName(u"macode"_s).asString() + u" ] [ "_s
           + scratch.fieldByName(u"maname"_s).asString() + u" ] [ "_s
           + scratch.fieldByName(u"masize"_s).asString() + u" ] [ "_s
           + scratch.fieldByName(u"maunit"_s).asString() + u" ]"_s;
}

bool pickWarehouse(AppContext &ctx, FormHost &host, QLabel *name, QLineEdit *code)
{
    const LookupPick picked = fHlpOne(ctx, host, lookupArgs(Lookup::Warehouse, ctx.signIn));
    if (!picked) {
        showError(picked.error().message);
        return false;
    }
    // A cancelled picker is a success without a row, so the widgets keep their text and the answer
    // is still true.
    if (const auto &row = picked.value()) {
        name->setText(row->value(u"sname"_s));
        code->setText(row->value(u"scode"_s));
    }
    return true;
}

void searchByName(ClientDataSet &list, const QString &text)
{
    if (!list.isActive())
        return;
    if (list.indexFieldNames().isEmpty())
        list.setIndexFieldNames(u"stname;stsize;stunit"_s);
    list.findNearest({text});
}

// Only the code column's name is the caller's choice; the list must carry stname, stsize and
// stunit.
QString materialPanelText(ClientDataSet &list, const QString &codeField)
{
    return u" [ "_s + list.fieldByName(codeField).asString() + u" ] [ "_s
           + list.fieldByName(u"stname"_s).asString() + u" ] [ "_s
           + list.fieldByName(u"stsize"_s).asString() + u" ] [ "_s
           + list.fieldByName(u"stunit"_s).asString() + u" ]"_s;
}

}   // namespace korvo
