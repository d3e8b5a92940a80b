#pragma once

#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

// A connection to member server 1 with the test tables in place:
//   dstest (id, seq) key, name varchar(40), amount numeric(15,2), qty int, memo text, day varchar(8)
//   dsjoin (id) key, title varchar(40)
// Each test keys its rows with its own id().
class DataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    korvo::ServerSettings settings() const;
    QString id() const { return m_id; }
    // Rows (seq, name, amount) for this test's id, through a plain session.
    void addRows(int count);
    QList<QStringList> rows(const QString &sql, const QList<std::optional<QString>> &params);

    korvo::Connection conn;
    korvo::ProviderConnection sckiTotal{QStringLiteral("sckiTotal"), conn};
    std::unique_ptr<korvo::test::PgSession> db;

private:
    QString m_id;
};
