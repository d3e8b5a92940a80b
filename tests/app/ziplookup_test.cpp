// The address lookup end to end: the hidden page loads a stand-in of the operator's address page,
// its popup answers, and the answer lands in the registered targets (a warehouse row on member
// server 1, or plain boxes).
#include "app/core/appcontext.h"
#include "app/core/providers.h"
#include "app/lookups/ziphelp.h"
#include "app/lookups/ziplookup.h"
#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"
#include "platform/ui/dbcontrols.h"
#include "platform/web/webhiddenpage.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <chrono>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

using Answer = QList<std::pair<QString, QString>>;

// How long a page of the popup may take to load (the web engine starts), and how long the
// popup's window may take to go after the lookup ended.
const int kPageLoads = int(korvo::test::slowMachineDeadline(std::chrono::seconds(10)).count());
const int kWindowGone = int(korvo::test::slowMachineDeadline(std::chrono::seconds(5)).count());

// Makes the held popup answer, once its page has loaded.
void choose(korvo::WebHiddenPage *page)
{
    // A failed assertion leaves only this function, not the calling test; the lookup then gets no
    // answer and run() reports the popup that never closed. Waiting this way also keeps the event
    // loop going, without which neither the page nor its script could answer.
    ASSERT_TRUE(QTest::qWaitFor(
        [page] {
            // Has three states: -1 while no reply has come, 0 when the page has no choose() yet, 1
            // when it can be called.
            auto ready = std::make_shared<int>(-1);   // outlives a late answer
            // The script's reply comes later through the callback. typeof gives "undefined" for an
            // unknown name instead of an error, so a half-loaded page just answers false.
            page->popupView()->page()->runJavaScript(u"typeof choose === 'function'"_s,
                                                     [ready](const QVariant &v) {
                                                         *ready = v.toBool();
                                                     });
            (void)QTest::qWaitFor([ready] { return *ready >= 0; }, 2000);
            // No reply within the 2000 ms and a reply of 0 both count as not ready, and the outer
            // wait asks again with a fresh holder.
            return *ready == 1;
        },
        kPageLoads));
    page->popupView()->page()->runJavaScript(u"choose()"_s);
}

