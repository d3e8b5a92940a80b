// The windows and the panel that the handled-materials window opens by name, joined to it.
#include "master/meitemtools.h"

#include "master/inpmeitem.h"
#include "master/inpmeitem_union.h"
#include "master/tnsmitm.h"
#include "master/tnssitm.h"
#include "master/updmitm.h"

namespace korvo {

QWidget *makeUnionPanel(AppContext &ctx, FormHost &host, QWidget *parent)
{
    auto *panel = new MeitemUnion(ctx, host, parent);
    panel->open();
    if (auto *meitem = qobject_cast<TfrmInpMeitem *>(parent)) {
        QObject::connect(meitem, &TfrmInpMeitem::unionPick, panel,
                         [panel](const QString &code, const QString &name, const QString &size,
                                 const QString &unit) { panel->addMaterial(code, name, size, unit); });
        QObject::connect(panel, &MeitemUnion::closed, meitem, [meitem, panel](bool merged) {
            if (merged)
                meitem->refreshMaterials();
            panel->deleteLater();
        });
    }
    return panel;
}

QWidget *makeUpdMitm(AppContext &ctx, FormHost &host, QWidget *parent)
{
    auto *meitem = qobject_cast<TfrmInpMeitem *>(parent);
    auto *w = new TfrmUpdMitm(ctx, host, meitem ? meitem->selectedCodes() : QStringList(), parent);
    if (meitem)
        QObject::connect(w, &TfrmUpdMitm::materialsChanged, meitem, [meitem] {
            meitem->bbtnReleaseClick();
            meitem->refreshMaterials();
        });
    return w;
}

template<typename Copy>
QWidget *makeCopyWindow(Copy *w, QWidget *parent)
{
    if (auto *meitem = qobject_cast<TfrmInpMeitem *>(parent))
        QObject::connect(w, &Copy::materialsCopied, meitem, &TfrmInpMeitem::refreshMaterials);
    return w;
}

QWidget *makeTnsSitm(AppContext &ctx, FormHost &host, QWidget *parent)
{
    return makeCopyWindow(new TfrmTnsSitm(ctx, host, parent), parent);
}

QWidget *makeTnsMitm(AppContext &ctx, FormHost &host, QWidget *parent)
{
    auto *w = new TfrmTnsMitm(ctx, host, parent);
    w->FormCreate();
    return makeCopyWindow(w, parent);
}

} // namespace korvo
