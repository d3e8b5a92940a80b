/*
 * Builds the table of slip kinds once and answers lookups in it by code, header table or line
 * table. make() derives the names from a prefix and a letter, and buildKinds() then patches the
 * kinds that depart from the pattern. The lookups return pointers into the one static list, which
 * stay valid because the list is constant and lives until the program ends.
 */
#include "app/core/slipkind.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// One kind from its prefix, letter and the few facts that do not follow the pattern.
SlipKind make(int code, const QString &prefix, const QString &letter, bool siteKey,
              const QString &formName, const QString &menuEntry, bool priced = true)
{
    SlipKind k;
    k.code = code;
    k.prefix = prefix;
    k.letter = letter;
    k.headerTable = prefix + u"mast"_s;
    k.lineTable = prefix + u"detail"_s;
    const QString m = letter + u"m"_s;
    const QString d = letter + u"d"_s;
    // The empty text holds the warehouse position, so the date stays at index 2 and the number at
    // 3, where dateColumn() and numberColumn() read them.
    if (siteKey)
        k.headerKey = {u"site_member_mid"_s, u"site_scode"_s, m + u"date"_s, m + u"no"_s};
    else
        k.headerKey = {u"member_mid"_s, QString(), m + u"date"_s, m + u"no"_s};
    // For "sup" the column "smdate" becomes "supmast_smdate"; an empty entry stays empty so that
    // both lists keep the same positions.
    for (const QString &column : k.headerKey)
        k.lineKey.append(column.isEmpty() ? QString() : k.headerTable + u"_"_s + column);
    k.lineNo = d + u"sno"_s;
    k.displayOrder = d + u"seq"_s;
    k.material = u"stitem_stcode"_s;
    k.costItem = d + u"icode"_s;
    k.quantity = d + u"qty"_s;
    // Without prices both names stay empty, which marks the columns as absent.
    if (priced) {
        k.price = d + u"upr"_s;
        k.amount = d + u"kumk"_s;
    }
    k.carriedOn = d + u"chk"_s;
    k.state = m + u"chk"_s;
    k.subContract = m + u"sucode"_s;
    k.headerProvider = u"dstp"_s + prefix.toUpper() + u"M"_s;
    k.lineProvider = u"dstp"_s + prefix.toUpper() + u"D"_s;
    k.formName = formName;
    k.menuEntry = menuEntry;
    return k;
}

QList<SlipKind> buildKinds()
{
    QList<SlipKind> kinds;
    // Requests for quotation: the warehouse key column is the request's own fmscode.
    SlipKind fav = make(7, u"fav"_s, u"f"_s, false, u"frmInpFav"_s, u"mitmFav"_s, false);
    // lineKey was already filled by make() from the empty entry, so both lists need the change.
    fav.headerKey[1] = u"fmscode"_s;
    fav.lineKey[1] = u"favmast_fmscode"_s;
    kinds.append(fav);
    kinds.append(make(8, u"est"_s, u"e"_s, false, u"frmInpEst"_s, u"mitmEstimate"_s));
    kinds.append(make(11, u"ord"_s, u"o"_s, true, u"frmInpOrd"_s, u"mitmOrder"_s));
    kinds.append(make(12, u"sup"_s, u"s"_s, true, u"frmInpSup"_s, u"mitmSup"_s));
    kinds.append(make(13, u"war"_s, u"w"_s, true, u"frmInpWar"_s, u"mitmWar"_s));
    kinds.append(make(14, u"giv"_s, u"g"_s, true, u"frmInpGiv"_s, u"mitmGiv"_s));
    kinds.append(make(15, u"hin"_s, u"h"_s, true, u"frmInpHin"_s, u"mitmHin"_s));
    // Kinds 17 and 18 share one window and menu entry but have their own tables, "junmast" and
    // "losmast".
    kinds.append(make(17, u"jun"_s, u"j"_s, true, u"frmInpLos"_s, u"mitmLos"_s));
    kinds.append(make(18, u"los"_s, u"l"_s, true, u"frmInpLos"_s, u"mitmLos"_s));
    // Tax invoices: the warehouse column is tmscode and the side tmkind ends the key.
    SlipKind tax = make(24, u"tax"_s, u"t"_s, false, u"frmInpTax"_s, u"mitmTaxM"_s);
    tax.headerKey[1] = u"tmscode"_s;
    tax.lineKey[1] = u"taxmast_tmscode"_s;
    // Appended last, so the first four positions keep their meaning.
    tax.headerKey.append(u"tmkind"_s);
    tax.lineKey.append(u"taxmast_tmkind"_s);
    tax.subContract.clear();
    kinds.append(tax);
    return kinds;
}

}   // namespace

const QList<SlipKind> &slipKinds()
{
    static const QList<SlipKind> kinds = buildKinds();
    return kinds;
}

const SlipKind *slipKind(int code)
{
    for (const SlipKind &k : slipKinds())
        if (k.code == code)
            return &k;
    return nullptr;
}

const SlipKind *slipKindByHeader(const QString &headerTable)
{
    for (const SlipKind &k : slipKinds())
        if (k.headerTable.compare(headerTable, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

const SlipKind *slipKindByLine(const QString &lineTable)
{
    for (const SlipKind &k : slipKinds())
        if (k.lineTable.compare(lineTable, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

QString fSlipPrefix(int kind, bool longForm)
{
    // Kinds such as 14 and 15 are in the table but still get an empty text here; 12 gives "sup" or
    // "s".
    switch (kind) {
    case 7:
    case 8:
    case 11:
    case 12:
    case 13:
    case 24:
        break;
    default:
        return {};
    }
    const SlipKind *k = slipKind(kind);
    return k ? (longForm ? k->prefix : k->letter) : QString();
}

}   // namespace korvo