// The stand-in page with the popup's answer in its query; `hold` makes the popup wait.
QUrl stubPage(const Answer &answer, bool hold = false)
{
    QUrl url = QUrl::fromLocalFile(qEnvironmentVariable("KORVO_SOURCE_DIR")
                                   + u"/tests/app/fixtures/juso/index.html"_s);
    QUrlQuery query;
    // Values are percent-encoded as UTF-8 first, so that Korean text, spaces and signs special to
    // a query reach the page whole: "12층" travels as 12%EC%B8%B5.
    for (const auto &[name, value] : answer)
        query.addQueryItem(name, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    if (hold)
        query.addQueryItem(u"hold"_s, u"1"_s);
    url.setQuery(query);
    return url;
}

// Tests replace single values by position (0 postal code, 1 road address, 2 detail, 3 the part in
// parentheses), so the order of the entries must stay.
const Answer kAddress = {{u"zipNo"_s, u"06236"_s},
                         {u"roadAddrPart1"_s, u"서울특별시 강남구 테헤란로 152"_s},
                         {u"addrDetail"_s, u"12층"_s},
                         {u"roadAddrPart2"_s, u"(역삼동)"_s},
                         {u"jibunAddr"_s, u"서울특별시 강남구 역삼동 737"_s}};

// A member's warehouse "W1" on member server 1, open in a window with the six address boxes
// bound to it, as the warehouse window registers them.
class ZipLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the dataset opens, because the dataset names its provider only by a string.
        korvo::registerAppProviders();
        // Only the keys and the name are filled; the address columns start out null, which the
        // tests that expect no write compare against.
        ASSERT_TRUE(
            m1.exec(u"insert into site(member_mid, scode, sname) values ($1, 'W1', '창고')"_s,
                    {mid}));
        ASSERT_TRUE(conn.openAddress(net().member1).ok());
        // Owns the caller window, the hidden page and the lookup, so deleting it takes down
        // everything built here. If a step above fails, it is still null and TearDown deletes
        // nothing.
        frame = new QWidget;
        frame->setObjectName(u"frmMain"_s);
        // A child of its own, holding the dataset and the boxes, so that a test can close it while
        // the page and the lookup live on under the frame.
        caller = new QWidget(frame);
        cdstSite = new korvo::ClientDataSet(caller);
        cdstSite->setRemoteServer(&scki);
        cdstSite->setProviderName(u"dstpSite"_s);
        cdstSite->setCommandText(
            u"select a.* from site a where member_mid = :mid order by scode"_s);
        // The query's :mid needs its value before open(); it limits the rows to this test's own
        // member.
        cdstSite->params().add(u"mid"_s).value = mid;
        auto opened = cdstSite->open();
        ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().text());
        // Box and column share an index, from 0 for the postal code to 5 for the old address's
        // detail. Boxes 2 and 5 both receive addrDetail, so changing the order would put parts
        // into the wrong columns.
        for (size_t i = 0; i < fields.size(); ++i) {
            auto *box = new korvo::DBEdit(caller);
            box->setDataField(cdstSite, fields.at(i));
            targets.goZipEdits.at(i) = box;
        }
        // With a dataset registered, the lookup edits and posts the row; the plain-box test leaves
        // this empty.
        targets.goZipDataSet = cdstSite;
        page = new korvo::WebHiddenPage(frame);
        lookup = new korvo::ZipLookup(ctx, host, *page, frame);
        lookup->showStatus = [this](const QString &text) { status = text; };
    }
    // Runs before the fixture's members are destroyed, so the dataset and the lookup go while the
    // connection, context and host they point to still exist.
    void TearDown() override { delete frame; }

    // Runs one lookup to its end; answers the result.
    korvo::ZipWriteResult run(const QUrl &url, const std::function<void()> &whileOpen = {})
    {
        // Watches from before the start, so no signal is missed. The wait() below counts only
        // signals that arrive while it runs, so whileOpen should make choose() its last step and
        // process no events after it.
        QSignalSpy done(lookup, &korvo::ZipLookup::finished);
        auto started = lookup->start(targets, url);
        EXPECT_TRUE(started.ok()) << qPrintable(started.error().text());
        // The window exists only once the page has opened its popup, so the callback has to wait
        // for it.
        if (whileOpen) {
            EXPECT_TRUE(
                QTest::qWaitFor([this] { return lookup->window() != nullptr; }, kPageLoads));
            whileOpen();
        }
        EXPECT_TRUE(done.wait(kPageLoads)) << "the popup never closed";
        // Without a signal there is no first entry to read; an empty result is returned and the
        // expectations of the test fail in turn.
        return done.isEmpty() ? korvo::ZipWriteResult()
                              : done.first().first().value<korvo::ZipWriteResult>();
    }
    QString field(const QString &name) { return cdstSite->findField(name).asString(); }

    // Members are initialised in the order they are declared: the login of conn reads mid, host
    // takes ctx and scki takes conn, so each must stay below what it uses.
    QString mid = uniqueId(u"zp"_s);
    korvo::AppContext ctx{korvo::ServerSettings::load(net().settingsFile)};
    korvo::test::FakeHost host{ctx};
    PgSession m1{net().member1};
    korvo::Connection conn{korvo::test::memberLogin(mid, net().member1)};
    korvo::ProviderConnection scki{u"sckiTotal"_s, conn};
    const std::array<QString, 6> fields = {u"szipcode"_s, u"saddr1"_s,    u"saddr2"_s,
                                           u"saddr3"_s,   u"saddrold1"_s, u"saddrold2"_s};
    QWidget *frame = nullptr;
    QWidget *caller = nullptr;
    korvo::ClientDataSet *cdstSite = nullptr;
    korvo::ZipTargets targets;
    korvo::WebHiddenPage *page = nullptr;
    korvo::ZipLookup *lookup = nullptr;
    QString status;
};

}   // namespace

