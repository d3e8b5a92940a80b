// The entry window's day: the spin edits or the date box, and the latest day with documents.
#include "app/kit/entryform.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "platform/data/dataaccess.h"
#include "platform/os/softassert.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString two(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// The latest day of a month with documents of a kind (and of its side); empty when none.
QString entryLatestDayOf(ClientDataSet &cdsSql, ProviderConnection &conn, const SlipKind &kind,
                         const QString &memberId, const QString &yyyymm)
{
    QString sql = u"select max(%1) maxdate from %2 where %3 = :mid and substr(%1, 1, 6) = :ym"_s
                      .arg(kind.dateColumn(), kind.headerTable, kind.headerKey.at(0));
    // A window of one trade side looks at its side's documents only.
    const bool sided = !kind.side.isEmpty() && kind.headerKey.size() > 4;
    if (sided)
        sql += u" and "_s + kind.headerKey.at(4) + u" = :side"_s;
    QString day;
    SqlValues values{{u"mid"_s, memberId}, {u"ym"_s, yyyymm}};
    if (sided)
        values.append({u"side"_s, kind.side});
    if (auto opened = openDataSet(cdsSql, conn, u"dstpFind5"_s, sql, values);
        opened && !cdsSql.isEmpty()) {
        const QString latest = cdsSql.fieldByName(u"maxdate"_s).asString().trimmed();
        if (latest.size() == 8)
            day = latest;
    }
    cdsSql.close();
    return day;
}

}   // namespace

DatePicker *EntryForm::useDateBox()
{
    KORVO_ASSERT(!dpDate, return dpDate);
    dpDate = makeNamed<DatePicker>(this, u"dpDate"_s);
    for (SpinEdit *box : {spedYY, spedMM, spedDD})
        box->hide();
    return dpDate;
}

void EntryForm::hookDayHandlers(bool on)
{
    if (on == m_dayHooked)
        return;
    m_dayHooked = on;
    if (dpDate) {
        if (on)
            connect(dpDate, &QDateEdit::dateChanged, this, &EntryForm::pMastOpen);
        else
            QObject::disconnect(dpDate, &QDateEdit::dateChanged, this, nullptr);
        return;
    }
    if (!on) {
        for (SpinEdit *box : {spedYY, spedMM, spedDD})
            QObject::disconnect(box, nullptr, this, nullptr);
        return;
    }
    connect(spedYY, &QSpinBox::valueChanged, this, &EntryForm::spedYYChange);
    connect(spedMM, &QSpinBox::valueChanged, this, &EntryForm::spedYYChange);
    connect(spedDD, &QSpinBox::valueChanged, this, &EntryForm::pMastOpen);
}

QString EntryForm::dayText() const
{
    if (dpDate)
        return dpDate->ymd();
    return QString::number(spedYY->value()) + two(spedMM->value()) + two(spedDD->value());
}

void EntryForm::setDay(const QString &date8)
{
    if (dpDate) {
        const QSignalBlocker blocker(dpDate);
        dpDate->setYmd(date8);
        return;
    }
    const QSignalBlocker y(spedYY), m(spedMM), d(spedDD);
    spedYY->setValue(date8.left(4).toInt());
    spedMM->setValue(date8.mid(4, 2).toInt());
    spedDD->setValue(date8.mid(6, 2).toInt());
}

void EntryForm::chooseLatestDay()
{
    const QString today = m_ctx.signIn.gsServerDate;
    KORVO_ASSERT(today.size() == 8, return );
    // The latest day of the server's month that has documents, else the server's day.
    const QString latest = entryLatestDayOf(cdsSql, m_host.sckiTotal(), *m_kind,
                                            m_ctx.signIn.gsMemberId, today.left(6));
    setDay(latest.isEmpty() ? today : latest);
}

void EntryForm::spedYYChange()
{
    if (QString::number(spedYY->value()).size() != 4)
        return;
    // A day beyond the month's end becomes its last day.
    const int last = QDate(spedYY->value(), spedMM->value(), 1).daysInMonth();
    if (spedDD->value() > last) {
        const QSignalBlocker blocker(spedDD);
        spedDD->setValue(last);
    }
    // A window of one trade side (the tax invoices) goes to the new month's latest day with
    // documents of its side; a month without any keeps the day, or takes the server's day when
    // it is the server's month.
    if (!m_kind->side.isEmpty() && !openAtMode()) {
        const QString month = u"%1%2"_s.arg(spedYY->value(), 4, 10, QChar(u'0'))
                                  .arg(spedMM->value(), 2, 10, QChar(u'0'));
        QString day =
            entryLatestDayOf(cdsSql, m_host.sckiTotal(), *m_kind, m_ctx.signIn.gsMemberId, month);
        if (day.isEmpty() && month == m_ctx.signIn.gsServerDate.left(6))
            day = m_ctx.signIn.gsServerDate;
        if (day.size() == 8) {
            const QSignalBlocker blocker(spedDD);
            spedDD->setValue(day.mid(6, 2).toInt());
        }
    }
    monthChanged();
    pMastOpen();
}

}   // namespace korvo
