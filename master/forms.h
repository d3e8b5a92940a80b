#pragma once

namespace korvo {

class FormRegistry;

// The master-data windows that menu entries and other windows open by form name:
// "frmInpHcode", "frmInpItem", "frmInpBank" (the code windows), "frmInpMoption" (settings) and
// "frmInpSign" (approval lines).
void registerMasterForms(FormRegistry &forms);

} // namespace korvo
