#pragma once

// Pressing an arrow of a spin box as a user does, while its change handler may show real modal
// message boxes.

#include "platform/ui/msgbox.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>

namespace korvo::test {

// The centre of a spin box's up or down arrow (QStyle::SC_SpinBoxUp or SC_SpinBoxDown).
inline QPoint spinArrow(QSpinBox *spin, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame
                         | QStyle::SC_SpinBoxEditField;
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin).center();
}

// The time of a button held on a spin box going by: every timer the box has runs once (the
// box's repeat starts on the first and steps on the next).
inline void holdTimePasses(QSpinBox *spin)
{
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(spin);
    for (const QAbstractEventDispatcher::TimerInfo &timer : timers) {
        QTimerEvent tick(timer.timerId);
        QCoreApplication::sendEvent(spin, &tick);
    }
}

// While it lives, message boxes are the real modal boxes (also on the offscreen platform), and
// each is answered as the user does whose button is held on `spin`: while the box shows, the
// time of a held button goes by twice; then the box's first button is clicked, which is where
// the mouse button is let go. texts() has every box's text, nested ones included.
class RealBoxesOverSpin : public QObject
{
public:
    explicit RealBoxesOverSpin(QSpinBox *spin)
        : m_spin(spin)
    {
        MsgBoxScript::showRealBoxes(true);
        qApp->installEventFilter(this);
    }
    ~RealBoxesOverSpin() override
    {
        qApp->removeEventFilter(this);
        MsgBoxScript::showRealBoxes(false);
    }
    RealBoxesOverSpin(const RealBoxesOverSpin &) = delete;
    RealBoxesOverSpin &operator=(const RealBoxesOverSpin &) = delete;

    QStringList texts() const { return m_texts; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            m_texts.append(box->text());
            // From inside the box's own loop, once it has started.
            QTimer::singleShot(0, box, [this, box = QPointer<QMessageBox>(box)] {
                for (int i = 0; i < 2 && m_spin; ++i)
                    holdTimePasses(m_spin);
                if (box && !box->buttons().isEmpty())
                    QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QSpinBox> m_spin;
    QStringList m_texts;
};

}   // namespace korvo::test
