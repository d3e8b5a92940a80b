// The report runner end to end: a print form registered under a test code, the common head and
// foot from a window print and from the report centre's options, the no-data and failure cases.
#include "app/core/appcontext.h"
#include "app/print/reportrun.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportpreview.h"
#include "platform/report/report.h"
#include "platform/ui/msgbox.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QTimer>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;

namespace korvo {
namespace {

// A list form as the report centre's forms are built: a page head with a caption of its own, a
// detail row per record and an empty page foot.
class TestPrintForm final : public PrintForm
{
public:
    TestPrintForm(const QList<QStringList> &rows, const QString &error, bool opened)
        : m_error(error)
        , m_opened(opened)
    {
        // Counts living forms, so the preview test can tell whether the runner has already
        // destroyed its form.
        ++alive;
        m_report.page.orientation = QPageLayout::Portrait;
        m_report.pageHeader.name = u"qbndPHead"_s;
        m_report.pageHeader.height = 95;
        // Placed at 60 in a head 95 high. When approval boxes make the head taller, this label has
        // to move down by the growth.
        m_report.pageHeader.add(
            report::Element::label(u"qlblSname"_s, u"거래처 : 시험상사"_s, QRectF(0, 60, 200, 14)));
        m_report.pageFooter.name = u"qbndPFoot"_s;
        m_report.pageFooter.height = 40;
        m_report.detail.name = u"DetailBand1"_s;
        m_report.detail.height = 20;
        m_report.detail.add(report::Element::data(u"qdbName"_s, u"name"_s, QRectF(0, 2, 300, 16)));
        // The column must carry the same name as the data element above, since that is how the
        // detail row gets its text.
        m_report.rows = report::RowSource({u"name"_s});
        for (const QStringList &row : rows)
            m_report.rows.appendRow({row.value(0)});
    }

    report::Report *findReport(const QString &name) override
    {
        // Answers only to its own report name, in any letter case. The pointer leads into the
        // form, so the report must not be used after the form is gone.
        return name.compare(u"qrptQ999990"_s, Qt::CaseInsensitive) == 0 ? &m_report : nullptr;
    }
    // The rows are counted even when the dataset is marked as not opened, which lets a case have
    // rows and still be "not opened".
    Data printData() const override { return {m_opened, m_report.rows.rowCount(), m_error}; }

    ~TestPrintForm() override { --alive; }

