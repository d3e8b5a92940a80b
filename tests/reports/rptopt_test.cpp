// The report output centre on a member's server: option rows completed and moved, the window's
// lists, option groups, options page and the runs it hands to the report runner, and the
// workbook of delivery lines.
#include "reports/rptopt.h"

#include "app/host/formregistry.h"
#include "platform/data/connection.h"
#include "platform/data/decimal.h"
#include "platform/os/workfolder.h"
#include "platform/ui/msgbox.h"
#include "reports/forms.h"
#include "reports/rptopt_data.h"
#include "tests/platform/ui/workbook_reader.h"
#include "tests/reports/print_fixture.h"
#include "tests/support/fakehost.h"
#include "tests/support/printcapture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class RptOpt : public test::PrintTest
{
protected:
    void SetUp() override
    {
        test::PrintTest::SetUp();
        host = std::make_unique<test::FakeHost>(company.ctx);
        registerReportForms(host->forms());
        host->show();
    }

    TfrmRptOpt *open()
    {
        return qobject_cast<TfrmRptOpt *>(host->openForm(u"frmRptOpt"_s, u"보고서 출력"_s));
    }

    QString value(const QString &sql, const QList<std::optional<QString>> &args = {})
    {
        QList<std::optional<QString>> all{company.mid};
        all.append(args);
        return company.db.value(sql, all);
    }

    // An approval line in use with these approvers, in that order.
    void approvalLine(const QString &code, const QStringList &names)
    {
        ASSERT_TRUE(company.db.exec(u"insert into sign (member_mid, sicode, siname, sicuse) "
                                    "values ($1, $2, $3, '0')"_s,
                                    {company.mid, code, u"결재 "_s + code}));
        for (int i = 0; i < names.size(); ++i)
            ASSERT_TRUE(company.db.exec(u"insert into signdetail (sign_member_mid, sign_sicode, "
                                        "sdseq, sdname) values ($1, $2, $3, $4)"_s,
                                        {company.mid, code, QString::number(names.size() - i),
                                         names[names.size() - 1 - i]}));
    }

    // The user's print selection: warehouse "$$$$" and customer C001.
    void chooseWarehouseAndCustomer()
    {
        for (const QString &sql : {u"insert into tm_site (tm_mid, tm_uid, scode, tm_chk) "
                                   "values ($1, $2, '$$$$', '0')"_s,
                                   u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk) "
                                   "values ($1, $2, 'C001', '0')"_s})
            ASSERT_TRUE(company.db.exec(sql, {company.mid, company.ctx.signIn.gsUserId}));
    }

    std::unique_ptr<test::FakeHost> host;
};

TEST_F(RptOpt, NewMemberGetsOneOptionRowPerReportWithItsDefaults)
{
    Connection &conn = company.ctx.SQLConnection;
    auto added = completeRptOptions(conn, company.mid);
    ASSERT_TRUE(added) << qPrintable(added.error().message);
    const QString catalogue = company.db.value(u"select count(*) from rptinfos"_s);
    EXPECT_EQ(QString::number(added.value()), catalogue);
    EXPECT_EQ(value(u"select count(*) from rptoptions where member_mid = $1"_s), catalogue);
    EXPECT_EQ(company.db.query(u"select rotitle, rolmargin, rotmargin, robmargin, ropsize, "
                               "roposiso, roposename, ropospsize, rochk from rptoptions "
                               "where member_mid = $1 and rptinfo_ricode = '204010'"_s,
                               {company.mid}),
              (QList<QStringList>{{u"거래처별 납품현황"_s, u"10"_s, u"10"_s, u"10"_s, u"A4"_s,
                                   u"0"_s, u"1"_s, u"2"_s, u"0"_s}}));

    // A row lost and one edited: only the lost one comes back; the edit stays.
    ASSERT_TRUE(company.db.exec(u"update rptoptions set rotitle = '우리 명세서', rolmargin = 25 "
                                "where member_mid = $1 and rptinfo_ricode = '201000'"_s,
                                {company.mid}));
    ASSERT_TRUE(company.db.exec(u"delete from rptoptions where member_mid = $1 "
                                "and rptinfo_ricode = '301000'"_s,
                                {company.mid}));
    added = completeRptOptions(conn, company.mid);
    ASSERT_TRUE(added);
    EXPECT_EQ(added.value(), 1);
    EXPECT_EQ(value(u"select rotitle || rolmargin from rptoptions where member_mid = $1 "
                    "and rptinfo_ricode = '201000'"_s),
              u"우리 명세서25"_s);
    EXPECT_EQ(value(u"select rotitle from rptoptions where member_mid = $1 "
                    "and rptinfo_ricode = '301000'"_s),
              u"발주서"_s);
    added = completeRptOptions(conn, company.mid);
    ASSERT_TRUE(added);
    EXPECT_EQ(added.value(), 0);
}

