// The entry-form base against the local network: day, insert, immediate apply, refused apply,
// locks and open-at, the caption's mark and a typed day, on a small window over the statement
// tables.
#include "app/core/dmbase1.h"
#include "app/kit/sliplink.h"
#include "app/kit/slipstate.h"
#include "platform/data/connection.h"
#include "tests/app/entry_fixture.h"
#include "tests/support/entryaccess.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;
using korvo::test::EntryFixture;
using korvo::test::TestEntryForm;

TEST(SlipLock, FollowsRightDateStateAndHistory)
{
    using korvo::SlipLock;
    using korvo::SlipLockInput;
    // insert, header, boxes, totals, grid edit, append, actions, modify, resend
    const struct
    {
        SlipLockInput in;
        SlipLock out;
    } cases[] = {
        {{true, true, u"3"_s, false}, {}},   // view only
        {{true, false, u"1"_s, true}, {}},
        {{false, false, u"3"_s, false},
         {true, false, false, false, false, false, false, false, false}},
        {{false, true, u"3"_s, false}, {true, true, true, true, true, true, true, false, false}},
        {{false, true, u"4"_s, false}, {true, true, true, true, false, false, true, false, false}},
        {{false, true, u"1"_s, false},
         {true, true, false, false, false, false, false, true, false}},
        {{false, true, u"5"_s, true}, {true, true, false, false, true, false, false, false, true}},
        {{false, true, u"0"_s, true},
         {true, true, false, false, false, false, false, false, false}},
        {{false, true, u"6"_s, false},
         {true, true, false, false, false, false, false, false, false}},
        {{false, true, QString(), false},
         {true, true, false, false, false, false, false, false, false}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(korvo::slipLock(c.in), c.out)
            << "viewOnly " << c.in.viewOnly << " open " << c.in.dateOpen << " state "
            << c.in.state.toStdString() << " history " << c.in.hasHistory;
    }
}

TEST(EntryForm, OpensOnTheLatestDayWithDocumentsAndClampsTheDay)
{
    EntryFixture f;
    ASSERT_TRUE(f.company.ok());
    f.statement(u"$$$$"_s, u"20261205"_s, u"0001"_s, {});
    f.statement(u"$$$$"_s, u"20261209"_s, u"0001"_s, {});
    f.statement(u"W2"_s, u"20261209"_s, u"0002"_s, {{u"000000000001"_s, 2, 5000}});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dayText(), u"20261209"_s);
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.recordCount(), 2);
    // The day's last statement is current, with its lines.
    EXPECT_EQ(w->box(u"edtNo"_s)->text(), u"0002"_s);
    EXPECT_EQ(korvo::test::entry(*w).cdstDetail.recordCount(), 1);

    // February has 28 days in 2027: the 31st becomes the 28th before the day loads.
    korvo::test::entry(*w).spedDD->setValue(31);
    korvo::test::entry(*w).spedYY->setValue(2027);
    korvo::test::entry(*w).spedMM->setValue(2);
    EXPECT_EQ(w->dayText(), u"20270228"_s);
    EXPECT_TRUE(korvo::test::entry(*w).cdstMast.isEmpty());
    EXPECT_FALSE(korvo::test::entry(*w).cdstDetail.isActive());
}

TEST(EntryForm, AMonthWithoutDocumentsOpensOnTheServerDay)
{
    EntryFixture f;
    f.company.ctx.signIn.gsServerDate = u"20261113"_s;
    f.company.ctx.signIn.giSiteCount = 1;
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dayText(), u"20261113"_s);
    // One warehouse: the head office fills the warehouse boxes of an empty day.
    EXPECT_EQ(w->box(u"edtScode"_s)->text(), u"$$$$"_s);
    EXPECT_EQ(w->box(u"edtSname"_s)->text(), u"본사창고"_s);
}

