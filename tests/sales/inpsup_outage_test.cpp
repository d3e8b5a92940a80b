// The entry windows while their server is stopped (a test of its own: it stops and starts a
// server of the local network, so it runs alone).
#include "app/print/handover.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "sales/inpest.h"
#include "sales/inpsup.h"
#include "sales/viwitem.h"
#include "tests/sales/entry_window_fixture.h"
#include "tests/support/entryaccess.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <type_traits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// What differs per window: how it opens, its stored header of customer C001 with place "현장",
// and where the place is read back.
template <typename W> struct OutageCase;

template <> struct OutageCase<TfrmInpSup>
{
    static inline const QString form = u"frmInpSup"_s;
    static inline const QString caption = u"거래명세서"_s;
    static inline const QString seed =
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, "
        "smchk, smkumk, smvat, smtkumk, smplace) values ($1, '$$$$', '20261210', '0001', "
        "'##########', 'C001', '3', 0, 0, 0, '현장')"_s;
    static inline const QString storedPlace =
        u"select smplace from supmast where site_member_mid = $1"_s;
};

template <> struct OutageCase<TfrmInpEst>
{
    static inline const QString form = u"frmInpEst"_s;
    static inline const QString caption = u"견적서"_s;
    static inline const QString seed =
        u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle, emkumk, emvat, "
        "emtkumk, emplace) values ($1, '20261210', '0001', 'C001', '3', '자재견적', 0, 0, 0, "
        "'현장')"_s;
    static inline const QString storedPlace =
        u"select emplace from estmast where member_mid = $1"_s;
};

template <typename W> class EntryOutage : public test::SalesWindowTest<W>
{
protected:
    // A document of 2026-12-10 of the window's kind for `ccode`, with `lines` lines of 1 x 1,000
    // and its stored totals.
    void document(int kind, const QString &number, const QString &ccode, int lines)
    {
        auto &db = this->company.db;
        const QString total = QString::number(lines * 1000);
        const QStringList values{this->company.mid, number, ccode, total};
        if (kind == 12)
            ASSERT_TRUE(db.exec(
                u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, "
                "smccode, smchk, smkumk, smvat, smtkumk) values ($1, '$$$$', '20261210', $2, "
                "'##########', $3, '3', $4::numeric, $4::numeric / 10, $4::numeric * 1.1)"_s,
                {values[0], values[1], values[2], values[3]}))
                << qPrintable(db.error());
        else
            ASSERT_TRUE(db.exec(
                u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle, emkumk, "
                "emvat, emtkumk) values ($1, '20261210', $2, $3, '3', '자재견적', $4::numeric, "
                "$4::numeric / 10, $4::numeric * 1.1)"_s,
                {values[0], values[1], values[2], values[3]}))
                << qPrintable(db.error());
        for (int sno = 1; sno <= lines; ++sno) {
            const QString line = QString::number(sno);
            if (kind == 12)
                ASSERT_TRUE(db.exec(
                    u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, "
                    "supmast_smdate, supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, "
                    "sdupr, sdkumk) values ($1, '$$$$', '20261210', $2, $3::int, $3::int, "
                    "'000000000001', '000', 1, 1000, 1000)"_s,
                    {this->company.mid, number, line}))
                    << qPrintable(db.error());
            else
                ASSERT_TRUE(db.exec(
                    u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, "
                    "edsno, edseq, stitem_stcode, edicode, edqty, edupr, edkumk) values ($1, "
                    "'20261210', $2, $3::int, $3::int, '000000000001', '000', 1, 1000, 1000)"_s,
                    {this->company.mid, number, line}))
                    << qPrintable(db.error());
        }
    }
};

using Windows = ::testing::Types<TfrmInpSup, TfrmInpEst>;
TYPED_TEST_SUITE(EntryOutage, Windows);

