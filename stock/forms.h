#pragma once

namespace korvo {

class FormRegistry;

// The stock windows that menu entries and other windows open by form name.
void registerStockForms(FormRegistry &forms);

}   // namespace korvo
