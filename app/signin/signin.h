#pragma once

#include "app/core/menulimit.h"
#include "platform/data/serversettings.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace korvo {

class AppContext;
class Connection;
class IniFile;
class QueryResult;
struct Statement;

// What the sign-in needs from the main window and the data module, set by whoever shows the
// dialog. A hook left empty is skipped.
struct SignInHooks
{
    std::function<bool()> createDataModule;   // dmBase1, once; false on error
    std::function<QString()> serverDate;      // "yyyymmdd"; empty on error
    std::function<QString()> serverTime;      // "hhnnss"; empty on error
    std::function<void(const QList<MenuLimitRow> &rows)> applyMenuRights;   // after gbAdminLogin
    std::function<void(Connection &base)> showNotices;   // the start-up notices, in order
    std::function<void()> startNoticeTimer;
    std::function<void()> openSettings;   // the settings window
};

// Deployment settings of the sign-in (the settings file's [hosts] and [maker]).
struct SignInSettings
{
    QString baseHost;          // host of the base server
    QString baseBackupHost;    // its fixed backup host
    QString groupPrefix;       // first nine characters of the first server group's hosts
    QString groupBackupHost;   // backup host of that group
    QString makerPhone;        // shown with the lost-password text
    QString programFile;       // the running program's file name (see programFileName)

    // Reads the settings file (the one the connections use) and the running program's name.
    static SignInSettings load();
};

// The boxes of the sign-in dialog.
enum class LoginBox { None, Mid, Mpw, Puid, Pupw, Connect };

// What the dialog does after an attempt.
struct SignInOutcome
{
    enum Result { Stay, SignedIn, Cancel, SignUp };
    Result result = Stay;
    bool clearMid = false;
    bool clearMpw = false;
    bool clearPuid = false;
    bool clearPupw = false;
    LoginBox focus = LoginBox::None;
};

// The texts typed into the dialog, as they stand.
struct SignInEntry
{
    QString mid;
    QString mpw;
    QString puid;
    QString pupw;
};

// The program's file name as the member-kind rule compares it: the base name of the executable
// without case and ending, written as the Windows program was named ("korvo" -> "KORVO.EXE",
// "/opt/korvo/halv" -> "HALV.EXE").
QString programFileName(const QString &executablePath);

// A new sign-in key: decimal text of a random integer from 0 to 1,410,065,407.
QString newSessionKey();

// The message for a locked sign-in ("addr_locked": this computer's address, "id_locked": the
// id), with the time the lock opens; empty for any other state.
QString signInLockText(const QString &state, const QString &opens);

// This computer's IPv4 address as dotted text (a non-loopback one when there is any).
QString fGetLocalIP();

// The sign-in of a member and then of one of its users or its master id, against the base
// server (`base`, the dialog's own connection) and the member's server (`member`, the main
// window's connection). Fills the sign-in state of `ctx`; messages and questions go through
// the message-box service. Every typed value reaches SQL as a parameter; passwords are checked
// by server functions and never read.
class SignInFlow
{
public:
    SignInFlow(AppContext &ctx, Connection &base, Connection &member, SignInSettings settings,
               SignInHooks hooks = {});

    // One press of the connect button.
    SignInOutcome attempt(const SignInEntry &entry);
    // The sign-up button: whether the base server can take a sign-up (SignUp) or not (Cancel).
    SignInOutcome signUpCheck();

    int failures() const { return m_failures; }

    // Makes sure the head-office warehouse exists and counts the warehouses.
    bool pSiteChk();
    // Writes the day's access row on the base server (one per user and server day).
    bool pWriteLog();

private:
    bool connectBase();
    bool connectMember();
    // Reopens the member and base connections as the member's role; false (with the server
    // message shown) when either cannot be opened.
    bool signInAsMember(const QString &login, const QString &password);
    void backToGate();
    // Ends the attempt's session login (when the member connection is signed in with one) on
    // both servers, and goes back to the gate.
    void endSessionLogin();
    // The attempt's steps after the member password, signed in as the member's session login.
    SignInOutcome attemptAsMember(const SignInEntry &entry);
    SignInOutcome failure(bool memberStep, const QString &text, const QString &caption,
                          SignInOutcome outcome);
    SignInOutcome userSignIn(const SignInEntry &entry, IniFile &keys);
    SignInOutcome masterSignIn(const SignInEntry &entry, const QString &mmsid, IniFile &keys);
    void appendKeysHeldHere(const IniFile &keys, std::vector<Statement> &work) const;
    bool loadSettingsRow();
    QList<MenuLimitRow> loadMenuRights();
    void finish();
    // The host could not be reached or answered with an error: names the host and the reason.
    void serverMessage(const QString &host, const Connection &conn);
    // Runs the statements as one work unit on the member's server; false when any failed.
    bool runUnit(const std::vector<Statement> &statements);
    static QString fieldText(const QueryResult &rows, int row, const QString &column);

    AppContext &m_ctx;
    Connection &m_base;
    Connection &m_member;
    SignInSettings m_settings;
    SignInHooks m_hooks;
    int m_failures = 0;
    ServerSettings m_gate;   // the settings file's login, which can only sign in
};

}   // namespace korvo
