/*
 * Shows one month of memos in a grid of six rows by seven columns and writes back those that
 * differ from what was read. A month arrives through spedChange(), which lays out the grid and has
 * pLoadMonth() fill the boxes and m_days; pSaveDay() later compares box and m_days to decide
 * whether to write. m_year and m_month name the month on screen, which may differ from the spin
 * boxes until spedChange() has saved the old one. The order save, lay out, load matters, because
 * saving takes its dates from the grid as it stands. m_saving keeps the focus handler quiet while
 * a save runs.
 */
#include "aids/viwsche.h"

#include "aids/monthgrid.h"
#include "aids/monthlayout.h"
#include "aids/viwsche_data.h"
#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/print/reportrun.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr int kMemoLength = 255;
constexpr int kClientWidth = 940;
constexpr int kClientHeight = 668;

// Maps a 1-based column and row to a 0-based position in m_days and in the snapshot's cells.
// Column 3 of row 2 gives 7 + 3 - 1 = 9; the last cell, column 7 of row 6, gives 41.
int cellIndex(int column, int row)
{
    return (row - 1) * 7 + column - 1;
}

// Top left corner of the frame area, with a client area of 940 x 668.
void placeTopLeft(QWidget *frame)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(frame);
    if (!sub)
        return;
    // The outer size less the contents size is what the frame itself takes, so adding the client
    // size gives the outer size needed. With a frame 10 wide and 30 high the window becomes 950 x
    // 698.
    sub->resize(sub->size() - sub->contentsRect().size() + QSize(kClientWidth, kClientHeight));
    sub->move(1, 1);
}

}   // namespace

TfrmViwSche::TfrmViwSche(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmViwSche"_s, u"일정관리"_s, {true, placeTopLeft}),
                 parent)
{
    adoptDataSets({{&cdsSql, u"cdsSql"_s}});
    // buildUi() has to come before connectEvents(), which uses the spin boxes, the buttons and all
    // 42 memo boxes without a null check.
    buildUi();
    connectEvents();
    installEnterAsTab(this);
}

TfrmViwSche::~TfrmViwSche()
{
    cdsSql.close();
}

void TfrmViwSche::buildUi()
{
    auto *top = new QHBoxLayout;
    addMonthPicker(top, this, spedYY, spedMM);
    top->addStretch(1);
    BitBtn1 = makeNamed<QPushButton>(this, u"BitBtn1"_s, u"일정출력"_s);
    BitBtn3 = makeNamed<QPushButton>(this, u"BitBtn3"_s, u"작업종료"_s);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn3);

    calendar = makeNamed<MonthGrid>(
        this, u"MonthGrid"_s,
        [](QFrame *cell, int column, int row) {
            // The name carries column, then row, so the box in column 3 of row 2 is RichEdit32.
            // The returned box becomes the cell's content, which memo() casts back.
            auto *edit = makeNamed<QPlainTextEdit>(cell, u"RichEdit"_s + QString::number(column)
                                                             + QString::number(row));
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setFrameShape(QFrame::NoFrame);
            // Tab moves on instead of being typed into the memo, and leaving the box is what
            // triggers its save.
            edit->setTabChangesFocus(true);
            return edit;
        },
        MonthGrid::DayHint::FullDate, MonthGrid::ShadeTarget::Content);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(calendar, 1);
    resize(kClientWidth, kClientHeight);
}

void TfrmViwSche::connectEvents()
{
    connect(spedYY, &QSpinBox::valueChanged, this, &TfrmViwSche::spedChange);
    connect(spedMM, &QSpinBox::valueChanged, this, &TfrmViwSche::spedChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmViwSche::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            QPlainTextEdit *edit = memo(column, row);
            edit->installEventFilter(this);
            // A memo holds at most 255 characters.
            connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
                const QString text = edit->toPlainText();
                if (text.size() <= kMemoLength)
                    return;
                // setPlainText() would emit textChanged again and re-enter this handler, so the
                // box's signals are blocked meanwhile. It also puts the cursor at the start, hence
                // the move to the end, where typing can go on.
                const QSignalBlocker block(edit);
                edit->setPlainText(text.left(kMemoLength));
                edit->moveCursor(QTextCursor::End);
            });
        }
    }
}

