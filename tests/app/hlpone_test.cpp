// The one-pick lookups against the local network: the list, the search, the chosen row handed
// back (also into the caller's edit boxes and datasets), and the add button.
#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/hlponeb.h"
#include "app/lookups/lookups.h"
#include "app/lookups/lookuptargets.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/data/providerconnection.h"
#include "platform/ui/msgbox.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include "platform/ui/datagrid.h"
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace {

// Runs `act` on the lookup dialog of that name once it shows (from inside its modal loop).
void whenOpen(const QString &formName, std::function<void(korvo::HlpOneDialog &)> act)
{
    // Queues itself again with a zero timer until the dialog is both found and visible, so it may
    // be called before the lookup opens. Name and action are captured by value because the retry
    // outlives this call. If the dialog never opens the retry goes on, so call it only when one is
    // expected.
    QTimer::singleShot(0, qApp, [formName, act] {
        auto *dialog = dynamic_cast<korvo::HlpOneDialog *>(korvo::findFormOrModule(formName));
        if (!dialog || !dialog->isVisible()) {
            whenOpen(formName, act);
            return;
        }
        act(*dialog);
    });
}

// Reads the current row at a position on screen. The dialog moves the sort column to the front, so
// the position has to be turned into the model's column number first.
QString cell(korvo::HlpOneDialog &d, int visualColumn)
{
    QTableView *grid = d.dgrdOne;
    const int logical = grid->horizontalHeader()->logicalIndex(visualColumn);
    return grid->model()->index(grid->currentIndex().row(), logical).data().toString();
}

// A member with customers "가나상사" (A1), "다라건설" (A2) and "마바자재" (A3) on member server 1,
// and a caller window frmInpEst with an edit box and an open dataset.
class HlpOne : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto &[code, name] :
             {std::pair{u"A1"_s, u"가나상사"_s}, std::pair{u"A2"_s, u"다라건설"_s},
              std::pair{u"A3"_s, u"마바자재"_s}})
            ASSERT_TRUE(
                m1.exec(u"insert into customer(member_mid, ccode, cname) values ($1, $2, $3)"_s,
                        {mid, code, name}));
        ASSERT_TRUE(korvo::test::openAsMember(ctx.SQLConnection, mid, net().member1));
        caller.setObjectName(u"frmInpEst"_s);
        edtSetName = new QLineEdit(&caller);
        edtSetName->setObjectName(u"edtSetName"_s);
        cdstMast = new korvo::ClientDataSet(&caller);
        cdstMast->setObjectName(u"cdstMast"_s);
        // Opens cdstMast on customer A1, the value a cancelled pick must leave in the record.
        ASSERT_TRUE(
            korvo::pCdsOpenSql(
                *cdstMast, &scki, u"dstpFind1"_s, {}, {},
                u"select member_mid, ccode, cname from customer where member_mid = :m and ccode = 'A1'"_s,
                {u"m"_s}, {korvo::FieldType::Text}, {mid}, {true})
                .ok());
        // fields, headers and widths run in parallel: cname has the header 거래처명 and width 200.
        // cname comes first, so the search starts out on the name.
        args.sql = u"select cname, ccode from customer where member_mid = :mid"_s;
        args.params = {mid};
        args.fields = u"cname;ccode"_s;
        args.headers = u"거래처명;코드"_s;
        args.widths = u"200;60"_s;
    }

    QString mid = uniqueId(u"hl"_s);
    PgSession m1{net().member1};
    korvo::AppContext ctx{korvo::ServerSettings::load(net().settingsFile)};
    // An alias into ctx, so ctx has to stay declared before it.
    korvo::ProviderConnection &scki = ctx.sckiTotal;
    korvo::test::FakeHost host{ctx};
    // Parent of the edit box and the dataset created in SetUp, which are deleted along with it.
    QWidget caller;
    QLineEdit *edtSetName = nullptr;
    korvo::ClientDataSet *cdstMast = nullptr;
    korvo::HlpOneArgs args;
};

}   // namespace

