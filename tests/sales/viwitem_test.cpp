// The material picker against the local network: collecting quantities in both modes, the
// price choice, searching and the empty transfer.
#include "app/core/appcontext.h"
#include "app/lookups/hlponedialog.h"
#include "app/print/printchoice.h"
#include "platform/data/serversettings.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "sales/viwitem.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace korvo {
namespace {

// Drives the material picker with the rows of one test member and checks the pick list that the
// quantities build up. SetUp writes three materials, a customer and that customer's prices, then
// opens the application's own connection as the same member. A test hands the picker its arguments
// with setTransferArgs(), moves a list to a material with go(), sets a quantity and compares the
// text that pick() answers. A message or dialog is dealt with inside the call that opens it, so
// its script or timer has to be ready beforehand.
class ViwItem : public ::testing::Test
{
protected:
    // A failed ASSERT here ends the setup, and GoogleTest then skips the test body, so no test
    // runs on half of the rows.
    void SetUp() override
    {
        ASSERT_TRUE(m1.ok()) << qPrintable(m1.error());
        const char *rows[][5] = {{"000000000001", "시멘트", "40kg", "포", "4500"},
                                 {"000000000002", "모래's", "1㎥", "㎥", "30000"},
                                 {"000000000003", "철근", "D10", "톤", "900000"}};
        // One number fills three prices that differ by 1, so a result tells which price column was
        // read: material 1 has mesupr 4500, mepupr 4501 and meupr1 4502.
        for (const auto &r : rows)
            ASSERT_TRUE(m1.exec(u"insert into meitem (member_mid, stitem_stcode, stname, stsize, "
                                "stunit, mesupr, mepupr, meupr1, meicode) values ($1, $2, $3, $4, "
                                "$5, $6::numeric, $6::numeric + 1, $6::numeric + 2, '000')"_s,
                                {mid, QString::fromUtf8(r[0]), QString::fromUtf8(r[1]),
                                 QString::fromUtf8(r[2]), QString::fromUtf8(r[3]),
                                 QString::fromUtf8(r[4])}))
                << qPrintable(m1.error());
        ASSERT_TRUE(m1.exec(u"insert into customer (member_mid, ccode, cname, cno) values "
                            "($1, 'C001', '대한건설', '111-11-11111')"_s,
                            {mid}));
        // 4000 and 4200 match none of material 1's member prices, so a customer price in a result
        // cannot pass for a member price.
        ASSERT_TRUE(m1.exec(u"insert into custupr (customer_member_mid, cuscode, stitem_stcode, "
                            "customer_ccode, cuupr1, cuupr7) values ($1, '$$$$', '000000000001', "
                            "'C001', 4000, 4200)"_s,
                            {mid}));
        ASSERT_TRUE(korvo::test::openAsMember(ctx.SQLConnection, mid, net().member1));
        ctx.signIn.gsMemberId = mid;
        ctx.signIn.gsUserId = u"U1"_s;
        ctx.signIn.gsUprNames = uprNamesFrom({});
    }

    // Writes each picked row as number:material x quantity @ price = amount, with only the last
    // digit of the material code. 2.5 of material 3 at 900001 gives 1:3x2.5@900001=2250002.5. An
    // empty pick list gives an empty text.
    QString pick()
    {
        QStringList out;
        ClientDataSet &p = picker.cdstStItemT;
        for (p.first(); !p.eof(); p.next())
            out << p.fieldByName(u"tmseq"_s).asString() + u":"_s
                       + p.fieldByName(u"tmstcode"_s).asString().right(1) + u"x"_s
                       + p.fieldByName(u"tmqty"_s).asDecimal().toText() + u"@"_s
                       + p.fieldByName(u"tmupr"_s).asDecimal().toText() + u"="_s
                       + p.fieldByName(u"tmkumk"_s).asDecimal().toText();
        return out.join(u' ');
    }

    // setQuantity() works on the list's current row, so the tests assert that the material was
    // found before they set a quantity.
    bool go(ClientDataSet &list, const QString &stcode)
    {
        return list.locate(u"stitem_stcode"_s, {stcode});
    }

