/*
 * Asks for a person through the shared picker, and words the status line from a line grid's data
 * set.
 */
#include "sales/entryboxes.h"

#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/lookups/lookups.h"
#include "platform/data/clientdataset.h"
#include "platform/data/decimal.h"
#include "platform/ui/named.h"
#include "sales/inpsup_data.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

Result<bool> personLookup(AppContext &ctx, FormHost &host, QLineEdit *box)
{
    return pickPerson(ctx, host, box, u"110;80"_s);
}

QString lineStatusText(ClientDataSet &lines)
{
    const bool any = lines.isActive() && !lines.isEmpty();
    // Position and count are asked for only when a row exists, so a closed or empty set gives "0 /
    // 0" and no brackets. The text follows the current row, so callers build it again after a
    // scroll.
    QString text = u"※자재갯수 : "_s + QString::number(any ? lines.recNo() : 0) + u" / "_s
                   + QString::number(any ? lines.recordCount() : 0);
    if (any)
        text += u"  [ "_s + lines.fieldByName(u"stname"_s).asString() + u" ] [ "_s
                + lines.fieldByName(u"stsize"_s).asString() + u" ] [ "_s
                + lines.fieldByName(u"stunit"_s).asString() + u" ]"_s;
    return text;
}

}   // namespace korvo