TEST_F(ZipLookupTest, ChosenAddressFillsTheRowAndPostsIt)
{
    const korvo::ZipWriteResult result = run(stubPage(kAddress));
    EXPECT_TRUE(result.written);
    EXPECT_TRUE(result.cut.isEmpty());
    EXPECT_EQ(page->view()->objectName(), u"WebBrowser1"_s);
    // The page's own view takes up no room; what the user sees is the popup's window.
    EXPECT_EQ(page->view()->width(), 0);
    EXPECT_EQ(cdstSite->state(), korvo::ClientDataSet::State::Browse) << "the row is posted";
    // Posting only records the change in the dataset; the server's row is untouched until
    // applyUpdates().
    EXPECT_EQ(cdstSite->changeCount(), 1);
    EXPECT_EQ(field(u"szipcode"_s), u"06236"_s);
    EXPECT_EQ(field(u"saddr1"_s), u"서울특별시 강남구 테헤란로 152"_s);
    EXPECT_EQ(field(u"saddr2"_s), u"12층"_s);
    EXPECT_EQ(field(u"saddr3"_s), u"(역삼동)"_s);
    EXPECT_EQ(field(u"saddrold1"_s), u"서울특별시 강남구 역삼동 737"_s);
    EXPECT_EQ(field(u"saddrold2"_s), u"12층"_s) << "the detail lands in both detail boxes";
    EXPECT_EQ(lookup->goZipDataSet(), nullptr) << "the registration is cleared";
    EXPECT_TRUE(QTest::qWaitFor([this] { return lookup->window() == nullptr; }, kWindowGone))
        << "the popup's window stayed";
    auto applied = cdstSite->applyUpdates();
    ASSERT_TRUE(applied.ok()) << qPrintable(applied.error().text());
    // Read through a separate session, so it shows what the server stored and not what the dataset
    // holds.
    EXPECT_EQ(m1.value(u"select saddr2 || '/' || szipcode from site where member_mid = $1"_s,
                       {mid}),
              u"12층/06236"_s);
}

TEST_F(ZipLookupTest, PopupWindowShowsThePageAndARowInInsertIsPostedAsIs)
{
    // The row is already in insert state when the answer comes, so the lookup has to post it
    // without starting an edit. The two keys are set by hand, as the lookup fills only address
    // columns.
    cdstSite->append();
    cdstSite->findField(u"member_mid"_s).setValue(mid);
    cdstSite->findField(u"scode"_s).setValue(u"W2"_s);
    const korvo::ZipWriteResult result = run(stubPage(kAddress, true), [this] {
        korvo::TfrmZipHelp *w = lookup->window();
        EXPECT_EQ(w->windowTitle(), u"우편번호 검색"_s);
        EXPECT_EQ(w->size(), QSize(570, 460));
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        // The window shows the very view the popup was loaded in, taken over as its child, not a
        // second one.
        EXPECT_EQ(w->WebBrowser1, page->popupView());
        EXPECT_EQ(w->WebBrowser1->parentWidget(), w);
        EXPECT_EQ(w->objectName(), u"frmZipHelp"_s);
        EXPECT_EQ(&w->context(), &ctx);   // the lookup's context and host
        EXPECT_EQ(&w->host(), &host);
        choose(page);
    });
    EXPECT_TRUE(result.written);
    EXPECT_EQ(cdstSite->state(), korvo::ClientDataSet::State::Browse);
    // Still an insert, not an update: filling in the address did not change what will be sent to
    // the server.
    EXPECT_EQ(cdstSite->updateStatus(), korvo::ClientDataSet::UpdateStatus::Inserted);
    EXPECT_EQ(field(u"scode"_s), u"W2"_s);
    EXPECT_EQ(field(u"szipcode"_s), u"06236"_s);
}

TEST_F(ZipLookupTest, UnchosenAnswersWriteNothing)
{
    // A postal code that is missing, empty, only spaces or equal to its own field name counts as
    // no choice, even if an address comes with it.
    const QList<Answer> answers = {
        {},                                                    // the popup closed without a choice
        {{u"zipNo"_s, u""_s}, {u"roadAddrPart1"_s, u"x"_s}},   // blank postal code
        {{u"zipNo"_s, u"  "_s}, {u"roadAddrPart1"_s, u"x"_s}},
        {{u"zipNo"_s, u"zipNo"_s}, {u"roadAddrPart1"_s, u"x"_s}},
    };
    // All rounds share one dataset, so a write in an early round would also show in the change
    // counts of the later ones.
    for (const Answer &answer : answers) {
        const korvo::ZipWriteResult result = run(stubPage(answer));
        EXPECT_FALSE(result.written);
        EXPECT_EQ(cdstSite->state(), korvo::ClientDataSet::State::Browse);
        EXPECT_EQ(cdstSite->changeCount(), 0);
        EXPECT_EQ(field(u"saddr1"_s), QString());
        EXPECT_EQ(lookup->goZipDataSet(), nullptr);
    }
}

