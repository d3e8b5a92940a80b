#pragma once

namespace korvo {

class FormRegistry;

// Registers the purchase windows by form name (orders, goods receipts).
void registerPurchaseForms(FormRegistry &forms);

}   // namespace korvo
