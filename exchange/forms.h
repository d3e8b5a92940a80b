#pragma once

namespace korvo {

class FormRegistry;

// The partner-exchange windows that open by form name: "frmVusernotice" (notices between
// members).
void registerExchangeForms(FormRegistry &forms);

}   // namespace korvo