// A window that leaves out a header member its kind needs is refused when it is set up, naming
// the member, before anything loads; a kind without warehouses needs no warehouse boxes.
TEST(EntryForm, RefusesAWindowWithoutARequiredHeaderMember)
{
    EntryFixture f;
    const struct
    {
        int kind;
        QLineEdit *&(*member)(korvo::test::EntryParts &&parts);
        const char *name;
    } cases[] = {
        {12, [](auto &&p) -> QLineEdit *& { return p.edtNo; }, "edtNo"},
        {12, [](auto &&p) -> QLineEdit *& { return p.edtScode; }, "edtScode"},
        {12, [](auto &&p) -> QLineEdit *& { return p.edtSname; }, "edtSname"},
        {12, [](auto &&p) -> QLineEdit *& { return p.edtTkumk; }, "edtTkumk"},
        {8, [](auto &&p) -> QLineEdit *& { return p.edtNo; }, "edtNo"},
        {8, [](auto &&p) -> QLineEdit *& { return p.edtVat; }, "edtVat"},
    };
    for (const auto &c : cases) {
        TestEntryForm w(f.company.ctx, f.host, c.kind);
        c.member(korvo::test::entry(w)) = nullptr;
        const korvo::Result<void> created = w.FormCreate();
        ASSERT_FALSE(created) << c.kind << " " << c.name;
        EXPECT_TRUE(created.error().message.contains(QString::fromLatin1(c.name)))
            << created.error().message.toStdString();
        EXPECT_FALSE(korvo::test::entry(w).cdstMast.isActive()) << c.name;
    }
    TestEntryForm estimate(f.company.ctx, f.host, 8);
    korvo::test::entry(estimate).edtScode = nullptr;
    korvo::test::entry(estimate).edtSname = nullptr;
    EXPECT_TRUE(estimate.FormCreate());
    EXPECT_TRUE(korvo::test::entry(estimate).cdstMast.isActive());
}

TEST(EntryForm, InsertLinePostAndTotalsAreStoredAtOnce)
{
    EntryFixture f;
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    const QString day = w->dayText();
    w->box(u"edtScode"_s)->setText(u"$$$$"_s);
    w->box(u"edtCustCode"_s)->setText(u"C001"_s);

    korvo::MsgBoxScript script;
    script.answer(korvo::IDNO);
    EXPECT_FALSE(w->btnMastInsertClick().inserted);
    script.answer(korvo::IDYES);
    const korvo::InsertResult added = w->btnMastInsertClick();
    ASSERT_TRUE(added.inserted) << script.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(added.number.size(), 4);
    EXPECT_EQ(f.value(u"select smchk || smsucode from supmast where site_member_mid = $1"
                      " and smdate = $2 and smno = $3"_s,
                      {day, added.number}),
              u"3##########"_s);
    EXPECT_TRUE(korvo::test::entry(*w).cdstDetail.isActive());
    EXPECT_EQ(w->lock().gridEditable, true);

    // A line posted is on the server at once, and so are the header's totals.
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.append());
    const QStringList key = {f.company.mid, u"$$$$"_s, day, added.number};
    const korvo::SlipKind &k = w->kind();
    for (int i = 0; i < 4; ++i)
        korvo::test::entry(*w).cdstDetail.fieldByName(k.lineKey[i]).setValue(key[i]);
    korvo::test::entry(*w).cdstDetail.fieldByName(u"sdsno"_s).setValue(1);
    korvo::test::entry(*w).cdstDetail.fieldByName(u"stitem_stcode"_s).setValue(u"000000000001"_s);
    korvo::test::entry(*w).cdstDetail.fieldByName(u"sdqty"_s).setValue(3);
    korvo::test::entry(*w).cdstDetail.fieldByName(u"sdupr"_s).setValue(5000);
    korvo::test::entry(*w).cdstDetail.fieldByName(u"sdkumk"_s).setValue(15000);
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.post().ok());
    EXPECT_FALSE(w->hasUnsaved());
    EXPECT_EQ(f.value(u"select count(*) from supdetail where supmast_site_member_mid = $1"_s),
              u"1"_s);
    EXPECT_EQ(f.value(u"select smkumk::integer || '/' || smvat::integer || '/' || smtkumk::integer"
                      " from supmast where site_member_mid = $1 and smno = $2"_s,
                      {added.number}),
              u"15000/1500/16500"_s);
    EXPECT_EQ(w->box(u"edtKumk"_s)->text(), u"          15,000"_s);
    EXPECT_EQ(w->box(u"edtTkumk"_s)->text().trimmed(), u"16,500"_s);

    // Deleting the only line sets the totals to 0, at once.
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.deleteRecord().ok());
    EXPECT_EQ(f.value(u"select smkumk::integer from supmast where site_member_mid = $1"_s), u"0"_s);
    EXPECT_EQ(w->box(u"edtKumk"_s)->text(), u"               0"_s);
}

