#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace korvo {

class ClientDataSet;
class Field;

// Binds one control to one field of a dataset's current record: the control shows the field
// whenever the record, its values or the dataset's state change, and what the user types is
// written into the field at once (putting the dataset into edit state; when the dataset refuses,
// the control shows the field again). The dataset is not owned.
// What fits of a text too long for `size` characters: `held` (what the box or field held) with
// as much of the change (typed or pasted at one place) as the length leaves room for; `held`
// when nothing of it fits.
QString fittingText(const QString &held, const QString &text, int size);
// A free box of at most `size` characters: a typed or pasted text beyond it keeps what fits and
// says so ("'<text>' : 20자까지 입력할 수 있습니다. (입력한 글자 56자)"), where a maximum length
// would cut it without a word.
void limitTypedLength(QLineEdit *box, int size);

class FieldLink : public QObject
{
public:
    FieldLink(QObject *parent, std::function<void(const QString &)> show);

    void setDataField(ClientDataSet *dataSet, const QString &fieldName);
    ClientDataSet *dataSet() const { return m_ds; }
    QString fieldName() const { return m_field; }
    // The user changed the text; answers false when the field could not take all of it. A box
    // writes at every key, so what the keys before a refused one wrote stays: a text too long
    // for its column keeps the part of the change that fits (a refused key goes, so does the
    // end of a paste beyond the length), any other refused value leaves the field as it was.
    // The refusal is told, and the control shows the field again.
    bool write(const QString &text);
    // Shows the field's current value (empty when the dataset is closed or the field unknown).
    void refresh();
    QString fieldText() const;

private:
    QPointer<ClientDataSet> m_ds;
    QString m_field;
    std::function<void(const QString &)> m_show;
    QList<QMetaObject::Connection> m_connections;

    bool m_writing = false;
};

// A one-line edit box bound to a field. With the date mask it shows "yyyy.mm.dd" and writes
// "yyyymmdd" (only the typed digits) into the field.
class DBEdit : public QLineEdit
{
public:
    explicit DBEdit(QWidget *parent = nullptr);
    void setDataField(ClientDataSet *dataSet, const QString &fieldName);
    void setDateMask(bool on);
    FieldLink *link() const { return m_link; }

private:
    void showValue(const QString &value);
    QString valueOfText() const;

    FieldLink *m_link = nullptr;
    bool m_dateMask = false;
};

// A multi-line memo bound to a text field. Line breaks are stored as CR LF, as the memos have
// always stored them, and shown as line breaks whatever form they have in the field. Tab moves
// the focus on (Enter inserts a line break).
class DBMemo : public QPlainTextEdit
{
public:
    explicit DBMemo(QWidget *parent = nullptr);
    void setDataField(ClientDataSet *dataSet, const QString &fieldName);
    FieldLink *link() const { return m_link; }

private:
    FieldLink *m_link = nullptr;
    bool m_showing = false;
};

// A group of radio buttons bound to a field: button i stands for values()[i]. Choosing a button
// writes its value into the field; the field's value checks its button (none for a value that
// is not listed). clicked() follows a choice the user made.
class DBRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget *parent = nullptr);
    // The captions of the buttons and the value each stands for, laid out in `columns` columns.
    void setItems(const QStringList &captions, const QStringList &values, int columns = 0);
    // New captions for the buttons there are (the values stay).
    void setCaptions(const QStringList &captions);
    void setDataField(ClientDataSet *dataSet, const QString &fieldName);
    QStringList values() const { return m_values; }
    QRadioButton *button(int index) const;
    // The index of the checked button, -1 when none.
    int itemIndex() const;
    FieldLink *link() const { return m_link; }

Q_SIGNALS:
    void clicked(int index);

private:
    void showValue(const QString &value);

    FieldLink *m_link = nullptr;
    QButtonGroup *m_group = nullptr;
    QStringList m_values;
};

}   // namespace korvo
