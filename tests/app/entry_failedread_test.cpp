// A read that fails in an outage of the company's server (a test program of its own: it stops a
// server of the network, so it runs alone): the statement's 새로고침 and day change, the
// estimate's and the receipt's day change and a damage slip's warehouse change each keep the
// shown document whole and say so; once the server is back, a line edit, a typed header box,
// "자재추가", "전표추가" and "전표" each work on that document, and the server's header totals
// equal its stored lines. A day change with nothing shown shows no document, with nothing
// editable, and says so; so does the read after a dialog that wrote the document.
#include "app/kit/pricedslip.h"
#include "app/print/handover.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "purchase/forms.h"
#include "purchase/inpwar.h"
#include "sales/forms.h"
#include "sales/inpest.h"
#include "sales/inpsup.h"
#include "sales/viwitem.h"
#include "stock/forms.h"
#include "stock/inplos.h"
#include "tests/purchase/purchase_fixture.h"
#include "tests/support/company.h"
#include "tests/support/entryaccess.h"
#include "tests/support/fakehost.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/qstringprint.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace korvo::test {
namespace {

enum class Read { Refresh, StatementDay, EstimateDay, ReceiptDay, StockWarehouse };
enum class Act { LineEdit, HeaderBox, AddMaterial, AddDocument, Print };

const char *readName(Read read)
{
    switch (read) {
    case Read::Refresh:
        return "statement refresh";
    case Read::StatementDay:
        return "statement day";
    case Read::EstimateDay:
        return "estimate day";
    case Read::ReceiptDay:
        return "receipt day";
    case Read::StockWarehouse:
        return "damage slip warehouse";
    }
    return "";
}

const char *actName(Act act)
{
    switch (act) {
    case Act::LineEdit:
        return "line edit";
    case Act::HeaderBox:
        return "header box";
    case Act::AddMaterial:
        return "자재추가";
    case Act::AddDocument:
        return "전표추가";
    case Act::Print:
        return "전표";
    }
    return "";
}

int kindOf(Read read)
{
    switch (read) {
    case Read::Refresh:
    case Read::StatementDay:
        return 12;
    case Read::EstimateDay:
        return 8;
    case Read::ReceiptDay:
        return 13;
    case Read::StockWarehouse:
        return 18;
    }
    return 0;
}

struct ReadCase
{
    Read read;
    Act act;
    QString day;
    QString number;
    std::unique_ptr<EntryForm> window;
    QString shownTotal;   // the total box before the failed read
    QString added;        // the number "전표추가" drew
};

class EntryFailedRead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        company.ctx.signIn.gsBaseDbAddress = net().base;
        company.ctx.createDmBase1();
        registerSalesForms(host.forms());
        registerPurchaseForms(host.forms());
        registerStockForms(host.forms());
        host.show();
    }

    // A document of the kind with one line of 2 x 5,000 and its header's totals.
    void document(int kind, const QString &day, const QString &number)
    {
        auto &db = company.db;
        if (kind == 8) {
            ASSERT_TRUE(db.execEach(
                {u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle, emkumk,"
                 " emvat, emtkumk) values ($1, $2, $3, 'C001', '3', '자재견적', 10000, 1000,"
                 " 11000)"_s,
                 u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno,"
                 " edseq, stitem_stcode, edicode, edqty, edupr, edkumk) values ($1, $2, $3, 1, 1,"
                 " '000000000001', '000', 2, 5000, 10000)"_s},
                {company.mid, day, number}))
                << qPrintable(db.error());
            return;
        }
        const SlipKind &k = *slipKind(kind);
        const QString m = k.letter + u"m"_s;
        const bool taxed = kind != 18;
        const QString more = taxed ? u", %1vat, %1tkumk, %1ccode, %1chk"_s.arg(m) : QString();
        const QString moreValues = taxed ? u", 1000, 11000, 'C001', '3'"_s : QString();
        ASSERT_TRUE(db.execEach(
            {u"insert into %1 (site_member_mid, site_scode, %2, %3, %4, %5kumk%6) values ($1,"
             " '$$$$', $2, $3, '##########', 10000%7)"_s.arg(k.headerTable, k.dateColumn(),
                                                             k.numberColumn(), k.subContract, m,
                                                             more, moreValues),
             u"insert into %1 (%2, %3, %4, %5, %6, %7, stitem_stcode, %8, %9, %10, %11) values"
             " ($1, '$$$$', $2, $3, 1, 1, '000000000001', '000', 2, 5000, 10000)"_s.arg(
                 k.lineTable, k.lineKey[0], k.lineKey[1], k.lineKey[2], k.lineKey[3], k.lineNo,
                 k.displayOrder, k.costItem, k.quantity, k.price, k.amount)},
            {company.mid, day, number}))
            << qPrintable(db.error());
    }

    std::unique_ptr<EntryForm> openAt(int kind, const QString &day, const QString &number)
    {
        AppContext &ctx = company.ctx;
        std::unique_ptr<EntryForm> w;
        switch (kind) {
        case 12:
            w = std::make_unique<TfrmInpSup>(ctx, host);
            break;
        case 8:
            w = std::make_unique<TfrmInpEst>(ctx, host);
            break;
        case 13:
            w = std::make_unique<TfrmInpWar>(ctx, host);
            break;
        default:
            w = std::make_unique<TfrmInpLos>(ctx, host);
        }
        if (!w->FormCreate())
            return {};
        w->openAt(u"$$$$"_s, QString(), day, number, {}, kind == 18 ? kind : 0);
        return w;
    }

    // On the server: "<header supply/tax/total> <the same made from the stored lines>" of a
    // document by the window's rule (supply = the lines' amounts, tax = a tenth of each, total
    // = both), each as stored, unrounded; "-" for a column the kind does not have.
    QString totals(PgSession &db, int kind, const QString &day, const QString &number)
    {
        const SlipKind &k = *slipKind(kind);
        const QString m = k.letter + u"m"_s;
        const bool taxed = kind != 18;
        QString join;
        for (int i = 0; i < 4; ++i) {
            if (!k.lineKey[i].isEmpty())
                join += u" and d.%1 = m.%2"_s.arg(k.lineKey[i], k.headerKey[i]);
        }
        const QString a = u"d."_s + k.amount;
        // A header without lines may hold no totals yet: it agrees with none.
        const QString header =
            taxed ? u"coalesce(m.%1kumk, 0)::text || '/' || coalesce(m.%1vat, 0)::text || '/' || "
                    "coalesce(m.%1tkumk, 0)::text"_s.arg(m)
                  : u"coalesce(m.%1kumk, 0)::text || '/-/-'"_s.arg(m);
        const QString lines =
            taxed ? u"coalesce(sum(%1), 0)::text || '/' || coalesce(sum(%1 * 0.1), 0)::text || "
                    "'/' || coalesce(sum(%1 + %1 * 0.1), 0)::text"_s.arg(a)
                  : u"coalesce(sum(%1), 0)::text || '/-/-'"_s.arg(a);
        return db.value(u"select %1 || ' ' || (select %2 from %3 d where true%4) from %5 m"
                        " where m.%6 = $1 and m.%7 = $2 and m.%8 = $3"_s.arg(
                            header, lines, k.lineTable, join, k.headerTable, k.headerKey[0],
                            k.dateColumn(), k.numberColumn()),
                        {company.mid, day, number});
    }

    // Both halves of totals() agree as numbers (12000.0 = 12000).
    static bool agree(const QString &both)
    {
        const QStringList halves = both.split(u' ');
        if (halves.size() != 2)
            return false;
        const QStringList h = halves[0].split(u'/'), l = halves[1].split(u'/');
        if (h.size() != 3 || l.size() != 3)
            return false;
        for (int i = 0; i < 3; ++i) {
            if (h[i] == u"-"_s ? l[i] != u"-"_s
                               : Decimal::fromText(h[i]) != Decimal::fromText(l[i]))
                return false;
        }
        return true;
    }

    Company company;
    FakeHost host{company.ctx};
};

