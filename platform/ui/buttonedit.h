#pragma once

#include "platform/data/clientdataset.h"
#include "platform/ui/dbcontrols.h"

#include <QLineEdit>

class QAction;

namespace korvo {

// An edit box with a button at its right end ("..."), which typically opens a lookup; the
// button's click is buttonClicked(). F4 and Alt+Down click it from the keyboard.
class ButtonEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget *parent = nullptr);
    QAction *button() const { return m_button; }

Q_SIGNALS:
    void buttonClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAction *m_button = nullptr;
};

// The same with the box bound to a field of a dataset (see DBEdit).
class DBButtonEdit : public DBEdit
{
    Q_OBJECT
public:
    explicit DBButtonEdit(QWidget *parent = nullptr);
    QAction *button() const { return m_button; }

Q_SIGNALS:
    void buttonClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAction *m_button = nullptr;
};

}   // namespace korvo
