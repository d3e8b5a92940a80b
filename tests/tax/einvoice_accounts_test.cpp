// The e-invoice service's stand-in keeps its members apart: each seller's own account reaches
// that seller's rows only, and the issue page acts only for a signed-in account on its own rows.
#include "platform/data/mysqlconnection.h"
#include "tests/support/einvoicenet.h"
#include "tests/support/testnet.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSettings>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class EinvoiceAccounts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        admin = test::einvoiceSession();
        ASSERT_TRUE(admin.connected());
        a = std::make_unique<test::EinvoiceAccount>(test::uniqueId(u"ea"_s, 20));
        b = std::make_unique<test::EinvoiceAccount>(test::uniqueId(u"eb"_s, 20));
        sa = a->session();
        sb = b->session();
        ASSERT_TRUE(sa.connected()) << sa.lastError().text().toStdString();
        ASSERT_TRUE(sb.connected()) << sb.lastError().text().toStdString();
    }
    void TearDown() override
    {
        // SetUp may have stopped before the accounts were made (a server down).
        if (!admin.connected())
            return;
        for (const test::EinvoiceAccount *account : {a.get(), b.get()}) {
            if (account == nullptr)
                continue;
            const QString id = account->id();
            for (const char *sql :
                 {"delete i from TAX_BILL_ITEM i join TAX_BILL t using (doc_num, doc_seq) "
                  "where t.user_id = ?",
                  "delete i from DEAL_STMT_ITEM i join DEAL_STMT t using (doc_num, doc_seq) "
                  "where t.user_id = ?",
                  "delete from TAX_BILL where user_id = ?",
                  "delete from DEAL_STMT where user_id = ?",
                  "delete from CUSTOMER where cust_userid = ?"})
                (void)admin.exec(QString::fromLatin1(sql), {id});
        }
    }

    // A saved invoice of `account` with one line, written through its own session; its doc_seq.
    static qlonglong savedBill(MySqlConnection &session, const QString &account)
    {
        auto r = session.exec(u"insert into TAX_BILL (doc_num, user_id, b_status, doc_gubun, "
                              "status) values ('20220110', ?, ?, '1', 'SAV')"_s,
                              {account, account + u"-key"_s});
        EXPECT_TRUE(r.ok()) << r.error().text().toStdString();
        const qlonglong seq = qlonglong(session.lastInsertId());
        r = session.exec(u"insert into TAX_BILL_ITEM (doc_num, doc_seq, item_seq, item_name) "
                         "values ('20220110', ?, 1, '철근')"_s,
                         {seq});
        EXPECT_TRUE(r.ok()) << r.error().text().toStdString();
        return seq;
    }
    QString statusOf(qlonglong seq)
    {
        auto r = admin.query(u"select status from TAX_BILL where doc_seq = ?"_s, {seq});
        return r.ok() && r->rowCount() == 1 ? r->text(0, 0) : QString();
    }

    MySqlConnection admin, sa, sb;
    std::unique_ptr<test::EinvoiceAccount> a, b;
};

