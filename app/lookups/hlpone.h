#pragma once

#include "app/lookups/hlponedialog.h"

namespace korvo {

// The one-pick lookup on the member's own server (provider "dstpFind6" on sckiTotal), with the
// add button that opens the caller's master-data window to create a missing code.
class TfrmHlpOne final : public HlpOneDialog
{
public:
    TfrmHlpOne(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    void sbtnInputClick();
};

// What a lookup answers: the chosen row, nothing after a cancel (or while another lookup is
// open), or the error of reading the list (before the dialog shows).
using LookupPick = Result<std::optional<LookupRow>>;

// Runs the lookup on the member's server (the host's sckiTotal): does nothing while one is open;
// otherwise opens the list and lets the user pick.
LookupPick fHlpOne(AppContext &ctx, FormHost &host, const HlpOneArgs &args);

}   // namespace korvo
