#pragma once

class QWidget;

namespace korvo {

class AppContext;
class FormHost;

// The windows and the panel that the handled-materials window (TfrmInpMeitem) opens by name,
// each joined to that window when it is their parent: the merge panel ("pnlUnion") adds the
// window's double-clicked materials and, closed after a merge, has the list read again; the
// bulk update ("frmUpdMitm") works on the window's marked materials and releases its range
// after a change; the two copy windows ("frmTnsSitm", "frmTnsMitm") have the list read again
// after a copy. With another parent they stand alone.
QWidget *makeUnionPanel(AppContext &ctx, FormHost &host, QWidget *parent);
QWidget *makeUpdMitm(AppContext &ctx, FormHost &host, QWidget *parent);
QWidget *makeTnsSitm(AppContext &ctx, FormHost &host, QWidget *parent);
QWidget *makeTnsMitm(AppContext &ctx, FormHost &host, QWidget *parent);

} // namespace korvo
