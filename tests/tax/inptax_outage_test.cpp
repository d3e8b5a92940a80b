// The tax invoice window while its server is stopped (a test program of its own: it stops a
// server of the network, so it runs alone). A line change kept through the outage is stored
// with the header's totals made from the lines, in one unit, and a header change kept so is
// stored, by the way out the user takes.
#include "app/lookups/hlponedialog.h"
#include "platform/data/clientdataset.h"
#include "platform/data/serverreach.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/msgbox.h"
#include "tax/inptax.h"
#include "tax/taxsendrequest.h"
#include "tests/support/entryaccess.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/printcapture.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"
#include "tests/tax/tax_fixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class InpTaxOutage : public test::TaxFixture
{
protected:
    // Stored: "header supply/tax/total lines supply/tax person" of an invoice.
    QString stored(test::PgSession &db, const QString &no)
    {
        return db.value(u"select m.tmkumk::bigint || '/' || m.tmvat::bigint || '/' ||"
                        " m.tmtkumk::bigint || ' ' || sum(d.tdkumk)::bigint || '/' ||"
                        " sum(d.tdvat)::bigint || ' ' || m.tmman from taxmast m join taxdetail d"
                        " on d.taxmast_member_mid = m.member_mid and d.taxmast_tmkind = m.tmkind"
                        " and d.taxmast_tmdate = m.tmdate and d.taxmast_tmno = m.tmno"
                        " where m.member_mid = $1 and m.tmno = $2"
                        " group by m.tmkumk, m.tmvat, m.tmtkumk, m.tmman"_s,
                        {company.mid, no});
    }
};

enum class Kept { Line, Header };
enum class Way { Save, Close, Print, Send, Move };

TEST_F(InpTaxOutage, ALineKeptThroughAnOutageIsStoredWithTheHeaderTotals)
{
    for (const QString &no : {u"0001"_s, u"0002"_s}) {
        invoice(u"1"_s, u"20261213"_s, no, u"3"_s, u"0"_s);
        line(u"1"_s, u"20261213"_s, no, 1);
        ASSERT_TRUE(company.db.exec(u"update taxmast set tmkumk = 1000, tmvat = 100, tmtkumk = 1100"
                                    " where member_mid = $1"_s,
                                    {company.mid}));
    }
    auto *w = open<TfrmInpTax>(u"frmInpTax"_s);
    ASSERT_TRUE(w);
    ClientDataSet &mast = test::entry(*w).cdstMast;
    ClientDataSet &lines = test::entry(*w).cdstDetail;
    ASSERT_TRUE(mast.locate(u"tmno"_s, {u"0001"_s}));
    ASSERT_EQ(lines.recordCount(), 1);
    const QString caption = w->windowTitle();
    MsgBoxScript boxes;
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        ASSERT_TRUE(lines.edit());
        lines.fieldByName(u"tdqty"_s).setValue(u"2"_s);
        ASSERT_TRUE(lines.post().ok());
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).startsWith(u"전표 내역이 저장되지 않았습니다."_s));
        EXPECT_TRUE(w->hasUnsaved());
        EXPECT_NE(w->windowTitle(), caption);
        EXPECT_EQ(w->edtOutKumk->text().trimmed(), u"2,000"_s);
        // Another invoice is not shown over the kept change while it cannot be stored.
        boxes.clear();
        mast.next();
        EXPECT_EQ(mast.fieldByName(u"tmno"_s).asString(), u"0001"_s);
        EXPECT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        down.restart();
    }
    boxes.clear();
    mast.next();
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_EQ(mast.fieldByName(u"tmno"_s).asString(), u"0002"_s);
    EXPECT_FALSE(w->hasUnsaved());
    EXPECT_EQ(w->windowTitle(), caption);
    test::PgSession db(company.address);
    EXPECT_EQ(db.value(u"select m.tmkumk::bigint || '/' || m.tmvat::bigint || '/' ||"
                       " m.tmtkumk::bigint || ' ' || sum(d.tdkumk)::bigint || '/' ||"
                       " sum(d.tdvat)::bigint from taxmast m join taxdetail d on"
                       " d.taxmast_member_mid = m.member_mid and d.taxmast_tmkind = m.tmkind and"
                       " d.taxmast_tmdate = m.tmdate and d.taxmast_tmno = m.tmno"
                       " where m.member_mid = $1 and m.tmno = '0001'"
                       " group by m.tmkumk, m.tmvat, m.tmtkumk"_s,
                       {company.mid}),
              u"2000/200/2200 2000/200"_s);
}

