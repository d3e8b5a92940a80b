#pragma once

#include "app/host/formbase.h"

#include "aids/qsche.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

#include <array>

class QPlainTextEdit;
class QPushButton;

namespace korvo {

class AppContext;
class FormHost;
class MonthGrid;
class SpinEdit;

// "일정관리": a month calendar with a memo per day, the member's schedule (table schedule).
// Opening a month only reads. A memo is written when its box loses the focus (to anything but
// the month boxes, whose change writes it), at a month change and at closing, and only when it
// changed; a view-only user (menu Tag 1) writes nothing. A save
// that fails is shown and its memo stays on screen: the month does not change, and closing asks
// first. A failing day stops no other day.
class TfrmViwSche final : public WindowForm, public ScheCalendarSource
{
    Q_OBJECT
public:
    TfrmViwSche(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmViwSche() override;
    Result<void> FormCreate() override;

    ScheCalendarSnapshot scheCalendarSnapshot() const override;

    // Saves every changed memo of the shown month; false when any save failed (the user was told).
    bool pSaveAll();
    QPlainTextEdit *memo(int column, int row) const;

    SpinEdit *spedYY = nullptr;
    SpinEdit *spedMM = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    MonthGrid *calendar = nullptr;
    ClientDataSet cdsSql;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct DayState
    {
        bool loaded = false;   // the memo was read, so a change can be written
        QString stored;        // the memo as the server holds it
    };

    void buildUi();
    void connectEvents();
    void spedChange();
    void pLoadMonth();
    // Saves one cell when it changed; false with the server's message when the save failed.
    bool pSaveDay(int column, int row, QString *error);
    void BitBtn1Click();
    bool viewOnly() const;
    // Whether the keyboard is going to (or is in) the year or month box.
    bool toMonthBoxes() const;

    std::array<DayState, 42> m_days;
    int m_year = 0;
    int m_month = 0;
    bool m_saving = false;
};

}   // namespace korvo
