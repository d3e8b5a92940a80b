// Changes kept on screen through an outage of the company's server (a test program of its own:
// it stops a server of the network, so it runs alone). A kept line change is stored with its
// header's totals, and a kept header change is stored, by whatever way the user leaves the
// document once the server is back; while the server is down each way says why and stores
// nothing. One outage serves every case: each case has its window and its own document, on the
// kit's test windows (statement, estimate) and on the order, receipt and stock slip windows,
// whose ways out are their own buttons.
#include "app/kit/transfer.h"
#include "platform/ui/edits.h"
#include "purchase/inpord.h"
#include "purchase/inpwar.h"
#include "purchase/ordsendrequest.h"
#include "stock/inphin.h"
#include "stock/inplos.h"
#include "tests/app/entry_fixture.h"
#include "tests/support/entryaccess.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/printcapture.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace korvo::test {
namespace {

enum class Kept { Line, Header };
// Save: the flush every action starts with; Pass: the hand-over to the next document (the
// receipt of an order, the tax invoice of a receipt); Print2: the order's own print.
enum class Way { Save, Close, Print, Print2, Send, Pass, Move };

const char *wayName(Way way)
{
    switch (way) {
    case Way::Save:
        return "save";
    case Way::Close:
        return "close";
    case Way::Print:
        return "print";
    case Way::Print2:
        return "order print";
    case Way::Send:
        return "send";
    case Way::Pass:
        return "pass on";
    case Way::Move:
        return "move";
    }
    return "";
}

// The kinds of the table: the kit's test windows (statement 12, estimate 8), the order (11),
// the goods receipt (13), the return-in slip (15) and the damage slip (18, its total without tax).
bool testWindow(int kind)
{
    return kind == 12 || kind == 8;
}
bool stockWindow(int kind)
{
    return kind == 15 || kind == 18;
}
bool taxed(int kind)
{
    return kind != 18;
}

// Each way out a window of the kind has.
QList<Way> waysOf(int kind)
{
    switch (kind) {
    case 11:
        return {Way::Save, Way::Close, Way::Print, Way::Print2, Way::Send, Way::Pass, Way::Move};
    case 13:
        return {Way::Save, Way::Close, Way::Print, Way::Pass, Way::Move};
    case 15:
    case 18:
        return {Way::Save, Way::Close, Way::Print, Way::Move};
    default:
        return {Way::Save, Way::Close, Way::Print, Way::Send, Way::Move};
    }
}

// The changes a window of the kind lets the user keep: the stock slips have no header box the
// user types into (their boxes choose the slip).
QList<Kept> keptOf(int kind)
{
    if (stockWindow(kind))
        return {Kept::Line};
    return {Kept::Line, Kept::Header};
}

// What the windows open once they go on: the slip print, the order print, the send dialog and
// the hand-overs, each counted.
struct Opened
{
    explicit Opened(FormRegistry &forms)
        : slipPrint(forms, u"frmQ307003"_s)
        , taxTransfer(forms, u"frmTnsTax"_s)
        , sendDialog(forms, u"frmInpOrdChk"_s)
        , carry(forms, u"frmTnsSlip"_s)
    { }
    int count() const
    {
        return int(slipPrint.taken().size() + taxTransfer.taken().size()
                   + orderPrint.requests.size())
               + sendDialog.count() + carry.count();
    }
    HandOverRecorder<PrintRequest> slipPrint;
    HandOverRecorder<TransferRequest> taxTransfer;
    DialogRecorder<OrdSendRequest> sendDialog;
    DialogRecorder<CarrySource> carry;
    PrintCapture orderPrint{u"TfrmQ301000"_s};
};

// The day after `date8`.
QString nextDay(const QString &date8)
{
    return QDate::fromString(date8, u"yyyyMMdd"_s).addDays(1).toString(u"yyyyMMdd"_s);
}

// The window's way out: whether it went on (true) or stopped (false, after saying why). The kit's
// test windows take the kit's calls; the others their buttons.
bool leave(EntryForm &w, Way way, const Opened &opened)
{
    ClientDataSet &mast = entry(w).cdstMast;
    const int kind = w.kind().code;
    auto click = [&](const QString &button) {
        const int before = opened.count();
        auto *b = w.findChild<QPushButton *>(button);
        EXPECT_TRUE(b) << qPrintable(button);
        if (b)
            b->click();
        return opened.count() > before;
    };
    switch (way) {
    case Way::Save:
        return w.leaveAllowed();
    case Way::Close: {
        QCloseEvent event;
        QCoreApplication::sendEvent(&w, &event);
        return event.isAccepted();
    }
    case Way::Print:
        if (testWindow(kind))
            return static_cast<TestEntryForm &>(w).documentPrintable();
        return click(stockWindow(kind) ? u"btnPrt"_s : u"AdvGlowButton1"_s);
    case Way::Print2:
        return click(u"btnPrt"_s);
    case Way::Send:
        if (testWindow(kind))
            return static_cast<TestEntryForm &>(w).documentSendable();
        return click(u"btnTnsOrd"_s);
    case Way::Pass:
        return click(u"btnTnsSlip"_s);
    case Way::Move: {
        if (stockWindow(kind)) {
            // The slip of another day, chosen in the date box.
            const QString shown = w.shownDoc().number;
            const QString day = nextDay(w.dayText());
            entry(w).dpDate->setYmd(day);
            return w.dayText() == day && w.shownDoc().number != shown;
        }
        const int at = mast.recNo();
        if (at < mast.recordCount())
            mast.next();
        else
            mast.prior();
        return mast.recNo() != at;
    }
    }
    return false;
}

struct OutageCase
{
    int kind;
    Kept kept;
    Way way;
    QString number;   // the case's own document
    std::unique_ptr<EntryForm> window;
};

class EntryOutage : public ::testing::Test
{
protected:
    EntryFixture f;
    const QString day = u"20261210"_s;

