#include "platform/ui/edits.h"

#include "platform/ui/displayformat.h"
#include "platform/ui/msgbox.h"

#include <QDate>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>

#include <utility>

using namespace Qt::StringLiterals;

namespace korvo {

void setUpperCaseInput(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            // Replaced as typing replaces a selection, not set: the box stays typed into
            // (isModified), which is what tells a typed code from one the program put there.
            edit->selectAll();
            edit->insert(upper);
            edit->setCursorPosition(cursor);
        }
    });
    edit->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
}

QString maskedDate(const QString &ymd)
{
    static const QRegularExpression eightDigits(u"^\\d{8}$"_s);
    if (!eightDigits.match(ymd).hasMatch())
        return ymd;
    return ymd.left(4) + u'.' + ymd.mid(4, 2) + u'.' + ymd.mid(6, 2);
}

QString dateDigits(const QString &masked)
{
    QString digits;
    for (QChar c : masked) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

MaskDateEdit::MaskDateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Digits optional, so the box can be cleared; the points are fixed.
    setInputMask(QString::fromUtf16(kDateInputMask));
    // A box left with no real date ("2026.13.40", half a date) says so and goes back to the
    // last date it held, before anyone reading the box on leaving sees it.
    const auto real = [](const QString &digits) {
        return digits.isEmpty() || QDate::fromString(digits, u"yyyyMMdd"_s).isValid();
    };
    // A date set by the program counts at once, a typed one when the box is left.
    connect(this, &QLineEdit::textChanged, this, [this, real] {
        if (!isModified() && real(ymd()))
            m_lastGood = ymd();
    });
    connect(this, &QLineEdit::editingFinished, this, [this, real] {
        const QString digits = ymd();
        if (real(digits)) {
            m_lastGood = digits;
            return;
        }
        const QString typed = text();
        setText(maskedDate(m_lastGood));
        showMessage(u"'"_s + typed.trimmed() + u"' : 올바른 날짜가 아닙니다."_s);
    });
}

QString MaskDateEdit::ymd() const
{
    return dateDigits(text());
}

void MaskDateEdit::setYmd(const QString &ymd)
{
    const QString t = ymd.trimmed();
    const QString shown = maskedDate(t);
    if (shown == t) {
        clear();
        return;
    }
    setText(shown);
}

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(QDate::currentDate(), parent)
{
    setDisplayFormat(u"yyyy.MM.dd"_s);
    setCalendarPopup(true);
}

QString DatePicker::ymd() const
{
    return date().toString(u"yyyyMMdd"_s);
}

bool DatePicker::setYmd(const QString &ymd)
{
    const QDate d = QDate::fromString(ymd.trimmed(), u"yyyyMMdd"_s);
    if (!d.isValid())
        return false;
    setDate(d);
    return true;
}

SpinEdit::SpinEdit(int minimum, int maximum, QWidget *parent)
    : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setKeyboardTracking(true);
}

void SpinEdit::stepBy(int steps)
{
    if (!m_pressEnded)
        QSpinBox::stepBy(steps);
}

bool SpinEdit::event(QEvent *event)
{
    if (event->type() == QEvent::WindowBlocked) {
        endPress();
        if (m_pressing)
            m_pressEnded = true;   // the press handling may go on to step or to repeat
        else
            m_heldKey = 0;
    }
    return QSpinBox::event(event);
}

void SpinEdit::mousePressEvent(QMouseEvent *event)
{
    handlePress([this, event] { QSpinBox::mousePressEvent(event); });
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (!event->isAutoRepeat()
        && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
            || key == Qt::Key_PageDown))
        m_heldKey = key;
    handlePress([this, event] { QSpinBox::keyPressEvent(event); });
}

void SpinEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat() && event->key() == m_heldKey)
        m_heldKey = 0;
    QSpinBox::keyReleaseEvent(event);
}

void SpinEdit::handlePress(const std::function<void()> &handle)
{
    const QScopedValueRollback pressing(m_pressing, true);
    m_pressEnded = false;
    handle();
    // A held key starts its repeat after its step: that one too is ended here.
    if (std::exchange(m_pressEnded, false)) {
        endPress();
        m_heldKey = 0;
    }
}

void SpinEdit::endPress()
{
    // The release the box waits for went to the modal window; it is given here instead, which
    // stops the box's repeat.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QSpinBox::mouseReleaseEvent(&release);
    if (m_heldKey != 0) {
        QKeyEvent keyRelease(QEvent::KeyRelease, m_heldKey, Qt::NoModifier);
        QSpinBox::keyReleaseEvent(&keyRelease);
    }
}

AmountEdit::AmountEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_mask(u"###,###,###,##0"_s)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"^-?[0-9,]*(\\.[0-9]*)?$"_s), this));
    QObject::connect(this, &QLineEdit::textEdited, this, [this] { takeTyped(); });
}

void AmountEdit::setAmountText(const QString &numericText)
{
    m_amount = numericText.trimmed();
    m_amount.remove(u',');
    if (hasFocus())
        setText(m_amount);
    else
        showFormatted();
}

void AmountEdit::setDisplayFormat(const QString &mask)
{
    m_mask = mask;
    if (!hasFocus())
        showFormatted();
}

void AmountEdit::takeTyped()
{
    QString typed = text().trimmed();
    typed.remove(u',');
    if (typed == u"-"_s || typed == u"."_s || typed == u"-."_s)
        typed.clear();
    if (const QString refused = m_limit.refusal(FieldType::Decimal, typed); !refused.isEmpty()) {
        setText(m_amount);
        showMessage(u"'"_s + typed + u"' : "_s + refused);
        return;
    }
    m_amount = typed;
}

void AmountEdit::showFormatted()
{
    setText(formatNumber(m_amount, m_mask));
}

void AmountEdit::focusInEvent(QFocusEvent *event)
{
    setText(m_amount);
    QLineEdit::focusInEvent(event);
}

void AmountEdit::focusOutEvent(QFocusEvent *event)
{
    showFormatted();
    QLineEdit::focusOutEvent(event);
}

QFont fittingFont(const QString &text, const QFont &font, qreal width, qreal floor)
{
    QFont fit = font;
    const qreal size = font.pointSizeF();
    if (size <= 0 || QFontMetricsF(font).horizontalAdvance(text) <= width)
        return fit;
    for (qreal s = size - 0.5; s >= floor; s -= 0.5) {
        fit.setPointSizeF(s);
        if (QFontMetricsF(fit).horizontalAdvance(text) <= width)
            return fit;
    }
    fit.setPointSizeF(floor);
    return fit;
}

FigureBox::FigureBox(QWidget *parent)
    : QLineEdit(parent)
    , m_font(font())
{
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(this, &QLineEdit::textChanged, this, [this] { fitText(); });
}

void FigureBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    fitText();
}

void FigureBox::changeEvent(QEvent *event)
{
    // A font given from outside (not our own shrinking) is the new starting font.
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_font = font();
        fitText();
    }
    QLineEdit::changeEvent(event);
}

void FigureBox::fitText()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The line edit keeps two pixels on each side of its text and one for the cursor.
    const qreal width = contents.width() - margins.left() - margins.right() - 5;
    m_fitting = true;
    setFont(fittingFont(text(), m_font, width, kShrinkFloor));
    m_fitting = false;
    // Scrolled to the start, so that a text that fits shows from its first character.
    setCursorPosition(0);
}

}   // namespace korvo
