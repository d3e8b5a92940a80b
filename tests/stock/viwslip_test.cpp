// The estimate and statement lists against the local network.
#include "app/kit/entryform.h"
#include "app/kit/listframe.h"
#include "app/kit/periodpicker.h"
#include "platform/os/workfolder.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/workbookexport.h"
#include "stock/viwslip.h"
#include "stock/viwslip_rules.h"
#include "tests/stock/viwslip_fixture.h"
#include "tests/support/entryaccess.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// These rules are plain functions, so the test runs without a company, a database or a window.
TEST(ViwSlipRules, StateWordsAndRequestDisplay)
{
    // Only the states 1, 0 and 4 have a word. The others listed, the empty state among them, must
    // come out as an empty text, so the state column stays blank for them.
    const std::pair<const char16_t *, const char16_t *> states[] = {
        {u"1", u"미확인"}, {u"0", u"확인"}, {u"4", u"메일"}, {u"5", u""},
        {u"6", u""},       {u"3", u""},     {u"", u""}};
    for (const auto &[state, word] : states)
        EXPECT_EQ(viwSlipStateWord(QString::fromUtf16(state)), QString::fromUtf16(word))
            << QString::fromUtf16(state).toStdString();
    EXPECT_EQ(viwSlipRequestText(QString()), QString());
    // A request key is eight digits of date followed by the number: 20110305 and 0002 become
    // 2011.03.05(0002). The line above pins that an empty key gives an empty text and not bare
    // dots and brackets.
    EXPECT_EQ(viwSlipRequestText(u"201103050002"_s), u"2011.03.05(0002)"_s);

    // The kind picks the first half of the word and the state the second: state 0 ends in 확인 and 1
    // in 전송 for each of the three kinds, and the other states listed give nothing.
    const std::tuple<int, const char16_t *, const char16_t *> sends[] = {
        {8, u"0", u"견적확인"},  {8, u"1", u"견적전송"},  {8, u"4", u""},
        {12, u"0", u"납품확인"}, {12, u"1", u"납품전송"}, {12, u"", u""},
        {24, u"0", u"업체확인"}, {24, u"1", u"업체전송"}, {24, u"2", u""}};
    for (const auto &[kind, state, word] : sends)
        EXPECT_EQ(viwSlipSendWord(kind, QString::fromUtf16(state)), QString::fromUtf16(word))
            << kind << " " << QString::fromUtf16(state).toStdString();
}

// The tests count on these exact rows: three statements inside the period the window opens with,
// one in November before it, and a single estimate. Adding a row here changes the expected lists,
// sums and row numbers further down.
class ViwSlip : public test::StatusViewTest
{
protected:
    void SetUp() override
    {
        // Must come first: it makes the company context, registers the windows and links C001 to
        // the partner, whose id statement() and estimate() write into the rows below.
        StatusViewTest::SetUp();
        // The only statement with a request key, so just one row of the request column is filled.
        statement(u"$$$$"_s, u"20261202"_s, u"0001"_s, u"C001"_s, u"0001"_s, 10000, u"1"_s,
                  u"201103050002"_s);
        // C002 is not linked to the partner and gets no site, so its site name has to stay empty.
        // Its number 0001 repeats the first statement's, so a number alone does not identify a
        // row.
        statement(u"W2"_s, u"20261205"_s, u"0001"_s, u"C002"_s, QString(), 20000, u"0"_s);
        statement(u"$$$$"_s, u"20261205"_s, u"0002"_s, u"C001"_s, u"0002"_s, 30000, u"5"_s);
        statement(u"$$$$"_s, u"20261120"_s, u"0001"_s, u"C001"_s, u"0001"_s, 99000);   // before
        // The two C001 statements of December get one line each, with different items, so the
        // detail panel's content tells which statement it loaded. Quantity times price matches the
        // supply amount: 2 x 5,000 = 10,000.
        statementLine(u"$$$$"_s, u"20261202"_s, u"0001"_s, 1, u"000000000001"_s, 2, 5000);
        statementLine(u"$$$$"_s, u"20261205"_s, u"0002"_s, 1, u"000000000002"_s, 1, 30000);
        estimate(u"20261203"_s, u"0001"_s, u"C001"_s, u"0002"_s, 7000, u"4"_s);
    }
    // Both kinds open under the same form name and the same caption. The title an estimate list
    // shows must therefore come from the kind handed over.
    TfrmViwSlip *open(int kind)
    {
        return openView<TfrmViwSlip>(u"frmViwSlip"_s, u"거래명세서 조회"_s, kind);
    }
    static QStringList column(ClientDataSet &ds, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.textAt(r, ds.fieldIndex(field));
        return out;
    }
    // The row is made current before the signal goes out, so a handler meets the same row whether
    // it reads the grid's current row or the index it is given.
    static void doubleClick(DataGrid *grid, int row)
    {
        grid->setCurrentIndex(grid->model()->index(row, 0));
        Q_EMIT grid->doubleClicked(grid->model()->index(row, 0));
    }
};

