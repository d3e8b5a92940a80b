/*
 * Runs the rules' queries and statements on the e-invoice service's MySQL connection and hands
 * back either a value or the database error. Lookups tell "no row" apart from failure: an absent
 * row is a successful empty or false result. Writes take their SQL and bound values from the rule
 * functions and execute them in the caller's order. No method of the service opens a transaction
 * itself, so a caller whose writes must stand or fall together wraps them in a ServiceTx on the
 * same connection and ends with commit.
 */
#include "tax/einvoice_service.h"

#include "platform/data/mysqlconnection.h"

using namespace Qt::StringLiterals;

namespace korvo::einvoice {

// Only the argument is trimmed, not the stored biz_num. An empty string means that no member
// matched.
Result<QString> Service::memberIdOf(const QString &bizNum)
{
    auto rows = m_conn.query(u"select mb_id from g4_member where biz_num = ? limit 1"_s,
                             {bizNum.trimmed()});
    if (!rows)
        return rows.error();
    return rows->rowCount() > 0 ? rows->text(0, 0) : QString();
}

Result<std::optional<LiveBill>> Service::liveBill(const QString &key, bool lock)
{
    // Should several live rows share the key, the highest doc_seq wins: of 7 and 12, row 12 is
    // returned. With lock set, "for update" holds the row until the transaction ends, so it is of
    // use only inside an open one.
    auto rows = m_conn.query(
        u"select doc_num, doc_seq, deal_stmt_num, status, rslt_process_code, rslt_status_code, "
        "result_code, rslt_fail_code, sup_attach, del_status from TAX_BILL "
        "where b_status = ? and upper(del_status) <> 'D' order by doc_seq desc limit 1"_s
            + (lock ? u" for update"_s : QString()),
        {key});
    if (!rows)
        return rows.error();
    if (rows->rowCount() == 0)
        return std::optional<LiveBill>();
    const MySqlRows &r = rows.value();
    LiveBill bill;
    bill.docNum = r.text(0, u"doc_num"_s);
    bill.docSeq = r.text(0, u"doc_seq"_s).toLongLong();
    bill.dealStmtNum = r.text(0, u"deal_stmt_num"_s).trimmed();
    bill.row = BillRow{r.text(0, u"status"_s),           r.text(0, u"rslt_process_code"_s),
                       r.text(0, u"rslt_status_code"_s), r.text(0, u"result_code"_s),
                       r.text(0, u"rslt_fail_code"_s),   r.text(0, u"sup_attach"_s),
                       r.text(0, u"del_status"_s)};
    return std::optional<LiveBill>(bill);
}

// True means a row was added, false that the seller already had this buyer's number; an existing
// row is left as it is.
Result<bool> Service::ensureCustomer(const CustomerInput &in)
{
    auto rows =
        m_conn.query(u"select 1 from CUSTOMER where cust_userid = ? and cust_regnum = ? limit 1"_s,
                     {in.sellerId, in.buyer.regnum});
    if (!rows)
        return rows.error();
    if (rows->rowCount() > 0)
        return false;
    if (auto r = insert(u"CUSTOMER"_s, customerColumns(in)); !r)
        return r.error();
    return true;
}

Result<qint64> Service::insert(const QString &table, const Columns &columns)
{
    const auto st = insertStatement(table, columns);
    if (!st)
        return DbError::client(u"no statement for "_s + table);
    if (auto r = m_conn.exec(st->sql, st->values); !r)
        return r.error();
    // The generated number has to be read before another statement runs on the connection. For the
    // other tables 0 means "no number to report", not a failure.
    return (table == u"TAX_BILL"_s || table == u"DEAL_STMT"_s) ? qint64(m_conn.lastInsertId())
                                                               : qint64(0);
}

// Success says only that the statement ran: the number of rows matched is not checked.
Result<void> Service::update(const QString &table, const Columns &columns, const QString &docNum,
                             qint64 docSeq)
{
    const auto st = updateStatement(table, columns, docNum, docSeq);
    if (!st)
        return DbError::client(u"no statement for "_s + table);
    if (auto r = m_conn.exec(st->sql, st->values); !r)
        return r.error();
    return {};
}

Result<void> Service::run(const QList<ServiceStatement> &statements)
{
    // Stops at the first failure; statements already run are undone only if the caller's
    // transaction rolls back. An empty list succeeds.
    for (const ServiceStatement &st : statements)
        if (auto r = m_conn.exec(st.sql, st.values); !r)
            return r.error();
    return {};
}

Result<bool> Service::dealExists(const ServiceKey &key)
{
    auto rows = m_conn.query(u"select 1 from DEAL_STMT where doc_num = ? and doc_seq = ?"_s,
                             {key.docNum, key.docSeq});
    if (!rows)
        return rows.error();
    return rows->rowCount() > 0;
}

ServiceTx::~ServiceTx()
{
    // Leaving the scope without a commit, as on an early error return, undoes the work. The test
    // asks the connection, not this object, so a transaction begun elsewhere on it is rolled back
    // too.
    if (m_conn.inTransaction())
        (void)m_conn.rollback();
}

Result<void> ServiceTx::begin()
{
    return m_conn.begin();
}

Result<void> ServiceTx::commit()
{
    return m_conn.commit();
}

}   // namespace korvo::einvoice