QPlainTextEdit *TfrmViwSche::memo(int column, int row) const
{
    // The unchecked cast holds only as long as the cell factory in buildUi() returns a
    // QPlainTextEdit. Column runs from 1 to 7 and row from 1 to 6.
    return static_cast<QPlainTextEdit *>(calendar->cell(column, row).content);
}

bool TfrmViwSche::viewOnly() const
{
    return m_host.menuTag(u"mitmViwSche"_s) == 1;
}

Result<void> TfrmViwSche::FormCreate()
{
    const QString today = m_ctx.signIn.gsServerDate;
    {
        // Setting both boxes with signals on could run spedChange() twice, once for a half-set
        // month. They are blocked, and the one call below loads the month.
        const QSignalBlocker year(spedYY), month(spedMM);
        spedYY->setValue(today.left(4).toInt());
        spedMM->setValue(today.mid(4, 2).toInt());
    }
    spedChange();
    return {};
}

void TfrmViwSche::spedChange()
{
    // A year still being typed has fewer than four digits; nothing is saved or loaded until it is
    // complete.
    if (spedYY->text().size() != 4 || spedMM->text().isEmpty())
        return;
    // m_year is 0 until the first month is shown, so the first call has nothing to save. Later
    // calls save before m_year, m_month and the grid change, since pSaveDay() gets each date from
    // the grid.
    if (m_year != 0 && !pSaveAll()) {
        // The unsaved memos stay on screen: back to the month they belong to.
        const QSignalBlocker year(spedYY), month(spedMM);
        // With signals on, going back to the old month would call this method again, repeating the
        // failed save and its message.
        spedYY->setValue(m_year);
        spedMM->setValue(m_month);
        return;
    }
    m_year = spedYY->value();
    m_month = spedMM->value();
    calendar->layoutMonth(m_year, m_month, m_ctx.signIn.gsServerDate);
    pLoadMonth();
}

void TfrmViwSche::pLoadMonth()
{
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            // Each cell is emptied first, also those outside the month, so no memo or loaded flag
            // of the previous month survives a failed read.
            memo(column, row)->clear();
            m_days[cellIndex(column, row)] = {};
        }
    }
    const QString ym = u"%1"_s.arg(m_year, 4, 10, QLatin1Char('0')) + twoDigits(m_month);
    const auto memos = scheduleMonth(cdsSql, m_host.sckiTotal(), m_ctx.signIn.gsMemberId, ym);
    if (!memos) {
        showError(u"일정을 읽지 못했습니다: %1년 %2월\r\r"_s.arg(m_year).arg(m_month)
                  + memos.error().message);
    }
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            const QString date = calendar->cellDate(column, row);
            QPlainTextEdit *edit = memo(column, row);
            DayState &day = m_days[cellIndex(column, row)];
            if (date.isEmpty())
                continue;
            if (memos) {
                day.loaded = true;
                // A day missing from the result gives an empty text and still counts as loaded, so
                // a first memo can be written for it.
                day.stored = memos->value(date);
                edit->setPlainText(day.stored);
            }
            // A day that could not be read is not edited, so nothing overwrites what it holds.
            edit->setReadOnly(viewOnly() || !day.loaded);
        }
    }
}

// True also means there was nothing to do: a view-only user, a cell without a date, a day that was
// not read, or an unchanged text. An emptied memo is a change like any other and is written as
// empty text.
bool TfrmViwSche::pSaveDay(int column, int row, QString *error)
{
    DayState &day = m_days[cellIndex(column, row)];
    const QString date = calendar->cellDate(column, row);
    if (viewOnly() || date.isEmpty() || !day.loaded)
        return true;
    const QString text = memo(column, row)->toPlainText();
    if (text == day.stored)
        return true;
    const Result<void> saved =
        scheduleSaveDay(cdsSql, m_host.sckiTotal(), m_ctx.signIn.gsMemberId, date, text);
    if (!saved) {
        *error = saved.error().message;
        return false;
    }
    // The stored text follows only after a successful write. After a failure the box still differs
    // from it, so the next save tries the day again.
    day.stored = text;
    return true;
}

