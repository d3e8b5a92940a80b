#pragma once

#include "app/host/formhandover.h"

namespace korvo {

class TfrmInpMeitem;

// The windows and the panel that the handled-materials window opens by name are made with
// createdForm; these steps, run by the registry before their FormCreate, join each to the
// window: the merge panel ("pnlUnion") gets the window's double-clicked materials and, closed
// after a merge, has the list read again; the bulk update ("frmUpdMitm") is handed the marked
// materials and, after a change, has the window release its range and read its list again; the
// two copy windows ("frmTnsSitm", "frmTnsMitm") have the list read again after a copy.
HandOverStep joinUnionPanel(TfrmInpMeitem &window);
HandOverStep joinMaterialUpdate(TfrmInpMeitem &window);
HandOverStep joinMaterialCopy(TfrmInpMeitem &window);

}   // namespace korvo
