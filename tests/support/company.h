#pragma once

#include "app/core/appcontext.h"
#include "tests/support/testnet.h"

#include <QString>

namespace korvo::test {

// A member company of a test's own on a member server of the local network, signed in as one
// of its users: the application context holds the sign-in state and an open connection to the
// member's server. Window tests build one in a line and hand its context to a FakeHost.
//
// What it holds (names are fixed; the member id is unique to the test):
//   member  mid (10 characters), company "시험건자재", master BOSS, kind "0" (material seller)
//   users   "U1" 김담당 (signed in), "U2" 이조회
//   warehouses  "$$$$" 본사창고, "W2" 제2창고
//   customers   "C001" 대한건설 (111-11-11111, contact 박현장, price column "2"),
//               "C002" 한빛상사 (222-22-22222)
//   materials   "000000000001" 시멘트 40kg/포, "000000000002" 모래 1㎥/㎥, "000000000003" 철근 D10/톤
//   settings    closing day 31 (nothing closed), no release day
// The server date is `serverDate` (default 2026-12-13). The destructor deletes every row of the
// member on its server (every table with a member column) and its base-server row.
class Company
{
public:
    struct Options
    {
        bool secondServer = false;
        QString serverDate = QStringLiteral("20261213");
        QString closeDay = QStringLiteral("31");
    };

    Company();
    explicit Company(const Options &options);
    ~Company();
    Company(const Company &) = delete;
    Company &operator=(const Company &) = delete;

    QString mid;
    QString address;   // its server
    PgSession db;      // a plain session on its server, for setting up and reading back rows
    AppContext ctx;

    // Whether every row was written and the connection is open.
    bool ok() const { return m_ok; }

private:
    void build(const Options &options);
    PgSession m_base;   // the base server's row, written and deleted again
    bool m_ok = false;
};

}   // namespace korvo::test