// The caption marks what is not stored: a new line the user has typed nothing into (whatever
// defaults the window gives it) is nothing; a value typed into it is.
TEST(EntryForm, ANewLineNothingWasTypedIntoLeavesTheCaptionUnmarked)
{
    EntryFixture f;
    f.statement(u"$$$$"_s, u"20261210"_s, u"0001"_s, {{u"000000000001"_s, 2, 5000}});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    auto &lines = korvo::test::entry(*w).cdstDetail;
    // A window's defaults for a new line.
    QObject::connect(&lines, &korvo::ClientDataSet::newRecord, w,
                     [&lines] { lines.fieldByName(u"sdicode"_s).setValue(u"000"_s); });
    const QString caption = w->windowTitle();
    ASSERT_FALSE(caption.contains(u"저장되지 않은"_s));
    ASSERT_TRUE(lines.append());
    EXPECT_EQ(w->windowTitle(), caption);
    lines.fieldByName(u"sdqty"_s).setValue(3);
    EXPECT_TRUE(w->windowTitle().contains(u"저장되지 않은"_s));
    lines.cancel();
    EXPECT_EQ(w->windowTitle(), caption);
}

// A day typed into the day box is read once, when it is complete: "14" does not read the 1st on
// its first key.
TEST(EntryForm, ATypedDayIsReadOnceWhenComplete)
{
    EntryFixture f;
    f.statement(u"$$$$"_s, u"20261201"_s, u"0001"_s, {});
    f.statement(u"$$$$"_s, u"20261214"_s, u"0001"_s, {});
    f.statement(u"$$$$"_s, u"20261222"_s, u"0001"_s, {});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dayText(), u"20261222"_s);
    korvo::SpinEdit *day = korvo::test::entry(*w).spedDD;
    QApplication::setActiveWindow(day->window());
    day->setFocus();
    day->selectAll();
    const int shown = w->headerShown;
    QTest::keyClicks(day, u"14"_s);
    EXPECT_EQ(w->headerShown, shown);   // nothing read while the day is typed
    QTest::keyClick(day, Qt::Key_Return);
    EXPECT_EQ(w->dayText(), u"20261214"_s);
    EXPECT_EQ(w->headerShown, shown + 1);
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.fieldByName(u"smdate"_s).asString(), u"20261214"_s);
}

TEST(EntryForm, RefusedApplyIsShownKeptAndStopsClosingUntilDropped)
{
    EntryFixture f;
    f.statement(u"$$$$"_s, u"20261210"_s, u"0001"_s, {{u"000000000001"_s, 2, 5000}});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(korvo::test::entry(*w).cdstDetail.recordCount(), 1);

    korvo::MsgBoxScript script;
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.edit());
    // Another user changes the line meanwhile: the server refuses the stale change.
    ASSERT_TRUE(f.company.db.exec(
        u"update supdetail set sdremark = '다른' where supmast_site_member_mid = $1"_s,
        {f.company.mid}));
    korvo::test::entry(*w).cdstDetail.fieldByName(u"sdremark"_s).setValue(u"메모"_s);
    korvo::test::entry(*w).cdstDetail.fieldByName(u"sdqty"_s).setValue(4);
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.post().ok());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown().at(0).text.startsWith(u"전표 내역이 저장되지 않았습니다."_s));
    EXPECT_GT(korvo::test::entry(*w).cdstDetail.changeCount(), 0);
    EXPECT_TRUE(w->hasUnsaved());
    // Still what the user typed, still not on the server; the header kept its totals.
    EXPECT_EQ(korvo::test::entry(*w).cdstDetail.fieldByName(u"sdqty"_s).asInteger(), 4);
    EXPECT_EQ(f.value(u"select sdqty::integer from supdetail where supmast_site_member_mid = $1"_s),
              u"2"_s);
    EXPECT_EQ(f.value(u"select coalesce(smkumk, 0)::integer from supmast"
                      " where site_member_mid = $1"_s),
              u"0"_s);
    EXPECT_FALSE(w->leaveAllowed());

    // Closing asks; No keeps the window and the change.
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    script.clear();
    script.answer(korvo::IDOK).answer(korvo::IDNO);
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(f.host.findForm(u"frmInpSup"_s));
    EXPECT_TRUE(script.texts().last().contains(u"버리고 닫으시겠습니까"_s));

    // The other user's change taken back, the kept change is saved and the window may close.
    ASSERT_TRUE(f.company.db.exec(
        u"update supdetail set sdremark = null where supmast_site_member_mid = $1"_s,
        {f.company.mid}));
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.edit());
    korvo::test::entry(*w).cdstDetail.fieldByName(u"sdremark"_s).setValue(u"고침"_s);
    ASSERT_TRUE(korvo::test::entry(*w).cdstDetail.post().ok());
    EXPECT_FALSE(w->hasUnsaved());
    EXPECT_EQ(f.value(u"select sdqty::integer || sdremark from supdetail"
                      " where supmast_site_member_mid = $1"_s),
              u"4고침"_s);
    EXPECT_TRUE(sub->close());
}

