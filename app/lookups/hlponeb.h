#pragma once

#include "app/lookups/hlpone.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"

namespace korvo {

struct SignInState;

// The one-pick lookup on the base server (the central database): its own connection to
// gsBaseHost (no backup host) with the provider connection sckiTotalBase and the provider
// "dstpFind1". The connection lives only while the dialog is open.
class TfrmHlpOneB final : public HlpOneDialog
{
public:
    explicit TfrmHlpOneB(QWidget *parent = nullptr);

    Connection SQLConnection;
    ProviderConnection sckiTotalBase{QStringLiteral("sckiTotalBase"), SQLConnection};
};

// As fHlpOne, on the base server; there is no add button. A base server that cannot be reached
// is returned as an error before the dialog shows.
LookupPick fHlpOneB(const SignInState &state, const HlpOneArgs &args);
// As pHlpOne (the text-target adapter), on the base server.
Result<void> pHlpOneB(const SignInState &state, const HlpOneArgs &args);

} // namespace korvo