// The failed read of the case, made while the server is stopped.
void failRead(EntryForm &w, Read read)
{
    EntryParts parts = entry(w);
    switch (read) {
    case Read::Refresh:
        w.findChild<QPushButton *>(u"btnRefresh"_s)->click();
        return;
    case Read::StatementDay:
    case Read::EstimateDay:
    case Read::ReceiptDay:
        parts.spedDD->setValue(parts.spedDD->value() + 1);
        return;
    case Read::StockWarehouse:
        parts.edtScode->setText(u"ZZZZ"_s);
        Q_EMIT parts.edtScode->editingFinished();
        return;
    }
}

// Picks material 000000000002 x 1 in the picker that "자재추가" opens, from inside its modal
// loop, while it lives; *picked once it sent them.
class PickInOpenPicker
{
public:
    explicit PickInOpenPicker(bool *picked)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, picked] {
            auto *picker = dynamic_cast<TfrmViwItem *>(QApplication::activeModalWidget());
            if (m_done || !picker || !picker->isVisible())
                return;
            m_done = true;                     // the send below runs the event loop: this runs once
            picker->cb2->setCurrentIndex(0);   // 표준단가
            if (picker->cdstMeItem.locate(u"stitem_stcode"_s, {u"000000000002"_s})
                && picker->setQuantity(u"1"_s)) {
                picker->btnTranClick();
                *picked = true;
            }
            picker->close();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    bool m_done = false;
};