// A write the server refuses is shown, stays in the box and is sent again with the next change.
TEST_F(RptOpt, RefusedWriteIsShownKeptAndSentAgain)
{
    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->chooseReport(u"202000"_s));
    ASSERT_TRUE(company.db.exec(u"delete from rptoptions where member_mid = $1 "
                                "and rptinfo_ricode = '202000'"_s,
                                {company.mid}));
    w->dedtTitle->setText(u"새 견적서"_s);
    w->storeBoundBoxes();
    EXPECT_TRUE(script.shown().last().text.startsWith(u"보고서 옵션을 저장하지 못했습니다."_s))
        << qPrintable(script.texts().join(u'|'));
    EXPECT_EQ(w->dedtTitle->text(), u"새 견적서"_s);
    ASSERT_TRUE(completeRptOptions(company.ctx.SQLConnection, company.mid));
    w->dedtISO->setText(u"ISO"_s);
    w->storeBoundBoxes();
    EXPECT_EQ(value(u"select rotitle || roisono from rptoptions where member_mid = $1 "
                    "and rptinfo_ricode = '202000'"_s),
              u"새 견적서ISO"_s);
    closeMdiChild(w);
}

// A report added to the catalogue later gets its row at the next opening.
TEST_F(RptOpt, ReportAddedLaterGetsItsRowAtTheNextOpening)
{
    struct Cleanup
    {
        test::PgSession &db;
        ~Cleanup()
        {
            db.exec(u"delete from rptoptions where rptinfo_ricode = '199990'"_s);
            db.exec(u"delete from rptinfos where ricode = '199990'"_s);
        }
    } cleanup{company.db};
    ASSERT_TRUE(completeRptOptions(company.ctx.SQLConnection, company.mid));
    ASSERT_TRUE(company.db.exec(
        u"insert into rptinfos (ricode, riname, ricode1, riname1, ricode2, riname2, ricode3, "
        "riname3, ricode4, riname4, risource, rifdate, ritdate, ricselect) values ('199990', "
        "'시험 보고서', '1', '기초', '99', '시험 보고서', '99', '시험', '0', '전체', 'Q199990', "
        "'0000', '0000', '0000')"_s));
    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(value(u"select rotitle from rptoptions where member_mid = $1 "
                    "and rptinfo_ricode = '199990'"_s),
              u"시험 보고서"_s);
    EXPECT_TRUE(w->chooseReport(u"199990"_s));
    // Its form is not in the program: the runner names it.
    const auto outcome = w->runReport(2);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, ReportRunOutcome::NotRegistered);
    EXPECT_TRUE(script.texts().join(u'|').contains(u"TfrmQ199990"_s))
        << qPrintable(script.texts().join(u'|'));
    closeMdiChild(w);
}

TEST_F(RptOpt, GroupMovesBetweenTheListsWhole)
{
    Connection &conn = company.ctx.SQLConnection;
    ASSERT_TRUE(completeRptOptions(conn, company.mid));
    const QString group = u"select string_agg(rptinfo_ricode, ',' order by rptinfo_ricode) "
                          "from rptoptions where member_mid = $1 and rochk = '1'"_s;
    auto moved = moveRptGroup(conn, company.mid, u"0"_s, u"204"_s);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved.value(), 4);
    EXPECT_EQ(value(group), u"204000,204001,204010,204011"_s);
    moved = moveRptGroup(conn, company.mid, u"1"_s, u"204"_s);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved.value(), 4);
    EXPECT_EQ(value(group), QString());

    // From the window: the group leaves the used list and shows on the unused page.
    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->chooseReport(u"204010"_s));
    const int before = w->dgrdRptInfo2->count();
    w->moveCurrentGroup();
    EXPECT_EQ(w->dgrdRptInfo2->count(), before - 1);
    EXPECT_EQ(value(group), u"204000,204001,204010,204011"_s);
    w->pgeForms->setCurrentIndex(1);
    EXPECT_EQ(w->listFlag(), u"1"_s);
    ASSERT_EQ(w->dgrdRptInfo2x->count(), 1);
    EXPECT_EQ(w->dgrdRptInfo2x->item(0)->text(), u"거래처별 납품"_s);
    EXPECT_EQ(w->dedtTitle->palette().color(QPalette::Text), QColor(Qt::red));
    w->moveCurrentGroup();
    EXPECT_EQ(w->dgrdRptInfo2x->count(), 0);
    EXPECT_EQ(value(group), QString());
    closeMdiChild(w);
}

