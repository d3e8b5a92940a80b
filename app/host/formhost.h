#pragma once

#include "app/host/formhandover.h"

#include <QString>

class QMdiArea;
class QWidget;

namespace korvo {

class ClientDataSet;
class Connection;
class FormRegistry;
class ProgressBar;
class ProviderConnection;
class StatusPanels;
class ZipLookup;

// What a window may ask of the frame it lives in. The main window (TfrmMain) implements it;
// window tests use a small fake (tests/support/fakehost.h). Windows receive it in their
// constructor and keep a reference; nothing reaches the main window any other way.
class FormHost
{
public:
    virtual ~FormHost() = default;

    // The member's own server (nearly every dataset) and the base server.
    virtual Connection &SQLConnection() = 0;
    virtual ProviderConnection &sckiTotal() = 0;
    virtual ProviderConnection &sckiBase() = 0;
    // A scratch dataset on sckiTotal for single queries and statements.
    virtual ClientDataSet &cdsSql() = 0;

    // Tag of a menu entry ("mitmSup"): 0 read and write, 1 view only, 2 no access.
    virtual int menuTag(const QString &entryName) const = 0;

    // The shared progress bar of long work and the status bar's panels.
    virtual ProgressBar *prsbWork() = 0;
    virtual StatusPanels *stsbWork() = 0;

    // The area the child windows live in (nullptr when the host has none).
    virtual QMdiArea *mdiArea() const = 0;
    // The windows this host can create by form name.
    virtual FormRegistry &forms() = 0;

    // Opens the window of that form name once (brings an open one to the front); the loading
    // window shows caption + ".. 실행중...". Returns the window; nullptr when no window of that
    // name is registered, it could not be created, or it was a dialog that has run.
    // `handOver` hands a new window the opener's typed value before its FormCreate; an open
    // window is only brought to the front and keeps what it was handed (an opener with another
    // value closes it first).
    virtual QWidget *openForm(const QString &formName, const QString &caption,
                              const HandOverStep &handOver = {}) = 0;
    // The open child window of that form name, or nullptr.
    virtual QWidget *findForm(const QString &formName) const = 0;
    // A new window of that form name with the given parent, not shown; nullptr when unknown.
    // `handOver` hands it the opener's typed value before its FormCreate.
    virtual QWidget *createForm(const QString &formName, QWidget *parent = nullptr,
                                const HandOverStep &handOver = {}) = 0;

    // The address lookup on the frame's hidden page; nullptr where the frame has none.
    virtual ZipLookup *zipLookup() { return nullptr; }
};

}   // namespace korvo
