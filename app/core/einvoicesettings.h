#pragma once

#include "platform/data/mysqlconnection.h"

#include <QString>
#include <QUrl>

class QWidget;

namespace korvo {

// Date after which the sales tax-invoice entries open the current windows (the older windows
// stay for the invoices before it).
inline constexpr char16_t kTaxSwitchDate[] = u"20220115";

// The electronic tax-invoice service of the installation, from the settings file's [einvoice]
// section (nothing of the service is built into the program):
//   host, secondhost, port (3306), database, charset (utf8mb4), cafile
//                        its MySQL database, over TLS verified against cafile
//   user                 the member's own account at the service (its user id there); the
//                        service shows and changes that seller's rows only
// A settings file shared by several members names each one's account in [einvoiceusers]
// (member id = account), which goes before [einvoice] user.
//   pageaddress          https address of its web site ("https://host[:port]")
//   pagepath             path of the page that issues a stored invoice
//   homepage             https address of its home page
// The password of the database account is not in the file: it lives in the desktop keyring.
struct EinvoiceSettings
{
    MySqlSettings database;
    QString pageAddress;
    QString pagePath;
    QString homePage;

    // What keeps the service from being used (no host, no account, no CA file, a page or home
    // page that is not https), in words for the user; empty when nothing does.
    QString problem() const;
    // The service's web address as messages show it: the home page's host name (and port when
    // it is not the default).
    QString webAddress() const;
    // The issue page of a stored invoice: pageAddress + pagePath with the query
    // id, tNum, tSeq and send=send, every value percent-encoded. Invalid when the page
    // address is not https.
    QUrl issuePage(const QString &memberId, const QString &docNum, const QString &docSeq) const;
    // The home page, invalid when it is not https.
    QUrl homePageUrl() const;
    // Whether a page address lies on the service's site: https, same host and port as the
    // page address.
    bool onServiceSite(const QUrl &url) const;
};

// The settings of `settingsFile`, with the account of member `memberId` (see above).
EinvoiceSettings loadEinvoiceSettings(const QString &settingsFile, const QString &memberId = {});

// The keyring entry of the account's password: "einvoice:" + user + "@" + host.
QString einvoiceKeyringEntry(const EinvoiceSettings &settings);

// Fills in the account's password: the one kept for this run, else the desktop keyring's, else
// asks the user once (hidden text; kept in the keyring when one runs). Without a parent window
// nobody is asked. False when no password was found or given.
bool fillEinvoicePassword(EinvoiceSettings &settings, QWidget *parent);

// Keeps a password for the rest of the run (what fillEinvoicePassword found or was given).
void keepEinvoicePassword(const EinvoiceSettings &settings, const QString &password);

// A window's session with the service's database as the member's account: reads the settings
// of `settingsFile` for `memberId`, fills the password, then connects (the first host, then the
// second host once). The error says why not.
Result<void> openEinvoiceConnection(MySqlConnection &connection, const QString &settingsFile,
                                    const QString &memberId, QWidget *parent);

}   // namespace korvo