TEST_F(EntryFailedRead, AFailedReadKeepsTheShownDocumentWholeAndEveryActionStoresItsTotals)
{
    HandOverRecorder<PrintRequest> slipPrint(host.forms(), u"frmQ307003"_s);
    std::vector<ReadCase> cases;
    int n = 0;
    for (Read read : {Read::Refresh, Read::StatementDay, Read::EstimateDay, Read::ReceiptDay,
                      Read::StockWarehouse}) {
        for (Act act :
             {Act::LineEdit, Act::HeaderBox, Act::AddMaterial, Act::AddDocument, Act::Print}) {
            ++n;
            // A damage slip is one a warehouse and day: each case has a day of its own.
            const QString day = read == Read::StockWarehouse
                                    ? u"202611%1"_s.arg(n, 2, 10, QChar(u'0'))
                                    : u"20261210"_s;
            cases.push_back(ReadCase{
                read, act, day, QString::number(n).rightJustified(4, u'0'), nullptr, {}, {}});
        }
    }
    for (const ReadCase &c : cases)
        document(kindOf(c.read), c.day, c.number);
    for (ReadCase &c : cases) {
        c.window = openAt(kindOf(c.read), c.day, c.number);
        ASSERT_TRUE(c.window);
        ASSERT_EQ(entry(*c.window).edtNo->text(), c.number) << readName(c.read);
        c.shownTotal = entry(*c.window).edtTkumk->text();
    }
    MsgBoxScript boxes;
    boxes.setResponder([](const ShownBox &) { return IDYES; });
    {
        StoppedServer down(u"member1"_s);   // the company's server
        for (ReadCase &c : cases) {
            SCOPED_TRACE(testing::Message() << readName(c.read) << " / " << actName(c.act));
            EntryForm &w = *c.window;
            EntryParts parts = entry(w);
            auto *list = w.findChild<DataGrid *>(u"DBAdvGrid3"_s);
            const int listRows = list ? list->model()->rowCount() : 0;
            boxes.clear();
            failRead(w, c.read);
            // Said once, and which: the shown document stays.
            ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
            EXPECT_TRUE(boxes.texts().at(0).contains(u"보이던 전표가 그대로 남습니다"_s))
                << qPrintable(boxes.texts().at(0));
            // Whole: its header row in the list, marked, its lines, totals, day and warehouse.
            EXPECT_TRUE(parts.cdstMast.isActive());
            EXPECT_EQ(parts.cdstMast.fieldByName(w.kind().numberColumn()).asString(), c.number);
            EXPECT_EQ(parts.edtNo->text(), c.number);
            EXPECT_TRUE(parts.cdstDetail.isActive());
            EXPECT_EQ(parts.cdstDetail.recordCount(), 1);
            EXPECT_EQ(parts.edtTkumk->text(), c.shownTotal);
            EXPECT_EQ(w.dayText(), c.day);
            if (parts.edtScode) {   // the estimate has no warehouse
                EXPECT_EQ(parts.edtScode->text().trimmed(), u"$$$$"_s);
            }
            EXPECT_EQ(w.shownDoc().number, c.number);
            if (list) {
                EXPECT_EQ(list->model()->rowCount(), listRows);
                EXPECT_EQ(list->currentIndex().row(), parts.cdstMast.recNo() - 1);
            }
        }
        down.restart();
    }
    PgSession db(company.address);   // a session of after the restart
    for (ReadCase &c : cases) {
        SCOPED_TRACE(testing::Message() << readName(c.read) << " / " << actName(c.act));
        EntryForm &w = *c.window;
        EntryParts parts = entry(w);
        const int kind = kindOf(c.read);
        const SlipKind &k = w.kind();
        boxes.clear();
        switch (c.act) {
        case Act::LineEdit: {
            ASSERT_TRUE(parts.cdstDetail.edit());
            parts.cdstDetail.fieldByName(k.quantity).setValue(3);
            ASSERT_TRUE(parts.cdstDetail.post().ok());
            EXPECT_EQ(
                db.value(u"select sum(%1)::bigint from %2 where %3 = $1 and %4 = $2 and %5 = $3"_s
                             .arg(k.amount, k.lineTable, k.lineKey[0], k.lineKey[2], k.lineKey[3]),
                         {company.mid, c.day, c.number}),
                u"15000"_s);
            break;
        }
        case Act::HeaderBox: {
            if (kind == 18)
                continue;   // a damage slip's boxes only choose the slip
            parts.edtMan->setText(u"X"_s);
            parts.edtMan->setModified(true);
            Q_EMIT parts.edtMan->editingFinished();
            EXPECT_EQ(db.value(u"select %1man from %2 where %3 = $1 and %4 = $2 and %5 = $3"_s.arg(
                                   k.letter + u"m"_s, k.headerTable, k.headerKey[0], k.dateColumn(),
                                   k.numberColumn()),
                               {company.mid, c.day, c.number}),
                      u"X"_s);
            break;
        }
        case Act::AddMaterial: {
            bool picked = false;
            {
                PickInOpenPicker pick(&picked);
                parts.btnTnsItem->click();
            }
            EXPECT_TRUE(picked) << qPrintable(boxes.texts().join(u'|'));
            EXPECT_EQ(db.value(u"select count(*) from %1 where %2 = $1 and %3 = $2 and %4 = $3"_s
                                   .arg(k.lineTable, k.lineKey[0], k.lineKey[2], k.lineKey[3]),
                               {company.mid, c.day, c.number}),
                      u"2"_s);
            EXPECT_EQ(parts.cdstDetail.recordCount(), 2);
            break;
        }
        case Act::AddDocument: {
            if (kind == 18) {
                // One slip a warehouse and day: with the slip shown there is nothing to add.
                EXPECT_FALSE(parts.btnMastInsert->isEnabled());
                break;
            }
            if (kind == 13)
                answerSupplier(u"C001"_s);
            parts.btnMastInsert->click();
            c.added = w.shownDoc().number;
            EXPECT_FALSE(c.added.isEmpty()) << qPrintable(boxes.texts().join(u'|'));
            EXPECT_NE(c.added, c.number);
            if (!c.added.isEmpty()) {
                EXPECT_TRUE(agree(totals(db, kind, c.day, c.added)))
                    << qPrintable(totals(db, kind, c.day, c.added));
            }
            break;
        }
        case Act::Print: {
            const qsizetype before = slipPrint.taken().size();
            w.findChild<QPushButton *>(kind == 18 ? u"btnPrt"_s : u"AdvGlowButton1"_s)->click();
            ASSERT_EQ(slipPrint.taken().size(), before + 1) << qPrintable(boxes.texts().join(u'|'));
            EXPECT_TRUE(slipPrint.last().gsPrtDateNo.contains(c.day + c.number))
                << qPrintable(slipPrint.last().gsPrtDateNo);
            break;
        }
        }
        for (const ShownBox &box : boxes.shown())
            EXPECT_NE(box.kind, ShownBox::Error) << qPrintable(box.text);
        EXPECT_FALSE(w.hasUnsaved());
        // The header's totals on the server are those of its stored lines.
        const QString both = totals(db, kind, c.day, c.number);
        EXPECT_TRUE(agree(both)) << qPrintable(both);
    }
}