TEST_F(ViwSlip, OpensOnTheServerMonthWithWordsAndPartnerSites)
{
    TfrmViwSlip *w = open(12);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"거래명세서조회"_s);
    EXPECT_EQ(w->period()->from8(), u"20261201"_s);
    EXPECT_EQ(w->period()->to8(), u"20261213"_s);
    // The November statement is left out. On 5 December number 0001 of W2 comes before 0002 of
    // $$$$, so the number decides within a day, not the warehouse code.
    EXPECT_EQ(column(w->cdstSlip, u"mdate"_s),
              (QStringList{u"20261202"_s, u"20261205"_s, u"20261205"_s}));
    EXPECT_EQ(column(w->cdstSlip, u"mno"_s), (QStringList{u"0001"_s, u"0001"_s, u"0002"_s}));
    // Site code 0001 exists at the partner and at the stranger. The first row must read 서울현장,
    // which needs the site looked up by member and code together; by code alone it could also
    // match 남의현장.
    EXPECT_EQ(column(w->cdstSlip, u"sname"_s),
              (QStringList{u"서울현장"_s, QString(), u"부산현장"_s}));
    EXPECT_EQ(column(w->cdstSlip, u"mchkdp"_s), (QStringList{u"미확인"_s, u"확인"_s, QString()}));
    EXPECT_EQ(column(w->cdstSlip, u"basecodedp"_s),
              (QStringList{u"2011.03.05(0002)"_s, QString(), QString()}));
    // 10,000 + 20,000 + 30,000 = 60,000. The fixture adds a tenth as tax to each, which makes the
    // total 66,000.
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtSkumk"_s)->text(), u"60,000"_s);
    EXPECT_EQ(w->findChild<QLineEdit *>(u"edtStkumk"_s)->text(), u"66,000"_s);
    EXPECT_EQ(w->DBGrid1->gridModel()->headerData(9, Qt::Horizontal).toString(),
              u"발주날짜(번호)"_s);
}

TEST_F(ViwSlip, EstimatesAreTheKindFixedAtCreation)
{
    TfrmViwSlip *w = open(8);
    ASSERT_NE(w, nullptr);
    w->takeHandOver(SlipKindChoice{12});   // a later hand-over changes nothing
    EXPECT_EQ(w->windowTitle(), u"견적서조회"_s);
    EXPECT_EQ(w->slipKind(), 8);
    EXPECT_EQ(column(w->cdstSlip, u"sname"_s), QStringList{u"부산현장"_s});
    EXPECT_EQ(column(w->cdstSlip, u"mchkdp"_s), QStringList{u"메일"_s});
    EXPECT_EQ(w->DBGrid1->gridModel()->headerData(9, Qt::Horizontal).toString(),
              u"의뢰날짜(번호)"_s);
}

// The window cannot choose between its two kinds by itself, so this test calls openForm directly,
// without the choice that openView hands over. The refusal must also leave no half-opened window
// registered with the host.
TEST_F(ViwSlip, OpenedWithoutTheMenuKindIsRefused)
{
    MsgBoxScript boxes;
    EXPECT_EQ(host.openForm(u"frmViwSlip"_s, u"거래명세서 조회"_s), nullptr);
    EXPECT_EQ(boxes.texts(), QStringList{u"화면을 열 전표 종류가 정해지지 않았습니다."_s});
    EXPECT_EQ(host.findForm(u"frmViwSlip"_s), nullptr);
}