TEST_F(HlpOne, PickAnswersTheRowUnderTheSearch)
{
    // Goes into the search box before the dialog shows and places the list on the first name from
    // "다" on, 다라건설.
    args.searchText = u"다"_s;
    whenOpen(u"frmHlpOne"_s, [this](korvo::HlpOneDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"조회"_s);
        EXPECT_FALSE(d.sbtnInput->isVisible());
        EXPECT_EQ(d.edtSearch->text(), u"다"_s);
        EXPECT_EQ(cell(d, 0), u"다라건설"_s);
        // These follow the position in args.fields, not the meaning: the first field, the name,
        // lands in gsColCodeFields and the second, the code, in gsColNameFields.
        EXPECT_EQ(d.gsColCodeFields, u"cname"_s);
        EXPECT_EQ(d.gsColNameFields, u"ccode"_s);
        // A second call while the dialog is open does nothing.
        korvo::HlpOneArgs again;
        // This statement would fail if it ran, so an ok result shows that the second call returned
        // before reaching the server.
        again.sql = u"select error"_s;
        auto second = korvo::fHlpOne(ctx, host, again);
        EXPECT_TRUE(second.ok());
        EXPECT_FALSE(second.ok() && second.value()) << "nothing chosen by the second call";
        // Ends the outer lookup. Without it the call below would stay in its modal loop.
        d.sbtnSelect->click();
    });
    auto done = korvo::fHlpOne(ctx, host, args);
    ASSERT_TRUE(done.ok()) << qPrintable(done.error().text());
    // Two levels are checked: ok() says the lookup worked, and the optional inside says whether a
    // row was chosen.
    ASSERT_TRUE(done.value()) << "a choice is told from a cancel";
    EXPECT_EQ(done.value()->value(u"cname"_s), u"다라건설"_s);
    EXPECT_EQ(done.value()->value(u"ccode"_s), u"A2"_s);
}

TEST_F(HlpOne, SearchFollowsTheSortColumnAndKeys)
{
    whenOpen(u"frmHlpOne"_s, [](korvo::HlpOneDialog &d) {
        EXPECT_EQ(cell(d, 0), u"가나상사"_s) << "an empty search starts at the first row";
        // No name starts with "라". In sort order it falls after 다라건설 and before 마바자재, so the list
        // goes to 마바자재.
        d.edtSearch->setText(u"라"_s);
        EXPECT_EQ(cell(d, 0), u"마바자재"_s) << "nearest row at or after the text";
        // The key goes to the search box, yet it moves the current row of the list one up.
        QTest::keyClick(d.edtSearch, Qt::Key_Up);
        EXPECT_EQ(cell(d, 0), u"다라건설"_s);
        // The second column becomes the first and the sort field.
        d.dgrdOne->horizontalHeader()->sectionClicked(1);
        // Model column 1, the code, now stands at position 0, so from here on cell(d, 0) reads
        // codes.
        EXPECT_EQ(d.dgrdOne->horizontalHeader()->logicalIndex(0), 1);
        // The same box now searches codes; by name this text would not lead to A3.
        d.edtSearch->setText(u"A3"_s);
        EXPECT_EQ(cell(d, 0), u"A3"_s);
        // Enter in the search box chooses the current row, as the select button does.
        QTest::keyClick(d.edtSearch, Qt::Key_Return);
    });
    auto picked = korvo::fHlpOne(ctx, host, args);
    ASSERT_TRUE(picked.ok() && picked.value());
    EXPECT_EQ(picked.value()->value(u"ccode"_s), u"A3"_s);
}

