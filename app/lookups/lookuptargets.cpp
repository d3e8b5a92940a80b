/*
 * Finds the window or data module a lookup should write to, takes a dataset's current record as a
 * LookupRow, and puts one value of such a row into a column. The functions share no state;
 * failures in setLookupColumn come back as a Result.
 */
#include "app/lookups/lookuptargets.h"

#include "platform/data/clientdataset.h"

#include <QApplication>
#include <QMdiSubWindow>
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
    // The parent test keeps an ordinary control that happens to bear the same name from being
    // taken for a form.
    return w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget());
}

}   // namespace

QObject *findFormOrModule(const QString &name)
{
    // Objects have an empty name until one is set, so an empty search would match the first
    // unnamed window.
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
    // Without a current record each field is still entered with empty text, so has() answers true
    // for it.
    const bool current = source.isActive() && !source.isEmpty();
    for (int i = 0; i < source.fieldCount(); ++i) {
        Field field = source.field(i);
        row.set(field.name(), current ? field.asString() : QString());
    }
    return row;
}

Result<void> setLookupColumn(ClientDataSet &record, const QString &column, const QString &value)
{
    // Checked before edit(), so an unknown column leaves the record's state as it was.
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

}   // namespace korvo