    static inline int alive = 0;
    report::Report m_report;

private:
    QString m_error;
    bool m_opened;
};

// The report centre as the runner sees it.
class FakeCentre final : public QObject, public ReportCentre
{
public:
    ReportCentreSettings settings;
    ReportCentreSettings reportCentreSettings() const override { return settings; }
};

// What the form should pretend to have loaded. A filled error stands for a failed query; opened
// set to false without an error stands for a dataset that was never opened.
struct FormData
{
    QList<QStringList> rows;
    QString error;
    bool opened = true;
};

// Registers the test form under "TfrmQ999990"; the form takes its rows from `data` when created.
void registerTestForm(const FormData &data, report::Report **made = nullptr)
{
    // The registry is shared by the whole process and a second add() replaces the first. Each test
    // therefore registers its own data before it runs a report.
    PrintFormRegistry::instance().add(u"TfrmQ999990"_s, u"시험 보고서"_s,
                                      [data, made](AppContext &, const PrintRequest &, QObject *) {
                                          // The data is captured by value because callers pass
                                          // temporaries and the registry keeps the factory long
                                          // after they are gone.
                                          auto form =
                                              std::make_unique<TestPrintForm>(data.rows, data.error,
                                                                              data.opened);
                                          if (made)
                                              *made = &form->m_report;
                                          // Returning the pointer moves only the ownership; the
                                          // form stays where it is in memory, so the address given
                                          // out through made remains right for as long as the form
                                          // lives.
                                          return form;
                                      });
}

QList<QStringList> manyRows(int count)
{
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({u"자재 %1"_s.arg(i)});
    return rows;
}

// Mode 2 builds the document and hands it back in the outcome; mode 0 shows the preview.
ReportRunOutcome run(AppContext &ctx, const PrintRequest &request, QObject *owner, int mode = 2,
                     const QString &code = u"Q999990"_s)
{
    // The report name is "qrpt" plus the code, and the class looked up is "Tfrm" plus the code.
    // The default code fits both the registered form and findReport().
    return pReportRun(ctx, request, u"시험 보고서"_s, code, u"qrpt"_s + code, u"qbndPHead"_s,
                      u"qbndPFoot"_s, owner, mode);
}

QString pdfText(const report::ReportDocument &doc)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"report.pdf"_s);
    QString error;
    // A failed write is recorded without a fatal assertion, because those need a function that
    // returns void. The empty text then makes the caller's comparisons fail as well.
    if (!report::PdfExport::write(doc, pdf, &error)) {
        ADD_FAILURE() << qPrintable(error);
        return {};
    }
    QProcess p;
    // The last "-" sends the text to standard output, so it can be read back without a second
    // file.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    korvo::test::helperFinished(p);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ReportRun, NothingToPrintAndFailuresAreToldApart)
{
    struct Case
    {
        const char *what;
        // A dataset that is not opened counts as nothing to print even with two rows, but once an
        // error text is set, the failure is reported with that text instead.
        FormData data;
        QString code;
        ReportRunOutcome::Status status;
        ShownBox::Kind kind;
        QString text;
    } cases[] = {
        {"no rows",
         {{}, {}, true},
         u"Q999990"_s,
         ReportRunOutcome::NoData,
         ShownBox::Question,
         u"지정된 범위안에 출력할 내용이 없습니다."_s},
        {"dataset not opened",
         {manyRows(2), {}, false},
         u"Q999990"_s,
         ReportRunOutcome::NoData,
         ShownBox::Question,
         u"지정된 범위안에 출력할 내용이 없습니다."_s},
        {"query failed",
         {{}, u"relation \"supmast\" does not exist"_s, false},
         u"Q999990"_s,
         ReportRunOutcome::QueryFailed,
         ShownBox::Question,
         u"출력할 자료를 읽지 못했습니다.\r\rrelation \"supmast\" does not exist"_s},
        {"class not registered",
         {manyRows(1), {}, true},
         u"Q999991"_s,
         ReportRunOutcome::NotRegistered,
         ShownBox::Error,
         u"출력양식 TfrmQ999991 을(를) 찾을 수 없습니다."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Always registered under Q999990. The last case asks for Q999991, so the form exists but
        // the lookup by class name finds nothing.
        registerTestForm(c.data);
        AppContext ctx;
        PrintRequest request;
        request.gsPrtCaller = u"1"_s;
        // Set up before the run so that the boxes raised by it are recorded and can be compared
        // afterwards.
        MsgBoxScript script;
        // Mode 0 would open a preview if a document were built. These cases end before that, with
        // one message box and no document.
        const ReportRunOutcome outcome = run(ctx, request, nullptr, 0, c.code);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_FALSE(outcome.document.has_value());
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].kind, c.kind);
        EXPECT_EQ(script.shown()[0].text, c.text);
        if (c.kind == ShownBox::Question) {
            EXPECT_EQ(script.shown()[0].caption, u"출력을 취소합니다."_s);
        }
    }
}

TEST(ReportRun, WindowPrintGetsTitleServerDateAndCompany)
{
    registerTestForm({manyRows(3), {}, true});
    AppContext ctx;
    PrintRequest request;
    request.gsPrtCaller = u"1"_s;
    // A window print takes its date and company name from the sign-in data; a print from the
    // centre brings both in its settings.
    ctx.signIn.gsServerDate = u"20241213"_s;
    ctx.signIn.gsCompanyName = u"대한자재상사"_s;
    MsgBoxScript script;
    const ReportRunOutcome outcome = run(ctx, request, nullptr);
    ASSERT_EQ(outcome.status, ReportRunOutcome::Built);
    EXPECT_TRUE(script.shown().isEmpty());
    const report::ReportDocument &doc = *outcome.document;
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, u"시험 보고서"_s);
    const QString text = doc.pageText(0).join(u'\n');
    for (const QString &expected : {u"시험 보고서"_s, u"출력일자 :"_s, u"2024.12.13"_s,
                                    u"페 이 지 :"_s, u"대한자재상사"_s, u"자재 3"_s})
        EXPECT_TRUE(text.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains(u"결"_s));   // no approval boxes from a window
    // a window print keeps all pages, one copy and the form's margins
    EXPECT_EQ(outcome.firstPage, 0);
    EXPECT_EQ(outcome.copies, 1);
}

