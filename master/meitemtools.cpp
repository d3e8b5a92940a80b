// The steps that join the windows and the panel the handled-materials window opens by name to
// it: signals only, and the marked materials as a value.
#include "master/meitemtools.h"

#include "master/inpmeitem.h"
#include "master/inpmeitem_union.h"
#include "master/tnsmitm.h"
#include "master/tnssitm.h"
#include "master/updmitm.h"
#include "platform/os/softassert.h"

namespace korvo {

// The returned step holds the window by reference, so the window must still exist when the step
// runs. A widget of another type makes the step answer false.
HandOverStep joinUnionPanel(TfrmInpMeitem &window)
{
    return [&window](QWidget &made) {
        auto *panel = qobject_cast<MeitemUnion *>(&made);
        KORVO_ASSERT(panel, return false);
        // With the panel as context the connection ends with it, so later picks do not reach a
        // deleted panel.
        QObject::connect(&window, &TfrmInpMeitem::unionPick, panel,
                         [panel](const QString &code, const QString &name, const QString &size,
                                 const QString &unit) {
                             panel->addMaterial(code, name, size, unit);
                         });
        QObject::connect(panel, &MeitemUnion::closed, &window, [&window, panel](bool merged) {
            if (merged)
                window.refreshMaterials();
            // Deletion is deferred because the panel is still emitting closed; deleting it here
            // would destroy the sender inside its own signal.
            panel->deleteLater();
        });
        return true;
    };
}

HandOverStep joinMaterialUpdate(TfrmInpMeitem &window)
{
    return [&window](QWidget &made) {
        auto *update = qobject_cast<TfrmUpdMitm *>(&made);
        KORVO_ASSERT(update, return false);
        // The marked codes are read once, when the step runs; marks changed later do not reach the
        // update window.
        update->takeHandOver(MarkedMaterials{window.selectedCodes()});
        QObject::connect(update, &TfrmUpdMitm::materialsChanged, &window, [&window] {
            window.bbtnReleaseClick();
            window.refreshMaterials();
        });
        return true;
    };
}

HandOverStep joinMaterialCopy(TfrmInpMeitem &window)
{
    return [&window](QWidget &made) {
        // One step serves both copy windows. A miss on this first type is normal and raises no
        // assertion; only a widget that is neither type fails.
        if (auto *copy = qobject_cast<TfrmTnsSitm *>(&made)) {
            QObject::connect(copy, &TfrmTnsSitm::materialsCopied, &window,
                             &TfrmInpMeitem::refreshMaterials);
            return true;
        }
        auto *copy = qobject_cast<TfrmTnsMitm *>(&made);
        KORVO_ASSERT(copy, return false);
        QObject::connect(copy, &TfrmTnsMitm::materialsCopied, &window,
                         &TfrmInpMeitem::refreshMaterials);
        return true;
    };
}

}   // namespace korvo
