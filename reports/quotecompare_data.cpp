// The rows of the quotation comparison, from the comparison window's reads and slot rules.
#include "reports/quotecompare.h"

#include "platform/data/connection.h"
#include "purchase/inpordsub_data.h"
#include "reports/statement_request.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Rows are appended by position, so this order must equal the order in which readQuoteComparison
// fills a row: 14 columns of head and line, then four per slot, 34 with five slots.
QStringList quoteCompareColumns()
{
    QStringList columns{u"scode"_s,   u"sname"_s,    u"fmdate"_s,   u"fmno"_s, u"fmtitle"_s,
                        u"fmsdate"_s, u"stsename"_s, u"stdename"_s, u"more"_s, u"fdsno"_s,
                        u"stname"_s,  u"stsize"_s,   u"stunit"_s,   u"fdqty"_s};
    for (int k = 1; k <= kQuoteSlots; ++k)
        columns << u"name%1"_s.arg(k) << u"upr%1"_s.arg(k) << u"kumk%1"_s.arg(k)
                << u"emk%1"_s.arg(k);
    return columns;
}

// Keeps "no figure" apart from zero: a null decimal becomes an empty variant.
QVariant quoteCompareNumber(const Decimal &d)
{
    return d.isNull() ? QVariant() : QVariant::fromValue(d);
}

}   // namespace

Result<report::RowSource> readQuoteComparison(Connection &conn, const QString &memberId,
                                              const QString &userId, const StatementRun &run)
{
    // The first eight columns are copied by position into the row. Date and number are compared as
    // one joined string, so the run's bounds must be joined the same way. The left joins keep
    // requests whose warehouse or conditions have no master record.
    QString sql =
        u"select m.fmscode, coalesce(s.sname, ''), m.fmdate, m.fmno, coalesce(m.fmtitle, ''), "
        "coalesce(m.fmsdate, ''), coalesce(st.stsename, ''), coalesce(sd.stdename, '') "
        "from favmast m left join site s on s.member_mid = m.member_mid and s.scode = m.fmscode "
        "left join stsetcon st on st.stsecode = m.stsetcon_stsecode "
        "left join stdelicon sd on sd.stdecode = m.stdelicon_stdecode "
        "where m.member_mid = $1 and m.fmdate || m.fmno between $2 and $3 "
        "and coalesce(trim(m.basecode), '') <> ''"_s;
    QVariantList params{memberId, run.fromDateNo, run.toDateNo};
    // Exactly one branch appends a condition and its value, so $4 is always the fourth parameter.
    // In a window run an empty warehouse code selects all warehouses.
    if (run.fromWindow) {
        sql += u" and ($4 = '' or m.fmscode = $4)"_s;
        params << run.scode;
    } else {
        // A test with exists, not a join, so that several matching view rows cannot double a
        // request.
        sql += u" and exists (select 1 from vw_tm_site s2 where s2.tm_mid = m.member_mid"
               " and s2.tm_uid = $4 and s2.tm_chk = '0' and s2.scode = m.fmscode)"_s;
        params << userId;
    }
    // Covers the full group key of the print, which keeps the rows of one request together.
    sql += u" order by m.fmdate, m.fmno, m.fmscode"_s;
    auto requests = conn.query(sql, params);
    if (!requests)
        return requests.error();

    // A centre run compares only the suppliers the user chose.
    std::optional<QSet<QString>> chosen;
    if (!run.fromWindow) {
        auto codes = conn.query(u"select ccode from vw_tm_customer where tm_mid = $1 "
                                "and tm_uid = $2 and tm_chk = '0'"_s,
                                {memberId, userId});
        if (!codes)
            return codes.error();
        // Set even when no customer follows: an empty set lets no supplier through, whereas an
        // unset one means no filter.
        chosen.emplace();
        for (int i = 0; i < codes->rowCount(); ++i)
            chosen->insert(codes->text(i, 0).trimmed());
    }

    report::RowSource rows(quoteCompareColumns());
    for (int q = 0; q < requests->rowCount(); ++q) {
        QuotationRequest request;
        request.scode = requests->text(q, 0);
        request.date = requests->text(q, 2);
        request.no = requests->text(q, 3);
        auto suppliers = readQuoteSuppliers(conn, memberId, request);
        if (!suppliers)
            return suppliers.error();
        // Filtered before the slots are dealt, so that the count of suppliers left out covers only
        // chosen ones.
        QList<QuoteSupplier> answered;
        for (const QuoteSupplier &s : suppliers.value())
            if (!chosen || chosen->contains(s.ccode.trimmed()))
                answered << s;
        const QuoteSlots slots = quoteSlots(answered);
        // A request without an answering supplier gives no rows, and thus no page; its lines are
        // not even read.
        if (slots.slots.isEmpty())
            continue;
        auto lines = readRequestLines(conn, memberId, request);
        if (!lines)
            return lines.error();
        auto quoted = readQuoteLines(conn, memberId, request);
        if (!quoted)
            return quoted.error();
        for (const RequestLine &line : lines.value()) {
            QVariantList row;
            for (int c = 0; c < 8; ++c)
                row << requests->text(q, c);
            // Suppliers without a slot: 7 answered and 5 shown give "2".
            row << QString::number(slots.answered - int(slots.slots.size()))
                << quoteCompareNumber(line.sno) << line.stname << line.stsize << line.stunit
                << quoteCompareNumber(line.qty);
            for (int k = 0; k < kQuoteSlots; ++k) {
                if (k >= slots.slots.size()) {
                    // Four nulls keep the later columns in place.
                    row << QVariant() << QVariant() << QVariant() << QVariant();
                    continue;
                }
                const QuoteSupplier &s = slots.slots[k];
                // Estimate and request lines meet by line number.
                const QuoteLine *match = nullptr;
                // The first line with this supplier and number wins; further ones are ignored.
                for (const QuoteLine &l : quoted.value())
                    if (l.supplier == s.mid && l.sno == line.sno) {
                        match = &l;
                        break;
                    }
                // Name and estimate amount are filled even without a matching line; only price and
                // line amount stay null.
                row << s.cname << (match ? quoteCompareNumber(match->upr) : QVariant())
                    << (match ? quoteCompareNumber(match->kumk) : QVariant())
                    << quoteCompareNumber(s.kumk);
            }
            rows.appendRow(row);
        }
    }
    return rows;
}

}   // namespace korvo