TEST_F(RptOpt, CategoriesOptionGroupsAndPeriodFollowTheChosenReport)
{
    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"보고서 출력"_s);
    ASSERT_GT(w->dgrdRptInfo2->count(), 10);

    // Unticking all five categories empties the list; INVERT ticks them again.
    for (QCheckBox *box : w->chkForm)
        box->click();
    EXPECT_EQ(w->dgrdRptInfo2->count(), 0);
    EXPECT_EQ(w->currentReport(), nullptr);
    w->spninvert->click();
    EXPECT_GT(w->dgrdRptInfo2->count(), 10);
    w->chkForm[0]->click();   // no master-data reports
    EXPECT_FALSE(w->chooseReport(u"101000"_s));
    w->chkForm[0]->click();

    ASSERT_TRUE(w->chooseReport(u"204010"_s));
    EXPECT_FALSE(w->tbtnExcel->isHidden());
    EXPECT_FALSE(w->rgrpSupGubn->isHidden());
    EXPECT_FALSE(w->rgrpKumk0->isHidden());
    EXPECT_TRUE(w->rgrpTaxgubn->isHidden());
    EXPECT_FALSE(w->sbtnSite->isHidden());
    EXPECT_TRUE(w->sbtnStitem->isHidden());
    ASSERT_TRUE(w->chooseReport(u"204000"_s));
    EXPECT_TRUE(w->tbtnExcel->isHidden());

    // The yearly list shows only the from-year; the others hand over empty parts.
    ASSERT_TRUE(w->chooseReport(u"206000"_s));
    EXPECT_FALSE(w->spnPeriod[RptPeriod::FromY]->isHidden());
    EXPECT_TRUE(w->spnPeriod[RptPeriod::FromM]->isHidden());
    EXPECT_TRUE(w->lblFrom1->isHidden());
    ReportCentreChoices c = w->reportCentreChoices();
    EXPECT_EQ(c.fromYYYY, u"2026"_s);
    EXPECT_EQ(c.fromMM + c.fromDD + c.toYYYY + c.toMM + c.toDD, QString());
    EXPECT_EQ(c.fromNo + c.toNo, u"00019999"_s);

    // Totals without numbers: both ends year, month, day; numbers hidden yet "0001", "9999".
    ASSERT_TRUE(w->chooseReport(u"205000"_s));
    EXPECT_TRUE(w->spnPeriod[RptPeriod::FromNo]->isHidden());
    c = w->reportCentreChoices();
    EXPECT_EQ(c.fromDateNo, u"202612130001"_s);
    EXPECT_EQ(c.toDateNo, u"202612319999"_s);

    // February 31 of the from-part becomes the 29th in 2024; to-year and to-month follow.
    ASSERT_TRUE(w->chooseReport(u"204010"_s));
    w->spnPeriod[RptPeriod::FromY]->setValue(2024);
    w->spnPeriod[RptPeriod::FromD]->setValue(31);
    w->spnPeriod[RptPeriod::FromM]->setValue(2);
    EXPECT_EQ(w->spnPeriod[RptPeriod::FromD]->value(), 29);
    w->spnPeriod[RptPeriod::ToY]->setValue(2023);
    EXPECT_EQ(w->spnPeriod[RptPeriod::ToY]->value(), 2024);
    w->spnPeriod[RptPeriod::FromM]->setValue(5);
    w->spnPeriod[RptPeriod::ToM]->setValue(1);
    EXPECT_EQ(w->spnPeriod[RptPeriod::ToM]->value(), 5);

    // The name order of a report that shows it, "0" where it is hidden.
    w->rgrpNameCode->buttons->button(1)->click();
    EXPECT_FALSE(w->reportCentreChoices().nameOrder);
    ASSERT_TRUE(w->chooseReport(u"202000"_s));
    EXPECT_TRUE(w->reportCentreChoices().nameOrder);
    closeMdiChild(w);
}

TEST_F(RptOpt, RunsHandTheRightFormAndChoices)
{
    test::PrintCapture q501000(u"TfrmQ501000"_s), q501002(u"TfrmQ501002"_s),
        q204010(u"TfrmQ204010"_s), q102000(u"TfrmQ102000"_s), q307004(u"TfrmQ307004"_s);
    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);

    // Sales invoices: "A4" runs the row's form with the copy choice, "A4 1/2" runs Q501002.
    ASSERT_TRUE(w->chooseReport(u"501000"_s));
    EXPECT_FALSE(w->rgrpSup->isHidden());
    EXPECT_TRUE(w->reportCentreChoices().linkedStatements);
    EXPECT_FALSE(w->reportCentreChoices().purchaseSide);
    auto out = w->runReport(2);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, ReportRunOutcome::NoData);
    ASSERT_EQ(q501000.requests.size(), 1);
    EXPECT_EQ(q501000.requests[0].gsPrtCaller, u"0"_s);
    EXPECT_EQ(q501000.requests[0].gsPrtCopyKind, u"0"_s);
    w->rgrpSup->buttons->button(1)->click();
    EXPECT_TRUE(w->rgrpgubn2->isHidden());
    ASSERT_TRUE(w->runReport(2));
    ASSERT_EQ(q501002.requests.size(), 1);
    EXPECT_EQ(q501002.requests[0].gsPrtCopyKind, u"1"_s);
    w->rgrpSup->buttons->button(0)->click();
    w->rgrpSup1->buttons->button(1)->click();   // linked statements off
    EXPECT_TRUE(w->rgrpSup->isHidden());
    ASSERT_TRUE(w->runReport(2));
    EXPECT_EQ(q501002.requests.size(), 2);
    EXPECT_FALSE(w->reportCentreChoices().linkedStatements);
    EXPECT_EQ(q501000.requests.size(), 1);

    // The slip group hands its slip kind.
    ASSERT_TRUE(w->chooseReport(u"207030"_s));
    ASSERT_TRUE(w->runReport(2));
    ASSERT_EQ(q307004.requests.size(), 1);
    EXPECT_EQ(q307004.requests[0].gsPrtKind, u"18"_s);

    // A from key after the to key is told before anything runs.
    ASSERT_TRUE(w->chooseReport(u"204010"_s));
    w->spnPeriod[RptPeriod::ToD]->setValue(13);
    w->spnPeriod[RptPeriod::FromNo]->setValue(5);
    w->spnPeriod[RptPeriod::ToNo]->setValue(2);
    EXPECT_FALSE(w->runReport(2));
    EXPECT_EQ(script.shown().last().text, u"작업기간을 확인하십시오."_s);
    EXPECT_TRUE(q204010.requests.isEmpty());
    w->spnPeriod[RptPeriod::ToNo]->setValue(9999);
    ASSERT_TRUE(w->runReport(2));
    EXPECT_EQ(q204010.requests.size(), 1);

    // The price lists ask for a material text; an empty one asks first, and No runs nothing.
    ASSERT_TRUE(w->chooseReport(u"102000"_s));
    EXPECT_FALSE(w->runReport(0));
    EXPECT_FALSE(w->pnlSel->isHidden());
    EXPECT_FALSE(w->tbtnPreview->isEnabled());
    EXPECT_EQ(w->AdvGlowButton5->text(), u"미리보기"_s);
    script.answer(IDNO);
    EXPECT_FALSE(w->runFromPanel(2));
    EXPECT_EQ(script.shown().last().text, u"모두 출력하시겠습니까?"_s);
    EXPECT_TRUE(q102000.requests.isEmpty());
    EXPECT_TRUE(w->pnlSel->isHidden());
    EXPECT_TRUE(w->tbtnPreview->isEnabled());
    EXPECT_FALSE(w->runReport(1));
    EXPECT_EQ(w->AdvGlowButton5->text(), u"프린터출력"_s);
    w->edtSearch->setText(u"철"_s);
    ASSERT_TRUE(w->runFromPanel(2));
    EXPECT_EQ(q102000.requests.size(), 1);
    EXPECT_EQ(w->reportCentreChoices().searchText, u"철"_s);
    closeMdiChild(w);
}