    // Members are built in this order and destroyed in reverse. The host refers to ctx and the
    // picker is given both, so each has to stay below what it uses.
    PgSession m1{net().member1};
    QString mid = uniqueId(u"vi"_s);
    AppContext ctx{ServerSettings::load(net().settingsFile)};
    test::FakeHost host{ctx};
    TfrmViwItem picker{ctx, host};
};

// Picked rows are numbered in the order the quantities are set, not in the list's order. Removing
// one does not renumber the rest: material 1 keeps number 2 after material 3 is gone.
TEST_F(ViwItem, QuantitiesMakeChangeAndRemovePickRows)
{
    ViwItemArgs args;
    args.priceColumn = 1;   // the window that opened it chose the second price
    picker.setTransferArgs(args);
    // The price index counts from 0, so 1 is the second entry and leads to mepupr.
    EXPECT_EQ(picker.cb2->currentText(), u"공시단가"_s);
    EXPECT_EQ(picker.priceField(), u"mepupr"_s);
    EXPECT_EQ(picker.cdstMeItem.recordCount(), 3);

    ASSERT_TRUE(go(picker.cdstMeItem, u"000000000003"_s));
    ASSERT_TRUE(picker.setQuantity(u"2.5"_s));
    ASSERT_TRUE(go(picker.cdstMeItem, u"000000000001"_s));
    ASSERT_TRUE(picker.setQuantity(u"10"_s));
    EXPECT_EQ(pick(), u"1:3x2.5@900001=2250002.5 2:1x10@4501=45010"_s);
    EXPECT_EQ(picker.cdstMeItem.fieldByName(u"calkumk"_s).asDecimal(), Decimal(45010));

    // A new quantity replaces the old one; 0 removes the row.
    ASSERT_TRUE(picker.setQuantity(u"3"_s));
    ASSERT_TRUE(go(picker.cdstMeItem, u"000000000003"_s));
    ASSERT_TRUE(picker.setQuantity(u"0"_s));
    EXPECT_EQ(pick(), u"2:1x3@4501=13503"_s);
}

// A picker opened for a slip with a customer (an estimate's, an order's) opens on the member's
// materials, which it lists; after a click on either mode the keys typed go to the quantity of
// the list's current row, not into the search box.
TEST_F(ViwItem, OpensOnTheMembersMaterialsAndKeysAfterAModeClickAreQuantities)
{
    ViwItemArgs args;
    args.customer = u"C001"_s;
    picker.show();
    // focusWidget() answers only for the active window, so the picker is shown and made active
    // before the focus is checked.
    QApplication::setActiveWindow(&picker);
    picker.setTransferArgs(args);
    EXPECT_TRUE(picker.rbtnMeitem->isChecked());
    EXPECT_EQ(picker.cdstMeItem.recordCount(), 3);
    ASSERT_TRUE(go(picker.cdstMeItem, u"000000000002"_s));
    // The material mode is already on, so the customer mode goes first: both clicks then change
    // the mode, and the last one brings back the member's list.
    for (QRadioButton *mode : {picker.rbtnCustitem, picker.rbtnMeitem}) {
        // A radio button takes clicks only on its mark and label, so the point lies near the left
        // edge; the middle of a wide button may be empty.
        QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(8, mode->height() / 2));
        EXPECT_TRUE(mode->isChecked());
    }
    ASSERT_TRUE(go(picker.cdstMeItem, u"000000000002"_s));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), picker.dgrdStitem)
        << qPrintable(QApplication::focusWidget()->objectName());
    const QModelIndex at = picker.dgrdStitem->currentIndex();
    EXPECT_TRUE(at.isValid() && (at.flags() & Qt::ItemIsEditable))
        << at.row() << "," << at.column();
    QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
    // The focus is asked for again, since the first key may have moved it into the cell's editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(picker.edtSearch->text(), QString());
    // Finds the row again, so the check does not depend on where Return left the cursor.
    ASSERT_TRUE(go(picker.cdstMeItem, u"000000000002"_s));
    EXPECT_EQ(picker.cdstMeItem.fieldByName(u"icalqty"_s).asString(), u"7"_s);
}

// Quantities typed into the list: below zero or beyond what a slip's quantity holds is refused
// with a message, and the pick list keeps what it had.
TEST_F(ViwItem, QuantityBeyondWhatASlipHoldsIsRefused)
{
    picker.setTransferArgs({});
    ASSERT_TRUE(go(picker.cdstMeItem, u"000000000001"_s));
    ASSERT_TRUE(picker.setQuantity(u"5"_s));
    const QString before = pick();
    QAbstractItemModel *model = picker.dgrdStitem->model();
    ASSERT_NE(model, nullptr);
    // recNo() counts from 1, the model's rows from 0.
    const QModelIndex cell =
        model->index(picker.cdstMeItem.recNo() - 1, picker.dgrdStitem->columnIndex(u"icalqty"_s));
    ASSERT_TRUE(cell.isValid());
    struct Case
    {
        const char16_t *typed, *message;
    };
    // The second text has 16 digits, one more than the message allows.
    const Case cases[] = {
        {u"-7", u"'-7' : 0보다 작은 수는 입력할 수 없습니다."},
        {u"9999999999999999",
         u"'9999999999999999' : 입력할 수 있는 숫자는 정수부 15자리까지입니다."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        // Each case has its own script, so texts() holds that case's message alone.
        MsgBoxScript script;
        EXPECT_FALSE(model->setData(cell, QString::fromUtf16(c.typed), Qt::EditRole));
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf16(c.message)});
        EXPECT_EQ(pick(), before);
        EXPECT_EQ(picker.cdstMeItem.fieldByName(u"icalqty"_s).asString(), u"5"_s);
    }
}

