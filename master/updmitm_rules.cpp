/*
 * Checks the boxes of a material change and writes the change as one update of meitem.
 * materialChangeRefusal looks only at the input and gives the text of the first check that fails.
 * applyMaterialChange gathers the set clauses of the parts that are present, binds their values as
 * parameters and limits the rows to the member and, when codes are listed, to those codes. It does
 * not repeat the checks, so they belong before it.
 */
#include "master/updmitm_rules.h"

#include "app/core/commproc.h"
#include "platform/data/connection.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace korvo {

QString materialChangeRefusal(const MaterialChangeInput &in)
{
    if (!(in.icodeOn || in.priceOn || in.nameOn || in.sizeOn || in.unitOn || in.classOn))
        return u"변경할 작업을 선택하십시오."_s;
    if (in.icodeOn && in.icode.trimmed().isEmpty())
        return u"변경할 구분을 선택하십시오."_s;
    if (in.priceOn) {
        bool ok = false;
        const Decimal rate = fStrToAmount(in.rate, &ok);
        if (!ok || rate.isNull() || rate.isZero())
            return u"변경할 요율을 적용하십시오!"_s;
    }
    if ((in.nameOn && in.name.trimmed().isEmpty()) || (in.sizeOn && in.size.trimmed().isEmpty())
        || (in.unitOn && in.unit.trimmed().isEmpty()))
        return u"변경할 내용을 입력하십시오!"_s;
    if (in.classOn
        && (in.levels[0].trimmed().isEmpty() || in.levels[1].trimmed().isEmpty()
            || in.levels[2].trimmed().isEmpty()))
        return u"변경할 분류를 대/중/소 분류까지 넣어주시기 바랍니다!"_s;
    if (in.selected < 1)
        return u"선택된 자재가 없거나 두개 이상의 자재를 선택하여야 합니다."_s;
    return {};
}

Result<long long> applyMaterialChange(Connection &conn, const QString &mid,
                                      const QStringList &codes, const MaterialChange &change)
{
    const bool all = codes.isEmpty();
    const QString source = memberPriceColumn(change.sourcePrice);
    const QString target = memberPriceColumn(change.targetPrice);
    QVariantList params{mid};
    // Appends the value and answers its placeholder. The member is already $1, so in a price
    // change the rate becomes $2 and the rounding $3; later parts count on from there.
    auto param = [&params](const QVariant &value) {
        params.append(value);
        return u"$"_s + QString::number(params.size());
    };
    QStringList clauses;
    if (change.price) {
        if (source.isEmpty() || target.isEmpty())
            return DbError::client(u"no such price"_s);
        const QString rate = param(change.rate.toText());
        const QString mode = param(roundingName(change.rounding));
        clauses.append(u"%1 = korvo_price_scale(%2, %3::numeric, %4)"_s.arg(
            target, all ? source : u"coalesce(%1, 0)"_s.arg(source), rate, mode));
    }
    // Without listed codes only the price clause can be written; the other parts are left out even
    // when they are set.
    if (!all) {
        if (change.icode)
            clauses.append(u"meicode = "_s + param(change.icode->trimmed()));
        if (change.name)
            clauses.append(u"stname = "_s + param(change.name->trimmed()));
        if (change.size)
            clauses.append(u"stsize = "_s + param(change.size->trimmed()));
        if (change.unit)
            clauses.append(u"stunit = "_s + param(change.unit->trimmed()));
        if (change.levels) {
            QStringList levels;
            for (const QString &l : *change.levels)
                levels.append(l.trimmed());
            // Levels 01, 02, 03 and an empty fourth give megcode 010203, the single codes in
            // megcode1 to megcode3 and null in megcode4.
            clauses.append(u"megcode = "_s + param(levels.join(QString())));
            for (int i = 0; i < 4; ++i)
                clauses.append(u"megcode%1 = nullif(%2, '')"_s.arg(i + 1).arg(param(levels.at(i))));
        }
    }
    if (clauses.isEmpty())
        return 0LL;
    QString sql = u"update meitem set "_s + clauses.join(u", "_s) + u" where member_mid = $1"_s;
    if (!all) {
        QJsonArray list;
        // The codes travel as one JSON array in a single parameter, so the statement has the same
        // shape for one code or a thousand.
        for (const QString &c : codes)
            list.append(c);
        sql += u" and stitem_stcode in (select jsonb_array_elements_text(%1::jsonb))"_s.arg(
            param(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    }
    return conn.exec(sql, params);
}

}   // namespace korvo
