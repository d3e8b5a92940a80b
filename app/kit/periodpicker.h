#pragma once

#include <QWidget>

namespace korvo {

class DatePicker;

// The period of a list window: "조회기간" from `dtpkFdate` "~" to `dtpkTdate`, shown as
// "yyyy.MM.dd". start() sets the first day of the server month and the server date without
// signalling; every later change of either date emits changed() (the window reloads). The range
// is inclusive and not checked: a from-date after the to-date gives empty lists.
class PeriodPicker final : public QWidget
{
    Q_OBJECT
public:
    explicit PeriodPicker(QWidget *parent = nullptr);

    // From the first of the month of serverDate8 ("yyyymmdd") to serverDate8; no changed().
    void start(const QString &serverDate8);
    // Sets both dates without signalling (an invalid text leaves its date).
    void setPeriod(const QString &from8, const QString &to8);

    QString from8() const;   // "yyyymmdd"
    QString to8() const;
    // The dates as the pickers show them ("2011.03.01"), for file names.
    QString fromText() const;
    QString toText() const;
    // Whether both dates give eight characters (the guard of every reload).
    bool complete() const;

    DatePicker *dtpkFdate = nullptr;
    DatePicker *dtpkTdate = nullptr;

Q_SIGNALS:
    void changed();
};

// The period a list was last loaded for; a window that reloads only when the period moved keeps
// one. Cleared, it differs from every period.
struct LoadedPeriod
{
    QString from8, to8;

    bool differs(const PeriodPicker &period) const
    {
        return from8 != period.from8() || to8 != period.to8();
    }
    void remember(const PeriodPicker &period)
    {
        from8 = period.from8();
        to8 = period.to8();
    }
    void clear() { from8.clear(), to8.clear(); }
};

}   // namespace korvo
