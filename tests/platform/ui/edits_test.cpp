#include "platform/ui/displayformat.h"
#include "platform/ui/edits.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/msgbox.h"

#include "tests/support/spinpress.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

TEST(DisplayFormat, MasksOfTheWindows)
{
    struct Case
    {
        QString number, mask, shown;
    };
    const Case cases[] = {
        {u"1234567"_s, u"###,###,###,##0"_s, u"1,234,567"_s},
        {u"0"_s, u"###,###,###,##0"_s, u"0"_s},
        {u"0"_s, u"###,###,###,###"_s, QString()},
        {u"0.00"_s, u"#,###"_s, QString()},
        {u"-1234.5"_s, u"###,###,###,##0"_s, u"-1,235"_s},   // half away from zero
        {u"-0.4"_s, u"###,###,###,##0"_s, u"0"_s},           // no "-0"
        {u"999.5"_s, u"#,##0"_s, u"1,000"_s},
        {u"1234.5"_s, u"#,##0.##"_s, u"1,234.5"_s},
        {u"1234.005"_s, u"#,##0.##"_s, u"1,234.01"_s},
        {u"3"_s, u"#,##0.##"_s, u"3"_s},
        {u"2.5"_s, u"0.00"_s, u"2.50"_s},
        {u".5"_s, u"0.00"_s, u"0.50"_s},
        {u"123456789012345678"_s, u"###,###,###,##0"_s, u"123,456,789,012,345,678"_s},
        {u"5"_s, u"#,##0원"_s, u"5원"_s},
        {u"-5"_s, u"#,##0;(#,##0);zero"_s, u"(5)"_s},
        {u"0"_s, u"#,##0;(#,##0);zero"_s, u"zero"_s},
        {QString(), u"###,##0"_s, QString()},
        {u"abc"_s, u"###,##0"_s, u"abc"_s},
        // quantities keep the decimals they have
        {u"2.5"_s, QString::fromUtf16(kQuantityFormat), u"2.5"_s},
        {u"3.000"_s, QString::fromUtf16(kQuantityFormat), u"3"_s},
        {u"0.25"_s, QString::fromUtf16(kQuantityFormat), u"0.25"_s},
        {u"-1234.125"_s, QString::fromUtf16(kQuantityFormat), u"-1,234.125"_s},
        {u"0"_s, QString::fromUtf16(kQuantityFormat), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(formatNumber(c.number, c.mask), c.shown)
            << c.number.toStdString() << " " << c.mask.toStdString();
        // The number shown, as plain numeric text, shows the same.
        const QString plain = roundedAsShown(c.number, c.mask);
        EXPECT_EQ(formatNumber(plain, c.mask), c.shown)
            << c.number.toStdString() << " " << c.mask.toStdString();
        EXPECT_FALSE(plain.contains(u','));
    }
    EXPECT_EQ(roundedAsShown(u"120771.5"_s, u"###,###,###,##0"_s), u"120772"_s);
    EXPECT_EQ(roundedAsShown(u"-1234.005"_s, u"#,##0.##"_s), u"-1234.01"_s);
    EXPECT_EQ(roundedAsShown(u"-0.4"_s, u"#,##0"_s), u"0"_s);
}

TEST(MaskDateEdit, ShowsPointsAndHoldsEightDigits)
{
    MaskDateEdit edit;
    struct Case
    {
        QString set, shown, held;
    };
    const Case cases[] = {
        {u"20261213"_s, u"2026.12.13"_s, u"20261213"_s},
        {u"19991231"_s, u"1999.12.31"_s, u"19991231"_s},
        {u"2026121"_s, u".."_s, QString()},   // not eight digits: cleared
        {QString(), u".."_s, QString()},
    };
    for (const Case &c : cases) {
        edit.setYmd(c.set);
        EXPECT_EQ(edit.text(), c.shown) << c.set.toStdString();
        EXPECT_EQ(edit.ymd(), c.held) << c.set.toStdString();
    }
    EXPECT_EQ(edit.displayText(), u"    .  .  "_s);

    // Typing digits fills the mask around the points.
    edit.show();
    edit.setFocus();
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, u"20240229"_s);
    EXPECT_EQ(edit.text(), u"2024.02.29"_s);
    EXPECT_EQ(edit.ymd(), u"20240229"_s);
}

