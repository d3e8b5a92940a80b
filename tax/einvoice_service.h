#pragma once

#include "platform/data/result.h"
#include "tax/einvoice_rules.h"

#include <optional>

namespace korvo {

class MySqlConnection;

namespace einvoice {

// The live TAX_BILL row of a document key, with its state columns.
struct LiveBill
{
    QString docNum;
    qint64 docSeq = 0;
    QString dealStmtNum;
    BillRow row;
};

// The statements of the older flow on a session with the service's database. Every value is
// bound; table and column names come from the fixed lists of einvoice_rules. The caller owns
// the transaction.
class Service
{
public:
    explicit Service(MySqlConnection &conn)
        : m_conn(conn)
    { }

    // mb_id of the g4_member row of a business number; empty when there is none.
    Result<QString> memberIdOf(const QString &bizNum);
    // The live row of a document key (del_status not "D", in any case); `lock` holds it until
    // the transaction ends.
    Result<std::optional<LiveBill>> liveBill(const QString &key, bool lock = false);
    // Inserts the buyer record unless one exists for (seller, buyer number).
    Result<bool> ensureCustomer(const CustomerInput &in);
    // Inserts a row; answers the number the service drew for it (doc_seq of TAX_BILL and
    // DEAL_STMT; 0 for the other tables).
    Result<qint64> insert(const QString &table, const Columns &columns);
    Result<void> update(const QString &table, const Columns &columns, const QString &docNum,
                        qint64 docSeq);
    Result<void> run(const QList<ServiceStatement> &statements);
    // Whether the DEAL_STMT row of a key exists.
    Result<bool> dealExists(const ServiceKey &key);

private:
    MySqlConnection &m_conn;
};

// Rolls the service's transaction back unless it was committed.
class ServiceTx
{
public:
    explicit ServiceTx(MySqlConnection &conn)
        : m_conn(conn)
    { }
    ~ServiceTx();
    ServiceTx(const ServiceTx &) = delete;
    ServiceTx &operator=(const ServiceTx &) = delete;
    Result<void> begin();
    Result<void> commit();

private:
    MySqlConnection &m_conn;
};

}   // namespace einvoice
}   // namespace korvo
