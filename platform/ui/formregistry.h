#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace korvo {

// Window factories by form name ("frmInpSup"), so that a window can be opened by name from
// anywhere without including its header. Names compare without regard to case. Each
// subsystem registers its windows once at start-up; a later add() under the same name
// replaces the factory.
class FormRegistry
{
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    static FormRegistry &instance();

    void add(const QString &formName, Factory factory);
    bool contains(const QString &formName) const;
    QStringList names() const;
    // A new window of that name (its object name set to the form name when empty); nullptr
    // when no factory is known.
    QWidget *create(const QString &formName, QWidget *parent = nullptr) const;

private:
    struct Entry
    {
        QString name;
        Factory factory;
    };
    QHash<QString, Entry> m_entries;   // by lower-case name
};

// The last open child window of the frame whose window's object name equals `formName`
// without regard to case; nullptr when none. formIndex() gives its index in the frame's
// sub-window list, -1 when none.
QMdiSubWindow *findForm(QMdiArea *area, const QString &formName);
int formIndex(QMdiArea *area, const QString &formName);

// Opens a menu window once: when one of that name is open it is restored when minimised and
// brought to the front; otherwise the loading window shows caption + ".. 실행중...", the window
// is created (by `factory`, else by the registry) and shown as a child of the frame; a window
// that is a dialog runs modally instead. The loading window is closed in every case, also when
// the creation fails. Returns the child window; nullptr when it could not be created, and for
// a dialog, which has run and freed itself when this returns.
QWidget *openForm(QMdiArea *area, const QString &formName, const QString &caption,
                  const FormRegistry::Factory &factory = {});

} // namespace korvo