TEST_F(ZipLookupTest, OverlongValuesAreCutToTheirColumnsAndSaidSo)
{
    Answer answer = kAddress;
    answer[1].second = QString(70, u'가');                             // saddr1 is 60 wide
    // Before the cut this is 47 long: 6 for the opening, 40 repeated letters and the closing
    // parenthesis. The first 30 keep the opening and 24 letters.
    answer[3].second = u"(역삼동, "_s + QString(40, u'나') + u")"_s;   // saddr3 is 30 wide
    const korvo::ZipWriteResult result = run(stubPage(answer));
    EXPECT_TRUE(result.written);
    // Lists the answer's own field names, not the columns they were written to.
    EXPECT_EQ(result.cut, QStringList({u"roadAddrPart1"_s, u"roadAddrPart2"_s}));
    EXPECT_EQ(field(u"saddr1"_s), QString(60, u'가'));
    EXPECT_EQ(field(u"saddr3"_s).size(), 30);
    EXPECT_FALSE(status.isEmpty()) << "the status line tells";
    // The server has to take the cut values as well, which shows that the cut fits its column
    // widths and not just the dataset's.
    auto applied = cdstSite->applyUpdates();
    EXPECT_TRUE(applied.ok()) << qPrintable(applied.error().text());
}

TEST_F(ZipLookupTest, TargetClosedMeanwhileIsSkipped)
{
    const korvo::ZipWriteResult result = run(stubPage(kAddress, true), [this] {
        // Deleting the child also removes it from the frame, so TearDown does not delete it twice.
        // cdstSite dangles from here on, which is why the checks below ask the server and not
        // field().
        delete caller;   // the warehouse window closes, taking its dataset and boxes
        caller = nullptr;
        choose(page);
    });
    // The registration holds a guarded pointer that turns null with its dataset; that is how a
    // closed target can be told from an open one.
    EXPECT_TRUE(targets.goZipDataSet.isNull());
    EXPECT_EQ(lookup->goZipDataSet(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([this] { return lookup->window() == nullptr; }, kWindowGone))
        << "the popup's window stayed";
    EXPECT_EQ(m1.value(u"select coalesce(szipcode, '-') from site where member_mid = $1"_s, {mid}),
              u"-"_s);
    (void)result;
}

TEST_F(ZipLookupTest, PlainBoxesOfASecondLookupAndTheFocusBox)
{
    // A first lookup into the warehouse row, then one into plain boxes: the second registration
    // replaces the first, and the first row receives nothing more.
    ASSERT_TRUE(run(stubPage(kAddress)).written);
    // Sends the first lookup's change off, so that the count of 0 at the end proves the second
    // lookup left the row alone.
    ASSERT_TRUE(cdstSite->applyUpdates().ok());
    QWidget form;
    korvo::ZipTargets plain;
    for (auto &box : plain.goZipEdits)
        box = new QLineEdit(&form);
    // A plain box has no column width, so its maximum length sets the cut: "123456" becomes
    // "12345".
    plain.goZipEdits.at(0)->setMaxLength(5);
    plain.focusAfter = plain.goZipEdits.at(2);
    form.show();
    // run() passes the fixture's targets, so the plain ones are put there; they carry no dataset.
    targets = plain;
    Answer other = kAddress;
    other[0].second = u"123456"_s;
    other[2].second = u"3층"_s;
    const korvo::ZipWriteResult result = run(stubPage(other));
    EXPECT_TRUE(result.written);
    EXPECT_EQ(plain.goZipEdits.at(0)->text(), u"12345"_s) << "cut to the box's length";
    EXPECT_EQ(plain.goZipEdits.at(2)->text(), u"3층"_s);
    EXPECT_EQ(plain.goZipEdits.at(5)->text(), u"3층"_s);
    EXPECT_EQ(plain.goZipEdits.at(4)->text(), u"서울특별시 강남구 역삼동 737"_s);
    // focusWidget() names the child that was last given the focus, even if the test's window never
    // becomes active.
    EXPECT_EQ(form.focusWidget(), plain.goZipEdits.at(2));
    EXPECT_EQ(cdstSite->changeCount(), 0);
    EXPECT_EQ(field(u"saddr2"_s), u"12층"_s);
}

TEST_F(ZipLookupTest, OnlyHttpsOrLocalPagesLoad)
{
    // The refusal is start()'s own answer, given before any loading, so there is no signal to wait
    // for.
    for (const QString &bad : {u"http://example.com/juso/"_s, u"ftp://example.com/"_s})
        EXPECT_FALSE(lookup->start(targets, QUrl(bad)).ok()) << qPrintable(bad);
    EXPECT_EQ(page->view(), nullptr) << "nothing was loaded";
}

// The engine remembers a certificate it accepted for the rest of the process, so the refusal
// is tried before the pinned certificate is ever accepted.
TEST_F(ZipLookupTest, AnotherCertificateThanThePinnedOneIsRefused)
{
    // The same page, with the settings pinning the mail sink's certificate instead.
    QTemporaryDir dir;
    // A copy is changed, so the settings the other tests load keep their own pin.
    const QString ini = dir.filePath(u"korvo.ini"_s);
    ASSERT_TRUE(QFile::copy(net().settingsFile, ini));
    {
        // The enclosing block ends the life of this object, which writes the new value to the file
        // before anything reads it.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(u"maker/addresspagecert"_s, net().dir + u"/mail/cert.pem"_s);
    }
    qputenv("KORVO_SETTINGS", ini.toUtf8());
    // Unsets the variable on every way out, a failed assertion included, so later tests do not
    // inherit these settings.
    const auto restore = qScopeGuard([] { qunsetenv("KORVO_SETTINGS"); });
    QSignalSpy failed(page, &korvo::HiddenPage::loadFailed);
    // Without an address the lookup takes the page named in the settings, whose certificate does
    // not match the pin set above.
    ASSERT_TRUE(lookup->start(targets).ok());
    EXPECT_TRUE(failed.wait(kPageLoads)) << "the page must not load";
    EXPECT_EQ(lookup->window(), nullptr) << "no popup opened";
    EXPECT_EQ(cdstSite->changeCount(), 0);
}

// The network's own address page over https: the settings name the page and pin its
// certificate, which no authority the system knows has signed.
TEST_F(ZipLookupTest, NetworksPageWithItsPinnedCertificate)
{
    qputenv("KORVO_SETTINGS", net().settingsFile.toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("KORVO_SETTINGS"); });
    // Checked first because a local page would load without any certificate and the test would
    // pass without trying the pin.
    ASSERT_TRUE(korvo::addressPageUrl().scheme() == u"https"_s) << "netctl names the page";
    ASSERT_FALSE(korvo::addressPageCertificate().isEmpty());
    const korvo::ZipWriteResult result = run(QUrl(), [this] { choose(page); });
    EXPECT_TRUE(result.written);
    // These values differ from kAddress, so they can only have come from the served page.
    EXPECT_EQ(field(u"szipcode"_s), u"04524"_s);
    EXPECT_EQ(field(u"saddr1"_s), u"서울특별시 중구 세종대로 110"_s);
    EXPECT_EQ(field(u"saddr3"_s), u"(태평로1가)"_s);
}