TEST(ReportRun, PreviewShowsTheTitleAndClosesTheForm)
{
    registerTestForm({manyRows(2), {}, true});
    AppContext ctx;
    PrintRequest request;
    request.gsPrtCaller = u"1"_s;
    QString caption;
    int pages = 0;
    int formsAlive = -1;
    // run() does not return while the preview is open. The timer is queued beforehand and fires
    // inside the preview's own event loop, where the open window can be inspected and closed.
    QTimer::singleShot(0, [&] {
        // Taken while the preview is on screen. The starting value of -1 cannot pass the check
        // below, so the test also fails if the timer never fired.
        formsAlive = TestPrintForm::alive;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *preview = qobject_cast<report::ReportPreview *>(w);
                preview && w->isVisible()) {
                caption = preview->windowTitle();
                pages = preview->pageCount();
                // Ends the preview's event loop; without it the run would not return and the test
                // would hang.
                preview->reject();
            }
        }
    });
    const ReportRunOutcome outcome = run(ctx, request, nullptr, 0);
    EXPECT_EQ(outcome.status, ReportRunOutcome::Previewed);
    EXPECT_TRUE(caption.contains(u"시험 보고서"_s)) << qPrintable(caption);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(formsAlive, 0);   // the form was closed before the preview showed
}

