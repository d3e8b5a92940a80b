#include "app/kit/formopen.h"

#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace korvo {

QWidget *openByName(FormHost &host, QWidget *parent, const QString &formName,
                    const QString &caption)
{
    if (!host.forms().contains(formName)) {
        showMessage(u"'"_s + caption + u"' 화면은 아직 준비되지 않았습니다."_s);
        return nullptr;
    }
    // A window that refused to open has said why (FormRegistry::create).
    QWidget *w = host.createForm(formName, parent);
    if (!w)
        return nullptr;
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->exec();
        delete dialog;
        return nullptr;
    }
    if (w->isWindow()) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
    delete w;
    return host.openForm(formName, caption);
}

} // namespace korvo