// Each way out of the invoice window once the server is back stores what was kept through the
// outage: the line with the header's totals, or the header's typed person. While the server is
// down each way says why and opens nothing.
TEST_F(InpTaxOutage, AChangeKeptThroughAnOutageIsStoredByEveryWayOut)
{
    struct Case
    {
        Kept kept;
        Way way;
        QString number;
        std::unique_ptr<TfrmInpTax> window;
    };
    std::vector<Case> cases;
    for (Kept kept : {Kept::Line, Kept::Header}) {
        for (Way way : {Way::Save, Way::Close, Way::Print, Way::Send, Way::Move}) {
            const QString no = QString::number(cases.size() + 1).rightJustified(4, u'0');
            // Every invoice has a next one to move to.
            cases.push_back(Case{kept, way, no, nullptr});
        }
    }
    const QString day = u"20261213"_s;
    for (int i = 1; i <= int(cases.size()) + 1; ++i) {
        const QString no = QString::number(i).rightJustified(4, u'0');
        invoice(u"1"_s, day, no, u"3"_s, u"0"_s);
        line(u"1"_s, day, no, 1);
    }
    ASSERT_TRUE(company.db.exec(u"update taxmast set tmkumk = 1000, tmvat = 100, tmtkumk = 1100"
                                " where member_mid = $1"_s,
                                {company.mid}));
    test::PrintCapture print(u"TfrmQ501001"_s);
    test::DialogRecorder<TaxSendRequest> send(host.forms(), u"frmInpTaxChk"_s);
    auto opened = [&] { return int(print.requests.size()) + send.count(); };
    std::map<Way, QString> button{{Way::Print, u"BitBtn6"_s},
                                  {Way::Send, u"BitBtn4"_s},
                                  {Way::Move, u"btnNext"_s}};
    auto leave = [&](TfrmInpTax &w, Way way) {
        if (way == Way::Save)
            return w.leaveAllowed();
        if (way == Way::Close) {
            QCloseEvent event;
            QCoreApplication::sendEvent(&w, &event);
            return event.isAccepted();
        }
        const int before = opened();
        const QString shown = w.shownDoc().number;
        auto *b = w.findChild<QPushButton *>(button[way]);
        EXPECT_TRUE(b) << qPrintable(button[way]);
        if (b)
            b->click();
        return way == Way::Move ? w.shownDoc().number != shown : opened() > before;
    };
    std::map<const TfrmInpTax *, QString> captions;
    for (Case &c : cases) {
        c.window = std::make_unique<TfrmInpTax>(company.ctx, host);
        ASSERT_TRUE(c.window->FormCreate());
        c.window->openAt(u"$$$$"_s, u"C001"_s, day, c.number);
        ASSERT_EQ(c.window->shownDoc().number, c.number);
        ASSERT_EQ(test::entry(*c.window).cdstDetail.recordCount(), 1);
        captions[c.window.get()] = c.window->windowTitle();
    }
    MsgBoxScript boxes;
    // Closing with a change that cannot be stored: No keeps it; every other question Yes.
    boxes.setResponder(
        [](const ShownBox &box) { return box.caption == u"저장확인"_s ? IDNO : IDYES; });
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        for (Case &c : cases) {
            SCOPED_TRACE(qPrintable(c.number));
            TfrmInpTax &w = *c.window;
            boxes.clear();
            if (c.kept == Kept::Line) {
                ClientDataSet &lines = test::entry(w).cdstDetail;
                ASSERT_TRUE(lines.edit());
                lines.fieldByName(u"tdqty"_s).setValue(u"2"_s);
                ASSERT_TRUE(lines.post().ok());
            } else {
                // The person typed over, then the box left.
                w.dedtMan->setFocus();
                w.dedtMan->selectAll();
                QTest::keyClicks(w.dedtMan, u"X"_s);
                Q_EMIT w.dedtMan->editingFinished();
            }
            ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
            EXPECT_TRUE(boxes.texts().at(0).contains(u"저장되지 않았습니다"_s));
            EXPECT_TRUE(w.hasUnsaved());
            EXPECT_NE(w.windowTitle(), captions[&w]);
        }
        for (Way way : {Way::Save, Way::Close, Way::Print, Way::Send, Way::Move}) {
            for (Case *c : {&cases.front(), &cases.back()}) {
                SCOPED_TRACE(testing::Message() << qPrintable(c->number) << " " << int(way));
                boxes.clear();
                const int before = opened();
                EXPECT_FALSE(leave(*c->window, way));
                EXPECT_FALSE(boxes.texts().isEmpty());
                EXPECT_EQ(opened(), before);
                EXPECT_EQ(c->window->shownDoc().number, c->number);
                EXPECT_TRUE(c->window->hasUnsaved());
            }
        }
        down.restart();
    }
    test::PgSession db(company.address);
    for (Case &c : cases) {
        SCOPED_TRACE(testing::Message() << qPrintable(c.number) << " " << int(c.way));
        TfrmInpTax &w = *c.window;
        boxes.clear();
        EXPECT_TRUE(leave(w, c.way)) << qPrintable(boxes.texts().join(u'|'));
        // Nothing but the way's own questions (and the print's word on its empty stand-in).
        EXPECT_TRUE(test::unexpectedBoxes(boxes.shown()).isEmpty())
            << qPrintable(test::unexpectedBoxes(boxes.shown()).join(u'|'));
        EXPECT_FALSE(w.hasUnsaved());
        EXPECT_EQ(w.windowTitle(), captions[&w]);
        EXPECT_EQ(stored(db, c.number), c.kept == Kept::Line ? u"2000/200/2200 2000/200 김담당"_s
                                                             : u"1000/100/1100 1000/100 X"_s);
        if (c.kept == Kept::Line && c.way != Way::Close && c.way != Way::Move) {
            EXPECT_EQ(w.edtOutKumk->text().trimmed(), u"2,000"_s);
        }
    }
}