    // A document of the kind with one line of 2 x 5,000 and its header's totals.
    void document(int kind, const QString &number)
    {
        if (kind == 12) {
            f.statement(u"$$$$"_s, day, number, {{u"000000000001"_s, 2, 5000}});
            ASSERT_TRUE(f.company.db.exec(
                u"update supmast set smkumk = 10000, smvat = 1000, smtkumk = 11000"
                " where site_member_mid = $1 and smdate = $2 and smno = $3"_s,
                {f.company.mid, day, number}));
            return;
        }
        if (kind == 8) {
            ASSERT_TRUE(f.company.db.execEach(
                {u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emkumk, emvat,"
                 " emtkumk) values ($1, $2, $3, 'C001', '3', 10000, 1000, 11000)"_s,
                 u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno,"
                 " edseq, stitem_stcode, edicode, edqty, edupr, edkumk) values ($1, $2, $3, 1, 1,"
                 " '000000000001', '000', 2, 5000, 10000)"_s},
                {f.company.mid, day, number}))
                << qPrintable(f.company.db.error());
            return;
        }
        const SlipKind &k = *slipKind(kind);
        const QString m = k.letter + u"m"_s;
        // The orders, receipts and return slips carry a customer, a state and the tax; the
        // damage slips only the sum of their lines.
        const QString more = taxed(kind) ? u", %1vat, %1tkumk, %1ccode, %1chk"_s.arg(m) : QString();
        const QString moreValues = taxed(kind) ? u", 1000, 11000, 'C001', '3'"_s : QString();
        ASSERT_TRUE(f.company.db.execEach(
            {u"insert into %1 (site_member_mid, site_scode, %2, %3, %4, %5kumk%6) values ($1,"
             " '$$$$', $2, $3, '##########', 10000%7)"_s.arg(k.headerTable, k.dateColumn(),
                                                             k.numberColumn(), k.subContract, m,
                                                             more, moreValues),
             u"insert into %1 (%2, %3, %4, %5, %6, %7, stitem_stcode, %8, %9, %10, %11) values"
             " ($1, '$$$$', $2, $3, 1, 1, '000000000001', '000', 2, 5000, 10000)"_s.arg(
                 k.lineTable, k.lineKey[0], k.lineKey[1], k.lineKey[2], k.lineKey[3], k.lineNo,
                 k.displayOrder, k.costItem, k.quantity, k.price, k.amount)},
            {f.company.mid, day, number}))
            << qPrintable(f.company.db.error());
    }

