/*
 * Keeps the two dates of a list's period and hands them out as eight-digit text for queries or
 * dotted text for file names. A change of either picker is passed on as changed(), while
 * setPeriod, and start through it, block both pickers, so the caller has to load the list itself
 * after them.
 */
#include "app/kit/periodpicker.h"

#include "platform/ui/edits.h"
#include "platform/ui/named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace korvo {

PeriodPicker::PeriodPicker(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"pnlPeriod"_s);
    dtpkFdate = makeNamed<DatePicker>(this, u"dtpkFdate"_s);
    dtpkTdate = makeNamed<DatePicker>(this, u"dtpkTdate"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(u"조회기간"_s, this));
    row->addWidget(dtpkFdate);
    row->addWidget(new QLabel(u"~"_s, this));
    row->addWidget(dtpkTdate);
    for (DatePicker *picker : {dtpkFdate, dtpkTdate})
        connect(picker, &QDateEdit::dateChanged, this, &PeriodPicker::changed);
}

// "20110315" gives the period 20110301 to 20110315.
void PeriodPicker::start(const QString &serverDate8)
{
    setPeriod(serverDate8.left(6) + u"01"_s, serverDate8);
}

void PeriodPicker::setPeriod(const QString &from8, const QString &to8)
{
    // Both pickers are blocked before either is set, so no listener reloads with the new from-date
    // and the old to-date. The blocks end with the function.
    const QSignalBlocker blockFrom(dtpkFdate);
    const QSignalBlocker blockTo(dtpkTdate);
    dtpkFdate->setYmd(from8);
    dtpkTdate->setYmd(to8);
}

QString PeriodPicker::from8() const
{
    return dtpkFdate->ymd();
}

QString PeriodPicker::to8() const
{
    return dtpkTdate->ymd();
}

QString PeriodPicker::fromText() const
{
    return dtpkFdate->date().toString(u"yyyy.MM.dd"_s);
}

QString PeriodPicker::toText() const
{
    return dtpkTdate->date().toString(u"yyyy.MM.dd"_s);
}

bool PeriodPicker::complete() const
{
    return from8().size() == 8 && to8().size() == 8;
}

}   // namespace korvo
