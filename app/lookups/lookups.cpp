/*
 * Turns a named lookup into the SQL text, parameters and columns of its list, runs it through
 * fHlpOne and copies the chosen row to the caller's targets. A window can take its arguments from
 * lookupArgs, adjust them, then pass them to pickInto for line edits or to pickIntoRecord for
 * dataset columns. Both end in one of three ways: an error, false for a cancel, or true once the
 * values are copied.
 */
#include "app/lookups/lookups.h"

#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookuptargets.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Leaves the search text, add button and result fields empty; a caller that needs them sets them
// on the returned value.
HlpOneArgs list(const QString &sql, const QVariantList &params, const QString &fields,
                const QString &headers, const QString &widths)
{
    HlpOneArgs args;
    args.sql = sql;
    args.params = params;
    args.fields = fields;
    args.headers = headers;
    args.widths = widths;
    return args;
}

}   // namespace

// Values match the placeholders by position, so reordering the SQL's placeholders means reordering
// the list beside it. Fields, headers and widths pair up the same way: for Customer, ccode is
// second and takes "코드" and 40.
HlpOneArgs lookupArgs(Lookup which, const SignInState &signIn, const QString &customer)
{
    const QString &mid = signIn.gsMemberId;
    switch (which) {
    // An area code 02 with number 1234567 gives the ctel "02)1234567"; a null or empty area code
    // leaves the number alone. cman, ctel and cchk are selected but get no column.
    case Lookup::Customer:
        return list(u"select cname, ccode, cno, cman, "
                    "cast(case when coalesce(ddd_ddno, '') <> '' then ddd_ddno || ')' else '' end "
                    "|| coalesce(ctel, '') as varchar(15)) ctel, cchk "
                    "from customer where member_mid = :p_mid"_s,
                    {mid}, u"cname;ccode;cno"_s, u"거래처명;코드;사업자번호"_s, u"110;40;80"_s);
    case Lookup::Warehouse:
        return list(u"select sname, scode from site where member_mid = :p_mid"_s, {mid},
                    u"sname;scode"_s, u"창고명;창고코드"_s, u"160;70"_s);
    // A null scuse counts as "0", so a warehouse without a mark stays in the list.
    case Lookup::WarehouseInUse:
        return list(u"select sname, scode from site where member_mid = :p_mid "
                    "and coalesce(scuse, '0') = '0'"_s,
                    {mid}, u"sname;scode"_s, u"창고명;창고코드"_s, u"160;70"_s);
    case Lookup::CustomerSite:
        return list(u"select distinct sname, scode from korvo_customer_sites(:p_base, :p_mid) "
                    "where ccode = :p_ccode and coalesce(scuse, '') <> '1'"_s,
                    {signIn.gsBaseDbAddress, mid, customer}, u"sname;scode"_s, u"현장명;현장코드"_s,
                    u"160;70"_s);
    case Lookup::User:
        return list(u"select puname, puid from puser where member_mid = :p_mid and pcuse = '0'"_s,
                    {mid}, u"puname;puid"_s, u"사용자명;사용자ID"_s, u"160;70"_s);
    case Lookup::Bank:
        return list(u"select b.bcode, b.bname from bank b where member_mid = :p_mid "
                    "order by bcode"_s,
                    {mid}, u"bcode;bname"_s, u"은행코드;은행명칭"_s, u"100;120"_s);
    case Lookup::TaxOffice:
        return list(u"select tno1, tname from taxno"_s, {}, u"tname;tno1"_s,
                    u"세무서명칭;세무서코드"_s, u"150;80"_s);
    case Lookup::MaterialClass:
        return list(u"select iname, icode from item where member_mid = :p_mid"_s, {mid},
                    u"iname;icode"_s, u"자재구분명;코드"_s, u"150;70"_s);
    case Lookup::Material:
        return list(u"select stname, stsize, stunit, stitem_stcode, meicode from meitem "
                    "where member_mid = :p_mid order by stname, stsize, stunit"_s,
                    {mid}, u"stname;stsize;stunit"_s, u"자재명칭;규격;단위"_s, u"120;80;30"_s);
    case Lookup::PaymentTerms:
        return list(u"select stsename, stsecode from stsetcon"_s, {}, u"stsename;stsecode"_s,
                    u"결제조건;코드"_s, u"160;70"_s);
    case Lookup::DeliveryTerms:
        return list(u"select stdename, stdecode from stdelicon"_s, {}, u"stdename;stdecode"_s,
                    u"인도조건;코드"_s, u"160;70"_s);
    }
    return {};
}

Result<bool> pickInto(AppContext &ctx, FormHost &host, const HlpOneArgs &args,
                      const QList<std::pair<QString, QLineEdit *>> &boxes)
{
    const LookupPick picked = fHlpOne(ctx, host, args);
    if (!picked)
        return picked.error();
    const auto &row = picked.value();
    if (!row)
        return false;
    // A field the row lacks yields empty text and so clears its box; a null box is skipped.
    for (const auto &[field, box] : boxes)
        if (box)
            box->setText(row->value(field));
    return true;
}

Result<bool> pickIntoRecord(AppContext &ctx, FormHost &host, const HlpOneArgs &args,
                            ClientDataSet &record,
                            const QList<std::pair<QString, QString>> &columns)
{
    const LookupPick picked = fHlpOne(ctx, host, args);
    if (!picked)
        return picked.error();
    const auto &row = picked.value();
    if (!row)
        return false;
    // Stops at the first column that fails: columns set before it keep their new values, and the
    // record stays unposted.
    for (const auto &[field, column] : columns)
        if (auto set = setLookupColumn(record, column, row->value(field)); !set)
            return set.error();
    return true;
}

Result<bool> pickPerson(AppContext &ctx, FormHost &host, QLineEdit *box, const QString &widths)
{
    HlpOneArgs args = lookupArgs(Lookup::User, ctx.signIn);
    // Takes the place of the usual "160;70", so it needs two widths, name first and id second.
    args.widths = widths;
    return pickInto(ctx, host, args, {{u"puname"_s, box}});
}

}   // namespace korvo
