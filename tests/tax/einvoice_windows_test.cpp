// The older e-invoice flow's page window and list against the service's stand-in.
#include "app/kit/periodpicker.h"
#include "platform/data/mysqlconnection.h"
#include "platform/ui/datagrid.h"
#include "platform/web/sitepage.h"
#include "tax/einvoice_rules.h"
#include "tax/inptaxold.h"
#include "tax/inpweb.h"
#include "tax/viwtaxoold.h"
#include "tests/support/einvoicenet.h"
#include "tests/support/testnet.h"
#include "tests/tax/tax_fixture.h"
#include "tests/support/entryaccess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTabWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Gives each test a connection to the service's database and a seller of its own. The seller ties
// the parts together: rows are inserted under it, the settings are made for its account, the page
// log is searched for it and the cleanup deletes by it.
class EinvoiceWindows : public test::TaxFixture
{
protected:
    void SetUp() override
    {
        test::TaxFixture::SetUp();
        service = test::einvoiceSession();
        ASSERT_TRUE(service.connected());
        seller = test::uniqueId(u"sv"_s, 20);
        useSellerAccount();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so the connection may be missing. Two
        // deletes are needed: rows with short keys such as k1 are found only by seller, while the
        // second finds rows by the padded member id at the start of the bill key, whoever their
        // user_id is.
        if (!service.connected())
            return;
        (void)service.exec(u"delete from TAX_BILL where user_id = ?"_s, {seller});
        (void)service.exec(u"delete from TAX_BILL where b_status like ?"_s,
                           {company.mid.leftJustified(10, u' ') + u"%"_s});
        account.reset();
    }

    // The seller's own service account, named in the settings file the member's windows read.
    void useSellerAccount()
    {
        account = std::make_unique<test::EinvoiceAccount>(seller);
        // A failed assertion here only leaves this helper. It is the last call in SetUp, and a
        // fatal failure there keeps the test body from running with settings that were never
        // filled.
        ASSERT_TRUE(account->useFor(company.ctx.SQLConnection, company.mid));
        settings = account->settings();
    }

    // A TAX_BILL row of the test's seller; answers its doc_seq.
    qlonglong bill(const QString &key, const QString &docNum, const QString &status,
                   const QString &del = u"N"_s, const QString &process = {},
                   const QString &statusCode = {})
    {
        auto r = service.exec(
            u"insert into TAX_BILL (doc_num, user_id, b_status, doc_gubun, status, del_status,"
            u" rslt_process_code, rslt_status_code) values (?, ?, ?, '1', ?, ?, ?, ?)"_s,
            {docNum, seller, key, status, del, process, statusCode});
        // EXPECT and not ASSERT, because the fatal form can only be used in a function that
        // returns void.
        EXPECT_TRUE(r.ok()) << r.error().text().toStdString();
        return qlonglong(service.lastInsertId());
    }
    QString statusOf(qlonglong docSeq)
    {
        auto r = service.query(u"select status from TAX_BILL where doc_seq = ?"_s, {docSeq});
        // A failed query and a missing row both give an empty string, which matches none of the
        // statuses the tests expect.
        return r.ok() && r->rowCount() == 1 ? r->text(0, 0) : QString();
    }
    static QString pageLog()
    {
        QFile f(test::einvoicePageLog());
        // A log that cannot be opened reads as empty, so a check that something is absent means
        // little unless another check has found a line in the same log.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<test::EinvoiceAccount> account;
    EinvoiceSettings settings;
    MySqlConnection service;
    QString seller;
};

// Runs the page window modally, as the invoice window does; gives up after `seconds`.
int runPage(TfrmInpWeb &w, int seconds)
{
    QTimer guard;
    guard.setSingleShot(true);
    // Ending with -1 keeps a timeout apart from Accepted and Rejected. The window is the context
    // object, so the call is dropped if it is gone, and the timer itself ends with this function.
    QObject::connect(&guard, &QTimer::timeout, &w, [&w] { w.done(-1); });
    guard.start(seconds * 1000);
    return w.exec();
}

TEST_F(EinvoiceWindows, ThePageIssuesASavedInvoiceAndClosesItself)
{
    const qlonglong seq = bill(u"k1"_s, u"20220115"_s, u"SAV"_s);
    TfrmInpWeb w(company.ctx, host);
    EXPECT_EQ(w.objectName(), u"frmInpWeb"_s);
    EXPECT_EQ(w.windowTitle(), u"전자세금계산서 전송작업"_s);
    EXPECT_EQ(w.size(), QSize(950, 640));
    // The timer starts only with a successful openIssuePage; before that there is no page it could
    // find gone.
    EXPECT_FALSE(w.Timer1->isActive());
    ASSERT_TRUE(w.openIssuePage(settings, seller, u"20220115"_s, QString::number(seq)))
        << w.error().toStdString();
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 10000);
    // The page closes by itself but the window may notice only at the next tick, up to ten seconds
    // later. The sixty seconds leave room for the load and several ticks.
    EXPECT_EQ(runPage(w, 60), int(QDialog::Accepted));
    EXPECT_EQ(statusOf(seq), u"SND"_s);
    EXPECT_TRUE(
        pageLog().contains(u"id=%1&tNum=20220115&tSeq=%2&send=send SND"_s.arg(seller).arg(seq)))
        << pageLog().toStdString();
}