TEST_F(HlpOne, CancelEmptyListAndErrors)
{
    // Stays in place over the three parts below, so the last check covers cancel, empty list and
    // SQL error together.
    korvo::MsgBoxScript boxes;
    whenOpen(u"frmHlpOne"_s, [](korvo::HlpOneDialog &d) { d.sbtnExit->click(); });
    auto cancelled = korvo::fHlpOne(ctx, host, args);
    ASSERT_TRUE(cancelled.ok());
    EXPECT_FALSE(cancelled.value()) << "a cancel is told from a choice";

    // An empty list opens empty; picking hands back empty texts.
    args.params = {uniqueId(u"no"_s)};
    whenOpen(u"frmHlpOne"_s, [](korvo::HlpOneDialog &d) {
        EXPECT_EQ(d.dgrdOne->model()->rowCount(), 0);
        d.sbtnSelect->click();
    });
    auto empty = korvo::fHlpOne(ctx, host, args);
    ASSERT_TRUE(empty.ok());
    // Accepts either outcome, no choice or a row with an empty name, since a null QString equals
    // an empty one.
    EXPECT_EQ(empty.value() ? empty.value()->value(u"cname"_s) : QString(), QString());

    // An SQL error reaches the caller before anything shows.
    args.sql = u"select nosuch from customer"_s;
    // No whenOpen is queued here, because no dialog will show and the retry would never end.
    EXPECT_FALSE(korvo::fHlpOne(ctx, host, args).ok());
    EXPECT_EQ(korvo::findFormOrModule(u"frmHlpOne"_s), nullptr);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(HlpOne, AddButtonOpensTheEntryWindowAndRefreshes)
{
    korvo::MsgBoxScript boxes;
    // Answers the question that the add button asks before it opens the entry window.
    boxes.answer(korvo::IDYES);
    const QString member = mid;
    args.inputFormName = u"frmCust"_s;
    args.inputFormCaption = u"거래처 등록"_s;
    // Stands in for the entry window. Once its loop runs, it adds customer A4 through a session of
    // its own and accepts, so the new row can reach the dialog only by a fresh read of the list.
    args.inputFormClass = [member](QWidget *parent) -> QWidget * {
        auto *w = new QDialog(parent);
        // With w as its context, the timer is dropped if the window is deleted first.
        QTimer::singleShot(0, w, [w, member] {
            PgSession db(net().member1);
            db.exec(
                u"insert into customer(member_mid, ccode, cname) values ($1, 'A4', '사아상회')"_s,
                {member});
            w->accept();
        });
        return w;
    };
    whenOpen(u"frmHlpOne"_s, [](korvo::HlpOneDialog &d) {
        EXPECT_TRUE(d.sbtnInput->isVisible());
        EXPECT_EQ(d.dgrdOne->model()->rowCount(), 3);
        // The click returns after the entry window has closed and the list has been read again, so
        // the count goes from 3 to 4 on the next line.
        d.sbtnInput->click();
        EXPECT_EQ(d.dgrdOne->model()->rowCount(), 4);
        d.edtSearch->setText(u"사"_s);
        d.sbtnSelect->click();
    });
    auto picked = korvo::fHlpOne(ctx, host, args);
    ASSERT_TRUE(picked.ok() && picked.value());
    EXPECT_EQ(boxes.texts(), QStringList{u"새로운 코드를 추가 하시겠습니까?"_s});
    // value(0) gives a default entry when no box was shown, so this fails as a check instead of
    // reading past the end.
    EXPECT_EQ(boxes.shown().value(0).caption, u"입력 화면을 실행합니다."_s);
    EXPECT_EQ(picked.value()->value(u"cname"_s), u"사아상회"_s);
}

TEST_F(HlpOne, BaseServerLookup)
{
    // Set for the whole process, not just for this test.
    qputenv("KORVO_SETTINGS", net().settingsFile.toUtf8());
    korvo::SignInState state;
    state.gsBaseHost = u"korvo-base"_s;
    state.login = korvo::test::memberLogin(mid, net().member1);
    const QString eno = uniqueId(u"5"_s, 12);
    PgSession base(net().base);
    ASSERT_TRUE(
        base.exec(u"insert into enter(member_mid, eno, ename) values ($1, $2, '중앙상사')"_s,
                  {mid, eno}));
    korvo::HlpOneArgs central;
    central.sql = u"select member_mid, eno from enter where member_mid = :d"_s;
    central.params = {mid};
    // Here the field names are split by a slash, elsewhere by a semicolon; the lookup accepts
    // both, as the eno read back below shows.
    central.fields = u"member_mid/eno"_s;
    central.headers = u"회원;사업자번호"_s;
    central.widths = u"100;100"_s;
    // A form name without an inputFormClass: the add button stays hidden.
    central.inputFormName = u"frmCust"_s;
    whenOpen(u"frmHlpOneB"_s, [](korvo::HlpOneDialog &d) {
        EXPECT_FALSE(d.sbtnInput->isVisible());
        auto &b = static_cast<korvo::TfrmHlpOneB &>(d);
        // This dialog has a connection of its own, already open while the list shows.
        EXPECT_TRUE(b.SQLConnection.connected());
        d.sbtnSelect->click();
    });
    ctx.signIn = state;
    auto done = korvo::fHlpOneB(ctx, host, central);
    ASSERT_TRUE(done.ok()) << qPrintable(done.error().text());
    ASSERT_TRUE(done.value());
    EXPECT_EQ(done.value()->value(u"eno"_s), eno);

    // With the base host out of reach the call answers an error and no dialog opens, so no action
    // is queued for it.
    ctx.signIn.gsBaseHost = u"korvo-down"_s;
    EXPECT_FALSE(korvo::fHlpOneB(ctx, host, central).ok());
}

// The lookup hands the chosen row back; a cancel answers nothing and the caller's boxes and
// record keep what they held.
TEST_F(HlpOne, PickAnswersTheRowAndACancelNothing)
{
    args.searchText = u"마"_s;
    whenOpen(u"frmHlpOne"_s, [](korvo::HlpOneDialog &d) { d.sbtnSelect->click(); });
    const korvo::LookupPick picked = korvo::fHlpOne(ctx, host, args);
    ASSERT_TRUE(picked.ok()) << qPrintable(picked.error().text());
    ASSERT_TRUE(picked.value().has_value());
    EXPECT_EQ(picked.value()->value(u"cname"_s), u"마바자재"_s);
    EXPECT_EQ(picked.value()->value(u"CCODE"_s), u"A3"_s) << "field names ignore case";
    // has() lets a caller tell a column missing from the row from one that is empty.
    EXPECT_FALSE(picked.value()->has(u"nosuch"_s));

    whenOpen(u"frmHlpOne"_s, [](korvo::HlpOneDialog &d) { d.sbtnExit->click(); });
    const korvo::LookupPick cancelled = korvo::fHlpOne(ctx, host, args);
    ASSERT_TRUE(cancelled.ok());
    EXPECT_FALSE(cancelled.value().has_value());

    // Each case runs twice, once into an edit box and once into a dataset record, from the same
    // starting values.
    struct Case
    {
        const char *what;
        bool choose;
        QString box, column;   // the box and the record's column afterwards
        bool chosen;
    } cases[] = {
        {"cancel", false, u"old"_s, u"A1"_s, false},
        {"choose", true, u"마바자재"_s, u"A3"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edtSetName->setText(u"old"_s);
        // Drops an edit still pending on the record, so the case starts from the stored code A1.
        cdstMast->cancel();
        const bool choose = c.choose;
        whenOpen(u"frmHlpOne"_s, [choose](korvo::HlpOneDialog &d) {
            (choose ? d.sbtnSelect : d.sbtnExit)->click();
        });
        // Pairs a column of the chosen row with the box that takes it. On a cancel the box keeps
        // "old".
        const auto intoBox = korvo::pickInto(ctx, host, args, {{u"cname"_s, edtSetName}});
        ASSERT_TRUE(intoBox.ok());
        EXPECT_EQ(intoBox.value(), c.chosen);
        EXPECT_EQ(edtSetName->text(), c.box);

        // whenOpen acts on one dialog only, so the second lookup needs its own.
        whenOpen(u"frmHlpOne"_s, [choose](korvo::HlpOneDialog &d) {
            (choose ? d.sbtnSelect : d.sbtnExit)->click();
        });
        const auto intoRecord =
            korvo::pickIntoRecord(ctx, host, args, *cdstMast, {{u"ccode"_s, u"ccode"_s}});
        ASSERT_TRUE(intoRecord.ok()) << qPrintable(intoRecord.error().text());
        EXPECT_EQ(cdstMast->findField(u"ccode"_s).asString(), c.column);
        // A choice puts the dataset into edit state with A3 not yet posted; after a cancel it is
        // not in edit state.
        EXPECT_EQ(cdstMast->state() == korvo::ClientDataSet::State::Edit, c.chosen)
            << "a chosen row is left for the caller to post";
    }
}

// Every named lookup's list reads on the member's server with its own columns.
TEST_F(HlpOne, CatalogListsOpen)
{
    korvo::SignInState signIn;
    signIn.gsMemberId = mid;
    signIn.gsBaseDbAddress = u"base"_s;
    using korvo::Lookup;
    // The lookups are listed by hand, so a new one is tested only once it is added here.
    for (Lookup which : {Lookup::Customer, Lookup::Warehouse, Lookup::WarehouseInUse, Lookup::User,
                         Lookup::Bank, Lookup::TaxOffice, Lookup::MaterialClass, Lookup::Material,
                         Lookup::PaymentTerms, Lookup::DeliveryTerms}) {
        SCOPED_TRACE(int(which));
        const korvo::HlpOneArgs list = korvo::lookupArgs(which, signIn);
        korvo::ClientDataSet rows;
        // Runs the list's SQL without a dialog, which is enough to find a wrong table, column or
        // parameter.
        auto opened = korvo::openWithValues(rows, scki, u"dstpFind6"_s, list.sql, list.params);
        ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().text());
        for (const QString &field : korvo::hlpOneFields(list.fields))
            EXPECT_TRUE(rows.findField(field).isValid()) << qPrintable(field);
        // One header for each field, or the titles would stand over the wrong columns.
        EXPECT_EQ(list.headers.split(u';').size(), korvo::hlpOneFields(list.fields).size());
    }
}

// The customer list shows each business number whole: a column too narrow for its values grows,
// and the dialog with it.
TEST_F(HlpOne, CustomerListShowsBusinessNumbersWhole)
{
    // Sets the number on the member's three customers, so the first row has one whichever customer
    // sorts first.
    ASSERT_TRUE(
        m1.exec(u"update customer set cno = '214-81-10040' where member_mid = $1"_s, {mid}));
    korvo::SignInState signIn;
    signIn.gsMemberId = mid;
    korvo::HlpOneArgs list = korvo::lookupArgs(korvo::Lookup::Customer, signIn);
    bool checked = false;
    whenOpen(u"frmHlpOne"_s, [&checked](korvo::HlpOneDialog &d) {
        QTableView *grid = d.dgrdOne;
        const QString number = grid->model()->index(0, 2).data().toString();
        EXPECT_EQ(number, u"214-81-10040"_s);
        // The text's own width plus 4 pixels is the least the column may have.
        EXPECT_GE(grid->columnWidth(2), grid->fontMetrics().horizontalAdvance(number) + 4);
        // QTableView declares sizeHintForColumn protected, while it is public in
        // QAbstractItemView, hence the cast.
        EXPECT_GE(grid->columnWidth(2),
                  static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(2));
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "every column in view";
        // Shows that the checks above ran, since the lookup's own result here is just a cancel.
        checked = true;
        d.sbtnExit->click();
    });
    ASSERT_TRUE(korvo::fHlpOne(ctx, host, list).ok());
    EXPECT_TRUE(checked);
}