TEST(EntryForm, ViewOnlyAndClosedDatesLockTheDocument)
{
    EntryFixture f;
    f.statement(u"$$$$"_s, u"20200105"_s, u"0001"_s, {{u"000000000001"_s, 2, 5000}});
    f.statement(u"$$$$"_s, u"20261210"_s, u"0001"_s, {{u"000000000001"_s, 2, 5000}});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->lock().actions);
    EXPECT_FALSE(w->dgrdExcute->isReadOnly());
    w->openAt(u"$$$$"_s, QString(), u"20200105"_s, u"0001"_s);
    EXPECT_EQ(w->dayText(), u"20200105"_s);
    EXPECT_FALSE(w->lock().header);
    EXPECT_TRUE(w->dgrdExcute->isReadOnly());

    EntryFixture viewer;
    viewer.host.setMenuTag(u"mitmSup"_s, 1);
    TestEntryForm *v = viewer.open(12);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->viewOnly());
    EXPECT_EQ(v->lock(), korvo::SlipLock{});
}

TEST(EntryForm, OpenAtShowsTheGivenDocument)
{
    EntryFixture f;
    f.statement(u"W2"_s, u"20261201"_s, u"0001"_s, {{u"000000000002"_s, 1, 30000}});
    f.statement(u"$$$$"_s, u"20261201"_s, u"0001"_s, {});
    f.statement(u"$$$$"_s, u"20261209"_s, u"0001"_s, {});
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dayText(), u"20261209"_s);
    const int shown = w->headerShown;
    w->box(u"edtCustCode"_s)->setText(u"C002"_s);

    w->openAt(u"W2"_s, u"C001"_s, u"20261201"_s, u"0001"_s);
    EXPECT_EQ(w->dayText(), u"20261201"_s);
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.fieldByName(u"site_scode"_s).asString(), u"W2"_s);
    EXPECT_EQ(korvo::test::entry(*w).cdstMast.fieldByName(u"smno"_s).asString(), u"0001"_s);
    EXPECT_EQ(korvo::test::entry(*w).cdstDetail.recordCount(), 1);
    EXPECT_EQ(w->box(u"edtCustCode"_s)->text(), u"C001"_s);
    EXPECT_FALSE(w->openAtMode());
    // The boxes show the document found, not the one shown before.
    EXPECT_GT(w->headerShown, shown);

    // A second window of the kind is not made: the open one is found.
    EXPECT_EQ(f.open(12), w);
}

