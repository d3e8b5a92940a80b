#pragma once

namespace korvo {

class FormRegistry;

// The print-form and report windows that menu entries and other windows open by form name.
void registerReportForms(FormRegistry &forms);

}   // namespace korvo
