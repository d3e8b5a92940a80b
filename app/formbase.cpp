/*
 * Describes a window as a FormSpec and applies it: the makers choose caption, deletion on close
 * and MDI setup, setUp() carries these out, and adopt() names data sets and ties them to an owner.
 */
#include "app/formbase.h"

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

void setUp(QWidget *window, const FormSpec &spec)
{
    window->setObjectName(spec.name);
    if (!spec.caption.isEmpty())
        window->setWindowTitle(spec.caption);
    // Such a window must be created with new, since Qt deletes it after closing.
    if (spec.deleteOnClose)
        window->setAttribute(Qt::WA_DeleteOnClose);
    if (spec.mdiChild)
        setupMdiChild(window, *spec.mdiChild);
}

void adopt(QObject *owner, std::initializer_list<std::pair<ClientDataSet *, QString>> sets)
{
    for (const auto &[ds, name] : sets) {
        ds->setObjectName(name);
        // The owner deletes the children it still has; a set that is a member of the owner is
        // destroyed earlier and leaves the child list by itself.
        ds->setParent(owner);
    }
}

} // namespace formbase

} // namespace korvo
