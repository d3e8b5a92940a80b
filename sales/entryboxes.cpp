#include "sales/entryboxes.h"

#include "app/commproc.h"
#include "app/formhost.h"
#include "app/hlpone.h"
#include "platform/data/clientdataset.h"
#include "platform/data/decimal.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "sales/inpsup_data.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

Result<void> personLookup(ProviderConnection &server, const QString &memberId,
                          const QString &formName)
{
    HlpOneArgs args;
    args.sql = supsql::hlpPuser;
    args.params = {memberId};
    args.fields = u"puname;puid"_s;
    args.headers = u"사용자명;사용자ID"_s;
    args.widths = u"110;80"_s;
    args.resultFields = u"puname"_s;
    args.targets = formName + u".edtMan"_s;
    return pHlpOne(server, args);
}

QString lineStatusText(ClientDataSet &lines)
{
    const bool any = lines.isActive() && !lines.isEmpty();
    QString text = u"※자재갯수 : "_s + QString::number(any ? lines.recNo() : 0) + u" / "_s
        + QString::number(any ? lines.recordCount() : 0);
    if (any)
        text += u"  [ "_s + lines.fieldByName(u"stname"_s).asString() + u" ] [ "_s
            + lines.fieldByName(u"stsize"_s).asString() + u" ] [ "_s
            + lines.fieldByName(u"stunit"_s).asString() + u" ]"_s;
    return text;
}

QWidget *openByName(FormHost &host, QWidget *parent, const QString &formName,
                    const QString &caption)
{
    QWidget *w = host.createForm(formName, parent);
    if (!w) {
        showMessage(u"'"_s + caption + u"' 화면은 아직 준비되지 않았습니다."_s);
        return nullptr;
    }
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->exec();
        delete dialog;
        return nullptr;
    }
    if (w->isWindow()) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
    delete w;
    return host.openForm(formName, caption);
}

} // namespace korvo
