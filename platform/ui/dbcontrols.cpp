/*
 * Keeps input controls and the current record's fields in step, both ways. A dataset signal
 * reaches FieldLink::refresh, which hands the field's text to the control's show function; a
 * user's edit goes through FieldLink::write into the dataset. Two flags cut the loop between these
 * directions: m_writing holds back refreshes while a write runs, and m_showing keeps a memo's own
 * redraw from being written. The line edit and the radio group need no such flag, as they listen
 * to signals that setText and setChecked do not send.
 */
#include "platform/ui/dbcontrols.h"

#include "platform/data/clientdataset.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QTextCursor>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

FieldLink::FieldLink(QObject *parent, std::function<void(const QString &)> show)
    : QObject(parent)
    , m_show(std::move(show))
{ }

void FieldLink::setDataField(ClientDataSet *dataSet, const QString &fieldName)
{
    // The old dataset's connections go first; otherwise a control bound anew would still refresh
    // on the signals of the dataset it left.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_ds = dataSet;
    m_field = fieldName;
    if (dataSet) {
        auto again = [this] { refresh(); };
        auto anew = again;
        m_connections << connect(dataSet, &ClientDataSet::dataChanged, this, again)
                      << connect(dataSet, &ClientDataSet::afterOpen, this, anew)
                      << connect(dataSet, &ClientDataSet::afterClose, this, anew)
                      << connect(dataSet, &ClientDataSet::afterCancel, this, anew)
                      << connect(dataSet, &ClientDataSet::afterScroll, this, anew)
                      << connect(dataSet, &ClientDataSet::afterPost, this, anew)
                      << connect(dataSet, &ClientDataSet::fieldChanged, this,
                                 [this](const QString &name) {
                                     if (name.compare(m_field, Qt::CaseInsensitive) == 0)
                                         refresh();
                                 });
    }
    // Shows the new binding without waiting for a signal; a null dataset blanks the control here.
    refresh();
}

QString FieldLink::fieldText() const
{
    if (!m_ds || !m_ds->isActive())
        return {};
    // An empty dataset has no record to read while browsing. In any other state the field is read
    // even at a record count of zero.
    if (m_ds->recordCount() == 0 && m_ds->state() == ClientDataSet::State::Browse)
        return {};
    const Field field = m_ds->findField(m_field);
    return field.isValid() ? field.asString() : QString();
}

void FieldLink::refresh()
{
    if (!m_writing)
        m_show(fieldText());
}

bool FieldLink::write(const QString &text)
{
    if (!m_ds || !m_ds->isActive() || m_ds->isReadOnly())
        return false;
    Field field = m_ds->findField(m_field);
    if (!field.isValid())
        return false;
    // edit() and setValue() can make the dataset signal a change while the user's text is not yet
    // stored. The flag keeps refresh() from replacing that text, and the cursor with it, halfway
    // through.
    m_writing = true;
    bool ok = true;
    // Only a browsing dataset has to be put into edit state; one already being edited goes
    // straight on to the value.
    if (m_ds->state() == ClientDataSet::State::Browse)
        ok = m_ds->recordCount() > 0 && m_ds->edit();
    const QString refused = field.limit().refusal(field.type(), text);
    QString kept = text;
    // Any refusal but the length keeps the field's value.
    if (ok && !refused.isEmpty())
        kept = field.type() == FieldType::Text
                   ? fittingText(field.asString(), text, field.limit().size)
                   : field.asString();
    // The field keeps what it held when nothing of the change fits.
    if (ok && kept != field.asString())
        ok = field.setValue(kept);
    m_writing = false;
    // Has to follow the reset of m_writing, or refresh() would do nothing. A text taken whole is
    // not shown again, so the cursor stays put.
    if (!ok || !refused.isEmpty())
        refresh();
    if (!refused.isEmpty())
        showMessage(u"'"_s + text + u"' : "_s + refused);
    return ok && refused.isEmpty();
}

// Finds the change by stripping what both texts share at the start and at the end, then cuts only
// the changed middle. With held "ABCD", text "ABXYZCD" and size 5, head is 2 and tail is 2, added
// is "XYZ", room is 5 - 4 = 1, and the result is "ABXCD".
QString fittingText(const QString &held, const QString &text, int size)
{
    if (size <= 0 || held.size() > size)
        return held;
    qsizetype head = 0;
    while (head < held.size() && head < text.size() && held.at(head) == text.at(head))
        ++head;
    qsizetype tail = 0;
    // The tail may not reach into the head, or repeated characters would count twice: for "AA"
    // turned into "AAA" the head takes both held characters and leaves the tail none.
    while (tail < held.size() - head && tail < text.size() - head
           && held.at(held.size() - 1 - tail) == text.at(text.size() - 1 - tail))
        ++tail;
    const QString added = text.mid(head, text.size() - head - tail);
    const qsizetype room = size - (text.size() - added.size());
    if (room < 0)
        return held;
    return text.left(head) + added.left(room) + text.right(tail);
}