// A day change with nothing shown cannot keep a document: none is shown, nothing can be edited
// and the message says so; every button either is off or says why. Once the server is back the
// day reads again.
TEST_F(EntryFailedRead, AFailedReadWithNothingShownShowsNoDocumentAndSaysSo)
{
    std::unique_ptr<EntryForm> window = openAt(12, u"20261220"_s, QString());
    ASSERT_TRUE(window);
    auto &w = static_cast<TfrmInpSup &>(*window);
    EntryParts parts = entry(w);
    ASSERT_TRUE(w.shownDoc().number.isEmpty());
    document(12, u"20261221"_s, u"0001"_s);
    MsgBoxScript boxes;
    boxes.setResponder([](const ShownBox &) { return IDYES; });
    {
        StoppedServer down(u"member1"_s);   // the company's server
        parts.spedDD->setValue(21);
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).contains(u"아무 전표도 표시하지 않습니다"_s))
            << qPrintable(boxes.texts().at(0));
        EXPECT_FALSE(parts.cdstMast.isActive());
        EXPECT_FALSE(parts.cdstDetail.isActive());
        EXPECT_TRUE(parts.edtNo->text().isEmpty());
        // Nothing to change.
        EXPECT_FALSE(parts.btnMastInsert->isEnabled());
        EXPECT_FALSE(parts.btnTnsItem->isEnabled());
        EXPECT_FALSE(parts.btnDelete->isEnabled());
        EXPECT_FALSE(w.pnlHeader->isEnabled());
        EXPECT_TRUE(parts.dgrdExcute->isReadOnly());
        down.restart();
    }
    // The print says why it prints nothing.
    boxes.clear();
    w.AdvGlowButton1->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().at(0), u"출력할 전표가 선택되지 않았습니다"_s);
    // 새로고침 reads the day again.
    boxes.clear();
    w.btnRefresh->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_EQ(parts.edtNo->text(), u"0001"_s);
    EXPECT_EQ(parts.cdstDetail.recordCount(), 1);
    EXPECT_TRUE(parts.btnTnsItem->isEnabled());
}