TEST_F(EinvoiceAccounts, AnAccountNeitherSeesNorChangesAnotherSellersRows)
{
    const qlonglong seq = savedBill(sa, a->id());
    ASSERT_TRUE(
        sa.exec(u"insert into DEAL_STMT (doc_num, user_id) values ('20220110', ?)"_s, {a->id()}));
    const qlonglong deal = qlonglong(sa.lastInsertId());
    ASSERT_TRUE(sa.exec(u"insert into DEAL_STMT_ITEM (doc_num, doc_seq, item_seq) "
                        "values ('20220110', ?, 1)"_s,
                        {deal}));
    ASSERT_TRUE(
        sa.exec(u"insert into CUSTOMER (cust_userid, cust_regnum) values (?, '1234567890')"_s,
                {a->id()}));

    // The owner reads its rows back through the same views.
    for (const QString &sql : {u"select count(*) from TAX_BILL where doc_seq = ?"_s,
                               u"select count(*) from TAX_BILL_ITEM where doc_seq = ?"_s,
                               u"select count(*) from DEAL_STMT where doc_seq = ?"_s,
                               u"select count(*) from DEAL_STMT_ITEM where doc_seq = ?"_s}) {
        const qlonglong key = sql.contains(u"DEAL"_s) ? deal : seq;
        auto mine = sa.query(sql, {key});
        ASSERT_TRUE(mine.ok()) << mine.error().text().toStdString();
        EXPECT_EQ(mine->text(0, 0), u"1"_s) << sql.toStdString();
        // The other seller sees nothing of them.
        auto theirs = sb.query(sql, {key});
        ASSERT_TRUE(theirs.ok()) << theirs.error().text().toStdString();
        EXPECT_EQ(theirs->text(0, 0), u"0"_s) << sql.toStdString();
    }
    auto customers = sb.query(u"select count(*) from CUSTOMER where cust_userid = ?"_s, {a->id()});
    ASSERT_TRUE(customers.ok());
    EXPECT_EQ(customers->text(0, 0), u"0"_s);

    // Changes and deletes of the other seller's rows reach nothing.
    const struct
    {
        const char *sql;
        qlonglong key;
    } changes[] = {
        {"update TAX_BILL set status = 'SND' where doc_seq = ?", seq},
        {"update TAX_BILL_ITEM set item_name = 'x' where doc_seq = ?", seq},
        {"delete from TAX_BILL_ITEM where doc_seq = ?", seq},
        {"delete from TAX_BILL where doc_seq = ?", seq},
        {"update DEAL_STMT set status = 'X' where doc_seq = ?", deal},
        {"delete from DEAL_STMT_ITEM where doc_seq = ?", deal},
        {"delete from DEAL_STMT where doc_seq = ?", deal},
    };
    for (const auto &c : changes) {
        auto r = sb.exec(QString::fromLatin1(c.sql), {c.key});
        ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().text().toStdString();
        EXPECT_EQ(r.value(), 0) << c.sql;
    }
    auto cut = sb.exec(u"delete from CUSTOMER where cust_userid = ?"_s, {a->id()});
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut.value(), 0);
    EXPECT_EQ(statusOf(seq), u"SAV"_s);

    // Nor can it write rows in the other seller's name, hang lines on its rows, move its own
    // rows over to it, or reach the private tables.
    const struct
    {
        const char *sql;
        QVariantList values;
    } refused[] = {
        {"insert into TAX_BILL (doc_num, user_id, b_status, status) values ('20220110', ?, 'k', "
         "'SAV')",
         {a->id()}},
        {"insert into TAX_BILL_ITEM (doc_num, doc_seq, item_seq) values ('20220110', ?, 2)", {seq}},
        {"insert into DEAL_STMT (doc_num, user_id) values ('20220110', ?)", {a->id()}},
        {"insert into DEAL_STMT_ITEM (doc_num, doc_seq, item_seq) values ('20220110', ?, 2)",
         {deal}},
        {"insert into CUSTOMER (cust_userid, cust_regnum) values (?, '2222222222')", {a->id()}},
        {"update tavstore.TAX_BILL set status = 'SND' where doc_seq = ?", {seq}},
        {"insert into g4_member (mb_id, biz_num) values (?, '3333333333')", {b->id()}},
    };
    for (const auto &c : refused)
        EXPECT_FALSE(sb.exec(QString::fromLatin1(c.sql), c.values).ok()) << c.sql;
    const qlonglong own = savedBill(sb, b->id());
    EXPECT_FALSE(
        sb.exec(u"update TAX_BILL set user_id = ? where doc_seq = ?"_s, {a->id(), own}).ok());
    EXPECT_FALSE(
        sb.exec(u"update TAX_BILL_ITEM set doc_seq = ? where doc_seq = ?"_s, {seq, own}).ok());
    EXPECT_EQ(statusOf(seq), u"SAV"_s);
    auto lines = admin.query(u"select count(*) from TAX_BILL_ITEM where doc_seq = ?"_s, {seq});
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines->text(0, 0), u"1"_s);

    // The directory of user ids stays readable: a seller looks its buyer up.
    EXPECT_TRUE(sb.query(u"select mb_id from g4_member where biz_num = '101-81-00016'"_s).ok());
}

// --- the issue page

struct PageAnswer
{
    int status = 0;
    QString body;
};

// One request to the issue page over https, trusting the network's CA.
PageAnswer askPage(const QByteArray &method, const QUrlQuery &fields)
{
    const EinvoiceSettings s = test::einvoiceSettings();
    QUrl url(s.pageAddress);
    url.setPath(s.pagePath);
    QNetworkAccessManager manager;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(s.database.caFile));
    QNetworkReply *reply = nullptr;
    if (method == "GET") {
        url.setQuery(fields);
        QNetworkRequest request(url);
        request.setSslConfiguration(tls);
        reply = manager.get(request);
    } else {
        QNetworkRequest request(url);
        request.setSslConfiguration(tls);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          u"application/x-www-form-urlencoded"_s);
        reply = manager.post(request, fields.toString(QUrl::FullyEncoded).toLatin1());
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    PageAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      QString::fromUtf8(reply->readAll())};
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    delete reply;
    return answer;
}