TEST_F(ViwSlip, PageSwitchReloadsNothingAndADateChangeReloadsTheActivePage)
{
    TfrmViwSlip *w = open(12);
    ASSERT_NE(w, nullptr);
    w->pc1->setCurrentIndex(1);
    EXPECT_EQ(column(w->cdstCustMast, u"mccode"_s), (QStringList{u"C001"_s, u"C002"_s}));
    // The order follows the site's name, not its code: 부산현장 (0002) sorts before 서울현장 (0001), so
    // the later statement comes first.
    EXPECT_EQ(column(w->cdstSlip1, u"mno"_s), (QStringList{u"0002"_s, u"0001"_s}));   // by site
    w->cdstCustMast.next();
    EXPECT_EQ(column(w->cdstSlip1, u"mccode"_s), QStringList{u"C002"_s});

    // The spies are attached once both pages have loaded, so they count only the opens caused by
    // the steps below.
    QSignalSpy custOpens(&w->cdstCustMast, &ClientDataSet::afterOpen);
    QSignalSpy dateOpens(&w->cdstSlip, &ClientDataSet::afterOpen);
    w->pc1->setCurrentIndex(0);
    w->pc1->setCurrentIndex(1);
    EXPECT_EQ(custOpens.count(), 0);
    EXPECT_EQ(dateOpens.count(), 0);
    // The customer chosen before the switch is still current, so going to another page and back
    // keeps the user's place.
    EXPECT_EQ(w->cdstCustMast.fieldByName(u"mccode"_s).asString(), u"C002"_s);

    // Moving the start back to 1 November brings the November statement into the period. Only the
    // customer page, which is showing, may load again.
    w->period()->dtpkFdate->setYmd(u"20261101"_s);
    EXPECT_EQ(custOpens.count(), 1);
    EXPECT_EQ(dateOpens.count(), 0);
    // Back on C001, the documents now number three: 20 November, 2 December and 5 December.
    w->cdstCustMast.first();
    EXPECT_EQ(w->cdstSlip1.recordCount(), 3);
    // The sort buttons order the documents at once.
    w->rb2->setChecked(true);
    EXPECT_EQ(column(w->cdstSlip1, u"mdate"_s),
              (QStringList{u"20261120"_s, u"20261202"_s, u"20261205"_s}));
}

TEST_F(ViwSlip, DetailPanelFollowsTheActivePageList)
{
    TfrmViwSlip *w = open(12);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->plSub->isVisible());
    EXPECT_FALSE(w->cdstDetail.isActive());
    // The button loads the lines of the list's current row, here the first statement with its one
    // line of 시멘트, and hides itself while the panel is open.
    w->btnDisplay->click();
    EXPECT_TRUE(w->plSub->isVisible());
    EXPECT_FALSE(w->btnDisplay->isVisible());
    EXPECT_EQ(column(w->cdstDetail, u"stname"_s), QStringList{u"시멘트"_s});
    EXPECT_EQ(w->StatusBar1->panelText(0), u"※자재갯수 : 1 / 1"_s);
    EXPECT_EQ(w->StatusBar1->panelText(1), u" [ 000000000001 ] [ 시멘트 ] [ 40kg ] [ 포 ]"_s);
    EXPECT_EQ(w->findChild<QLineEdit *>(u"dedtA2"_s)->text(), u"현장입구"_s);
    w->cdstSlip.last();
    EXPECT_EQ(column(w->cdstDetail, u"stname"_s), QStringList{u"모래"_s});

    // Another page: the lines of its current row.
    w->pc1->setCurrentIndex(1);
    // The customer page stands on its own first row, which is number 0002 because 부산현장 sorts
    // first. The lines shown must be those of this row.
    EXPECT_EQ(w->cdstSlip1.fieldByName(u"mno"_s).asString(), u"0002"_s);
    EXPECT_EQ(column(w->cdstDetail, u"stname"_s), QStringList{u"모래"_s});
    w->findChild<QPushButton *>(u"btnSubClose"_s)->click();
    EXPECT_FALSE(w->plSub->isVisible());
    EXPECT_TRUE(w->StatusBar1->panelText(0).isEmpty());
    // Closed: a move loads no lines.
    w->cdstDetail.close();
    w->cdstSlip1.next();
    EXPECT_FALSE(w->cdstDetail.isActive());
}