TEST(EntryForm, WholeDocumentDeleteLandsWholeOrNotAtAll)
{
    EntryFixture f;
    auto exec = [&f](const QString &sql) {
        EXPECT_TRUE(f.company.db.exec(sql, {f.company.mid})) << qPrintable(f.company.db.error());
    };
    exec(
        u"insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, smchk)"
        " values ($1, '$$$$', '20261211', '0001', '##########', 'C001', '3')"_s);
    for (const char16_t *sno : {u"1", u"2"}) {
        exec(u"insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,"
             " supmast_smno, sdsno, stitem_stcode, sdqty, sdupr, sdkumk) values ($1, '$$$$',"
             " '20261211', '0001', "_s
             + QString::fromUtf16(sno) + u", '000000000001', 1, 10, 10)"_s);
        exec(u"insert into relslip (rmid, slipkind_slcode, rpscode, rpdate, rpno, rpstcode, rpsno,"
             " slipkind_slcode_rnkind, rnscode, rndate, rnno, rnstcode, rnsno) values ($1, '12',"
             " '$$$$', '20261211', '0001', '000000000001', "_s
             + QString::fromUtf16(sno)
             + u", '24', '$$$$', '20261212', '0001', '000000000001', 1)"_s);
    }
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(korvo::test::entry(*w).cdstDetail.recordCount(), 2);
    const QString mid = f.company.mid;
    auto eachLine = [w, mid](korvo::Connection &conn, int row) {
        korvo::SlipLineRef line{u"$$$$"_s, u"20261211"_s, u"0001"_s, u"000000000001"_s,
                                korvo::test::entry(*w).cdstDetail.textAt(
                                    row, korvo::test::entry(*w).cdstDetail.fieldIndex(u"sdsno"_s))};
        return korvo::deleteLineLinks(conn, mid, 12, line, false, true);
    };
    auto rows = [&f] {
        return f.value(
            u"select (select count(*) from supmast where site_member_mid = $1) || ':' ||"
            " (select count(*) from supdetail where supmast_site_member_mid = $1) || ':' ||"
            " (select count(*) from relslip where rmid = $1)"_s);
    };
    {
        // What removes the document's other rows fails: the links, lines and header stay.
        korvo::MsgBoxScript script;
        script.answer(korvo::IDOK);
        EXPECT_FALSE(w->deleteDocument(eachLine,
                                       [](korvo::Connection &conn,
                                          const QStringList &) -> korvo::Result<void> {
                                           if (auto r = conn.exec(u"select 1 / 0"_s); !r)
                                               return r.error();
                                           return {};
                                       }));
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts()[0].startsWith(u"전표가 삭제되지 않았습니다."_s));
    }
    EXPECT_EQ(rows(), u"1:2:2"_s);
    EXPECT_EQ(f.host.progressPeak(), 2);
    EXPECT_TRUE(w->deleteDocument(eachLine));
    EXPECT_EQ(rows(), u"0:0:0"_s);
    EXPECT_TRUE(korvo::test::entry(*w).cdstMast.isEmpty());
}

