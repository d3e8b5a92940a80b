/*
 * Turns a window's description into Qt settings, in a step that the FormBase constructor runs
 * before the derived window's own constructor body. A derived constructor can therefore still
 * change the title or attributes set here.
 */
#include "app/host/formbase.h"

#include "platform/data/clientdataset.h"

namespace korvo {

FormSpec FormSpec::mdi(QString name, QString caption, MdiChildSetup setup)
{
    return FormSpec{std::move(name), std::move(caption), true, std::move(setup)};
}

FormSpec FormSpec::window(QString name, QString caption)
{
    return FormSpec{std::move(name), std::move(caption), true, std::nullopt};
}

FormSpec FormSpec::dialog(QString name, QString caption)
{
    return FormSpec{std::move(name), std::move(caption), false, std::nullopt};
}

FormSpec FormSpec::part(QString name)
{
    return FormSpec{std::move(name), {}, false, std::nullopt};
}

namespace formbase {

void setUp(QWidget *window, const FormSpec &shape)
{
    window->setObjectName(shape.name);
    if (!shape.caption.isEmpty())
        window->setWindowTitle(shape.caption);
    if (shape.deleteOnClose)
        window->setAttribute(Qt::WA_DeleteOnClose);
    if (shape.mdiChild)
        setupMdiChild(window, *shape.mdiChild);
}

// The owner deletes datasets that are still its children when it goes; one that is a member of the
// window has left by then, through its own destructor.
void adopt(QObject *owner, std::initializer_list<std::pair<ClientDataSet *, QString>> sets)
{
    for (const auto &[ds, name] : sets) {
        ds->setObjectName(name);
        ds->setParent(owner);
    }
}

}   // namespace formbase

}   // namespace korvo
