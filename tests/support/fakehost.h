#pragma once

#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "platform/data/clientdataset.h"

#include <QHash>
#include <QString>

#include <memory>

class QMainWindow;

namespace korvo {
class AppContext;
}

namespace korvo::test {
class ScriptedAddressPage;
}

namespace korvo::test {

// A small window host for window tests: a main window of its own with an MDI area, a status
// bar and a progress bar, the context's connections, menu Tags the test sets (0 unless set)
// and a registry of its own that the test fills with the windows it needs.
//
//     korvo::AppContext ctx{korvo::ServerSettings::load(net().settingsFile)};
//     korvo::test::FakeHost host(ctx);
//     korvo::registerMasterForms(host.forms());      // or forms().add(...) by hand
//     host.setMenuTag(u"mitmCust"_s, 1);             // view only
//     QWidget *w = host.openForm(u"frmInpCust"_s, u"거래처정보"_s);
class FakeHost final : public FormHost
{
public:
    explicit FakeHost(AppContext &ctx);
    ~FakeHost() override;

    Connection &SQLConnection() override;
    ProviderConnection &sckiTotal() override;
    ProviderConnection &sckiBase() override;
    ClientDataSet &cdsSql() override { return m_cdsSql; }
    int menuTag(const QString &entryName) const override;
    ProgressBar *prsbWork() override { return m_progress; }
    StatusPanels *stsbWork() override { return m_status; }
    QMdiArea *mdiArea() const override { return m_mdi; }
    FormRegistry &forms() override { return m_forms; }
    QWidget *openForm(const QString &formName, const QString &caption,
                      const HandOverStep &handOver = {}) override;
    QWidget *findForm(const QString &formName) const override;
    QWidget *createForm(const QString &formName, QWidget *parent = nullptr,
                        const HandOverStep &handOver = {}) override;
    // The address lookup on a scripted page (made at the first call); tell the page what the
    // popup answers through addressPage().
    ZipLookup *zipLookup() override;
    ScriptedAddressPage &addressPage();

    void setMenuTag(const QString &entryName, int tag);
    // SQLConnection() answers `member` instead of the context's connection (a frame that keeps
    // a connection of its own, as the sign-in tests have).
    void setSQLConnection(Connection &member) { m_member = &member; }
    // The frame window (shown by show()).
    QMainWindow *frame() const { return m_frame.get(); }
    void show();
    // Every form name that openForm() was asked for, in order.
    QStringList opened;
    // The highest position the progress bar reached since the last reset.
    int progressPeak() const { return m_progressPeak; }

private:
    AppContext &m_ctx;
    Connection *m_member = nullptr;
    FormRegistry m_forms;
    ClientDataSet m_cdsSql;
    std::unique_ptr<QMainWindow> m_frame;
    QMdiArea *m_mdi = nullptr;
    StatusPanels *m_status = nullptr;
    ProgressBar *m_progress = nullptr;
    QHash<QString, int> m_tags;   // by lower-case name
    int m_progressPeak = 0;
    ScriptedAddressPage *m_addressPage = nullptr;
    ZipLookup *m_zipLookup = nullptr;
};

}   // namespace korvo::test