// Lines of half a won (2.5 x 3 twice, 0.5 + 0.5 + 0.75, a price of 905,001.25) show their
// whole-won shares of the document's supply amount, the figures the prints and mails show, so
// that the amount column adds up to the supply box under it, and the total box adds up the
// supply and tax boxes.
TEST(EntryForm, TheAmountColumnAddsUpToTheSupplyBox)
{
    EntryFixture f;
    struct Line
    {
        QString qty, upr;
    };
    const struct
    {
        int kind;
        QList<Line> lines;
        QStringList shares;
    } cases[] = {
        {12, {{u"2.5"_s, u"3"_s}, {u"2.5"_s, u"3"_s}}, {u"8"_s, u"7"_s}},
        {12,
         {{u"1"_s, u"0.5"_s}, {u"1"_s, u"0.5"_s}, {u"2.5"_s, u"0.3"_s}},
         {u"1"_s, u"0"_s, u"1"_s}},
        {8, {{u"2"_s, u"905001.25"_s}, {u"1"_s, u"3090000"_s}}, {u"1810003"_s, u"3090000"_s}},
        {12,
         {{u"2.5"_s, u"3"_s}, {u"2.5"_s, u"3"_s}, {u"2"_s, u"905001.25"_s}},
         {u"8"_s, u"8"_s, u"1810002"_s}},
        {8, {{u"2.5"_s, u"3"_s}, {u"2.5"_s, u"3"_s}}, {u"8"_s, u"7"_s}},
    };
    int number = 0;
    for (const auto &c : cases) {
        const korvo::SlipKind &k = *korvo::slipKind(c.kind);
        const QString no = u"%1"_s.arg(++number, 4, 10, QChar(u'0'));
        const QString scode = k.hasWarehouseKey() ? u"$$$$"_s : QString();
        SCOPED_TRACE((k.headerTable + u" "_s + no).toStdString());
        const QString m = k.letter + u"m"_s;
        QStringList columns{k.headerKey[0], k.headerKey[2], k.headerKey[3], m + u"ccode"_s,
                            k.state};
        QList<std::optional<QString>> values{f.company.mid, u"20261210"_s, no, u"C001"_s, u"3"_s};
        if (k.hasWarehouseKey()) {
            columns << k.headerKey[1] << k.subContract;
            values << scode << u"##########"_s;
        }
        QStringList places;
        for (qsizetype i = 1; i <= columns.size(); ++i)
            places << u"$%1"_s.arg(i);
        ASSERT_TRUE(f.company.db.exec(u"insert into %1(%2) values (%3)"_s.arg(k.headerTable,
                                                                              columns.join(u", "_s),
                                                                              places.join(u", "_s)),
                                      values))
            << f.company.db.error().toStdString();
        int sno = 0;
        for (const Line &line : c.lines) {
            QStringList lineColumns{k.lineKey[0], k.lineKey[2],   k.lineKey[3],
                                    k.lineNo,     k.displayOrder, k.material,
                                    k.costItem,   k.quantity,     k.price};
            QList<std::optional<QString>> lineValues{f.company.mid,
                                                     u"20261210"_s,
                                                     no,
                                                     QString::number(++sno),
                                                     QString::number(sno),
                                                     u"000000000001"_s,
                                                     u"000"_s,
                                                     line.qty,
                                                     line.upr};
            if (k.hasWarehouseKey()) {
                lineColumns << k.lineKey[1];
                lineValues << scode;
            }
            QStringList linePlaces;
            for (qsizetype i = 1; i <= lineColumns.size(); ++i)
                linePlaces << (QList<qsizetype>{4, 5, 8, 9}.contains(i) ? u"$%1::numeric"_s
                                                                        : u"$%1"_s)
                                  .arg(i);
            ASSERT_TRUE(
                f.company.db.exec(u"insert into %1(%2, %3) select %4, $8::numeric * "
                                  "$9::numeric"_s.arg(k.lineTable, lineColumns.join(u", "_s),
                                                      k.amount, linePlaces.join(u", "_s)),
                                  lineValues))
                << f.company.db.error().toStdString();
        }
        // The header's totals as the window stores them: the lines' sums, unrounded.
        ASSERT_TRUE(f.company.db.exec(
            u"update %1 m set %2kumk = s.kumk, %2vat = s.kumk * 0.1, %2tkumk = s.kumk * 1.1 "
            "from (select sum(%3) kumk from %4 where %5 = $1 and %6 = '20261210' and %7 = $2) s "
            "where m.%8 = $1 and m.%9 = '20261210' and m.%10 = $2"_s.arg(
                k.headerTable, m, k.amount, k.lineTable, k.lineKey[0], k.lineKey[2], k.lineKey[3],
                k.headerKey[0], k.headerKey[2], k.headerKey[3]),
            {f.company.mid, no}))
            << f.company.db.error().toStdString();

        TestEntryForm *w = f.open(c.kind);
        ASSERT_NE(w, nullptr);
        w->openAt(scode, u"C001"_s, u"20261210"_s, no);
        korvo::DataGrid *grid = w->dgrdExcute;
        grid->setColumns(
            {korvo::GridColumn(k.amount, u"금액"_s, 90, Qt::AlignRight | Qt::AlignVCenter,
                               u"###,###,###,##0"_s)});
        ASSERT_EQ(grid->model()->rowCount(), c.lines.size());
        // The supply amount as the window's total box shows it: the stored one, whole.
        const qlonglong supply = f.value(u"select round(%1kumk) from %2 where %3 = $1 and %4 = $2"_s
                                             .arg(m, k.headerTable, k.headerKey[0], k.headerKey[3]),
                                         {no})
                                     .toLongLong();
        QStringList shown;
        qlonglong sum = 0;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex cell = grid->model()->index(r, 0);
            shown << cell.data().toString().remove(u',');
            sum += cell.data(korvo::RawValueRole).toLongLong();
        }
        EXPECT_EQ(shown, c.shares);
        EXPECT_EQ(sum, supply);

        // A line changed shows the totals again: the total box is the supply amount and the
        // tax as their boxes show them, added (1,810,018 + 181,002, not 1,991,019.25 rounded).
        korvo::ClientDataSet &lines = korvo::test::entry(*w).cdstDetail;
        lines.first();
        ASSERT_TRUE(lines.edit());
        lines.fieldByName(k.letter + u"dremark"_s).setValue(u"합계"_s);
        ASSERT_TRUE(lines.post().ok());
        const auto figure = [w](const QString &box) {
            return w->box(box)->text().remove(u',').trimmed().toLongLong();
        };
        EXPECT_EQ(figure(u"edtKumk"_s), supply);
        EXPECT_EQ(figure(u"edtTkumk"_s), figure(u"edtKumk"_s) + figure(u"edtVat"_s));

        // A line's amount changed: the shown shares follow at once and add up to the new
        // supply box.
        ASSERT_TRUE(lines.edit());
        lines.fieldByName(k.amount).setValue(u"100.5"_s);
        ASSERT_TRUE(lines.post().ok());
        qlonglong after = 0;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            after += grid->model()->index(r, 0).data().toString().remove(u',').toLongLong();
        EXPECT_NE(figure(u"edtKumk"_s), supply);
        EXPECT_EQ(after, figure(u"edtKumk"_s));
    }
}

