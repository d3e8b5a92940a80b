#pragma once

#include "app/lookups/hlpone.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"

namespace korvo {

// The one-pick lookup on the base server (the central database): its own connection to
// gsBaseHost (no backup host) with the provider connection sckiTotalBase and the provider
// "dstpFind1". The connection lives only while the dialog is open.
class TfrmHlpOneB final : public HlpOneDialog
{
public:
    TfrmHlpOneB(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    Connection SQLConnection;
    ProviderConnection sckiTotalBase{QStringLiteral("sckiTotalBase"), SQLConnection};
};

// As fHlpOne, on the base server named by the sign-in state (ctx.signIn); there is no add
// button. A base server that cannot be reached is returned as an error before the dialog shows.
LookupPick fHlpOneB(AppContext &ctx, FormHost &host, const HlpOneArgs &args);

}   // namespace korvo
