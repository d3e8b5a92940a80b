#pragma once

#include "app/host/formhandover.h"
#include "app/host/formregistry.h"

#include <QList>
#include <QWidget>

#include <memory>

namespace korvo::test {

// A window registered under a form name that only keeps what it is handed: a test reads what
// an entry window handed to the window it opened by name (the slip print, the tax-invoice
// transfer). The window is made as a window of its own and closes with its opener.
template <class Value> class HandOverRecorder
{
public:
    HandOverRecorder(FormRegistry &forms, const QString &formName)
    {
        forms.add(formName, [taken = m_taken](AppContext &, FormHost &, QWidget *parent) {
            return static_cast<QWidget *>(new Window(taken, parent));
        });
    }

    // Every value handed, in order.
    const QList<Value> &taken() const { return *m_taken; }
    // The last one (a default value when none was handed).
    Value last() const { return m_taken->isEmpty() ? Value{} : m_taken->last(); }

private:
    using Values = std::shared_ptr<QList<Value>>;

    class Window final : public QWidget, public TakesHandOver<Value>
    {
    public:
        Window(Values taken, QWidget *parent)
            : QWidget(parent, Qt::Window)
            , m_taken(std::move(taken))
        { }
        void takeHandOver(const Value &value) override { m_taken->append(value); }

    private:
        Values m_taken;
    };

    Values m_taken = std::make_shared<QList<Value>>();
};

}   // namespace korvo::test
