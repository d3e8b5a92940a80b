#include "sales/entryboxes.h"

#include "app/commproc.h"
#include "app/formhost.h"
#include "app/hlpone.h"
#include "platform/data/clientdataset.h"
#include "platform/data/decimal.h"
#include "platform/ui/named.h"
#include "sales/inpsup_data.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    auto *box = makeNamed<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QPushButton *helpButton(QWidget *parent, const QString &name)
{
    auto *b = makeNamed<QPushButton>(parent, name, u"..."_s);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setFixedWidth(24);
    return b;
}

QString numberText(const Decimal &value)
{
    return fFormatNumW(value.isNull() ? u"0"_s : value.toText(), 16);
}

QLineEdit *totalBox(QWidget *parent, const QString &name)
{
    auto *box = readOnlyBox(parent, name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

Result<void> termsLookup(ProviderConnection &server, const QString &formName, const QString &sql,
                         const QString &caption, const QString &prefix,
                         const QString &headerColumn, const QString &nameBox)
{
    HlpOneArgs args;
    args.sql = sql;
    args.fields = prefix + u"name;"_s + prefix + u"code"_s;
    args.headers = caption + u";코드"_s;
    args.widths = u"160;70"_s;
    args.resultFields = args.fields;
    args.receiveFields = u";"_s + headerColumn;
    args.targets = formName + u"."_s + nameBox + u";"_s + formName + u".cdstMast"_s;
    return pHlpOne(server, args);
}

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

} // namespace korvo
