#pragma once

#include "app/host/formhandover.h"
#include "app/host/formregistry.h"
#include "app/kit/slipcarry.h"

#include <QDialog>
#include <QList>
#include <QWidget>

#include <memory>
#include <type_traits>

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

// A dialog registered under a form name that keeps what it is handed and closes at once, as
// the dialogs a window runs modally are handed their value (a send dialog: TakesHandOver) or
// their source (the slip transfer: SlipCarrier, with Value CarrySource).
template <class Value> class DialogRecorder
{
public:
    DialogRecorder(FormRegistry &forms, const QString &formName)
    {
        forms.add(formName, [taken = m_taken](AppContext &, FormHost &, QWidget *parent) {
            return static_cast<QWidget *>(new Window(taken, parent));
        });
    }
    // How many values it was handed, and the values.
    int count() const { return int(m_taken->size()); }
    const QList<Value> &taken() const { return *m_taken; }

private:
    using Values = std::shared_ptr<QList<Value>>;
    class Window final : public QDialog, public TakesHandOver<Value>, public SlipCarrier
    {
    public:
        Window(Values taken, QWidget *parent)
            : QDialog(parent)
            , m_taken(std::move(taken))
        { }
        void takeHandOver(const Value &value) override { m_taken->append(value); }
        void setSource(const CarrySource &source) override
        {
            if constexpr (std::is_same_v<Value, CarrySource>)
                m_taken->append(source);
        }
        int exec() override { return QDialog::Rejected; }

    private:
        Values m_taken;
    };
    Values m_taken = std::make_shared<QList<Value>>();
};

}   // namespace korvo::test
