#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace korvo {

class AppContext;
struct PrintRequest;

namespace report {
class Report;
}

// A print form: a report (or several) with its rows, created by class name ("Tfrm" + report
// code) for one run and destroyed afterwards. It builds its report and reads its rows when it is
// created; it is never shown itself.
class PrintForm
{
public:
    virtual ~PrintForm() = default;

    // The report component of that name ("qrpt" + code); nullptr when the form has none.
    virtual report::Report *findReport(const QString &name) = 0;

    // What the form's query gave: opened with some rows, opened empty, or failed with the
    // server's message.
    struct Data
    {
        bool opened = false;
        int rows = 0;
        QString error;
    };
    virtual Data printData() const = 0;
    // Told instead of the runner's own message when the query gave no rows; empty: the runner's.
    virtual QString emptyMessage() const { return {}; }
    // True when the form built its page head and foot itself (the slip-print head of its own
    // option row, app/print/reportrun_slip.h): the runner then adds neither head, foot, title nor
    // margins.
    virtual bool hasOwnHead() const { return false; }
};

// Print forms that the report runner can create from a report code. Each form class is
// registered once at start-up under its class name ("TfrmQ201000") with its caption; names
// compare without regard to case and a later add() under the same name replaces the entry.
class PrintFormRegistry
{
public:
    // `request` names the document and how to print it; `owner` is the window that runs the
    // report (the report centre or an entry window). Forms read their parameters from them and
    // from the application context while they are created.
    using Factory =
        std::function<std::unique_ptr<PrintForm>(AppContext &ctx, const PrintRequest &request,
                                                 QObject *owner)>;

    static PrintFormRegistry &instance();

    void add(const QString &className, const QString &caption, Factory factory);
    bool contains(const QString &className) const;
    QString caption(const QString &className) const;
    // A new form of that class; nullptr when the class is not registered.
    std::unique_ptr<PrintForm> create(const QString &className, AppContext &ctx,
                                      const PrintRequest &request, QObject *owner) const;

private:
    struct Entry
    {
        QString className;
        QString caption;
        Factory factory;
    };
    QList<Entry> m_entries;
    const Entry *find(const QString &className) const;
};

}   // namespace korvo
