#pragma once

// The windows and the panel that the handled-materials window (TfrmInpMeitem) opens by name are
// bound to it (registered with boundForm): the merge panel ("pnlUnion") adds the window's
// double-clicked materials and, closed after a merge, has the list read again; the bulk update
// ("frmUpdMitm") works on the window's marked materials and releases its range after a change;
// the two copy windows ("frmTnsSitm", "frmTnsMitm") have the list read again after a copy.
// master/meitemtools.cpp holds their bound constructors.