TEST_F(ViwSlip, DoubleClickOpensTheStatementAndTheListIsGone)
{
    TfrmViwSlip *w = open(12);
    ASSERT_NE(w, nullptr);
    // The guarded pointer turns null when the window is destroyed, which is the only way to ask
    // about it once w may dangle.
    QPointer<TfrmViwSlip> view(w);
    MsgBoxScript script;
    doubleClick(w->DBGrid1, 2);
    QCoreApplication::processEvents();
    auto *entry = qobject_cast<EntryForm *>(host.findForm(u"frmInpSup"_s));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dayText(), u"20261205"_s);
    EXPECT_EQ(test::entry(*entry).cdstMast.fieldByName(u"site_scode"_s).asString(), u"$$$$"_s);
    EXPECT_EQ(test::entry(*entry).cdstMast.fieldByName(u"smno"_s).asString(), u"0002"_s);
    EXPECT_EQ(entry->findChild<QLineEdit *>(u"edtCCode"_s)->text(), u"0002"_s);
    EXPECT_EQ(host.findForm(u"frmViwSlip"_s), nullptr);
    // Deferred deletes are not sure to run in processEvents() outside an event loop, so they are
    // delivered explicitly. Before this, findForm() shows only that the host no longer knows the
    // list, not that the object is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

TEST_F(ViwSlip, AnEstimateOpensInTheEstimateWindowFromTheCustomerPage)
{
    TfrmViwSlip *w = open(8);
    ASSERT_NE(w, nullptr);
    w->pc1->setCurrentIndex(1);
    ASSERT_EQ(w->cdstSlip1.recordCount(), 1);
    MsgBoxScript script;
    doubleClick(w->dgrdSlip1, 0);
    auto *entry = qobject_cast<EntryForm *>(host.findForm(u"frmInpEst"_s));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dayText(), u"20261203"_s);
    EXPECT_EQ(test::entry(*entry).cdstMast.fieldByName(u"emno"_s).asString(), u"0001"_s);
    EXPECT_EQ(entry->findChild<QLineEdit *>(u"edtCustName"_s)->text(), u"대한건설"_s);
    EXPECT_EQ(host.findForm(u"frmViwSlip"_s), nullptr);
}

TEST_F(ViwSlip, NoAccessToTheTargetRefusesAndAnEmptyGridDoesNothing)
{
    // The menu tag of the statement window is changed before the list opens. The list itself still
    // opens; only the step to the statement is refused, and the list must then stay.
    host.setMenuTag(u"mitmSup"_s, 2);
    TfrmViwSlip *w = open(12);
    ASSERT_NE(w, nullptr);
    MsgBoxScript script;
    doubleClick(w->DBGrid1, 0);
    EXPECT_EQ(script.texts(), QStringList{u"'거래명세서' 화면을 사용할 권한이 없습니다."_s});
    EXPECT_EQ(host.findForm(u"frmInpSup"_s), nullptr);
    EXPECT_NE(host.findForm(u"frmViwSlip"_s), nullptr);

    script.clear();
    // No statement of the fixture falls in January 2025, so the list turns empty. An empty grid
    // has no row to point at, hence the invalid index in the signal.
    w->period()->setPeriod(u"20250101"_s, u"20250131"_s);
    w->period()->dtpkTdate->setYmd(u"20250130"_s);
    ASSERT_TRUE(w->cdstSlip.isEmpty());
    Q_EMIT w->DBGrid1->doubleClicked(QModelIndex());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(host.opened.count(u"frmInpSup"_s), 0);
}