// A header box typed while the server is down: one message says the document was not stored,
// and the header shown again after it reads nothing more from the server (no second message,
// the customer's balances stay); once the server is back the change is stored.
TYPED_TEST(EntryOutage, AHeaderChangeRefusedByAnOutageIsSaidOnce)
{
    using Case = OutageCase<TypeParam>;
    auto &company = this->company;
    ASSERT_TRUE(company.db.exec(Case::seed, {company.mid})) << qPrintable(company.db.error());
    TypeParam *w = this->openWindow(Case::form, Case::caption);
    ASSERT_TRUE(w);
    QLineEdit *balance = w->template findChild<QLineEdit *>(u"edtKumk4"_s);
    ASSERT_TRUE(balance);
    const QString shownBalance = balance->text();
    MsgBoxScript boxes;
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        w->edtPlace->setFocus();
        w->edtPlace->setText(u"현장 X"_s);
        w->edtPlace->setModified(true);
        Q_EMIT w->edtPlace->editingFinished();
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).contains(u"저장되지 않았습니다"_s))
            << qPrintable(boxes.texts().at(0));
        EXPECT_EQ(w->edtPlace->text(), u"현장 X"_s);
        EXPECT_EQ(balance->text(), shownBalance);
        down.restart();
    }
    boxes.clear();
    EXPECT_TRUE(w->leaveAllowed()) << qPrintable(boxes.texts().join(u'|'));
    test::PgSession db(company.address);
    EXPECT_EQ(db.value(Case::storedPlace, {company.mid}), u"현장 X"_s);
}

// With the server stopped, another document clicked in the day's list cannot be read: the window
// says so and stays on the shown document whole (header, lines, totals and the list's mark).
// Once the server is back, with no reload, a picked material goes into that document, its slip
// prints and a place typed into its box is stored.
TYPED_TEST(EntryOutage, AClickDuringAnOutageNeverShowsOneHeaderOverAnotherDocumentsLines)
{
    const int kind = std::is_same_v<TypeParam, TfrmInpSup> ? 12 : 8;
    this->document(kind, u"0001"_s, u"C001"_s, 4);
    this->document(kind, u"0002"_s, u"C002"_s, 1);
    test::HandOverRecorder<PrintRequest> slipPrint(this->host.forms(), u"frmQ307003"_s);
    using Case = OutageCase<TypeParam>;
    TypeParam *w = this->openWindow(Case::form, Case::caption);
    ASSERT_TRUE(w);
    auto parts = test::entry(*w);
    // The day opens on its last document.
    ASSERT_EQ(parts.edtNo->text(), u"0002"_s);
    const QString name = parts.edtCustName->text();
    const QString total = parts.edtTkumk->text();
    ASSERT_EQ(parts.cdstDetail.recordCount(), 1);
    DataGrid *list = w->DBAdvGrid3;
    ASSERT_EQ(list->model()->rowCount(), 2);
    const int shownRow = list->currentIndex().row();
    const int otherRow = 1 - shownRow;
    MsgBoxScript boxes;
    boxes.setResponder([](const ShownBox &) { return IDYES; });
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        list->setCurrentIndex(list->model()->index(otherRow, list->currentIndex().column()));
        QCoreApplication::processEvents();
        EXPECT_FALSE(boxes.texts().isEmpty());
        // Nothing of the other document: its number, customer, lines and totals stay away, and
        // the list marks the shown one.
        EXPECT_EQ(parts.edtNo->text(), u"0002"_s);
        EXPECT_EQ(parts.edtCustName->text(), name);
        EXPECT_EQ(parts.cdstDetail.recordCount(), 1);
        EXPECT_EQ(parts.edtTkumk->text(), total);
        EXPECT_EQ(list->currentIndex().row(), shownRow);
        EXPECT_EQ(parts.cdstMast.recNo() - 1, shownRow);
        EXPECT_EQ(w->shownDoc().number, u"0002"_s);
        down.restart();
    }
    boxes.clear();
    test::PgSession db(this->company.address);   // read back on a session of after the restart
    const auto stored = [&](const QString &sql) { return db.value(sql, {this->company.mid}); };
    // A picked material goes into the shown document; no other document is made for it.
    this->pickLines(w, {{u"000000000002"_s, u"1"_s}}, false);
    const QString lines =
        kind == 12 ? u"select string_agg(supmast_smno || ':' || stitem_stcode, ',' order by "
                     "supmast_smno, sdsno) from supdetail where supmast_site_member_mid = $1 "
                     "and stitem_stcode = '000000000002'"_s
                   : u"select string_agg(estmast_emno || ':' || stitem_stcode, ',' order by "
                     "estmast_emno, edsno) from estdetail where estmast_member_mid = $1 and "
                     "stitem_stcode = '000000000002'"_s;
    EXPECT_EQ(stored(lines), u"0002:000000000002"_s);
    EXPECT_EQ(stored(kind == 12 ? u"select count(*) from supmast where site_member_mid = $1"_s
                                : u"select count(*) from estmast where member_mid = $1"_s),
              u"2"_s);
    EXPECT_EQ(parts.cdstDetail.recordCount(), 2);
    // Its slip prints.
    boxes.clear();
    w->template findChild<QPushButton *>(u"AdvGlowButton1"_s)->click();
    ASSERT_EQ(slipPrint.taken().size(), 1) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_EQ(slipPrint.last().gsPrtDateNo, u"202612100002"_s);
    // A place typed into its box is stored.
    w->edtPlace->setFocus();
    w->edtPlace->setText(u"현장 Y"_s);
    w->edtPlace->setModified(true);
    Q_EMIT w->edtPlace->editingFinished();
    const QString place = kind == 12 ? u"select smplace from supmast where site_member_mid = $1 "
                                       "and smno = '0002'"_s
                                     : u"select emplace from estmast where member_mid = $1 and "
                                       "emno = '0002'"_s;
    EXPECT_EQ(stored(place), u"현장 Y"_s);
}