// The same material picked first at a member price and then at a customer price ends as one row:
// the 5 gives way to 4 x 4200 = 16800.
TEST_F(ViwItem, CustomerPricesReplaceTheMemberPrice)
{
    picker.setTransferArgs({});
    ASSERT_TRUE(go(picker.cdstMeItem, u"000000000001"_s));
    ASSERT_TRUE(picker.setQuantity(u"5"_s));

    picker.rbtnCustitem->setChecked(true);
    EXPECT_EQ(picker.cb2->count(), 7);
    // Before a customer is given, the customer list may be closed or open without rows; either
    // passes.
    EXPECT_FALSE(picker.cdstCuItem.isActive() && !picker.cdstCuItem.isEmpty());
    picker.edtCustCode->setText(u"C001"_s);
    EXPECT_EQ(picker.edtCustName->text(), u"대한건설"_s);
    ASSERT_TRUE(picker.loadCustomerPrices(false).ok());
    ASSERT_EQ(picker.cdstCuItem.recordCount(), 1);
    // Entry 6, counted from 0, is the seventh price, so upr7 shows the 4200 written as cuupr7.
    picker.cb2->setCurrentIndex(6);   // 납품단가
    EXPECT_EQ(picker.priceField(), u"upr7"_s);
    ASSERT_TRUE(picker.setQuantity(u"4"_s));
    EXPECT_EQ(pick(), u"1:1x4@4200=16800"_s);
}

// The customer lookup's add button makes the customer window through the host (it used to ask
// and then open nothing).
TEST_F(ViwItem, CustomerLookupOffersTheCustomerWindow)
{
    host.forms().add(u"frmInpCust"_s, [](AppContext &, FormHost &, QWidget *parent) {
        auto *w = new QWidget(parent);
        w->setObjectName(u"frmInpCust"_s);
        return w;
    });
    picker.setTransferArgs({});
    picker.rbtnCustitem->setChecked(true);
    QString made;
    bool buttonShown = false;
    // The lookup runs inside click(), so the check has to come from the event loop. It posts
    // itself again until the dialog is there.
    std::function<void()> whenOpen = [&] {
        auto *d = dynamic_cast<HlpOneDialog *>(findOpenDialog(u"frmHlpOne"_s));
        if (!d) {
            QTimer::singleShot(0, whenOpen);
            return;
        }
        buttonShown = d->sbtnInput->isVisible();
        if (d->gtInputFormClass) {
            // Made without a parent, so the unique_ptr is its only owner.
            std::unique_ptr<QWidget> w(d->gtInputFormClass(nullptr));
            made = w ? w->objectName() : QString();
        }
        // Closes the lookup, which lets click() below return.
        d->sbtnExit->click();
    };
    QTimer::singleShot(0, whenOpen);
    picker.btnCustHelp->click();
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(made, u"frmInpCust"_s);
}

// Every column of the list is wide enough for its longest value: a unit of four letters, a long
// size and a large price show whole.
TEST_F(ViwItem, ColumnsShowTheirLongestValues)
{
    ASSERT_TRUE(m1.exec(u"insert into meitem (member_mid, stitem_stcode, stname, stsize, stunit, "
                        "mesupr, mepupr, meupr1, meicode) values ($1, '000000000004', '방수시트', "
                        "'1.5T 1000X20000 고분자계열', 'ROLL', 88888888, 88888888, 88888888, "
                        "'001')"_s,
                        {mid}));
    picker.setTransferArgs({});
    ASSERT_EQ(picker.cdstMeItem.recordCount(), 4);
    DataGrid *grid = picker.dgrdStitem;
    QAbstractItemModel *model = grid->model();
    ASSERT_TRUE(model);
    // The cell's text margins, as the list's delegate keeps them on both sides.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data().toString();
            // The text and both margins have to fit: 60 pixels of text with a margin of 3 need a
            // column of at least 66.
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(text) + 2 * margin,
                      grid->columnWidth(c))
                << qPrintable(text);
        }
    }
}

TEST_F(ViwItem, SearchAndEmptyTransfer)
{
    ViwItemArgs byName;
    byName.nameSearch = u"철"_s;
    picker.setTransferArgs(byName);
    EXPECT_EQ(picker.cdstMeItem.recordCount(), 1);

    // An apostrophe is only a character of the text.
    ASSERT_TRUE(picker.searchByName(u"래'"_s).ok());
    // The text typed is the middle of the name, so the search matches inside names and not only at
    // their start.
    ASSERT_EQ(picker.cdstMeItem.recordCount(), 1);
    EXPECT_EQ(picker.cdstMeItem.fieldByName(u"stname"_s).asString(), u"모래's"_s);

    picker.btnSearchClick();   // "전체조회"
    EXPECT_EQ(picker.cdstMeItem.recordCount(), 3);
    // The picker is not shown in this test, so isVisible() would be false in either case;
    // isVisibleTo() tells whether the button itself is hidden.
    EXPECT_FALSE(picker.btnSearch->isVisibleTo(&picker));

    MsgBoxScript script;
    // The answer is set first, because the question is asked and answered within btnTranClick().
    script.answer(IDNO);
    picker.btnTranClick();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].caption, u"검색 화면을 종료 하겠습니까?"_s);
    EXPECT_TRUE(picker.cdstMeItem.isActive());   // No keeps the window open
}

}   // namespace
}   // namespace korvo