// A report belongs to the windows whose documents it shows: a user without access to one of
// them gets the refusal and nothing runs, exports or opens; a view-only right prints.
TEST_F(RptOpt, ReportsFollowTheRightsOfTheirWindows)
{
    test::PrintCapture q501000(u"TfrmQ501000"_s), q501002(u"TfrmQ501002"_s),
        q502000(u"TfrmQ502000"_s), q504000(u"TfrmQ504000"_s), q204010(u"TfrmQ204010"_s),
        q307004(u"TfrmQ307004"_s), q102000(u"TfrmQ102000"_s);
    for (const QString &entry :
         {u"mitmTaxM"_s, u"mitmTaxMI"_s, u"mitmTaxT"_s, u"mitmTaxTI"_s, u"mitmHin"_s})
        host->setMenuTag(entry, 2);
    host->setMenuTag(u"mitmSup"_s, 1);
    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);

    struct Case
    {
        QString report;
        int taxSide;   // item of "세금계산서 구분", -1 where the report has none
        QString refusal;
    };
    const QString sales = u"'매출 세금계산서관리' 화면을 사용할 권한이 없습니다."_s;
    const QString purchase = u"'매입 세금계산서관리' 화면을 사용할 권한이 없습니다."_s;
    const Case refused[] = {
        {u"501000"_s, 0, sales},
        {u"501000"_s, 1, purchase},
        {u"502000"_s, 0, sales},
        {u"503000"_s, 1, purchase},
        {u"504000"_s, -1, u"'미지급조회 및 지급관리' 화면을 사용할 권한이 없습니다."_s},
        {u"505001"_s, -1, u"'미수금조회 및 수금관리' 화면을 사용할 권한이 없습니다."_s},
        {u"207020"_s, -1, u"'반품입고' 화면을 사용할 권한이 없습니다."_s},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE((c.report + u' ' + QString::number(c.taxSide)).toStdString());
        ASSERT_TRUE(w->chooseReport(c.report));
        if (c.taxSide >= 0)
            w->rgrpTaxgubn->buttons->button(c.taxSide)->click();
        const qsizetype shown = script.shown().size();
        for (int mode : {0, 1, 2})
            EXPECT_FALSE(w->runReport(mode));
        ASSERT_EQ(script.shown().size(), shown + 3);
        EXPECT_EQ(script.shown().last().text, c.refusal);
        w->rgrpTaxgubn->buttons->button(0)->click();
    }
    for (const test::PrintCapture *q : {&q501000, &q501002, &q502000, &q504000, &q307004})
        EXPECT_TRUE(q->requests.isEmpty());

    // View only on the statements: their lists and slips print.
    ASSERT_TRUE(w->chooseReport(u"204010"_s));
    ASSERT_TRUE(w->runReport(2));
    EXPECT_EQ(q204010.requests.size(), 1);
    ASSERT_TRUE(w->chooseReport(u"207000"_s));
    ASSERT_TRUE(w->runReport(2));
    EXPECT_EQ(q307004.requests.size(), 1);

    // No access to the statements: no export (not even its question), no slip print.
    host->setMenuTag(u"mitmSup"_s, 2);
    ASSERT_TRUE(w->chooseReport(u"204010"_s));
    const qsizetype shown = script.shown().size();
    EXPECT_EQ(w->exportDeliveryLines(), QString());
    ASSERT_EQ(script.shown().size(), shown + 1);
    EXPECT_EQ(script.shown().last().text, u"'거래명세서' 화면을 사용할 권한이 없습니다."_s);
    ASSERT_TRUE(w->chooseReport(u"207000"_s));
    EXPECT_FALSE(w->runReport(2));
    EXPECT_EQ(q307004.requests.size(), 1);

    // The price lists refuse before their search panel opens.
    host->setMenuTag(u"mitmUpr"_s, 2);
    ASSERT_TRUE(w->chooseReport(u"102000"_s));
    EXPECT_FALSE(w->runReport(0));
    EXPECT_TRUE(w->pnlSel->isHidden());
    EXPECT_EQ(script.shown().last().text, u"'취급자재관리' 화면을 사용할 권한이 없습니다."_s);
    EXPECT_TRUE(q102000.requests.isEmpty());
    closeMdiChild(w);
}