TEST(DatePicker, RoundTripsYmd)
{
    DatePicker picker;
    EXPECT_EQ(picker.displayFormat(), u"yyyy.MM.dd"_s);
    EXPECT_TRUE(picker.setYmd(u"20240229"_s));
    EXPECT_EQ(picker.ymd(), u"20240229"_s);
    EXPECT_EQ(picker.text(), u"2024.02.29"_s);
    EXPECT_FALSE(picker.setYmd(u"20230229"_s));   // no such day: unchanged
    EXPECT_EQ(picker.ymd(), u"20240229"_s);
}

TEST(AmountEdit, FormattedOutsidePlainWhileTyping)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *amount = new AmountEdit(&window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(amount);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    other->setFocus();
    amount->setAmountText(u"1234567.00"_s);
    EXPECT_EQ(amount->text(), u"1,234,567"_s);
    amount->setFocus();
    EXPECT_EQ(amount->text(), u"1234567.00"_s);
    amount->selectAll();
    QTest::keyClicks(amount, u"-9876.5"_s);
    EXPECT_EQ(amount->amountText(), u"-9876.5"_s);
    other->setFocus();
    EXPECT_EQ(amount->text(), u"-9,877"_s);
    EXPECT_EQ(amount->amountText(), u"-9876.5"_s);

    amount->setDisplayFormat(u"###,###,###,###"_s);
    amount->setAmountText(u"0"_s);
    EXPECT_EQ(amount->text(), QString());
}

// The box takes what its column holds: the 16th digit before the point, or a minus sign where
// the limit refuses it, is refused with a message and the box keeps what it held.
TEST(AmountEdit, RefusesWhatItsLimitCannotHold)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *amount = new AmountEdit(&window);
    layout->addWidget(amount);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    amount->setFocus();
    MsgBoxScript script;
    QTest::keyClicks(amount, u"1234567890123456"_s);
    EXPECT_EQ(amount->amountText(), u"123456789012345"_s);
    EXPECT_EQ(amount->text(), u"123456789012345"_s);
    EXPECT_EQ(script.texts(),
              QStringList{
                  u"'1234567890123456' : 입력할 수 있는 숫자는 정수부 15자리까지입니다."_s});
    QTest::keyClicks(amount, u".75"_s);
    EXPECT_EQ(amount->amountText(), u"123456789012345.75"_s);

    FieldLimit quantity;
    quantity.nonNegative = true;
    amount->setLimit(quantity);
    amount->clear();
    amount->setAmountText(QString());
    QTest::keyClicks(amount, u"-7"_s);
    EXPECT_EQ(amount->amountText(), QString());
    EXPECT_EQ(script.texts().last(), u"'-7' : 0보다 작은 수는 입력할 수 없습니다."_s);
}

TEST(SpinEdit, RangeAndChanges)
{
    SpinEdit month(1, 12);
    int changes = 0;
    QObject::connect(&month, &QSpinBox::valueChanged, &month, [&] { ++changes; });
    month.setValue(13);
    EXPECT_EQ(month.value(), 12);
    month.setValue(3);
    EXPECT_EQ(changes, 2);
}

