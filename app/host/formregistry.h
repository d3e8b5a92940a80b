#pragma once

#include "app/host/formhandover.h"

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
    // A new window of that name (its object name set to the form name when empty), `handOver`
    // run on it (app/host/formhandover.h), then its FormCreate (app/host/formbase.h); nullptr
    // when no factory is known or the window refused to open. A refusal is shown here, unless
    // the window already told the user (an aborted error); the refused window is deleted.
    QWidget *create(const QString &formName, AppContext &ctx, FormHost &host,
                    QWidget *parent = nullptr, const HandOverStep &handOver = {}) const;

private:
    struct Entry
    {
        QString name;
        Factory factory;
    };
    QHash<QString, Entry> m_entries;   // by lower-case name
};

// The factory of every window: made with the context, the host and its parent. The registry
// runs the window's FormCreate after it. What a window needs of the window that opens it comes
// as a typed hand-over (TakesHandOver, app/host/formhandover.h), never from its parent.
template <class Window> QWidget *createdForm(AppContext &ctx, FormHost &host, QWidget *parent)
{
    return new Window(ctx, host, parent);
}

// The registration function of one subsystem folder.
using FormRegistration = std::function<void(FormRegistry &)>;

}   // namespace korvo