// A stock report leaves the material search empty and its panel hidden after its run, also a
// run that finds nothing; other reports leave both as they are.
TEST_F(RptOpt, StockReportsClearTheMaterialSearch)
{
    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    // A price list run from the panel keeps its text.
    ASSERT_TRUE(w->chooseReport(u"102000"_s));
    EXPECT_FALSE(w->runReport(2));
    w->edtSearch->setText(u"철"_s);
    ASSERT_TRUE(w->runFromPanel(2));
    EXPECT_EQ(w->edtSearch->text(), u"철"_s);
    ASSERT_TRUE(w->chooseReport(u"204010"_s));
    ASSERT_TRUE(w->runReport(2));
    EXPECT_EQ(w->edtSearch->text(), u"철"_s);

    for (const QString &report : {u"401000"_s, u"401001"_s, u"402000"_s, u"402001"_s}) {
        SCOPED_TRACE(report.toStdString());
        // The panel left open over the centre, as when its run is cut short.
        ASSERT_TRUE(w->chooseReport(u"102000"_s));
        EXPECT_FALSE(w->runReport(0));
        ASSERT_FALSE(w->pnlSel->isHidden());
        w->edtSearch->setText(u"철"_s);
        ASSERT_TRUE(w->chooseReport(report));
        const auto out = w->runReport(2);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->status, ReportRunOutcome::NoData);
        EXPECT_EQ(w->edtSearch->text(), QString());
        EXPECT_TRUE(w->pnlSel->isHidden());
        EXPECT_TRUE(w->tbtnPreview->isEnabled());
    }
    closeMdiChild(w);
}

TEST_F(RptOpt, OptionsPageStoresTheRowAndHandsItToTheRunner)
{
    approvalLine(u"A01"_s, {u"담당"_s, u"과장"_s, u"사장"_s});
    approvalLine(u"A02"_s, {u"검토"_s, u"승인"_s});
    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(company.db.exec(u"update rptoptions set rosicode1 = 'A01', rosicode2 = 'A02' "
                                "where member_mid = $1 and rptinfo_ricode = '202000'"_s,
                                {company.mid}));
    const QString option = u"select coalesce(%1, '-') from rptoptions where member_mid = $1 "
                           "and rptinfo_ricode = $2"_s;

    // "용지" on the left stores its place and swaps "ISO" to the right; shown again on return.
    ASSERT_TRUE(w->chooseReport(u"201000"_s));
    w->cmbIso[0]->setCurrentIndex(2);
    w->footerChange(0);
    EXPECT_EQ(value(option.arg(u"ropospsize || roposiso || roposename"_s), {u"201000"_s}),
              u"021"_s);
    ASSERT_TRUE(w->chooseReport(u"202000"_s));
    EXPECT_EQ(w->cmbIso[0]->currentText(), u"ISO"_s);
    ASSERT_TRUE(w->chooseReport(u"201000"_s));
    EXPECT_EQ(w->cmbIso[0]->currentText(), u"용지"_s);
    EXPECT_EQ(w->cmbIso[2]->currentText(), u"ISO"_s);

    // Approval lines: three names of eight boxes; "clear" on line 2 leaves it out of the run.
    ASSERT_TRUE(w->chooseReport(u"202000"_s));
    EXPECT_EQ(w->stxtSign[0][0]->text(), u"담당"_s);
    EXPECT_EQ(w->stxtSign[0][2]->text(), u"사장"_s);
    EXPECT_EQ(w->stxtSign[0][3]->text(), QString());
    EXPECT_EQ(w->lblSignName[1]->text(), u"결재 A02"_s);
    ReportCentreSettings s = w->reportCentreSettings();
    EXPECT_TRUE(s.line2.ticked);
    EXPECT_EQ(s.line2.titles, (QStringList{u"검토"_s, u"승인"_s}));
    w->SpeedButton[1]->click();
    EXPECT_EQ(value(option.arg(u"rosicode2"_s), {u"202000"_s}), u"-"_s);
    EXPECT_EQ(value(option.arg(u"rosicode1"_s), {u"202000"_s}), u"A01"_s);
    s = w->reportCentreSettings();
    EXPECT_FALSE(s.line2.ticked);
    EXPECT_TRUE(s.line2.titles.isEmpty());
    EXPECT_TRUE(s.line1.ticked);
    EXPECT_EQ(w->stxtSign[1][0]->text(), QString());

    // Pages 5 to 3 become 5 to 5, and the to-page cannot go below 5.
    w->rdPrintSel->setChecked(true);
    EXPECT_TRUE(w->spnToPrt->isEnabled());
    w->spnToPrt->setValue(3);
    w->spnFromPrt->setValue(5);
    EXPECT_EQ(w->spnToPrt->value(), 5);
    w->spnToPrt->setValue(3);
    EXPECT_EQ(w->spnToPrt->value(), 5);

    // Margins stay within 0 to 50 mm and are stored on leaving the box.
    w->spnMarginT->setValue(80);
    w->marginExit(0);
    EXPECT_EQ(w->spnMarginT->value(), 50);
    EXPECT_EQ(value(option.arg(u"rotmargin::text"_s), {u"202000"_s}), u"50"_s);

    // Texts typed but never left are stored when the window closes.
    w->dedtTitle->setText(u"우리 견적서"_s);
    w->dedtISO->setText(u"ISO 9001"_s);
    closeMdiChild(w);
    EXPECT_EQ(value(option.arg(u"rotitle || roisono"_s), {u"202000"_s}), u"우리 견적서ISO 9001"_s);
}

