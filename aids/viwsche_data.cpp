/*
 * Reads a month of schedule memos into a hash and writes a single day's memo back. Both functions
 * work on the row with the day's lowest sseq, so what is written is what the next read returns.
 */
#include "aids/viwsche_data.h"

#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"

using namespace Qt::StringLiterals;

namespace korvo {

Result<QHash<QString, QString>> scheduleMonth(ClientDataSet &ds, ProviderConnection &server,
                                              const QString &memberId, const QString &yyyymm)
{
    // "distinct on" keeps the first row per sdate in the sort order, so sseq must stay in the
    // order by: of rows 2 and 5, row 2 is returned.
    const Result<void> opened =
        openDataSet(ds, server, u"dstpFind1"_s,
                    u"select distinct on (sdate) sdate, smemo from schedule "
                    "where member_mid = :mid and substr(sdate, 1, 6) = :ym order by sdate, sseq"_s,
                    {{u"mid"_s, memberId}, {u"ym"_s, yyyymm}});
    if (!opened)
        return opened.error();
    QHash<QString, QString> memos;
    const int date = ds.fieldIndex(u"sdate"_s), memo = ds.fieldIndex(u"smemo"_s);
    for (int i = 0; i < ds.recordCount(); ++i)
        memos.insert(ds.textAt(i, date).trimmed(), ds.textAt(i, memo));
    ds.close();
    return memos;
}

Result<void> scheduleSaveDay(ClientDataSet &ds, ProviderConnection &server, const QString &memberId,
                             const QString &yyyymmdd, const QString &memo)
{
    // Without a row for the day, min(sseq) is null and matches nothing, so changed stays empty and
    // the insert runs. Otherwise the update returns a row, which stops the insert.
    return execDataSet(
        ds, server, u"dstpFind1"_s,
        u"with first as (select min(sseq) as sseq from schedule "
        "                 where member_mid = :mid and sdate = :day), "
        "     changed as (update schedule s set smemo = :memo from first "
        "                  where s.member_mid = :mid and s.sdate = :day and s.sseq = first.sseq "
        "                  returning 1) "
        "insert into schedule (member_mid, sdate, sseq, stitle, smemo) "
        "select :mid, :day, 1, '일정', :memo where not exists (select 1 from changed)"_s,
        {{u"mid"_s, memberId}, {u"day"_s, yyyymmdd}, {u"memo"_s, memo}});
}

}   // namespace korvo