QUrlQuery issueFields(const QString &id, const QString &password, qlonglong seq)
{
    QUrlQuery q;
    // Every value encoded whole, as the client sends them.
    auto put = [&q](const QString &name, const QString &value) {
        q.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    put(u"id"_s, id);
    if (!password.isNull())
        put(u"pw"_s, password);
    put(u"tNum"_s, u"20220110"_s);
    put(u"tSeq"_s, QString::number(seq));
    put(u"send"_s, u"send"_s);
    return q;
}

QString pageLog()
{
    QFile f(test::einvoicePageLog());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString pageErrors()
{
    QFile f(test::einvoicePageErrors());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// An address of the loopback network no other test run calls the page from: the page keeps its
// counts per caller address for as long as it runs.
QString freshAddress()
{
    QRandomGenerator *random = QRandomGenerator::global();
    return u"127.%1.%2.%3"_s.arg(200 + random->bounded(50))
        .arg(random->bounded(256))
        .arg(1 + random->bounded(254));
}

// One sign-in posted to the issue page from the caller address `from`, on a socket of its own.
PageAnswer postFrom(const QString &from, const QUrlQuery &fields)
{
    const EinvoiceSettings s = test::einvoiceSettings();
    const QUrl page(s.pageAddress);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(s.database.caFile));
    QSslSocket socket;
    socket.setSslConfiguration(tls);
    PageAnswer answer;
    if (!socket.bind(QHostAddress(from))) {
        ADD_FAILURE() << "cannot call from " << from.toStdString();
        return answer;
    }
    socket.connectToHostEncrypted(page.host(), quint16(page.port()));
    if (!socket.waitForEncrypted(20000)) {
        ADD_FAILURE() << socket.errorString().toStdString();
        return answer;
    }
    const QByteArray body = fields.toString(QUrl::FullyEncoded).toLatin1();
    socket.write("POST " + s.pagePath.toLatin1() + " HTTP/1.1\r\nHost: " + page.host().toLatin1()
                 + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    QByteArray reply;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(20000))
        reply += socket.readAll();
    reply += socket.readAll();
    answer.status = reply.mid(9, 3).toInt();   // "HTTP/1.0 200 OK"
    answer.body = QString::fromUtf8(reply.mid(reply.indexOf("\r\n\r\n") + 4));
    return answer;
}

// The answer the page's log gave the last request of account `id` ("denied", "SND slowed").
QString lastAnswer(const QString &id)
{
    const QString marker = u"?id="_s + id + u"&"_s;
    QString answer;
    for (const QString &line : pageLog().split(u'\n')) {
        if (line.contains(marker))
            answer = line.section(u' ', 2);
    }
    return answer;
}

TEST_F(EinvoiceAccounts, TheIssuePageActsOnlyForTheSignedInOwner)
{
    const qlonglong seq = savedBill(sa, a->id());
    const struct
    {
        const char *what;
        QByteArray method;
        QString id, password;
        const char *answer;   // in the page's log
        bool form;            // the sign-in form is shown (again)
    } cases[] = {
        {"the address alone", "GET", a->id(), QString(), "login", true},
        {"a password in the address", "GET", a->id(), a->password(), "login", true},
        {"no password", "POST", a->id(), QString(), "denied", true},
        {"a wrong password", "POST", a->id(), b->password(), "denied", true},
        {"an unknown account", "POST", u"nobody-there"_s, a->password(), "denied", true},
        {"another seller's account", "POST", b->id(), b->password(), "refused", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PageAnswer answer = askPage(c.method, issueFields(c.id, c.password, seq));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body.contains(u"id=\"login\""_s), c.form);
        EXPECT_EQ(statusOf(seq), u"SAV"_s);
        const QString logged =
            u"%1 /tavnet/erp_doc_send_company.php?id=%2&tNum=20220110&tSeq=%3&send=send %4"_s
                .arg(QString::fromLatin1(c.method), c.id)
                .arg(seq)
                .arg(QLatin1StringView(c.answer));
        EXPECT_TRUE(pageLog().contains(logged)) << logged.toStdString();
    }
    // No password ever reaches the logs, nor a query string the server's own lines.
    for (const QString &log : {pageLog(), pageErrors()}) {
        EXPECT_FALSE(log.contains(a->password()));
        EXPECT_FALSE(log.contains(b->password()));
    }
    EXPECT_FALSE(pageErrors().contains(u"tNum="_s));

    // The owner signed in issues it.
    const PageAnswer issued = askPage("POST", issueFields(a->id(), a->password(), seq));
    EXPECT_TRUE(issued.body.contains(u"window.close()"_s));
    EXPECT_EQ(statusOf(seq), u"SND"_s);
}

// Wrong passwords at the page are counted per account and caller address: from the 3rd in a
// row each answer waits, the 10th locks the account from that address only (the right password
// is then refused there, untried), and elsewhere the member still signs in; a right password
// starts that address's count again.
TEST_F(EinvoiceAccounts, WrongPagePasswordsAreCountedSlowedAndLockOnlyTheirAddress)
{
    const qlonglong seq = savedBill(sa, a->id());
    const QString stranger = freshAddress(), office = freshAddress();
    const QUrlQuery wrong = issueFields(a->id(), b->password(), seq);
    const QUrlQuery right = issueFields(a->id(), a->password(), seq);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(postFrom(stranger, wrong).body.contains(u"id=\"login\""_s));
        EXPECT_EQ(lastAnswer(a->id()), n < 3 ? u"denied"_s : u"denied slowed"_s);
    }
    const PageAnswer locked = postFrom(stranger, right);
    EXPECT_EQ(locked.status, 200);
    EXPECT_TRUE(locked.body.contains(u"잠겼습니다"_s)) << qPrintable(locked.body);
    EXPECT_EQ(lastAnswer(a->id()), u"locked slowed"_s);
    EXPECT_EQ(statusOf(seq), u"SAV"_s);

    for (int n = 1; n <= 2; ++n)
        postFrom(office, wrong);
    EXPECT_EQ(lastAnswer(a->id()), u"denied"_s);
    // The 3rd try in a row waits whatever it proves: a right answer is no quicker.
    EXPECT_TRUE(postFrom(office, right).body.contains(u"window.close()"_s));
    EXPECT_EQ(lastAnswer(a->id()), u"SND slowed"_s);
    EXPECT_EQ(statusOf(seq), u"SND"_s);
    for (int n = 1; n <= 2; ++n) {
        postFrom(office, wrong);
        EXPECT_EQ(lastAnswer(a->id()), u"denied"_s);
    }
    EXPECT_FALSE(pageLog().contains(a->password()));
}

// Failures of one address over many accounts slow every answer to it from the 20th within an
// hour, a member's right password too, which still goes through: no address lock.
TEST_F(EinvoiceAccounts, AnAddressWithManyPageFailuresIsSlowedForEveryAccount)
{
    const qlonglong seq = savedBill(sa, a->id());
    const QString from = freshAddress();
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const QString nobody = test::uniqueId(u"nb"_s, 20);
        postFrom(from, issueFields(nobody, b->password(), seq));
        EXPECT_EQ(lastAnswer(nobody), n < 20 ? u"denied"_s : u"denied slowed"_s);
    }
    EXPECT_TRUE(postFrom(from, issueFields(a->id(), a->password(), seq))
                    .body.contains(u"window.close()"_s));
    EXPECT_EQ(lastAnswer(a->id()), u"SND slowed"_s);
    EXPECT_EQ(statusOf(seq), u"SND"_s);
}