// A logo larger than 29,999 bytes is refused when chosen and when printing.
TEST_F(RptOpt, LogoIsCheckedWhenChosenAndWhenPrinting)
{
    test::PrintCapture q204010(u"TfrmQ204010"_s);
    QTemporaryDir dir;
    const QString big = dir.filePath(u"big.png"_s);
    QImage image(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    ASSERT_TRUE(image.save(big, "PNG"));
    ASSERT_GT(QFileInfo(big).size(), 29999);
    const QString small = dir.filePath(u"small.png"_s);
    ASSERT_TRUE(QImage(20, 10, QImage::Format_RGB32).save(small, "PNG"));

    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->chooseReport(u"204010"_s));
    w->logoChosen(big);
    EXPECT_EQ(script.shown().last().text, u"파일 크기는 30KB 를 넘길 수 없습니다."_s);
    EXPECT_EQ(script.shown().last().caption, u"파일 크기 확인"_s);
    EXPECT_FALSE(w->runReport(2));
    EXPECT_TRUE(q204010.requests.isEmpty());
    w->chkElogo->click();   // logo off: the run goes on, and the report stays chosen
    EXPECT_EQ(w->currentReport()->ricode, u"204010"_s);
    EXPECT_TRUE(w->runReport(2));
    EXPECT_EQ(q204010.requests.size(), 1);
    w->chkElogo->click();
    w->logoChosen(small);
    EXPECT_TRUE(w->runReport(2));
    EXPECT_EQ(q204010.requests.size(), 2);
    EXPECT_EQ(w->reportCentreSettings().logoPath, small);
    closeMdiChild(w);
}

TEST_F(RptOpt, DeliveryLinesExportToAWorkbook)
{
    QTemporaryDir work;
    WorkFolder::setRoot(work.path());
    document(12, u"20261210"_s, u"0001"_s, 2);
    document(12, u"20261220"_s, u"0001"_s, 1);
    document(12, u"20261130"_s, u"0001"_s, 1);   // before the period
    chooseWarehouseAndCustomer();
    // A statement of a second warehouse, between the first one's two dates.
    ASSERT_TRUE(
        company.db.exec(u"insert into supmast (site_member_mid, site_scode, smdate, smno, smccode)"
                        " values ($1, 'W2', '20261215', '0001', 'C001')"_s,
                        {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
        " supmast_smno, sdsno, stitem_stcode, sdicode, sdqty, sdupr, sdkumk)"
        " values ($1, 'W2', '20261215', '0001', 1, '000000000001', '000', 5, 100, 500)"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(u"insert into tm_site (tm_mid, tm_uid, scode, tm_chk)"
                                " values ($1, $2, 'W2', '0')"_s,
                                {company.mid, company.ctx.signIn.gsUserId}));

    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->chooseReport(u"204010"_s));
    w->spnPeriod[RptPeriod::FromD]->setValue(1);
    script.answer(IDNO);
    EXPECT_EQ(w->exportDeliveryLines(), QString());
    const QString path = w->exportDeliveryLines();
    ASSERT_FALSE(path.isEmpty()) << qPrintable(script.texts().join(u'|'));
    EXPECT_TRUE(path.endsWith(u"/거래처별 납품현황2026.12.01(0001)-2026.12.31(9999).xlsx"_s))
        << qPrintable(path);
    EXPECT_TRUE(script.shown().last().text.endsWith(u"저장하였습니다."_s));

    // No empty first column: the lines grouped by warehouse name theirs first; the day a date
    // shown as on screen, the figures under the statements' formats.
    const QMap<QString, QString> sheet = test::readSheet(path);
    const QMap<QString, QString> formats = test::readSheetFormats(path);
    EXPECT_EQ(sheet.value(u"A1"_s), u"창고"_s);
    EXPECT_EQ(sheet.value(u"B1"_s), u"거래처"_s);
    EXPECT_EQ(sheet.value(u"L1"_s), u"비고"_s);
    const auto day = [](int d) {
        return u"n:"_s + QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, d)));
    };
    const QString rows[][7] = {
        {u"본사창고"_s, u"대한건설"_s, day(10), u"0001"_s, u"시멘트"_s, u"n:1"_s, u"n:100"_s},
        {u"본사창고"_s, u"대한건설"_s, day(10), u"0001"_s, u"시멘트"_s, u"n:2"_s, u"n:200"_s},
        {u"본사창고"_s, u"대한건설"_s, day(20), u"0001"_s, u"시멘트"_s, u"n:1"_s, u"n:100"_s},
        {u"제2창고"_s, u"대한건설"_s, day(15), u"0001"_s, u"시멘트"_s, u"n:5"_s, u"n:500"_s},
    };
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 2);
        EXPECT_EQ((QStringList{sheet.value(u"A"_s + n), sheet.value(u"B"_s + n),
                               sheet.value(u"D"_s + n), sheet.value(u"E"_s + n),
                               sheet.value(u"F"_s + n), sheet.value(u"I"_s + n),
                               sheet.value(u"K"_s + n)}),
                  QStringList(std::begin(rows[i]), std::end(rows[i])))
            << "row " << qPrintable(n);
        EXPECT_EQ(formats.value(u"D"_s + n), u"yyyy.mm.dd"_s);
        EXPECT_EQ(formats.value(u"K"_s + n), u"#,##0"_s);
    }
    EXPECT_FALSE(sheet.contains(u"A6"_s));
    closeMdiChild(w);
    WorkFolder::setRoot({});
}