    std::unique_ptr<EntryForm> openAt(int kind, const QString &number)
    {
        AppContext &ctx = f.company.ctx;
        std::unique_ptr<EntryForm> w;
        switch (kind) {
        case 11:
            w = std::make_unique<TfrmInpOrd>(ctx, f.host);
            break;
        case 13:
            w = std::make_unique<TfrmInpWar>(ctx, f.host);
            break;
        case 15:
            w = std::make_unique<TfrmInpHin>(ctx, f.host);
            break;
        case 18:
            w = std::make_unique<TfrmInpLos>(ctx, f.host);
            break;
        default:
            w = std::make_unique<TestEntryForm>(ctx, f.host, kind);
        }
        if (!w->FormCreate())
            return {};
        // The return slips are chosen by their customer too.
        w->openAt(u"$$$$"_s, kind == 15 ? u"C001"_s : QString(), day, number, {},
                  stockWindow(kind) ? kind : 0);
        return w;
    }

    // Stored in `db`: "header supply/tax/total lines-sum person" of a document ("-" for none).
    static QString stored(PgSession &db, const QString &mid, const QString &day, int kind,
                          const QString &number)
    {
        const SlipKind &k = *slipKind(kind);
        const QString m = k.letter + u"m"_s;
        QString join;
        for (int i = 0; i < 4; ++i) {
            if (!k.lineKey[i].isEmpty())
                join += u" and d.%1 = m.%2"_s.arg(k.lineKey[i], k.headerKey[i]);
        }
        return db.value(
            u"select coalesce(m.%1kumk::bigint::text, '-') || '/' ||"
            " coalesce(m.%1vat::bigint::text, '-') || '/' || coalesce(m.%1tkumk::bigint::text, '-')"
            " || ' ' || (select sum(d.%2)::bigint from %3 d where true%4) || ' ' ||"
            " coalesce(m.%1man, '-') from %5 m where m.%6 = $1 and m.%7 = $2 and m.%8 = $3"_s.arg(
                m, k.amount, k.lineTable, join, k.headerTable, k.headerKey[0], k.dateColumn(),
                k.numberColumn()),
            {mid, day, number});
    }

