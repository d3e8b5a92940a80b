#pragma once

namespace korvo {

class FormRegistry;

// The sales windows that menu entries and other windows open by form name: "frmInpSup" (the
// transaction statement window) and "frmViwItem" (the material picker of every entry window).
void registerSalesForms(FormRegistry &forms);

}   // namespace korvo