// Lines of half won: the workbook's 금액 cells are the lines' whole-won shares of their statement,
// so the column sums to the statement's whole-won figure, as the delivery lists and the print
// show it (each line rounded alone would give 8 + 8 + 1,810,003, one won more).
TEST_F(RptOpt, DeliveryWorkbookAmountsSumToTheStatementsFigure)
{
    QTemporaryDir work;
    WorkFolder::setRoot(work.path());
    chooseWarehouseAndCustomer();
    ASSERT_TRUE(company.db.exec(
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smccode, smkumk, smvat)"
        " values ($1, '$$$$', '20261210', '0001', 'C001', 1810017.5, 181001.75)"_s,
        {company.mid}));
    const struct
    {
        const char *no, *material, *qty, *price;
    } lines[] = {{"1", "000000000001", "3", "2.5"},
                 {"2", "000000000002", "3", "2.5"},
                 {"3", "000000000003", "2", "905001.25"}};
    for (const auto &l : lines)
        ASSERT_TRUE(company.db.exec(
            u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
            " supmast_smno, sdsno, stitem_stcode, sdicode, sdqty, sdupr, sdkumk)"
            " values ($1, '$$$$', '20261210', '0001', $2, $3, '000', $4::numeric, $5::numeric,"
            " $4::numeric * $5::numeric)"_s,
            {company.mid, QString::fromLatin1(l.no), QString::fromLatin1(l.material),
             QString::fromLatin1(l.qty), QString::fromLatin1(l.price)}))
            << qPrintable(company.db.error());
    const QString figure = value(u"select w.supply from supmast h cross join lateral"
                                 " korvo_whole_won(h.smkumk, h.smvat) w"
                                 " where h.site_member_mid = $1"_s);
    ASSERT_EQ(figure, u"1810018"_s);

    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->chooseReport(u"204010"_s));
    w->spnPeriod[RptPeriod::FromD]->setValue(1);
    script.answer(IDYES);
    const QString path = w->exportDeliveryLines();
    ASSERT_FALSE(path.isEmpty()) << qPrintable(script.texts().join(u'|'));
    const QMap<QString, QString> sheet = test::readSheet(path);
    QStringList cells;
    Decimal sum(0);
    for (int row = 2; sheet.contains(u"K"_s + QString::number(row)); ++row) {
        const QString cell = sheet.value(u"K"_s + QString::number(row));
        cells << cell;
        sum += Decimal::fromText(cell.mid(2));
    }
    EXPECT_EQ(cells.size(), 3) << qPrintable(cells.join(u' '));
    EXPECT_EQ(sum.toText(), figure) << qPrintable(cells.join(u' '));
    closeMdiChild(w);
    WorkFolder::setRoot({});
}

// A list form standing in for the order range: a page head and a row per material line of the
// period the centre hands over.
class OrderRangeStandIn final : public PrintForm
{
public:
    explicit OrderRangeStandIn(const ReportCentreChoices &choices)
        : choices(choices)
    {
        m_report.pageHeader.name = u"qbndPHead"_s;
        m_report.pageHeader.height = 95;
        m_report.pageFooter.name = u"qbndPFoot"_s;
        m_report.pageFooter.height = 40;
        m_report.detail.name = u"DetailBand1"_s;
        m_report.detail.height = 20;
        m_report.detail.add(report::Element::data(u"qdbName"_s, u"name"_s, QRectF(0, 2, 300, 16)));
        m_report.rows = report::RowSource({u"name"_s});
        for (int i = 1; i <= 120; ++i)
            m_report.rows.appendRow({u"자재 %1"_s.arg(i)});
    }
    report::Report *findReport(const QString &name) override
    {
        return name == u"qrptQ301000"_s ? &m_report : nullptr;
    }
    Data printData() const override { return {true, m_report.rows.rowCount(), {}}; }

    ReportCentreChoices choices;

private:
    report::Report m_report;
};