// A line that names another document than the header shown cannot be stored with its own
// header's totals: nothing is stored, the message says why, and both documents keep their
// totals on the server.
TEST(EntryForm, ALineOfAnotherDocumentIsNeverStoredWithoutItsHeadersTotals)
{
    EntryFixture f;
    f.statement(u"$$$$"_s, u"20261210"_s, u"0001"_s, {{u"000000000001"_s, 2, 5000}});
    f.statement(u"$$$$"_s, u"20261210"_s, u"0002"_s, {{u"000000000001"_s, 1, 5000}});
    ASSERT_TRUE(f.company.db.exec(u"update supmast set smkumk = case smno when '0001' then 10000"
                                  " else 5000 end where site_member_mid = $1"_s,
                                  {f.company.mid}));
    TestEntryForm *w = f.open(12);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->shownDoc().number, u"0002"_s);
    korvo::ClientDataSet &lines = korvo::test::entry(*w).cdstDetail;
    korvo::MsgBoxScript script;
    ASSERT_TRUE(lines.append());
    const QStringList key = {f.company.mid, u"$$$$"_s, u"20261210"_s, u"0001"_s};
    for (int i = 0; i < 4; ++i)
        lines.fieldByName(w->kind().lineKey[i]).setValue(key[i]);
    lines.fieldByName(u"sdsno"_s).setValue(2);
    lines.fieldByName(u"stitem_stcode"_s).setValue(u"000000000001"_s);
    lines.fieldByName(u"sdqty"_s).setValue(3);
    lines.fieldByName(u"sdupr"_s).setValue(5000);
    ASSERT_TRUE(lines.post().ok());
    ASSERT_EQ(script.texts().size(), 1) << script.texts().join(u'|').toStdString();
    EXPECT_TRUE(script.texts().at(0).startsWith(u"전표 내역이 저장되지 않았습니다."_s));
    EXPECT_TRUE(script.texts().at(0).contains(u"합계를 함께 저장할 수 없습니다"_s));
    EXPECT_TRUE(w->hasUnsaved());
    EXPECT_EQ(f.value(u"select string_agg(smno || ':' || smkumk::integer || ':' || (select"
                      " count(*) from supdetail where supmast_site_member_mid = site_member_mid"
                      " and supmast_smno = smno), ',' order by smno) from supmast"
                      " where site_member_mid = $1"_s),
              u"0001:10000:1,0002:5000:1"_s);
    // Given up, nothing is left to store.
    lines.cancelUpdates();
    EXPECT_FALSE(w->hasUnsaved());
}