// A change handler that shows a message (a month its window could not read): the button is let
// go on the message, so the box never sees the release. One click steps once and gives one
// message; nothing steps by itself while the message shows or after it, whichever arrow.
TEST(SpinEdit, AMessageOnAStepEndsThePressOfTheArrow)
{
    for (QStyle::SubControl arrow : {QStyle::SC_SpinBoxDown, QStyle::SC_SpinBoxUp}) {
        const int step = arrow == QStyle::SC_SpinBoxUp ? 1 : -1;
        QWidget window;
        auto *month = new SpinEdit(1, 12, &window);
        month->setValue(6);
        month->resize(80, 24);
        window.resize(120, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QObject::connect(month, &QSpinBox::valueChanged, month,
                         [](int value) { showError(u"%1월을 읽지 못했습니다."_s.arg(value)); });
        test::RealBoxesOverSpin boxes(month);
        QTest::mousePress(month, Qt::LeftButton, {}, test::spinArrow(month, arrow));
        EXPECT_EQ(boxes.texts(), QStringList{u"%1월을 읽지 못했습니다."_s.arg(6 + step)});
        EXPECT_EQ(month->value(), 6 + step);
        test::holdTimePasses(month);
        test::holdTimePasses(month);
        EXPECT_EQ(month->value(), 6 + step);
        EXPECT_EQ(boxes.texts().size(), 1);
    }
}

// The same for a held arrow key: its release goes to the message too.
TEST(SpinEdit, AMessageOnAStepEndsAHeldKey)
{
    QWidget window;
    auto *month = new SpinEdit(1, 12, &window);
    month->setValue(6);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int changes = 0;
    QObject::connect(month, &QSpinBox::valueChanged, month, [&changes](int value) {
        // The key is held: the first step passes, its repeat meets the message.
        if (++changes > 1)
            showError(u"%1월을 읽지 못했습니다."_s.arg(value));
    });
    test::RealBoxesOverSpin boxes(month);
    QTest::keyPress(month, Qt::Key_Down);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(month, &repeat);
    EXPECT_EQ(boxes.texts(), QStringList{u"4월을 읽지 못했습니다."_s});
    test::holdTimePasses(month);
    test::holdTimePasses(month);
    EXPECT_EQ(month->value(), 4);
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST(UpperCaseInput, TypedLettersBecomeCapitalsWhereTheyAreTyped)
{
    QLineEdit box;
    setUpperCaseInput(&box);
    box.show();
    QTest::keyClicks(&box, u"demo1"_s);
    EXPECT_EQ(box.text(), u"DEMO1"_s);
    box.setCursorPosition(2);
    QTest::keyClicks(&box, u"x"_s);
    EXPECT_EQ(box.text(), u"DEXMO1"_s);
    EXPECT_EQ(box.cursorPosition(), 3);
    box.setText(u"set by code"_s);   // only typing is upper-cased
    EXPECT_EQ(box.text(), u"set by code"_s);
}

// Figures in boxes and grid cells narrower than the figure: the whole text, sign and leading
// digits, fits the box or cell in a smaller font; a figure that fits keeps the font.
namespace {

// How wide a line edit's text may be: the contents less the edit's own margins.
qreal lineEditTextWidth(QLineEdit &box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    return contents.width() - 4;
}

// The grid's delegate with the option it draws a cell with opened to the test.
class CellOption : public GridDelegate
{
public:
    using GridDelegate::GridDelegate;
    QStyleOptionViewItem option(QTableView &view, const QModelIndex &index, int width) const
    {
        QStyleOptionViewItem o;
        o.initFrom(&view);
        o.widget = &view;
        o.rect = QRect(0, 0, width, 22);
        initStyleOption(&o, index);
        return o;
    }
};

}   // namespace

TEST(Figures, ABoxOrCellNarrowerThanItsFigureShrinksTheFontAndShowsItWhole)
{
    const QString largest = u"-999,999,999,999,999"_s;
    FigureBox box;
    box.resize(90, 24);
    box.show();
    const qreal normal = box.font().pointSizeF();
    box.setText(u"4,100"_s);
    EXPECT_EQ(box.font().pointSizeF(), normal);
    box.setText(largest);
    EXPECT_EQ(box.text(), largest);
    EXPECT_LT(box.font().pointSizeF(), normal);
    EXPECT_LE(QFontMetricsF(box.font()).horizontalAdvance(largest), lineEditTextWidth(box));
    box.resize(400, 24);   // room again: the font it was given
    EXPECT_EQ(box.font().pointSizeF(), normal);

    QTableView view;
    QStandardItemModel model(1, 2);
    view.setModel(&model);
    model.setData(model.index(0, 0), u"-999999999999999"_s, Qt::EditRole);
    model.setData(model.index(0, 1), u"10526345"_s, Qt::EditRole);
    const GridColumn amount(u"amount"_s, u"금액"_s, 70, Qt::AlignRight | Qt::AlignVCenter,
                            u"###,###,###,###,##0"_s);
    const CellOption delegate([&amount](int) { return &amount; }, true, nullptr);
    for (const int width : {100, 200}) {
        SCOPED_TRACE(width);
        const QStyleOptionViewItem large = delegate.option(view, model.index(0, 0), width);
        EXPECT_EQ(large.text, largest);
        EXPECT_LE(QFontMetricsF(large.font).horizontalAdvance(large.text), width - 2);
        const QStyleOptionViewItem small = delegate.option(view, model.index(0, 1), width);
        EXPECT_EQ(small.text, u"10,526,345"_s);
        EXPECT_LE(QFontMetricsF(small.font).horizontalAdvance(small.text), width - 2);
        if (width == 200) {
            EXPECT_EQ(large.font.pointSizeF(), view.font().pointSizeF());
        } else {
            EXPECT_LT(large.font.pointSizeF(), view.font().pointSizeF());
        }
    }
}
