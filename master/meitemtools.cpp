// The bound constructors of the windows and the panel that the handled-materials window opens
// by name: each joins its own constructor's window to the caller.
#include "master/meitemtools.h"

#include "master/inpmeitem.h"
#include "master/inpmeitem_union.h"
#include "master/tnsmitm.h"
#include "master/tnssitm.h"
#include "master/updmitm.h"

namespace korvo {

MeitemUnion::MeitemUnion(AppContext &ctx, FormHost &host, TfrmInpMeitem &caller, QWidget *parent)
    : MeitemUnion(ctx, host, parent)
{
    connect(&caller, &TfrmInpMeitem::unionPick, this,
            [this](const QString &code, const QString &name, const QString &size,
                   const QString &unit) { addMaterial(code, name, size, unit); });
    connect(this, &MeitemUnion::closed, &caller, [&caller, this](bool merged) {
        if (merged)
            caller.refreshMaterials();
        deleteLater();
    });
}

TfrmUpdMitm::TfrmUpdMitm(AppContext &ctx, FormHost &host, TfrmInpMeitem &caller, QWidget *parent)
    : TfrmUpdMitm(ctx, host, caller.selectedCodes(), parent)
{
    connect(this, &TfrmUpdMitm::materialsChanged, &caller, [&caller] {
        caller.bbtnReleaseClick();
        caller.refreshMaterials();
    });
}

TfrmTnsSitm::TfrmTnsSitm(AppContext &ctx, FormHost &host, TfrmInpMeitem &caller, QWidget *parent)
    : TfrmTnsSitm(ctx, host, parent)
{
    connect(this, &TfrmTnsSitm::materialsCopied, &caller, &TfrmInpMeitem::refreshMaterials);
}

TfrmTnsMitm::TfrmTnsMitm(AppContext &ctx, FormHost &host, TfrmInpMeitem &caller, QWidget *parent)
    : TfrmTnsMitm(ctx, host, parent)
{
    connect(this, &TfrmTnsMitm::materialsCopied, &caller, &TfrmInpMeitem::refreshMaterials);
}

}   // namespace korvo
