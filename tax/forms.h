#pragma once

namespace korvo {

class FormRegistry;

// The tax-invoice and settlement windows that menu entries and other windows open by form name.
void registerTaxForms(FormRegistry &forms);

}   // namespace korvo
