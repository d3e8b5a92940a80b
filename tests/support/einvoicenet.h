#pragma once

#include "app/core/einvoicesettings.h"
#include "platform/data/connection.h"

#include <QString>
#include <QTemporaryDir>

namespace korvo::test {

// The stand-in of the electronic tax-invoice service that server/netctl runs on the base
// address: korvo.ini's [einvoice] signed in as the tests' set-up account of fixture.ini, on the
// service's private database (every seller's rows, no views). Fails the calling test when no
// network runs.
EinvoiceSettings einvoiceSettings();

// A session as the set-up account, for set-up and read-back of any seller's rows. Fails the
// calling test when it cannot connect.
MySqlConnection einvoiceSession();

// A service account of one seller for one test: opened with a fresh password through the
// set-up account when made, closed again when it goes. Fails the calling test when it cannot
// be opened.
class EinvoiceAccount
{
public:
    explicit EinvoiceAccount(const QString &id);
    ~EinvoiceAccount();
    EinvoiceAccount(const EinvoiceAccount &) = delete;
    EinvoiceAccount &operator=(const EinvoiceAccount &) = delete;

    const QString &id() const { return m_id; }
    const QString &password() const { return m_password; }
    // korvo.ini's [einvoice] signed in as this account (the members' database of views).
    EinvoiceSettings settings() const;
    // A session as this account; check connected().
    MySqlConnection session() const;
    // A copy of the network's settings file that names this account as member `mid`'s
    // ([einvoiceusers]; the copy lives as long as the account), and the password kept for the
    // run, so that windows of `mid` reading that file connect as it without a keyring. The path
    // of the copy; empty (and the test failed) when it could not be written.
    QString settingsFileFor(const QString &mid);
    // Points `conn` at such a copy for member `mid`; false (and the test failed) when it could
    // not be written.
    bool useFor(Connection &conn, const QString &mid);

private:
    QString m_id;
    QString m_password;
    QTemporaryDir m_dir;
};

// The request log of the stand-in's page: one line per request,
// "<METHOD> <path>?<fields> <answer>".
QString einvoicePageLog();
// The page's own error output beside it (page.err): the server's line per request.
QString einvoicePageErrors();

}   // namespace korvo::test
