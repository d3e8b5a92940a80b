#pragma once

#include "platform/data/result.h"
#include "platform/ui/mdichild.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <optional>
#include <utility>

namespace korvo {

class AppContext;
class ClientDataSet;
class FormHost;

// How a window lives in the frame: its form name (also its object name), its caption and its
// shape. Made with one of the named constructors.
struct FormSpec
{
    QString name;
    QString caption;   // the window title; empty sets none
    // Freed when closed (child windows of the MDI area and windows of their own). A dialog is
    // freed by whoever runs it.
    bool deleteOnClose = false;
    // A child window of the MDI area: Escape closes it, and its first placement.
    std::optional<MdiChildSetup> mdiChild;

    // A child window of the MDI area, placed centred and fitted unless told otherwise.
    static FormSpec mdi(QString name, QString caption, MdiChildSetup setup = {true, fitAndCentre});
    // A window freed when closed, placed by its opener (the entry windows of the MDI area that
    // place themselves, the companion views that are windows of their own).
    static FormSpec window(QString name, QString caption = {});
    // A modal dialog run by its opener.
    static FormSpec dialog(QString name, QString caption = {});
    // A part of another window (a panel): only its name.
    static FormSpec part(QString name);
};

// The part of the window base that does not depend on the Qt class: the context, the host and
// the creation step.
//
// The creation contract: a window's constructor builds its widgets and nothing that can fail;
// FormCreate opens its lists, reads its rights and runs its first load. The registry runs it
// (FormRegistry::create) and nobody else, once, after the constructor. A failure is shown by
// the registry (an error with aborted() set was already told to the user by the window and is
// not shown again) and the window is deleted without being opened.
class FormKit
{
public:
    virtual ~FormKit() = default;

    AppContext &context() const { return m_ctx; }
    FormHost &host() const { return m_host; }

    virtual Result<void> FormCreate() { return {}; }

protected:
    FormKit(AppContext &ctx, FormHost &host)
        : m_ctx(ctx)
        , m_host(host)
    { }

    AppContext &m_ctx;   // sign-in state (ctx.signIn) and the connections
    FormHost &m_host;    // the frame: connections, menu Tag, progress bar, open-by-name

private:
    FormKit(const FormKit &) = delete;
    FormKit &operator=(const FormKit &) = delete;
};

namespace formbase {
// What the template's constructor and helpers do, kept out of the header.
void setUp(QWidget *window, const FormSpec &shape);
void adopt(QObject *owner, std::initializer_list<std::pair<ClientDataSet *, QString>> sets);
}   // namespace formbase

// The base of every window: a QWidget (WindowForm) or a QDialog (DialogForm) that holds the
// context and host, takes its object name and caption from its FormSpec and is set up as a
// child window of the MDI area, a window of its own or a dialog. The window's own datasets are
// adopted in its constructor (adoptDataSets).
template <class QtBase> class FormBase : public QtBase, public FormKit
{
public:
    FormBase(AppContext &ctx, FormHost &host, const FormSpec &shape, QWidget *parent)
        : QtBase(parent)
        , FormKit(ctx, host)
    {
        formbase::setUp(this, shape);
    }

protected:
    // The window's own datasets get it as their parent and their object names (lookup targets
    // and tests name them as components of the window).
    void adoptDataSets(std::initializer_list<std::pair<ClientDataSet *, QString>> sets)
    {
        formbase::adopt(this, sets);
    }
};

using WindowForm = FormBase<QWidget>;
using DialogForm = FormBase<QDialog>;

}   // namespace korvo