TEST(ReportRun, CentreOptionsShapeTheHeadFootMarginsAndRange)
{
    // Filled by the factory and compared only with null, to show that a form was made. The report
    // belongs to the form, so it must not be read after the run.
    report::Report *made = nullptr;
    registerTestForm({manyRows(120), {}, true}, &made);
    AppContext ctx;
    PrintRequest request;
    // "0" marks a print from the report centre, whose settings then apply; "1" marks a print from
    // a window.
    request.gsPrtCaller = u"0"_s;
    FakeCentre centre;
    ReportCentreSettings &s = centre.settings;
    // Three approvers above five, the same shape as in the layout test, so the same band height of
    // 163 is expected.
    s.line1 = {true, {u"담당"_s, u"과장"_s, u"부장"_s}};
    s.line2 = {true, {u"상무"_s, u"전무"_s, u"대표이사"_s, u"회장"_s, u"감사"_s}};
    s.signFirstPageOnly = true;
    s.printDate = u"20240105"_s;
    s.showPageNumber = false;
    s.roisono = u"ISO 9001"_s;
    s.ropsize = u"A4"_s;
    s.roposiso = u"0"_s;
    s.roposename = u"1"_s;
    s.ropospsize = u"2"_s;
    // Left empty on purpose: the top margin must come out as the default 10, while the other two
    // keep their own values.
    s.rotmargin = u""_s;
    s.rolmargin = u"15"_s;
    s.robmargin = u"12"_s;
    s.ename = u"대한자재"_s;
    // Left shows the ISO text, centre the company, and the unticked right slot hides the paper
    // text although ropsize is filled.
    s.slots = {{{true, 0}, {true, 1}, {false, 2}}};
    s.printAll = false;
    s.printSelected = true;
    // An end before the start gives the single page 5. The copies below round from 2.4 to 2.
    s.fromPage = 5;
    s.toPage = 3;
    s.copies = 2.4;

    MsgBoxScript script;
    // The centre goes in as a plain QObject owner; its options are reached through the
    // ReportCentre interface that it implements as well.
    const ReportRunOutcome outcome = run(ctx, request, &centre);
    ASSERT_EQ(outcome.status, ReportRunOutcome::Built);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(outcome.firstPage, 5);
    EXPECT_EQ(outcome.lastPage, 5);
    EXPECT_EQ(outcome.copies, 2);

    const report::ReportDocument &doc = *outcome.document;
    // The document keeps all its pages although only page 5 was selected; the range is passed on
    // in the outcome. The check also guards the access to the second page below.
    ASSERT_GE(doc.pageCount(), 3);
    EXPECT_EQ(doc.page.marginsMm.top(), 10);
    EXPECT_EQ(doc.page.marginsMm.left(), 15);
    EXPECT_EQ(doc.page.marginsMm.bottom(), 12);

    // Finds an item by name on one page, counting pages from 0. The pointer leads into the
    // document held by outcome.
    const auto itemNamed = [&](int page, const QString &name) -> const report::PageItem * {
        for (const report::PageItem &item : doc.pages[page].items) {
            if (item.name == name)
                return &item;
        }
        return nullptr;
    };
    // Two approval lines: the head grows to 163 and the form's own caption moves down with it.
    const report::PageItem *own = itemNamed(0, u"qlblSname"_s);
    const report::PageItem *head = itemNamed(0, u"shpSign01"_s);
    ASSERT_TRUE(own && head);
    // The distance between the two items is compared because both tops include the page margin.
    // The sign box sits at the top of the head, and the label has moved by 163 - 95 = 68, from 60
    // to 128.
    EXPECT_NEAR(own->rect.top() - head->rect.top(), 60 + 68, 0.5);
    ASSERT_NE(itemNamed(0, u"shpSign114"_s), nullptr);
    EXPECT_EQ(itemNamed(1, u"shpSign01"_s), nullptr);   // first page only
    EXPECT_EQ(itemNamed(1, u"shpSign114"_s), nullptr);
    // Only the approval boxes are limited to the first page; the title box is still there on the
    // second.
    EXPECT_NE(itemNamed(1, u"shpTitle1"_s), nullptr);

    const QString page1 = doc.pageText(0).join(u'\n');
    for (const QString &expected : {u"시험 보고서"_s, u"2024.01.05"_s, u"ISO 9001"_s, u"대한자재"_s,
                                    u"대표이사"_s, u"담당"_s})
        EXPECT_TRUE(page1.contains(expected)) << qPrintable(expected);
    EXPECT_FALSE(page1.contains(u"페 이 지"_s));   // page number switched off
    EXPECT_FALSE(page1.contains(u"A4"_s));         // the unticked right slot hides the paper text
}

