/*
 * Opens a companion view and closes the one opened before it. The caller's guarded pointer
 * remembers the open view and becomes null once that view is deleted after closing.
 */
#include "app/linefollower.h"

#include "app/formhost.h"
#include "platform/ui/msgbox.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace korvo {

QWidget *openFollower(FormHost &host, const QString &formName, const QString &caption,
                      QPointer<QWidget> &current)
{
    if (current)
        current->close();
    QWidget *view = host.createForm(formName);
    if (!view) {
        showMessage(u"'"_s + caption + u"' 화면은 아직 준비되지 않았습니다."_s);
        return nullptr;
    }
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    current = view;
    return view;
}

} // namespace korvo
