#pragma once

#include "platform/data/fieldlimit.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>

namespace korvo {

// Ids are typed in upper case: what the user types is shown and kept upper-cased, the cursor
// staying where it was; the input method is asked for Latin capitals.
void setUpperCaseInput(QLineEdit *edit);

// The date mask of the windows ("!9999.99.99;0; "): a date is kept as "yyyymmdd" text and
// shown and typed as "yyyy.mm.dd", blanks where nothing is typed.
inline constexpr char16_t kDateInputMask[] = u"0000.00.00; ";
// "yyyymmdd" shown as "yyyy.mm.dd"; any other text as it is.
QString maskedDate(const QString &ymd);
// The digits of a masked date text ("2024.12.  " gives "202412", an empty box "").
QString dateDigits(const QString &masked);

// The masked date box of the windows: shows "yyyy.mm.dd" (blanks where nothing is typed) and
// holds the date as "yyyymmdd" text, the way dates are stored. ymd() gives only the typed
// digits, so an empty box gives "" and a half-typed one its digits so far.
class MaskDateEdit : public QLineEdit
{
public:
    explicit MaskDateEdit(QWidget *parent = nullptr);
    QString ymd() const;
    // Shows an eight-digit date; anything else clears the box.
    void setYmd(const QString &ymd);

private:
    QString m_lastGood;   // the last real date (or empty box) shown
};

// A date picker with a calendar pop-up showing "yyyy.MM.dd"; ymd() gives "yyyymmdd".
class DatePicker : public QDateEdit
{
public:
    explicit DatePicker(QWidget *parent = nullptr);
    QString ymd() const;
    // An invalid text leaves the date unchanged and answers false.
    bool setYmd(const QString &ymd);
};

// A spin box for whole numbers (years, months, days), right-aligned; valueChanged comes with
// every typed digit, as the windows' change handlers expect. A modal window (a message shown by
// a change handler) ends a press of its arrows or keys at once: the button or key is let go on
// that window, so the box would otherwise go on stepping by itself.
class SpinEdit : public QSpinBox
{
public:
    explicit SpinEdit(int minimum = 0, int maximum = 9999, QWidget *parent = nullptr);
    void stepBy(int steps) override;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Runs the box's own handling of a press; a modal window opened by its step ends the press.
    void handlePress(const std::function<void()> &handle);
    void endPress();

    int m_heldKey = 0;           // the stepping key held down, 0 when none
    bool m_pressing = false;     // a press of an arrow or a key is being handled
    bool m_pressEnded = false;   // ... and a modal window ended it: it steps no more
};

// A box for money and quantities: shows the amount with a display format (default
// "###,###,###,##0") while it does not have the focus and the plain number while it is typed.
// amountText() is numeric text ("-1234.5"; "" when empty), without separators.
class AmountEdit : public QLineEdit
{
public:
    explicit AmountEdit(QWidget *parent = nullptr);

    QString amountText() const { return m_amount; }
    void setAmountText(const QString &numericText);
    // What the box takes (default: the widest amount a column holds). A typed number beyond it
    // is refused with the limit's message and the box keeps what it held.
    void setLimit(const FieldLimit &limit) { m_limit = limit; }
    const FieldLimit &limit() const { return m_limit; }
    void setDisplayFormat(const QString &mask);
    QString displayFormat() const { return m_mask; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void takeTyped();
    void showFormatted();

    QString m_amount;
    QString m_mask;
    FieldLimit m_limit = FieldLimit::defaultAmount();
};

// A read-only box of a figure (a total, a balance): right-aligned, and its whole text always
// shows: a text wider than the box is drawn in a smaller font (never below kShrinkFloor points),
// never scrolled so that its leading digits or its sign hide.
class FigureBox : public QLineEdit
{
public:
    explicit FigureBox(QWidget *parent = nullptr);
    static constexpr qreal kShrinkFloor = 5.0;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitText();

    QFont m_font;   // the font the box was given; a shrunk text starts from it
    bool m_fitting = false;
};

// The largest font, not above `font` and not below `floor` points, in which `text` is at most
// `width` pixels wide.
QFont fittingFont(const QString &text, const QFont &font, qreal width, qreal floor);

}   // namespace korvo