// An estimate window that shows none after a read in an outage carries none: "거래명세서전송" is
// off with everything else, and on again once an estimate is shown.
TEST_F(EntryFailedRead, TheEstimateCarriesNothingWhileNoneIsShown)
{
    std::unique_ptr<EntryForm> window = openAt(8, u"20261220"_s, QString());
    ASSERT_TRUE(window);
    auto &w = static_cast<TfrmInpEst &>(*window);
    EntryParts parts = entry(w);
    document(8, u"20261221"_s, u"0001"_s);
    MsgBoxScript boxes;
    boxes.setResponder([](const ShownBox &) { return IDYES; });
    {
        StoppedServer down(u"member1"_s);   // the company's server
        parts.spedDD->setValue(21);
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).contains(u"아무 전표도 표시하지 않습니다"_s));
        EXPECT_FALSE(w.btnTnsSlip->isEnabled());
        EXPECT_FALSE(parts.btnTnsItem->isEnabled());
        down.restart();
    }
    parts.spedDD->setValue(20);
    parts.spedDD->setValue(21);
    EXPECT_EQ(w.shownDoc().number, u"0001"_s);
    EXPECT_TRUE(w.btnTnsSlip->isEnabled());
}

// A dialog that writes the shown document (as the price dialog does): `work` runs when it is
// run, and it closes accepted.
class WritingDialog final : public QDialog, public TakesHandOver<PricedSlip>
{
public:
    WritingDialog(QWidget *parent, std::function<void()> work)
        : QDialog(parent)
        , m_work(std::move(work))
    { }
    void takeHandOver(const PricedSlip &) override { }
    int exec() override
    {
        m_work();
        accept();
        return result();
    }

private:
    std::function<void()> m_work;
};