// The company's server stopped while the customer picker of "계산서추가" is open, then the
// customer chosen: one message, its text once, naming the company's server; no invoice; the
// window keeps showing the company's own boxes and the invoice it showed.
TEST_F(InpTaxOutage, ACustomerChosenWhileTheServerIsGoneIsOneMessage)
{
    invoice(u"1"_s, u"20261213"_s, u"0001"_s);
    auto *w = open<TfrmInpTax>(u"frmInpTax"_s);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->shownDoc().number, u"0001"_s);
    const QStringList own{w->edtEno->text(), w->edtEname->text(), w->edtEowner->text()};
    ASSERT_FALSE(own.at(1).isEmpty());
    const QString customer = w->edtCname->text();
    MsgBoxScript boxes;
    boxes.answer(IDYES);   // the new invoice's question
    std::unique_ptr<test::StoppedServer> down;
    bool picked = false;
    std::function<void()> whenOpen = [&] {
        auto *d = dynamic_cast<HlpOneDialog *>(findOpenDialog(u"frmHlpOne"_s));
        if (!d) {
            QTimer::singleShot(0, whenOpen);
            return;
        }
        down = std::make_unique<test::StoppedServer>(u"member1"_s);   // the company's server
        picked = d->cdstOne.locate(u"ccode"_s, {u"C001"_s});
        d->sbtnSelectClick();
    };
    QTimer::singleShot(0, whenOpen);
    w->spedMastInsert->click();
    down.reset();
    EXPECT_TRUE(picked);
    ASSERT_EQ(boxes.texts().size(), 2) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_EQ(boxes.texts().at(1), unreachableServerText(ServerRole::Own));
    EXPECT_EQ((QStringList{w->edtEno->text(), w->edtEname->text(), w->edtEowner->text()}), own);
    EXPECT_EQ(w->shownDoc().number, u"0001"_s);
    EXPECT_EQ(w->edtCname->text(), customer);
    test::PgSession db(company.address);
    EXPECT_EQ(db.value(u"select count(*) from taxmast where member_mid = $1"_s, {company.mid}),
              u"1"_s);
}

}   // namespace
}   // namespace korvo
