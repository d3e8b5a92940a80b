#pragma once

namespace korvo {

class FormRegistry;

// The windows of the common services that open by form name: "frmHalvNotice" (customer
// notices). Start-up calls it first, then each subsystem folder's own registration.
void registerAppForms(FormRegistry &forms);

}   // namespace korvo