// Both local pages of the network: the issue page and the address search page.
std::vector<QUrl> localPages()
{
    const EinvoiceSettings s = test::einvoiceSettings();
    QUrl issuePage(s.pageAddress);
    issuePage.setPath(s.pagePath);
    const QUrl addressPage(QSettings(test::net().settingsFile, QSettings::IniFormat)
                               .value(u"maker/addresspage"_s)
                               .toString());
    EXPECT_EQ(addressPage.scheme(), u"https"_s) << "netctl names the address page";
    return {issuePage, addressPage};
}

QSslConfiguration networkTls()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(test::einvoiceSettings().database.caFile));
    return tls;
}

// A GET of `page` from this machine's own address: its status, or 0 when no answer came.
int pageStatus(const QUrl &page)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(page);
    request.setSslConfiguration(networkTls());
    request.setTransferTimeout(0);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    return reply->isFinished() ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()
                               : 0;
}

// Runs the event loop until `done` holds or `limit` has passed; whether it holds.
bool eventually(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || std::chrono::steady_clock::now() >= deadline)
            loop.quit();
    });
    tick.start(20);
    if (!done())
        loop.exec();
    return done();
}

// Callers that connect and say nothing (no TLS hello) hold only their own connections: both local
// pages of the network, the issue page and the address search page, answer everyone else
// meanwhile. The requests' deadline is far above the page's own wait for a silent caller, so a
// page that serves no one while one is silent fails here even on a slow machine.
TEST(LocalPages, AnswerWhileSilentCallersHoldConnections)
{
    for (const QUrl &page : localPages()) {
        SCOPED_TRACE(page.toString().toStdString());
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int n = 0; n < 3; ++n) {
            silent.push_back(std::make_unique<QTcpSocket>());
            silent.back()->connectToHost(page.host(), quint16(page.port()));
            ASSERT_TRUE(silent.back()->waitForConnected(60000)) << "a silent caller connects";
        }
        EXPECT_EQ(pageStatus(page), 200) << "the page's answer while three callers stay silent";
        for (const auto &socket : silent)
            EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState)
                << "answered before the page gave up on the silent callers";
    }
}

