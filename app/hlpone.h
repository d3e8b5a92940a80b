#pragma once

#include "app/hlponedialog.h"

namespace korvo {

// The one-pick lookup on the member's own server (provider "dstpFind6" on sckiTotal), with the
// add button that opens the caller's master-data window to create a missing code.
class TfrmHlpOne final : public HlpOneDialog
{
public:
    explicit TfrmHlpOne(QWidget *parent = nullptr);

    void sbtnInputClick();
};

// Runs the lookup: does nothing while one is open; otherwise opens the list (an SQL error is
// returned before the dialog shows), lets the user pick and writes the chosen row into the
// targets (an error of a missing field is returned; earlier targets stay written).
Result<void> pHlpOne(ProviderConnection &sckiTotal, const HlpOneArgs &args);

} // namespace korvo