// The box saying a line change was not stored comes up inside the grid's commit: once it is
// closed, the keys go to the grid again (Down moves to the next line), on a real modal box.
TYPED_TEST(EntryOutage, TheKeysGoToTheGridAfterTheOutageBoxOfALineChange)
{
    const int kind = std::is_same_v<TypeParam, TfrmInpSup> ? 12 : 8;
    this->document(kind, u"0001"_s, u"C001"_s, 2);
    using Case = OutageCase<TypeParam>;
    TypeParam *w = this->openWindow(Case::form, Case::caption);
    ASSERT_TRUE(w);
    auto parts = test::entry(*w);
    DataGrid *grid = parts.dgrdExcute;
    QApplication::setActiveWindow(grid->window());
    grid->setFocus();
    const int quantity = grid->columnIndex(w->kind().quantity);
    grid->setCurrentIndex(grid->model()->index(0, quantity));
    QStringList shown;
    MsgBoxScript::showRealBoxes(true);
    // Each real box is read and closed from inside its own loop.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->text();
            if (!box->buttons().isEmpty())
                box->buttons().constFirst()->click();
        }
    });
    closer.start();
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        QTest::keyClick(QApplication::focusWidget(), '3');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        down.restart();
    }
    closer.stop();
    MsgBoxScript::showRealBoxes(false);
    ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join(u'|'));
    EXPECT_TRUE(shown.at(0).contains(u"저장되지 않았습니다"_s)) << qPrintable(shown.at(0));
    QCoreApplication::processEvents();
    // The window is active again once the box is gone, as the window system makes it.
    QApplication::setActiveWindow(grid->window());
    QCoreApplication::processEvents();
    QWidget *keys = QApplication::focusWidget();
    ASSERT_TRUE(keys) << "no widget takes the keys";
    EXPECT_TRUE(keys == grid || grid->isAncestorOf(keys)) << qPrintable(keys->objectName());
    QTest::keyClick(keys, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // The kept change is stored once the server is back.
    MsgBoxScript boxes;
    EXPECT_TRUE(w->leaveAllowed()) << qPrintable(boxes.texts().join(u'|'));
}

// A material picker opened while the server is stopped says why its list is empty; once the
// server is back and the list is read again, a quantity typed goes into the pick list (it once
// found no pick list: "the dataset is closed").
class PickerOutage : public test::SalesWindowTest<TfrmInpSup>
{
};

TEST_F(PickerOutage, APickerOpenedInAnOutageTakesQuantitiesAfterTheReturn)
{
    TfrmViwItem picker(company.ctx, host);
    MsgBoxScript boxes;
    {
        test::StoppedServer down(u"member1"_s);   // the company's server
        picker.setTransferArgs({});
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).contains(u"서버에 연결할 수 없어"_s))
            << qPrintable(boxes.texts().at(0));
        EXPECT_FALSE(picker.cdstMeItem.isActive());
        down.restart();
    }
    boxes.clear();
    picker.btnSearchClick();   // "전체조회"
    ASSERT_TRUE(picker.cdstMeItem.locate(u"stitem_stcode"_s, {u"000000000001"_s}));
    ASSERT_TRUE(picker.setQuantity(u"2"_s));
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    ASSERT_TRUE(picker.cdstStItemT.isActive());
    ASSERT_EQ(picker.cdstStItemT.recordCount(), 1);
    EXPECT_EQ(picker.cdstStItemT.fieldByName(u"tmstcode"_s).asString(), u"000000000001"_s);
    EXPECT_EQ(picker.cdstStItemT.fieldByName(u"tmqty"_s).asDecimal(), Decimal(2));
}

}   // namespace
}   // namespace korvo