    // What the header holds once the kept change is stored.
    static QString expected(int kind, Kept kept)
    {
        if (kept == Kept::Header)
            return u"10000/1000/11000 10000 X"_s;
        return taxed(kind) ? u"15000/1500/16500 15000 -"_s : u"15000/-/- 15000 -"_s;
    }
    // The total box the window shows once the line change is kept.
    static QString shownTotal(int kind) { return taxed(kind) ? u"16,500"_s : u"15,000"_s; }
};

// The kept change: the line's quantity 2 -> 3 (its amount 15,000), or the header's person,
// typed into its box on the windows that have it.
void keep(EntryForm &w, Kept kept)
{
    const SlipKind &k = w.kind();
    if (kept == Kept::Line) {
        ClientDataSet &lines = entry(w).cdstDetail;
        ASSERT_TRUE(lines.edit());
        lines.fieldByName(k.quantity).setValue(3);
        ASSERT_TRUE(lines.post().ok());
        return;
    }
    if (!testWindow(k.code)) {
        QLineEdit *box = entry(w).edtMan;
        box->setText(u"X"_s);
        box->setModified(true);
        Q_EMIT box->editingFinished();
        return;
    }
    ClientDataSet &mast = entry(w).cdstMast;
    ASSERT_TRUE(mast.edit());
    mast.fieldByName(k.letter + u"mman"_s).setValue(u"X"_s);
    ASSERT_TRUE(mast.post().ok());
}

TEST_F(EntryOutage, KeptChangesAreStoredWholeByEveryWayOutOnceTheServerIsBack)
{
    ASSERT_TRUE(f.company.ok());
    Opened opened(f.host.forms());
    // Every kind with each change it lets the user keep and each way out it has.
    std::vector<OutageCase> cases;
    int n = 0;
    for (int kind : {12, 8, 11, 13, 15, 18}) {
        for (Kept kept : keptOf(kind)) {
            for (Way way : waysOf(kind))
                cases.push_back(OutageCase{kind, kept, way,
                                           QString::number(++n).rightJustified(4, u'0'), nullptr});
        }
    }
    for (const OutageCase &c : cases)
        document(c.kind, c.number);
    std::map<const EntryForm *, QString> captions;
    for (OutageCase &c : cases) {
        c.window = openAt(c.kind, c.number);
        ASSERT_TRUE(c.window);
        ASSERT_EQ(entry(*c.window).edtNo->text(), c.number) << c.kind;
        captions[c.window.get()] = c.window->windowTitle();
    }
    MsgBoxScript boxes;
    // Closing with a change that cannot be stored: No keeps the window and the change. Every
    // other question (print this?) is answered Yes.
    boxes.setResponder(
        [](const ShownBox &box) { return box.caption == u"저장확인"_s ? IDNO : IDYES; });
    {
        StoppedServer down(u"member1"_s);   // the company's server
        for (OutageCase &c : cases) {
            SCOPED_TRACE(testing::Message() << c.kind << " " << qPrintable(c.number));
            EntryForm &w = *c.window;
            boxes.clear();
            keep(w, c.kept);
            // Said once, kept on screen, marked as not stored; the totals follow the lines.
            ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
            EXPECT_TRUE(boxes.texts().at(0).contains(u"저장되지 않았습니다"_s));
            EXPECT_TRUE(w.hasUnsaved());
            EXPECT_NE(w.windowTitle(), captions[&w]);
            if (c.kept == Kept::Line) {
                EXPECT_EQ(entry(w).edtTkumk->text().trimmed(), shownTotal(c.kind));
            }
        }
        // While the server is down, each way out of each window says why and goes nowhere: the
        // window keeps its document, its day and the change.
        for (int kind : {12, 11, 13, 15, 18}) {
            auto c = std::find_if(cases.begin(), cases.end(),
                                  [kind](const OutageCase &c) { return c.kind == kind; });
            EntryForm &w = *c->window;
            for (Way way : waysOf(kind)) {
                SCOPED_TRACE(testing::Message() << kind << " " << wayName(way));
                boxes.clear();
                const int before = opened.count();
                EXPECT_FALSE(leave(w, way, opened));
                EXPECT_FALSE(boxes.texts().isEmpty());
                EXPECT_EQ(opened.count(), before);
                EXPECT_EQ(entry(w).edtNo->text(), c->number);
                EXPECT_EQ(w.dayText(), day);
                EXPECT_TRUE(w.hasUnsaved());
            }
            if (stockWindow(kind)) {
                // Another warehouse typed into the box that chooses the slip: said why, and the
                // box names the shown slip's warehouse again.
                boxes.clear();
                entry(w).edtScode->setText(u"ZZZZ"_s);
                EXPECT_FALSE(boxes.texts().isEmpty());
                EXPECT_EQ(entry(w).edtScode->text(), u"$$$$"_s);
                EXPECT_FALSE(entry(w).edtSname->text().isEmpty());
                EXPECT_EQ(entry(w).edtNo->text(), c->number);
                EXPECT_TRUE(w.hasUnsaved());
            }
        }
        down.restart();
    }
    PgSession db(f.company.address);
    for (OutageCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.kind << " " << qPrintable(c.number) << " "
                     << (c.kept == Kept::Line ? "line" : "header") << " " << wayName(c.way));
        boxes.clear();
        EntryForm &w = *c.window;
        EXPECT_TRUE(leave(w, c.way, opened)) << qPrintable(boxes.texts().join(u'|'));
        // Nothing but the way's own question (and the order print's word on its empty stand-in).
        EXPECT_TRUE(unexpectedBoxes(boxes.shown()).isEmpty())
            << qPrintable(unexpectedBoxes(boxes.shown()).join(u'|'));
        EXPECT_FALSE(w.hasUnsaved());
        EXPECT_EQ(w.windowTitle(), captions[&w]);
        // The header's totals are those of the stored lines, and so is what the window showed.
        EXPECT_EQ(stored(db, f.company.mid, day, c.kind, c.number), expected(c.kind, c.kept));
        if (c.kept == Kept::Line && c.way != Way::Close && c.way != Way::Move) {
            EXPECT_EQ(entry(w).edtTkumk->text().trimmed(), shownTotal(c.kind));
        }
    }
}

}   // namespace
}   // namespace korvo::test
