/*
 * Gives a plain and a data-bound edit box the same trailing button and keyboard shortcuts. The two
 * classes have different bases, so the common parts are free functions working on QLineEdit and
 * key events; click and key both end in buttonClicked().
 */
#include "platform/ui/buttonedit.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QAction *addButton(QLineEdit *box)
{
    auto *button = new QAction(u"..."_s, box);
    button->setObjectName(box->objectName() + u"Button"_s);
    button->setIcon(box->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setToolTip(u"찾기 (F4)"_s);
    box->addAction(button, QLineEdit::TrailingPosition);
    return button;
}

bool isButtonKey(const QKeyEvent *event)
{
    // F4 counts with any modifiers held, but Down needs Alt and nothing else.
    return event->key() == Qt::Key_F4
           || (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
}

}   // namespace

ButtonEdit::ButtonEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_button(addButton(this))
{
    connect(m_button, &QAction::triggered, this, &ButtonEdit::buttonClicked);
}

void ButtonEdit::keyPressEvent(QKeyEvent *event)
{
    if (isButtonKey(event)) {
        // The key stops here, so the base class does not handle it as well.
        Q_EMIT buttonClicked();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

DBButtonEdit::DBButtonEdit(QWidget *parent)
    : DBEdit(parent)
    , m_button(addButton(this))
{
    connect(m_button, &QAction::triggered, this, &DBButtonEdit::buttonClicked);
}

void DBButtonEdit::keyPressEvent(QKeyEvent *event)
{
    if (isButtonKey(event)) {
        Q_EMIT buttonClicked();
        return;
    }
    DBEdit::keyPressEvent(event);
}

}   // namespace korvo