TEST(ZipSites, PopupStaysWithinThePagesSite)
{
    struct Case
    {
        const char16_t *page;
        const char16_t *target;
        bool same;
    };
    // Scheme, host and port must all agree, the host without regard to case; 8443 against the
    // default port is another site. A blank page counts as the same site, and a local page may
    // open local pages only.
    const Case cases[] = {
        {u"https://www.example.co.kr/juso/", u"https://www.example.co.kr/juso/pop.asp?x=1", true},
        {u"https://www.example.co.kr/juso/", u"https://WWW.EXAMPLE.co.kr/other", true},
        {u"https://www.example.co.kr/juso/", u"https://evil.example.com/", false},
        {u"https://www.example.co.kr/juso/", u"http://www.example.co.kr/juso/", false},
        {u"https://www.example.co.kr/juso/", u"https://www.example.co.kr:8443/", false},
        {u"https://www.example.co.kr/juso/", u"file:///etc/passwd", false},
        {u"https://www.example.co.kr/juso/", u"about:blank", true},
        {u"file:///srv/juso/index.html", u"file:///srv/juso/popup.html", true},
        {u"file:///srv/juso/index.html", u"https://www.example.co.kr/", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(korvo::sameSite(QUrl(QString::fromUtf16(c.page)),
                                  QUrl(QString::fromUtf16(c.target))),
                  c.same)
            << qPrintable(QString::fromUtf16(c.target));
    }
    EXPECT_TRUE(korvo::allowedPageUrl(QUrl(u"https://www.example.co.kr/juso/"_s)));
    EXPECT_TRUE(korvo::allowedPageUrl(QUrl::fromLocalFile(u"/srv/juso/index.html"_s)));
    EXPECT_FALSE(korvo::allowedPageUrl(QUrl(u"http://www.example.co.kr/juso/"_s)));
    // https alone is not enough: an address with an empty host is turned down too.
    EXPECT_FALSE(korvo::allowedPageUrl(QUrl(u"https:///juso/"_s)));
}