// The whole road from the server: catalogue row, the member's option row and approval line,
// the company row, the runner and a PDF whose text is read back.
TEST(ReportRun, CatalogueRowToPdf)
{
    PgSession db(net().member1);
    ASSERT_TRUE(db.ok()) << qPrintable(db.error());
    // All inserts stay inside this transaction and are undone by the rollback below. The queries
    // must use the same session, since no other one can see the uncommitted rows.
    ASSERT_TRUE(db.exec(u"begin"_s));
    // A fresh member id keeps the rows apart from those of other members and other test runs.
    const QString member = korvo::test::uniqueId(u"rr"_s);
    ASSERT_TRUE(
        db.exec(uR"(insert into rptinfos (ricode, riname, ricode1, riname1, ricode2, riname2,
                                                  ricode3, riname3, ricode4, riname4, risource,
                                                  rifdate, ritdate, ricselect)
                           values ('999990', '시험 보고서', '9', '시험', '99', '시험 양식',
                                   '99', '시험', '0', '전체', 'Q999990', '1111', '1111', '0000')
                           on conflict (ricode) do nothing)"_s));
    ASSERT_TRUE(
        db.exec(u"insert into enter (member_mid, ecode, ename) values ($1, '00', '시험건자재')"_s,
                {member}));
    ASSERT_TRUE(db.exec(uR"(insert into rptoptions (member_mid, rptinfo_ricode, rotitle, rolmargin,
                             rotmargin, robmargin, roisono, ropsize, rosicode1, roposiso,
                             roposename, ropospsize, rochk, roschk)
                           values ($1, '999990', '월간 시험 집계', 10, 10, 10, 'KS-ISO 9001', 'A4',
                                   'B01', '0', '1', '2', '0', '1'))"_s,
                        {member}));
    ASSERT_TRUE(db.exec(
        u"insert into sign (member_mid, sicode, siname, sicuse) values ($1, 'B01', '결재', '0')"_s,
        {member}));
    // Two approvers under sign code B01, the code that the option row names in rosicode1.
    ASSERT_TRUE(
        db.exec(u"insert into signdetail (sign_member_mid, sign_sicode, sdseq, sdname) values "
                "($1, 'B01', 1, '담당'), ($1, 'B01', 2, '팀장')"_s,
                {member}));

    // The order of the columns matters, because the row is read by index below: o[0] is the title,
    // o[1] the report source, o[10] the company name and o[11] the sign code.
    const auto option =
        db.query(uR"(select rotitle, risource, roisono, ropsize, roposiso, roposename,
                                            ropospsize, rotmargin, rolmargin, robmargin, ename,
                                            rosicode1
                                       from vw_rpt_optinfos
                                      where member_mid = $1 and rptinfo_ricode = '999990')"_s,
                 {member});
    ASSERT_EQ(option.size(), 1);
    // A copy of the single row; the check above guarantees that it exists.
    const QStringList o = option[0];
    FakeCentre centre;
    ReportCentreSettings &s = centre.settings;
    // The approvers are found through the sign code from the option row, so a broken link between
    // the two would leave the line empty and the names missing from the PDF.
    for (const QStringList &approver :
         db.query(u"select sdname from vw_signc where member_mid = $1 and sicode = $2"_s,
                  {member, o[11]}))
        s.line1.titles << approver[0];
    s.line1.ticked = true;
    // A line that is ticked but has no titles draws nothing and takes no space.
    s.line2.ticked = true;   // ticked, but the option row names no second line
    s.printDate = u"20241213"_s;
    s.roisono = o[2];
    s.ropsize = o[3];
    s.roposiso = o[4];
    s.roposename = o[5];
    s.ropospsize = o[6];
    s.rotmargin = o[7];
    s.rolmargin = o[8];
    s.robmargin = o[9];
    s.ename = o[10];
    // The report's rows: the catalogue's sales reports.
    registerTestForm(
        {db.query(u"select riname from rptinfos where ricode1 = '2' order by ricode"_s), {}, true});
    // Possible before the report runs, because the settings and rows have been copied out as plain
    // strings and the form gets its data from them.
    ASSERT_TRUE(db.exec(u"rollback"_s));

    AppContext ctx;
    PrintRequest request;
    request.gsPrtCaller = u"0"_s;
    MsgBoxScript script;
    // Called directly rather than through run(), since the title and the code come from the
    // database here. o[1] holds Q999990, which leads to the form registered above.
    const ReportRunOutcome outcome = pReportRun(ctx, request, o[0], o[1], u"qrpt"_s + o[1],
                                                u"qbndPHead"_s, u"qbndPFoot"_s, &centre, 2);
    ASSERT_EQ(outcome.status, ReportRunOutcome::Built);
    EXPECT_TRUE(script.shown().isEmpty());

    // pdftotext drops or garbles the blanks between Hangul glyphs; compare without blanks.
    QString text;
    // Drops line ends and page breaks along with the blanks, so a text that was wrapped or spread
    // over columns can still be found.
    for (QChar c : pdfText(*outcome.document)) {
        if (c.unicode() > 0x20)
            text += c;
    }
    // Taken by value because the blanks are removed from each text before the comparison. The last
    // text is a report name that no insert above creates, so it must come from the catalogue query
    // and proves that the detail rows were printed.
    for (QString expected :
         {u"월간 시험 집계"_s, u"출력일자 :"_s, u"2024.12.13"_s, u"페 이 지 :"_s, u"담당"_s,
          u"팀장"_s, u"KS-ISO 9001"_s, u"시험건자재"_s, u"A4"_s, u"거래처별 납품집계"_s}) {
        expected.remove(u' ');
        EXPECT_TRUE(text.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(text);
    }
}

}   // namespace
}   // namespace korvo
