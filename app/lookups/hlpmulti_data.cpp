// The data half of the two-list picker: its lists, the moves and the completion statement.
#include "app/lookups/hlpmulti.h"

#include "app/core/appcontext.h"
#include "platform/data/dataaccess.h"

using namespace Qt::StringLiterals;

namespace korvo {

// The table is built once on the first call and lives until the program ends, so the returned
// pointer stays valid and callers need not copy or free it. An unlisted kind gives nullptr, which
// a caller must check before dereferencing.
const HlpMultiKind *hlpMultiKind(int kind)
{
    static const HlpMultiKind kinds[] = {
        {1, u"tm_site"_s, u"site"_s, u"scode"_s, u"sname"_s, u"sname;scode"_s,
         u"창고명칭;창고코드"_s, u"120;90"_s, u"dstpHMFSite"_s, u"dstpHMTSite"_s},
        {2, u"tm_customer"_s, u"customer"_s, u"ccode"_s, u"cname"_s, u"cname;ccode"_s,
         u"거래처명;거래처코드"_s, u"120;90"_s, u"dstpHMFCust"_s, u"dstpHMTCust"_s},
        {3, u"tm_item"_s, u"item"_s, u"icode"_s, u"iname"_s, u"iname;icode"_s,
         u"자재구분명칭;구분코드"_s, u"120;90"_s, u"dstpHMFItem"_s, u"dstpHMTItem"_s},
    };
    for (const HlpMultiKind &k : kinds) {
        if (k.kind == kind)
            return &k;
    }
    return nullptr;
}

Result<void> TfrmHlpMulti::openList(ClientDataSet &list, const QString &provider,
                                    const QString &flag)
{
    // Table and column names come from the fixed kinds above; the values are parameters.
    const QString &k = m_kind.code;
    // For kind 1 the text becomes "select t.*, s.sname from tm_site t, site s" joined on member
    // and scode. It is an inner join, so a selection row whose code is gone from the master table
    // shows in neither list.
    const QString sql =
        u" select t.*, s.%1  from  %2 t, %3 s  where t.tm_mid = :p_mid "
        "   and t.tm_uid = :p_uid    and t.tm_chk = :p_chk "
        "   and t.tm_mid = s.member_mid    and t.%4 = s.%4 "_s.arg(m_kind.name, m_kind.table,
                                                                   m_kind.master, k);
    const SignInState &s = m_ctx.signIn;
    if (!fCdsOpen(&m_ctx.sckiTotal, list, provider, sql, {u"p_mid"_s, u"p_uid"_s, u"p_chk"_s},
                  {FieldType::Text, FieldType::Text, FieldType::Text},
                  {s.gsMemberId, s.gsUserId, flag}, {true, true, true}))
        return list.lastError();
    list.setIndexFieldNames(m_kind.name);
    list.first();
    return {};
}

Result<void> TfrmHlpMulti::openLists()
{
    if (auto r = openList(cdstFrom, m_kind.providerFrom, u"1"_s); !r)
        return r;
    return openList(cdstTo, m_kind.providerTo, u"0"_s);
}

Result<void> TfrmHlpMulti::reload()
{
    // Reopening keeps the order the user chose by a column title.
    const QString fromOrder = cdstFrom.indexFieldNames();
    // Both orders are saved before openLists runs, because openList sets the index back to the
    // name column.
    const QString toOrder = cdstTo.indexFieldNames();
    if (auto r = openLists(); !r)
        return r;
    cdstFrom.setIndexFieldNames(fromOrder);
    cdstTo.setIndexFieldNames(toOrder);
    cdstFrom.first();
    cdstTo.first();
    return {};
}

// Only tm_chk changes here; a row switches sides because reload queries each list by that flag.
// Rows that cannot be reached or put into edit are skipped, while a failed post cancels that row
// and ends the move before anything is sent. An empty recNos still leads to a fresh read of both
// lists.
Result<void> TfrmHlpMulti::moveRows(ClientDataSet &list, const QList<int> &recNos,
                                    const QString &flag)
{
    if (!list.isActive())
        return {};
    const auto state = list.state();
    if (state == ClientDataSet::State::Browse) {
        // The name order set by openList does not depend on tm_chk, so posting one row leaves the
        // record numbers of the others valid.
        for (int recNo : recNos) {
            if (!list.setRecNo(recNo) || !list.edit())
                continue;
            list.fieldByName(u"tm_chk"_s).setValue(flag);
            if (auto r = list.post(); !r) {
                list.cancel();
                return r;
            }
        }
    }
    if (list.changeCount() > 0) {
        if (auto r = list.applyUpdates(-1); !r)
            return r.error();
    }
    return reload();
}

// Record numbers count from 1, so a list of three rows yields 1, 2, 3. They are gathered before
// the first row is touched.
Result<void> TfrmHlpMulti::moveAll(ClientDataSet &list, const QString &flag)
{
    QList<int> all;
    for (int i = 1; i <= list.recordCount(); ++i)
        all.append(i);
    return moveRows(list, all, flag);
}

namespace {

// Adds every code of the member that the user's table of the kind lacks, as chosen; with
// onlyWhenNone, only for a user who has no row of the kind yet.
Result<void> addMissingChoices(AppContext &ctx, ClientDataSet &statement, const HlpMultiKind &kind,
                               bool onlyWhenNone)
{
    // Table and column names come from the fixed kinds; the values are parameters.
    QString sql =
        u"insert into %1(tm_mid, tm_prgcode, tm_uid,%2,tm_chk)  select :p_mid, "
        ":p_prg, :p_uid, %2, '0'  from %3 where member_mid=:p_mid and %2 not in  "
        " (select %2 from %1 where tm_mid=:p_mid and tm_uid=:p_uid) "_s.arg(kind.table, kind.code,
                                                                            kind.master);
    // With one of five codes already in the user's table, this condition makes the select empty
    // and nothing is added. Without it, the other four would be inserted.
    if (onlyWhenNone)
        sql += u" and not exists (select 1 from %1 where tm_mid=:p_mid and tm_uid=:p_uid) "_s.arg(
            kind.table);
    const SignInState &s = ctx.signIn;
    // startPrintChoices passes the same data set for each kind, so the previous statement and its
    // parameters have to go before the new ones are set.
    statement.close();
    statement.setRemoteServer(&ctx.sckiTotal);
    statement.setProviderName(u"dstpFind4"_s);
    statement.setCommandText(sql);
    statement.params().clear();
    statement.params().add(u"p_mid"_s).value = s.gsMemberId;
    // The program code is only stored: the checks above look at member and user alone, so rows
    // written under another program code count as present.
    statement.params().add(u"p_prg"_s).value = s.gsPrgCode.isEmpty() ? u"11"_s : s.gsPrgCode;
    statement.params().add(u"p_uid"_s).value = s.gsUserId;
    return statement.execute();
}

}   // namespace

// New rows carry '0' and so appear in the right list after the reload. Codes the user had moved to
// the left already have a row and stay there.
Result<void> TfrmHlpMulti::tidyUp()
{
    if (auto r = addMissingChoices(m_ctx, cdsUpdate, m_kind, false); !r)
        return r;
    return reload();
}

Result<void> startPrintChoices(AppContext &ctx)
{
    ClientDataSet statement;
    // The dereference below relies on 1, 2 and 3 being in the table of hlpMultiKind; a kind added
    // here needs its row there first. The first error ends the loop, leaving later kinds untried.
    for (int kind : {1, 2, 3}) {
        if (auto r = addMissingChoices(ctx, statement, *hlpMultiKind(kind), true); !r)
            return r;
    }
    return {};
}

}   // namespace korvo
