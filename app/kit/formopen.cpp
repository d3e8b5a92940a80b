#include "app/kit/formopen.h"

#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A new window of that name, or nullptr when the program has none (named) or it refused to
// open (said by the registry or the window).
QWidget *createNamed(FormHost &host, QWidget *parent, const QString &formName,
                     const QString &caption, const HandOverStep &handOver)
{
    if (!host.forms().contains(formName)) {
        showMessage(u"'"_s + caption + u"' 화면은 아직 준비되지 않았습니다."_s);
        return nullptr;
    }
    return host.createForm(formName, parent, handOver);
}

}   // namespace

QWidget *openByName(FormHost &host, QWidget *parent, const QString &formName,
                    const QString &caption, const HandOverStep &handOver)
{
    QWidget *w = createNamed(host, parent, formName, caption, handOver);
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
    // The host opens child windows itself (once, made anew): a handed value would be lost.
    KORVO_ASSERT(!handOver, return nullptr);
    return host.openForm(formName, caption);
}

std::optional<int> runDialog(FormHost &host, QWidget *parent, const QString &formName,
                             const QString &caption, const HandOverStep &handOver)
{
    std::unique_ptr<QWidget> w(createNamed(host, parent, formName, caption, handOver));
    if (!w)
        return std::nullopt;
    auto *dialog = qobject_cast<QDialog *>(w.get());
    KORVO_ASSERT(dialog, return std::nullopt);
    return dialog->exec();
}

bool refusedByRight(const FormHost &host, const QString &menuEntry, const QString &caption)
{
    if (menuEntry.isEmpty() || host.menuTag(menuEntry) != 2)
        return false;
    showMessage(u"'"_s + caption + u"' 화면을 사용할 권한이 없습니다."_s);
    return true;
}

}   // namespace korvo
