#include "platform/ui/dbcontrols.h"

#include "platform/data/clientdataset.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {

FieldLink::FieldLink(QObject *parent, std::function<void(const QString &)> show)
    : QObject(parent)
    , m_show(std::move(show))
{ }

void FieldLink::setDataField(ClientDataSet *dataSet, const QString &fieldName)
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_ds = dataSet;
    m_field = fieldName;
    if (dataSet) {
        auto again = [this] { refresh(); };
        // Another record, or the record kept or given up: the next key begins a new typing.
        auto anew = [this] {
            m_typing = false;
            refresh();
        };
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
    refresh();
}

QString FieldLink::fieldText() const
{
    if (!m_ds || !m_ds->isActive())
        return {};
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
    m_writing = true;
    bool ok = true;
    if (m_ds->state() == ClientDataSet::State::Browse)
        ok = m_ds->recordCount() > 0 && m_ds->edit();
    if (ok && !m_typing) {
        m_typing = true;
        m_before = field.value();
    }
    if (ok)
        ok = field.setValue(text);
    // The keys before the refused one wrote its beginning (the first 40 characters of a
    // 41-character name): that goes too, so that nothing of what was refused is stored.
    if (!ok && m_typing && m_ds->state() != ClientDataSet::State::Browse)
        (void)field.setValue(m_before);
    m_writing = false;
    if (!ok) {
        refresh();
        // What the column cannot hold is told; the box shows the field's value again.
        if (const QString refused = field.limit().refusal(field.type(), text); !refused.isEmpty())
            showMessage(u"'"_s + text + u"' : "_s + refused);
    }
    return ok;
}

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent)
{
    m_link = new FieldLink(this, [this](const QString &value) { showValue(value); });
    connect(this, &QLineEdit::textEdited, this, [this] { m_link->write(valueOfText()); });
}

void DBEdit::setDataField(ClientDataSet *dataSet, const QString &fieldName)
{
    m_link->setDataField(dataSet, fieldName);
}

void DBEdit::setDateMask(bool on)
{
    m_dateMask = on;
    setInputMask(on ? QString::fromUtf16(kDateInputMask) : QString());
    m_link->refresh();
}

void DBEdit::showValue(const QString &value)
{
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

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    m_link->endTyping();
    QLineEdit::focusOutEvent(event);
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
        shown.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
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
        stored.replace(u'\n', u"\r\n"_s);
        m_link->write(stored);
    });
}

void DBMemo::setDataField(ClientDataSet *dataSet, const QString &fieldName)
{
    m_link->setDataField(dataSet, fieldName);
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    m_link->endTyping();
    QPlainTextEdit::focusOutEvent(event);
}

DBRadioGroup::DBRadioGroup(QWidget *parent)
    : QGroupBox(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_link = new FieldLink(this, [this](const QString &value) { showValue(value); });
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (id >= 0 && id < m_values.size() && !m_link->write(m_values.at(id)))
            m_link->refresh();
        Q_EMIT clicked(id);
    });
}

void DBRadioGroup::setItems(const QStringList &captions, const QStringList &values, int columns)
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    delete layout();
    m_values = values;
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    const int perRow = columns > 0 ? columns : int(captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), this);
        b->setObjectName(objectName() + QString::number(i));
        m_group->addButton(b, i);
        grid->addWidget(b, i / std::max(perRow, 1), i % std::max(perRow, 1));
    }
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
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

}   // namespace korvo