// From the window, an order range previews with the centre's margins, approvals (page 1 only
// when ticked), footer places and page range.
TEST_F(RptOpt, OrderRangeRunsWithTheCentresOptions)
{
    approvalLine(u"A01"_s, {u"담당"_s, u"사장"_s});
    ReportCentreChoices seen;
    PrintFormRegistry::instance().add(u"TfrmQ301000"_s, u"발주서"_s,
                                      [&seen](AppContext &, const PrintRequest &request,
                                              QObject *owner) {
                                          EXPECT_EQ(request.gsPrtCaller, u"0"_s);
                                          const auto *centre =
                                              dynamic_cast<const ReportCentreInput *>(owner);
                                          EXPECT_NE(centre, nullptr);
                                          seen = centre ? centre->reportCentreChoices()
                                                        : ReportCentreChoices{};
                                          return std::make_unique<OrderRangeStandIn>(seen);
                                      });
    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(company.db.exec(u"update rptoptions set rosicode1 = 'A01', roisono = 'KS-1' "
                                "where member_mid = $1 and rptinfo_ricode = '301000'"_s,
                                {company.mid}));
    ASSERT_TRUE(w->chooseReport(u"301000"_s));
    w->spnMarginT->setValue(20);
    w->marginExit(0);
    w->spnMarginL->setValue(15);
    w->marginExit(2);
    w->cmbIso[2]->setCurrentIndex(0);   // ISO on the right
    w->footerChange(2);
    w->chkSignOne->setChecked(true);
    w->rdPrintSel->setChecked(true);
    w->spnFromPrt->setValue(2);
    w->spnToPrt->setValue(3);
    w->spnCount->setValue(2);

    auto out = w->runReport(2);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->status, ReportRunOutcome::Built) << qPrintable(out->error);
    const report::ReportDocument &doc = *out->document;
    ASSERT_GE(doc.pageCount(), 3);
    EXPECT_DOUBLE_EQ(doc.page.marginsMm.top(), 20);
    EXPECT_DOUBLE_EQ(doc.page.marginsMm.left(), 15);
    EXPECT_DOUBLE_EQ(doc.page.marginsMm.bottom(), 10);
    EXPECT_EQ(out->firstPage, 2);
    EXPECT_EQ(out->lastPage, 3);
    EXPECT_EQ(out->copies, 2);
    EXPECT_EQ(texts(doc, 0, u"qlblSign010"_s), QStringList{u"담당"_s});
    EXPECT_EQ(texts(doc, 0, u"qlblSign011"_s), QStringList{u"사장"_s});
    EXPECT_TRUE(texts(doc, 1, u"qlblSign010"_s).isEmpty());
    EXPECT_EQ(texts(doc, 0, u"qlblTitle"_s), QStringList{u"발주서"_s});
    EXPECT_EQ(texts(doc, 1, u"qlblDate2"_s), QStringList{u"2026.12.13"_s});
    const report::PageItem *iso = item(doc, 0, u"qlblIso"_s);
    ASSERT_NE(iso, nullptr);
    EXPECT_EQ(iso->lines.join(QString()), u"KS-1"_s);
    EXPECT_GT(iso->rect.left(), doc.page.body().center().x());
    EXPECT_EQ(seen.fromDateNo, u"202612130001"_s);
    EXPECT_EQ(seen.toDateNo, u"202612319999"_s);

    // Unticked, the approvals print on every page.
    w->chkSignOne->setChecked(false);
    out = w->runReport(2);
    ASSERT_TRUE(out && out->document);
    EXPECT_EQ(texts(*out->document, 1, u"qlblSign010"_s), QStringList{u"담당"_s});
    closeMdiChild(w);
    PrintFormRegistry::instance().add(u"TfrmQ301000"_s, u"발주서"_s, {});
}

// A statement range from the centre, with its page range and copies.
TEST_F(RptOpt, StatementRangeRunsWithItsPageRange)
{
    document(12, u"20261214"_s, u"0001"_s, 40);
    document(12, u"20261215"_s, u"0001"_s, 3);
    document(12, u"20261212"_s, u"0001"_s, 3);   // before the period
    chooseWarehouseAndCustomer();
    MsgBoxScript script;
    TfrmRptOpt *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->chooseReport(u"201000"_s));
    w->rdPrintSel->setChecked(true);
    w->spnFromPrt->setValue(2);
    w->spnToPrt->setValue(3);
    w->spnCount->setValue(3);
    const auto out = w->runReport(2);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->status, ReportRunOutcome::Built) << qPrintable(out->error);
    EXPECT_EQ(out->document->pageCount(), 3);
    EXPECT_EQ(out->firstPage, 2);
    EXPECT_EQ(out->lastPage, 3);
    EXPECT_EQ(out->copies, 3);
    closeMdiChild(w);
}

// A user who never opened the warehouse and customer pickers has them all chosen, as the pickers
// show: a range previewed at once prints its documents.
TEST_F(RptOpt, RangeRunsAtOnceWithEveryWarehouseAndCustomerChosen)
{
    document(12, u"20261214"_s, u"0001"_s, 3);   // a delivery statement
    document(11, u"20261214"_s, u"0001"_s, 3);   // a purchase order
    for (const QString &ricode : {u"201000"_s, u"207000"_s, u"310000"_s}) {
        SCOPED_TRACE(qPrintable(ricode));
        for (const char *table : {"tm_site", "tm_customer", "tm_item"})
            ASSERT_TRUE(
                company.db.exec(u"delete from %1 where tm_mid = $1"_s.arg(QLatin1StringView(table)),
                                {company.mid}));
        MsgBoxScript script;
        TfrmRptOpt *w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->chooseReport(ricode));
        const auto out = w->runReport(2);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->status, ReportRunOutcome::Built) << qPrintable(out->error);
        EXPECT_GE(out->document->pageCount(), 1);
        EXPECT_TRUE(script.shown().isEmpty());
        closeMdiChild(w);

        // The pickers then show the same: nothing left on the not-chosen side.
        for (const char *table : {"tm_site", "tm_customer"})
            EXPECT_EQ(value(u"select count(*) from %1 where tm_mid = $1 and tm_chk = '1'"_s.arg(
                          QLatin1StringView(table))),
                      u"0"_s);
        EXPECT_EQ(value(u"select count(*) from tm_site where tm_mid = $1 and scode = '$$$$' "
                        "and tm_chk = '0'"_s),
                  u"1"_s);
        EXPECT_EQ(value(u"select count(*) from tm_customer where tm_mid = $1 and ccode = 'C001' "
                        "and tm_chk = '0'"_s),
                  u"1"_s);
    }
}

}   // namespace
}   // namespace korvo
