#pragma once

// A company signed in as its user, with a fake window host on which the master-data windows
// are registered. Each test makes its own.
#include "master/forms.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "tests/support/company.h"
#include "tests/support/fakehost.h"
#include "tests/support/qstringprint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace korvo::test {

struct MasterFixture
{
    Company company;
    FakeHost host{company.ctx};

    MasterFixture()
    {
        company.ctx.signIn.gsMasterUserId = QStringLiteral("BOSS");
        registerMasterForms(host.forms());
        host.show();
    }

    // The window of that form name, opened from the host as its menu entry opens it.
    template <typename W> W *open(const QString &formName, const QString &caption = {})
    {
        return qobject_cast<W *>(host.openForm(formName, caption));
    }

    // Lets closed windows go (they are deleted later).
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // One column of a query on the company's server.
    QStringList column(const QString &sql, const QStringList &params = {})
    {
        QList<std::optional<QString>> values{company.mid};
        for (const QString &p : params)
            values.append(p);
        QStringList out;
        for (const QStringList &row : company.db.query(sql, values))
            out.append(row.value(0));
        return out;
    }
};

// The texts and captions of the boxes a script answered.
inline QStringList boxes(const MsgBoxScript &script)
{
    QStringList out;
    // The standard information box carries the program's title: written as no caption.
    const QStringList titles{QCoreApplication::applicationName(),
                             QGuiApplication::applicationDisplayName()};
    for (const ShownBox &box : script.shown())
        out.append((titles.contains(box.caption) ? QString() : box.caption) + QLatin1Char('|')
                   + box.text);
    return out;
}

// The names of a materials list in its order; the current row stays.
inline QStringList materialNames(ClientDataSet &ds)
{
    QStringList out;
    const auto here = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
        out.append(ds.fieldByName(QStringLiteral("stname")).asString());
    ds.gotoBookmark(here);
    return out;
}

// Runs `act` on the modal window once it shows (from inside its modal loop).
inline void whenModalOpen(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            whenModalOpen(act);
            return;
        }
        act(modal);
    });
}

}   // namespace korvo::test