// A dialog stored new prices with the header's totals, and then the company's server went away:
// the window's read of the changed document fails, and what it showed is no longer what is
// stored, so it shows no document, with nothing editable, and says so. Once the server is back,
// 새로고침 shows the document as stored.
TEST_F(EntryFailedRead, TheReadAfterADialogThatWroteShowsNoDocumentWhenItFails)
{
    document(12, u"20261222"_s, u"0001"_s);
    std::unique_ptr<EntryForm> window = openAt(12, u"20261222"_s, u"0001"_s);
    ASSERT_TRUE(window);
    auto &w = static_cast<TfrmInpSup &>(*window);
    EntryParts parts = entry(w);
    ASSERT_EQ(parts.edtNo->text(), u"0001"_s);
    std::optional<StoppedServer> down;
    host.forms().add(u"frmViwUpr"_s, [&](AppContext &, FormHost &, QWidget *parent) -> QWidget * {
        return new WritingDialog(parent, [&] {
            EXPECT_TRUE(company.db.execEach(
                {u"update supdetail set sdupr = 6000, sdkumk = 12000 "
                 "where supmast_site_member_mid = $1 and supmast_smdate = $2"_s,
                 u"update supmast set smkumk = 12000, smvat = 1200, smtkumk = 13200 "
                 "where site_member_mid = $1 and smdate = $2"_s},
                {company.mid, u"20261222"_s}))
                << qPrintable(company.db.error());
            down.emplace(u"member1"_s);   // the company's server
        });
    });
    MsgBoxScript boxes;
    boxes.setResponder([](const ShownBox &) { return IDYES; });
    w.tbtnCupr->click();
    ASSERT_TRUE(down);
    ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_TRUE(boxes.texts().at(0).contains(u"아무 전표도 표시하지 않습니다"_s))
        << qPrintable(boxes.texts().at(0));
    EXPECT_FALSE(parts.cdstMast.isActive());
    EXPECT_FALSE(parts.cdstDetail.isActive());
    EXPECT_FALSE(w.shownDoc().shown);
    EXPECT_TRUE(parts.edtNo->text().isEmpty());
    EXPECT_EQ(parts.edtTkumk->text().trimmed(), u"0"_s);
    EXPECT_FALSE(parts.btnMastInsert->isEnabled());
    EXPECT_FALSE(parts.btnTnsItem->isEnabled());
    EXPECT_FALSE(parts.btnDelete->isEnabled());
    EXPECT_FALSE(w.pnlHeader->isEnabled());
    EXPECT_TRUE(parts.dgrdExcute->isReadOnly());
    down->restart();
    boxes.clear();
    w.btnRefresh->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_EQ(parts.edtNo->text(), u"0001"_s);
    ASSERT_EQ(parts.cdstDetail.recordCount(), 1);
    EXPECT_EQ(parts.cdstDetail.fieldByName(u"sdupr"_s).asDecimal(), Decimal(6000));
    EXPECT_EQ(parts.edtTkumk->text().trimmed(), u"13,200"_s);
    EXPECT_TRUE(parts.btnTnsItem->isEnabled());
}

}   // namespace
}   // namespace korvo::test
