#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace korvo {

class AppContext;
class FormHost;

// Window factories by form name ("frmInpSup"), so that a window can be opened by name from
// anywhere without including its header. Names compare without regard to case; a later add()
// under the same name replaces the factory.
//
// Each subsystem folder registers its windows in one function of its forms.cpp
// (registerMasterForms(FormRegistry &), registerSalesForms, ...); start-up calls them all on the
// main window's registry. A test registers what it needs on its fake host's registry.
class FormRegistry
{
public:
    using Factory = std::function<QWidget *(AppContext &ctx, FormHost &host, QWidget *parent)>;

    void add(const QString &formName, Factory factory);
    bool contains(const QString &formName) const;
    QStringList names() const;
    // A new window of that name (its object name set to the form name when empty); nullptr
    // when no factory is known or the factory refused.
    QWidget *create(const QString &formName, AppContext &ctx, FormHost &host,
                    QWidget *parent = nullptr) const;

private:
    struct Entry
    {
        QString name;
        Factory factory;
    };
    QHash<QString, Entry> m_entries;   // by lower-case name
};

// The factory of most windows: made with its parent, then set up by its FormCreate.
template <class Window>
QWidget *createdForm(AppContext &ctx, FormHost &host, QWidget *parent)
{
    auto *w = new Window(ctx, host, parent);
    w->FormCreate();
    return w;
}

// The registration function of one subsystem folder.
using FormRegistration = std::function<void(FormRegistry &)>;

} // namespace korvo