// Callers of one address that send their requests a byte at a time: each page keeps a few of
// their connections and closes the others at once, answers everyone else meanwhile, and closes
// the kept ones unanswered once their requests are past the deadline of a whole request, however
// steadily the bytes come; then that address is answered again.
TEST(LocalPages, TricklingCallersAreBoundedAndCutAtTheirDeadline)
{
    // The pages' deadline for a whole request (server/localpage.py).
    constexpr std::chrono::seconds kRequestDeadline(15);
    constexpr int kCallers = 48;
    for (const QUrl &page : localPages()) {
        SCOPED_TRACE(page.toString().toStdString());
        const QString from = freshAddress();
        std::vector<std::unique_ptr<QSslSocket>> callers;
        std::vector<QByteArray> answers(kCallers);
        for (int n = 0; n < kCallers; ++n) {
            callers.push_back(std::make_unique<QSslSocket>());
            QSslSocket &socket = *callers.back();
            socket.setSslConfiguration(networkTls());
            ASSERT_TRUE(socket.bind(QHostAddress(from))) << "cannot call from " << qPrintable(from);
            QObject::connect(&socket, &QSslSocket::readyRead, &socket,
                             [&socket, &answer = answers[n]] { answer += socket.readAll(); });
            socket.connectToHostEncrypted(page.host(), quint16(page.port()));
        }
        const auto settled = [&] {
            return std::all_of(callers.begin(), callers.end(), [](const auto &s) {
                return s->isEncrypted() || s->state() == QAbstractSocket::UnconnectedState;
            });
        };
        ASSERT_TRUE(eventually(settled, test::slowMachineDeadline(std::chrono::seconds(10))));
        std::vector<QSslSocket *> kept;
        for (const auto &s : callers) {
            if (s->isEncrypted() && s->state() == QAbstractSocket::ConnectedState)
                kept.push_back(s.get());
        }
        EXPECT_GT(kept.size(), 0u);
        EXPECT_LT(kept.size(), callers.size()) << "connections beyond the address's bound closed";

        // The kept ones start a request that never ends, one byte every half second.
        const auto started = std::chrono::steady_clock::now();
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, [&kept] {
            for (QSslSocket *s : kept) {
                if (s->state() == QAbstractSocket::ConnectedState)
                    s->write("G");
            }
        });
        trickle.start(500);
        EXPECT_EQ(pageStatus(page), 200) << "another caller's answer meanwhile";
        EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](QSslSocket *s) {
            return s->state() == QAbstractSocket::ConnectedState;
        })) << "the trickling callers were still connected at that answer";

        const bool cut = eventually(
            [&kept] {
                return std::all_of(kept.begin(), kept.end(), [](QSslSocket *s) {
                    return s->state() == QAbstractSocket::UnconnectedState;
                });
            },
            kRequestDeadline + test::slowMachineDeadline(std::chrono::seconds(5)));
        trickle.stop();
        EXPECT_TRUE(cut) << "trickling requests still open "
                         << std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::steady_clock::now() - started)
                                .count()
                         << " s after they started";
        for (const QByteArray &answer : answers)
            EXPECT_EQ(answer, QByteArray()) << "a request that never ended was answered";

        // The address's places are back.
        QSslSocket again;
        again.setSslConfiguration(networkTls());
        ASSERT_TRUE(again.bind(QHostAddress(from)));
        again.connectToHostEncrypted(page.host(), quint16(page.port()));
        ASSERT_TRUE(again.waitForEncrypted(60000)) << qPrintable(again.errorString());
        again.write("GET " + page.path(QUrl::FullyEncoded).toLatin1()
                    + " HTTP/1.0\r\nHost: " + page.host().toLatin1() + "\r\n\r\n");
        QByteArray reply;
        while (again.state() == QAbstractSocket::ConnectedState && again.waitForReadyRead(60000))
            reply += again.readAll();
        reply += again.readAll();
        EXPECT_TRUE(reply.startsWith("HTTP/1.0 200")) << reply.left(40).constData();
    }
}

}   // namespace
}   // namespace korvo