void limitTypedLength(QLineEdit *box, int size)
{
    // What the box held last within its length: the text a change beyond it is fitted into.
    auto held = std::make_shared<QString>(box->text().left(size));
    // Both handlers share the held text through the shared pointer, which outlives this function.
    // A text that is too long is not recorded, so the last fitting one is still there to fit the
    // change into.
    QObject::connect(box, &QLineEdit::textChanged, box, [held, size](const QString &text) {
        if (text.size() <= size)
            *held = text;
    });
    QObject::connect(box, &QLineEdit::textEdited, box, [box, held, size](const QString &text) {
        if (text.size() <= size)
            return;
        // Measured from the end, since the text after the cursor survives the cut. With "ABXYZCD"
        // and the cursor behind Z, after is 2; in "ABXCD" the cursor lands at 3, behind X.
        const qsizetype after = text.size() - box->cursorPosition();
        const QString kept = fittingText(*held, text, size);
        box->setText(kept);
        // setText() clears the modified flag, though the content still comes from the user.
        box->setModified(true);
        box->setCursorPosition(int(std::max<qsizetype>(0, kept.size() - after)));
        showMessage(u"'"_s + text + u"' : "_s
                    + FieldLimit{size}.refusal(FieldType::Text, QVariant(text)));
    });
}

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent)
{
    m_link = new FieldLink(this, [this](const QString &value) { showValue(value); });
    connect(this, &QLineEdit::textEdited, this, [this] {
        // A refused key or the refused end of a paste goes; the cursor stays where the typing
        // left it, before the text after it.
        const qsizetype after = text().size() - cursorPosition();
        if (!m_link->write(valueOfText()))
            setCursorPosition(int(std::max<qsizetype>(0, text().size() - after)));
    });
}

void DBEdit::setDataField(ClientDataSet *dataSet, const QString &fieldName)
{
    m_link->setDataField(dataSet, fieldName);
}

void DBEdit::setDateMask(bool on)
{
    m_dateMask = on;
    setInputMask(on ? QString::fromUtf16(kDateInputMask) : QString());
    // The mask changes how the same value is shown, so the field is read again, after m_dateMask
    // is set because showValue() goes by it.
    m_link->refresh();
}

void DBEdit::showValue(const QString &value)
{
    // Eight characters are shown as a date; a value of any other length, an empty one included,
    // clears the box.
    if (m_dateMask && value.size() == 8) {
        setText(maskedDate(value));
    } else if (m_dateMask) {
        clear();
    } else if (text() != value) {
        // A value longer than the box shows from its start, as a record is read; the value
        // that typing just wrote leaves the cursor where it is.
        setText(value);
        setCursorPosition(0);
    }
}

QString DBEdit::valueOfText() const
{
    return m_dateMask ? dateDigits(text()) : text();
}

DBMemo::DBMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // Tab moves on to the next box, as in every other box; a remark keeps no tab character.
    setTabChangesFocus(true);
    m_link = new FieldLink(this, [this](const QString &value) {
        QString shown = value;
        // CR LF pairs go first; replacing single CRs first would turn each pair into two line
        // breaks.
        shown.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        // An unchanged text is left alone, because setPlainText() would reset the cursor and the
        // undo history.
        if (shown == toPlainText())
            return;
        m_showing = true;
        setPlainText(shown);
        m_showing = false;
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing)
            return;
        QString stored = toPlainText();
        // Counted before the breaks become CR LF: the editor's positions count a line break as one
        // character, the stored text as two.
        const qsizetype after = stored.size() - textCursor().position();
        stored.replace(u'\n', u"\r\n"_s);
        if (!m_link->write(stored)) {
            QTextCursor at = textCursor();
            at.setPosition(int(std::max<qsizetype>(0, toPlainText().size() - after)));
            setTextCursor(at);
        }
    });
}

void DBMemo::setDataField(ClientDataSet *dataSet, const QString &fieldName)
{
    m_link->setDataField(dataSet, fieldName);
}

DBRadioGroup::DBRadioGroup(QWidget *parent)
    : QGroupBox(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_link = new FieldLink(this, [this](const QString &value) { showValue(value); });
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        // write() returns early on a closed or read-only dataset without refreshing, so the
        // refresh here moves the mark back to the field's value. An id beyond the values writes
        // nothing.
        if (id >= 0 && id < m_values.size() && !m_link->write(m_values.at(id)))
            m_link->refresh();
        // Sent after the write, so a receiver that reads the field finds the outcome of the
        // choice.
        Q_EMIT clicked(id);
    });
}

void DBRadioGroup::setItems(const QStringList &captions, const QStringList &values, int columns)
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    // A widget holds one layout at a time, so the old grid must go before a new one can be
    // installed.
    delete layout();
    m_values = values;
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    const int perRow = columns > 0 ? columns : int(captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), this);
        // Built from the group's object name as it is now, so that name has to be set before
        // setItems().
        b->setObjectName(objectName() + QString::number(i));
        // The id is the button's position, which ties it to the same position in m_values. With
        // two columns, button 3 goes to row 1, column 1.
        m_group->addButton(b, i);
        grid->addWidget(b, i / std::max(perRow, 1), i % std::max(perRow, 1));
    }
    // The new buttons start unchecked; this checks the one for the field's current value.
    m_link->refresh();
}

void DBRadioGroup::setCaptions(const QStringList &captions)
{
    for (int i = 0; i < captions.size(); ++i) {
        if (QAbstractButton *b = m_group->button(i))
            b->setText(captions.at(i));
    }
}

void DBRadioGroup::setDataField(ClientDataSet *dataSet, const QString &fieldName)
{
    m_link->setDataField(dataSet, fieldName);
}

QRadioButton *DBRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

int DBRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void DBRadioGroup::showValue(const QString &value)
{
    const int index = m_values.indexOf(value);
    if (index >= 0) {
        m_group->button(index)->setChecked(true);
        return;
    }
    // No button for the value: none is checked.
    m_group->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, hence the switch around
    // this loop.
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

}   // namespace korvo
