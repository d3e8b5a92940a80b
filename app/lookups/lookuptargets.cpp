#include "app/lookups/lookuptargets.h"

#include "platform/data/clientdataset.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStringList>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

bool sameName(const QObject *o, const QString &name)
{
    return o->objectName().compare(name, Qt::CaseInsensitive) == 0;
}

// A form is a window of its own or the widget of a frame's child window.
bool isForm(const QWidget *w)
{
    return w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget());
}

QObject *findComponent(QObject *form, const QString &name)
{
    const auto children = form->findChildren<QObject *>();
    for (QObject *child : children) {
        if (sameName(child, name))
            return child;
    }
    return nullptr;
}

}   // namespace

QObject *findFormOrModule(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (sameName(top, name))
            return top;
    }
    for (QWidget *top : tops) {
        const auto widgets = top->findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            if (sameName(w, name) && isForm(w))
                return w;
        }
    }
    if (QCoreApplication *app = QCoreApplication::instance()) {
        const auto modules = app->children();
        for (QObject *m : modules) {
            if (!m->isWidgetType() && sameName(m, name))
                return m;
        }
    }
    return nullptr;
}

LookupRow lookupRowOf(ClientDataSet &source)
{
    LookupRow row;
    const bool current = source.isActive() && !source.isEmpty();
    for (int i = 0; i < source.fieldCount(); ++i) {
        Field field = source.field(i);
        row.set(field.name(), current ? field.asString() : QString());
    }
    return row;
}

Result<void> setLookupColumn(ClientDataSet &record, const QString &column, const QString &value)
{
    Field field = record.findField(column);
    if (!field.isValid())
        return DbError::client(u"Field '%1' not found"_s.arg(column));
    const auto state = record.state();
    if (state != ClientDataSet::State::Edit && state != ClientDataSet::State::Insert
        && !record.edit())
        return record.lastError();
    if (!field.setValue(value))
        return record.lastError();
    return {};
}

Result<void> writeLookupTargets(const LookupRow &row, const QString &resultFields,
                                const QString &receiveFields, const QString &targets)
{
    const QStringList results = resultFields.split(u';');
    const QStringList receives = receiveFields.split(u';');
    const QStringList list = targets.split(u';');
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString target = list[i].trimmed();
        const qsizetype dot = target.indexOf(u'.');
        if (dot <= 0)
            continue;
        QObject *form = findFormOrModule(target.left(dot));
        QObject *component = form ? findComponent(form, target.mid(dot + 1)) : nullptr;
        if (!component)
            continue;
        auto *dataSet = qobject_cast<ClientDataSet *>(component);
        auto *edit = qobject_cast<QLineEdit *>(component);
        auto *label = qobject_cast<QLabel *>(component);
        if (!dataSet && !edit && !label)
            continue;

        const QString resultName = results.value(i).trimmed();
        if (!row.has(resultName))
            return DbError::client(u"Field '%1' not found"_s.arg(resultName));
        const QString value = row.value(resultName);
        if (edit) {
            edit->setText(value);
        } else if (label) {
            label->setText(value);
        } else {
            if (auto set = setLookupColumn(*dataSet, receives.value(i).trimmed(), value); !set)
                return set;
        }
    }
    return {};
}

}   // namespace korvo