TEST_F(EinvoiceWindows, APageThatCannotIssueStaysUntilItIsGone)
{
    // Issued already: the page refuses and stays open.
    const qlonglong seq = bill(u"k2"_s, u"20220115"_s, u"SND"_s);
    TfrmInpWeb w(company.ctx, host);
    ASSERT_TRUE(w.openIssuePage(settings, seller, u"20220115"_s, QString::number(seq)));
    w.show();
    // Centred on the main window.
    const QPoint off =
        w.frameGeometry().center() - host.mdiArea()->window()->frameGeometry().center();
    // Halving odd sizes may move each centre by a pixel, hence the small tolerance.
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
    // Loading goes on in the event loop, so the spy has to be attached before the loop runs again;
    // otherwise loadFinished could pass unseen and the wait would run out.
    QSignalSpy loaded(w.WebBrowser1->page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_TRUE(loaded.first().first().toBool());
    // Gives the page time to act after loading. The wait has to stay well under the ten-second
    // interval, so that the ticks checked below are the ones called by hand.
    QTest::qWait(800);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(statusOf(seq), u"SND"_s);
    EXPECT_TRUE(pageLog().contains(u"tSeq=%1&send=send refused"_s.arg(seq)));
    // While the page is shown the timer leaves it; once it is no longer shown the window closes.
    w.Timer1Timer();
    EXPECT_TRUE(w.isVisible());
    w.WebBrowser1->hide();
    w.Timer1Timer();
    EXPECT_FALSE(w.isVisible());
    // Accepted says only that the page is gone: nothing was issued here. Whether the invoice went
    // out has to be read from its row.
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

TEST_F(EinvoiceWindows, AWrongAccountLeavesThePageAtItsSignIn)
{
    const qlonglong seq = bill(u"k4"_s, u"20220115"_s, u"SAV"_s);
    // A stale password: the page asks for the account again and moves nothing.
    EinvoiceSettings stale = settings;
    stale.database.password = u"no-longer-the-password"_s;
    TfrmInpWeb w(company.ctx, host);
    ASSERT_TRUE(w.openIssuePage(stale, seller, u"20220115"_s, QString::number(seq)));
    w.show();
    QSignalSpy loaded(w.WebBrowser1->page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(loaded.wait(60000));
    // The sign-in page is itself a page that loads, so success here does not mean that the account
    // was accepted; the unchanged status and the denied line in the log show that it was not.
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(statusOf(seq), u"SAV"_s);
    EXPECT_TRUE(
        pageLog().contains(u"id=%1&tNum=20220115&tSeq=%2&send=send denied"_s.arg(seller).arg(seq)))
        << pageLog().toStdString();
    // The request's address never holds the password.
    EXPECT_FALSE(w.pageUrl().toString().contains(stale.database.password));
    // The log was just shown to hold this request, so the missing password is not merely due to an
    // unreadable file.
    EXPECT_FALSE(pageLog().contains(stale.database.password));

    // Nothing is sent for another seller than the settings' account, nor without a password.
    TfrmInpWeb other(company.ctx, host);
    // The seller passed in has to match the account in the settings. Both refusals come back as
    // false at once, without a page load to wait for.
    EXPECT_FALSE(
        other.openIssuePage(settings, seller + u"x"_s, u"20220115"_s, QString::number(seq)));
    EinvoiceSettings none = settings;
    none.database.password.clear();
    EXPECT_FALSE(other.openIssuePage(none, seller, u"20220115"_s, QString::number(seq)));
    EXPECT_FALSE(other.error().isEmpty());
}

TEST_F(EinvoiceWindows, ThePageAddressIsHttpsOnTheServiceSiteWithEncodedValues)
{
    // Each value holds characters with a meaning in an address: a bare & or = would split the id
    // into further parameters, and # would cut off the rest as a fragment.
    const QUrl page = settings.issuePage(u"a&b=c d"_s, u"20220115"_s, u"7#x"_s);
    ASSERT_TRUE(page.isValid());
    EXPECT_EQ(page.scheme(), u"https"_s);
    EXPECT_EQ(page.path(), u"/tavnet/erp_doc_send_company.php"_s);
    EXPECT_EQ(page.query(QUrl::FullyEncoded),
              u"id=a%26b%3Dc%20d&tNum=20220115&tSeq=7%23x&send=send"_s);

    // Scheme, host and port must all agree with the page address; each variant below changes just
    // one of them.
    SiteWebPage site(QUrl(settings.pageAddress), settings.database.caFile);
    const QUrl base(settings.pageAddress);
    QUrl plain = page;
    plain.setScheme(u"http"_s);
    QUrl otherPort = page;
    // An address without a port counts as 443, so adding one gives a different port in either
    // case.
    otherPort.setPort(base.port(443) + 1);
    QUrl otherHost = page;
    otherHost.setHost(u"example.com"_s);
    EXPECT_TRUE(site.onSite(page));
    EXPECT_FALSE(site.onSite(plain));
    EXPECT_FALSE(site.onSite(otherPort));
    EXPECT_FALSE(site.onSite(otherHost));

    // A page address that is not https opens nothing.
    EinvoiceSettings http = settings;
    http.pageAddress.replace(u"https:"_s, u"http:"_s);
    TfrmInpWeb w(company.ctx, host);
    EXPECT_FALSE(w.openIssuePage(http, seller, u"20220115"_s, u"1"_s));
    EXPECT_FALSE(w.error().isEmpty());
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(EinvoiceWindows, AnUntrustedCertificateKeepsThePageFromLoading)
{
    const qlonglong seq = bill(u"k3"_s, u"20220115"_s, u"SAV"_s);
    EinvoiceSettings other = settings;
    other.database.caFile = test::net().dir + u"/mail/cert.pem"_s;   // not the network's CA
    TfrmInpWeb w(company.ctx, host);
    // Opening still succeeds, because the certificate is checked only while the page loads. The
    // failure arrives later as loadFinished with false, before anything could be issued.
    ASSERT_TRUE(w.openIssuePage(other, seller, u"20220115"_s, QString::number(seq)));
    w.show();
    QSignalSpy loaded(w.WebBrowser1->page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_FALSE(loaded.first().first().toBool());
    EXPECT_EQ(statusOf(seq), u"SAV"_s);
    // The failed page counts as gone at the next tick.
    w.Timer1Timer();
    EXPECT_FALSE(w.isVisible());
}

// --- the older list

TEST_F(EinvoiceWindows, TheOlderListShowsTheServiceStateOfEachInvoice)
{
    // This is the last day on which the list still shows the service's states. It has to be set
    // before the window opens.
    company.ctx.signIn.gsServerDate = u"20220115"_s;
    const QString mid = company.mid;
    invoice(u"1"_s, u"20220103"_s, u"0001"_s);
    invoice(u"1"_s, u"20220105"_s, u"0002"_s);
    invoice(u"1"_s, u"20220107"_s, u"0003"_s);
    invoice(u"1"_s, u"20220110"_s, u"0004"_s);
    invoice(u"1"_s, u"20220111"_s, u"0005"_s);
    using einvoice::billKey;
    // The list finds an invoice's row by this key, so member, date and number must agree with the
    // invoice created above.
    bill(billKey(mid, u"20220103"_s, u"0001"_s), u"20220103"_s, u"SAV"_s);
    bill(billKey(mid, u"20220105"_s, u"0002"_s), u"20220105"_s, u"SND"_s);
    bill(billKey(mid, u"20220107"_s, u"0003"_s), u"20220107"_s, u"NLF"_s, u"N"_s, u"01"_s,
         u"SUC001"_s);
    bill(billKey(mid, u"20220110"_s, u"0004"_s), u"20220110"_s, u"SND"_s, u"d"_s);   // discarded
    // Another member's row with the same date and number is not this member's state.
    bill(billKey(u"OTHER"_s, u"20220111"_s, u"0005"_s), u"20220111"_s, u"SAV"_s);

    auto *w = open<TfrmViwTaxOOld>(u"frmViwTaxOOld"_s);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"매출 세금계산서 조회"_s);
    ASSERT_TRUE(w->MyConnection1.connected()) << w->MyConnection1.lastError().text().toStdString();
    EXPECT_EQ(w->DBGrid1->columns().last().field, u"tstatus"_s);
    EXPECT_EQ(w->DBGrid1->columns().last().caption, u"상태"_s);
    EXPECT_EQ(w->dgrdSlip1->columns().last().field, u"tstatus"_s);
    // 0004 has only a discarded row and 0005 only a row of another member, so both stay blank.
    const QHash<QString, QString> expected{{u"0001"_s, u"저장"_s},
                                           {u"0002"_s, u"업체전달"_s},
                                           {u"0003"_s, u"국세청신고성공"_s},
                                           {u"0004"_s, u""_s},
                                           {u"0005"_s, u""_s}};
    ASSERT_EQ(w->cdstSlip.recordCount(), 5);
    for (w->cdstSlip.first(); !w->cdstSlip.eof(); w->cdstSlip.next()) {
        const QString no = w->cdstSlip.fieldByName(u"mno"_s).asString();
        EXPECT_EQ(w->cdstSlip.fieldByName(u"tstatus"_s).asString(), expected.value(no))
            << qPrintable(no);
    }
    // The customer page reads the states again and shows them for the customer's invoices.
    (void)service.exec(u"update TAX_BILL set status = 'CAN' where b_status = ?"_s,
                       {billKey(mid, u"20220103"_s, u"0001"_s)});
    // The row was changed after the first page had read it. Seeing the new text therefore shows
    // that the page change asks the service again and does not reuse the states it holds.
    w->pc1->setCurrentIndex(1);
    ASSERT_TRUE(w->cdstSlip1.isActive());
    ASSERT_TRUE(w->cdstSlip1.locate(u"mno"_s, {u"0001"_s}));
    EXPECT_EQ(w->cdstSlip1.fieldByName(u"tstatus"_s).asString(), u"반려"_s);

    // A double click opens the invoice in the older invoice window and closes the list.
    Q_EMIT w->dgrdSlip1->doubleClicked(w->dgrdSlip1->model()->index(w->cdstSlip1.recNo() - 1, 0));
    // Closed windows are deleted through a deferred event, which is delivered here by hand so that
    // findForm no longer sees the list. The pointer w must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The cast gives null both when no such window is open and when it is of another class, so the
    // next check covers the two.
    auto *entry = qobject_cast<TfrmInpTaxOld *>(host.findForm(u"frmInpTaxOld"_s));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->dayText(), u"20220103"_s);
    EXPECT_EQ(test::entry(*entry).edtNo->text(), u"0001"_s);
    EXPECT_EQ(host.findForm(u"frmViwTaxOOld"_s), nullptr);
    entry->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // After the switch date the column stays empty.
    company.ctx.signIn.gsServerDate = u"20220116"_s;
    auto *later = open<TfrmViwTaxOOld>(u"frmViwTaxOOld"_s);
    ASSERT_TRUE(later);
    // The period is set to take in all five invoices, so the blank column comes from the date rule
    // and not from an empty list.
    later->period()->setPeriod(u"20220101"_s, u"20220116"_s);
    ASSERT_EQ(later->cdstSlip.recordCount(), 5);
    // No states are held at all, though rows for these invoices are still in the service's table.
    EXPECT_TRUE(later->states().isEmpty());
    for (later->cdstSlip.first(); !later->cdstSlip.eof(); later->cdstSlip.next())
        EXPECT_TRUE(later->cdstSlip.fieldByName(u"tstatus"_s).asString().isEmpty());
}

}   // namespace
}   // namespace korvo
