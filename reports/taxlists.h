#pragma once

// The tax-invoice lists of the report centre (TfrmQ502000 to TfrmQ505000), registered with the
// report runner as list reports.

namespace korvo {

void registerTaxLists();

}   // namespace korvo