bool TfrmViwSche::pSaveAll()
{
    // The error box takes the focus from a memo; that must not save it a second time.
    const QScopedValueRollback<bool> saving(m_saving, true);
    QStringList failed;
    QString error;
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            // A failure is noted and the loop goes on. Each failure overwrites error, so the
            // message lists all failed days but gives the server's text for the last one only.
            if (!pSaveDay(column, row, &error))
                failed << calendar->cell(column, row).pnlNal->toolTip();
        }
    }
    if (failed.isEmpty())
        return true;
    showError(u"일정을 저장하지 못했습니다: "_s + failed.join(u", "_s) + u"\r\r"_s + error);
    return false;
}

bool TfrmViwSche::eventFilter(QObject *watched, QEvent *event)
{
    // A memo left for the month boxes is saved by the month change, which tells of a failure
    // once; saving it here too would give a second message for the one click.
    if (event->type() == QEvent::FocusOut && !m_saving && !toMonthBoxes()) {
        for (int row = 1; row <= 6; ++row) {
            for (int column = 1; column <= 7; ++column) {
                // The filter sits on the 42 memo boxes, and only the one that lost the focus is
                // saved.
                if (memo(column, row) != watched)
                    continue;
                // The error box takes the focus too; no second save while it shows.
                m_saving = true;
                QString error;
                if (!pSaveDay(column, row, &error)) {
                    showError(u"일정을 저장하지 못했습니다: "_s
                              + calendar->cell(column, row).pnlNal->toolTip() + u"\r\r"_s + error);
                }
                m_saving = false;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmViwSche::toMonthBoxes() const
{
    // Qt has already switched focusWidget() to the new widget when the focus-out event arrives, so
    // this tells where the focus went. Null, as when another application is activated, counts as
    // elsewhere and the memo is saved.
    const QWidget *to = QApplication::focusWidget();
    return to
           && (to == spedYY || to == spedMM || spedYY->isAncestorOf(to)
               || spedMM->isAncestorOf(to));
}

void TfrmViwSche::closeEvent(QCloseEvent *event)
{
    // The question comes up only after a failed save. Any answer but yes keeps the window open
    // with its memos, so saving can be tried again.
    if (!pSaveAll()
        && fMsgBox(
               u"저장하지 못한 일정이 있습니다.\r창을 닫으면 그 내용은 사라집니다. 닫으시겠습니까?"_s,
               windowTitle(), MB_YESNO)
               != IDYES) {
        event->ignore();
        return;
    }
    cdsSql.close();
    event->accept();
}

// Takes the texts from the controls, not from m_days, so edits not yet saved are included. Cells
// with day 0 lie outside the month and keep their default values apart from shown.
ScheCalendarSnapshot TfrmViwSche::scheCalendarSnapshot() const
{
    ScheCalendarSnapshot month;
    month.yearText = spedYY->text();
    month.monthText = spedMM->text();
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 7; ++column) {
            const MonthGrid::Cell &c = calendar->cell(column, row);
            ScheCalendarSnapshot::Cell &to = month.cells[cellIndex(column, row)];
            to.shown = c.day != 0;
            if (!to.shown)
                continue;
            to.day = c.pnlNal->text();
            to.memo = memo(column, row)->toPlainText();
        }
    }
    return month;
}

// Neither the month nor the memos go along as arguments; scheCalendarSnapshot() is what hands them
// out.
void TfrmViwSche::BitBtn1Click()
{
    PrintRequest request;
    request.gsPrtCaller = u"1"_s;
    pReportRun(m_ctx, request, u"일정출력"_s, u"QSche"_s, u"qrptQSche"_s, QString(), QString(),
               this, 0);
}

}   // namespace korvo
