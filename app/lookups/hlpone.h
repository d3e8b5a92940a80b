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

// The adapter for callers that name their targets as text ("form.component", args.targets):
// runs fHlpOne and writes the chosen row into the targets (writeLookupTargets); a cancel writes
// nothing. Answers whether a row was chosen (and written), so that a caller can act only after
// a choice. An error of a missing field is returned; earlier targets stay written.
Result<bool> pHlpOne(AppContext &ctx, FormHost &host, const HlpOneArgs &args);
// The adapter's second half: a chosen row into args.targets (true); a cancel writes nothing
// (false).
Result<bool> writeChosenRow(const LookupPick &picked, const HlpOneArgs &args);

}   // namespace korvo
