/*
 * Runs the one-pick lookup over a connection that belongs to the dialog itself. fHlpOneB sets the
 * login, connects, prepares the list and only then shows the dialog, so failures up to that point
 * return as errors with no window shown.
 */
#include "app/lookups/hlponeb.h"

#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/lookups/lookuptargets.h"
#include "platform/data/dataaccess.h"

using namespace Qt::StringLiterals;

namespace korvo {

TfrmHlpOneB::TfrmHlpOneB(AppContext &ctx, FormHost &host, QWidget *parent)
    : HlpOneDialog(ctx, host, u"frmHlpOneB"_s, parent)
{
    // Covers both accept and reject. It does not fire when prepare fails, as the dialog was never
    // run, so fHlpOneB closes the connection itself in that case.
    connect(this, &QDialog::finished, this, [this] { SQLConnection.close(); });
}

LookupPick fHlpOneB(AppContext &ctx, FormHost &host, const HlpOneArgs &args)
{
    if (findFormOrModule(u"frmHlpOneB"_s))
        return std::optional<LookupRow>();
    const SignInState &state = ctx.signIn;
    TfrmHlpOneB dialog(ctx, host);
    // The central database is read as the signed-in member.
    if (!state.login.user.isEmpty())
        dialog.SQLConnection.setSettings(state.login);
    if (!dialog.SQLConnection.connected()) {
        auto connected = pConnect(dialog.SQLConnection, u"HostName= "_s + state.gsBaseHost);
        if (!connected)
            return connected.error();
    }
    HlpOneArgs baseArgs = args;
    // prepare shows the add button only for a non-empty form name.
    baseArgs.inputFormName.clear();   // no add button on the central database
    auto prepared = dialog.prepare(dialog.sckiTotalBase, u"dstpFind1"_s, baseArgs);
    if (!prepared) {
        dialog.SQLConnection.close();
        return prepared.error();
    }
    return dialog.pick();
}

}   // namespace korvo
