#pragma once

namespace korvo {

class FormRegistry;

// The business-aid windows that menu entries open by form name ("frmViwTot", "frmViwSche",
// "frmViwYIO"), and their prints with the report runner.
void registerAidsForms(FormRegistry &forms);

}   // namespace korvo