// A statement and an estimate whose stored supply amount and tax both hold a fraction
// (1,810,017.5 and 181,001.75): the row's total is its shown supply amount and tax added, as the
// document prints it, and so is the footer's.
TEST_F(ViwSlip, ARowsTotalIsItsShownSupplyAndTaxAdded)
{
    // Rounding the stored total 1,991,019.25 would give 1,991,019, while the shown amounts add up
    // to 1,810,018 + 181,002 = 1,991,020. The one won between them tells the two ways of reckoning
    // apart.
    run(u"update supmast set smkumk = 1810017.5, smvat = 181001.75, smtkumk = 1991019.25"
        " where site_member_mid = $1 and smdate = '20261202' and smno = '0001'"_s,
        {company.mid});
    run(u"update estmast set emkumk = 1810017.5, emvat = 181001.75, emtkumk = 1991019.25"
        " where member_mid = $1 and emdate = '20261203' and emno = '0001'"_s,
        {company.mid});
    for (int kind : {12, 8}) {
        SCOPED_TRACE(kind);
        TfrmViwSlip *w = open(kind);
        ASSERT_NE(w, nullptr);
        const QAbstractItemModel *rows = w->DBGrid1->model();
        int row = -1;
        // The row is found by number and date together, because the W2 statement is also numbered
        // 0001.
        for (int r = 0; r < rows->rowCount(); ++r)
            if (w->cdstSlip.textAt(r, w->cdstSlip.fieldIndex(u"mno"_s)) == u"0001"_s
                && w->cdstSlip.textAt(r, w->cdstSlip.fieldIndex(u"mdate"_s))
                       .startsWith(kind == 8 ? u"20261203"_s : u"20261202"_s))
                row = r;
        ASSERT_GE(row, 0);
        const auto shown = [&](const QString &field) {
            return rows->index(row, w->DBGrid1->columnIndex(field)).data().toString();
        };
        EXPECT_EQ((QStringList{shown(u"mkumk"_s), shown(u"mvat"_s), shown(u"mtkumk"_s)}),
                  (QStringList{u"1,810,018"_s, u"181,002"_s, u"1,991,020"_s}));
        // The boxes hold text with thousands separators, which must go before the figures can be
        // added; otherwise toLongLong() returns 0.
        const auto footer = [w](const QString &box) {
            return w->findChild<QLineEdit *>(box)->text().remove(u',').toLongLong();
        };
        EXPECT_EQ(footer(u"edtStkumk"_s), footer(u"edtSkumk"_s) + footer(u"edtSvat"_s));
        // The kind is fixed when the window is created and both kinds share one form name, so the
        // statement list has to be gone before the loop opens the estimates.
        closeMdiChild(w);
    }
}

TEST_F(ViwSlip, ExportNamesFollowThePageAndArWrittenAsWorkbooks)
{
    // The workbook goes to a temporary folder that is deleted at the end of the test.
    QTemporaryDir work;
    WorkFolder::setRoot(work.path());
    TfrmViwSlip *w = open(12);
    ASSERT_NE(w, nullptr);
    w->period()->setPeriod(u"20110301"_s, u"20110331"_s);
    EXPECT_EQ(w->exportName(), u"거래명세서조회(2011.03.01-2011.03.31)일자별"_s);
    // The period returns to December before the page changes, so that the customer page has rows
    // and the name can end in its current customer, C001.
    w->period()->setPeriod(u"20261201"_s, u"20261231"_s);
    w->pc1->setCurrentIndex(1);
    EXPECT_EQ(w->exportName(), u"거래명세서조회(2026.12.01-2026.12.31)거래처별-C001"_s);
    MsgBoxScript script;
    w->dgrdSlip1->findChild<QAction *>(u"N1"_s)->trigger();
    EXPECT_TRUE(QFileInfo::exists(excelExportPath(w->exportName())));
    // The root outlives this test, so it is reset before the temporary folder disappears; later
    // tests would otherwise work in a folder that no longer exists.
    WorkFolder::setRoot({});
}

}   // namespace
}   // namespace korvo
