#pragma once

// The frame of the status views: lists of documents over a period, opened on the member's
// server, with sums, a master list with a search box, sort buttons, a detail panel, a drill-down
// into the entry window and a spreadsheet export. The pieces stand alone (a window may use any
// of them); ListForm puts the usual ones together.

#include "app/host/formbase.h"
#include "app/kit/openatdoc.h"
#include "platform/data/dataaccess.h"
#include "platform/data/result.h"
#include "platform/ui/gridcolumn.h"

#include <QFrame>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;
class QPushButton;
class QRadioButton;

namespace korvo {

class ClientDataSet;
class DataGrid;
class PeriodPicker;
class ProviderConnection;
class StatusPanels;

// --- loading

enum class Reload {
    Always,        // open the list whatever it holds
    WhenChanged,   // leave an open list alone when its text and values are those of its last open
};

// Opens a list on a provider of the server. With Reload::WhenChanged a list that is open on the
// same SQL text with the same values stays as it is (answers false, nothing is read). Answers
// true when the list was opened. An error leaves the list closed (an empty grid, never the old
// rows) and is returned with the server's message; the next call opens again.
Result<bool> openList(ClientDataSet &list, ProviderConnection &server, const QString &provider,
                      const QString &sql, const SqlValues &values = {},
                      Reload reload = Reload::Always);
// Forgets what the list was last opened on: the next WhenChanged open reads again.
void forgetListLoad(ClientDataSet &list);

// The number format of amounts in the lists and their sums.
inline constexpr char16_t kListAmountFormat[] = u"###,###,###,##0";
// The whole digits of an amount a list's cell takes when the list sums it: the twelve of
// kListAmountFormat, so that a footer's sum of many rows (shrunk, never cut) still shows whole.
inline constexpr int kListAmountDigits = 12;

// --- sums

// One sum box under a grid column: the box's object name, the aggregate's name on the list and
// the field summed (the grid column the box stands under).
struct SumColumn
{
    QString box;         // "edtSkumk"
    QString aggregate;   // "skumk"
    QString field;       // "mkumk"
};

// Disabled boxes under the amount columns of a grid with the sums of its list (aggregates that
// sum each row's value as its grid column shows it, rounded to the column's places, or the
// footer's without the column; added to the list and always active), so that a footer is the
// sum of what its rows show; formatted "###,###,###,##0"; blank while
// the list is closed or empty. A box shows its whole figure and sign (FigureBox: a sum wider than
// its column is drawn in a smaller font). The boxes follow the columns when they are resized or
// scrolled.
// An optional caption ("총금액") stands at the left.
class SumFooter final : public QWidget
{
public:
    SumFooter(DataGrid *grid, ClientDataSet &list, const QList<SumColumn> &columns, QWidget *parent,
              const QString &caption = {});
    // The box of an aggregate, nullptr when none.
    QLineEdit *box(const QString &aggregate) const;
    void refresh();
    // The number format of the boxes ("###,###,###,###" leaves zero blank); kListAmountFormat
    // unless set.
    void setFormat(const QString &mask);
    // Sums of a list whose changes are saved as they are made: while the list holds changes the
    // server has not stored (a save cut off from the server), the boxes say so in red, since
    // their sums include those changes.
    void setMarkUnsaved(bool on);
    // Without a grid: room for the caption and every box side by side.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place();
    void defineSums();

    DataGrid *m_grid;
    ClientDataSet &m_list;
    QList<SumColumn> m_columns;
    QList<QLineEdit *> m_boxes;
    QWidget *m_caption = nullptr;
    QString m_format = QString::fromUtf16(kListAmountFormat);
    bool m_markUnsaved = false;
};

// --- master list

// The search box "찾아보기" over a master list ordered by `field` (a name): every typed text
// moves the list to the nearest entry at or after it in that order; Up and Down move the list.
// Sets the list's in-memory order to `field`.
void attachNearestSearch(QLineEdit *box, ClientDataSet &list, const QString &field);

// The navigator of a list: first, prior, next, last. An entry window adds insert ("+") and
// delete ("−"), which run its own steps for a new entry and for deleting the current one.
class DataNavigator final : public QWidget
{
public:
    DataNavigator(ClientDataSet &list, QWidget *parent);
    void addEditButtons(std::function<void()> insert, std::function<void()> remove);
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    // A narrow button without focus at the end of the row.
    QPushButton *addButton(const QString &caption);

    QHBoxLayout *m_row = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_delete = nullptr;
};

// --- order

// Radio buttons that order lists: a click sets the in-memory order of every list at once, and
// orderBy() gives the ORDER BY of the next load. apply() sets the order again (after a load).
class SortChoice final : public QObject
{
public:
    explicit SortChoice(QObject *parent);
    void addList(ClientDataSet &list);
    void add(QRadioButton *button, const QString &indexFields, const QString &orderBy = {});
    QString orderBy() const;
    QString indexFields() const;
    void apply();

private:
    struct Choice
    {
        QRadioButton *button;
        QString indexFields, orderBy;
    };
    const Choice *checked() const;
    QList<Choice> m_choices;
    QList<ClientDataSet *> m_lists;
};

// --- detail panel

// What a detail panel shows besides the lines.
struct DetailPanelSetup
{
    bool headerBoxes = true;   // "담당자" a1 ... "참고사항" a5 of the current document
    // The captions of the five boxes; empty: "담당자", "납품장소", "인도조건", "결제조건", "참고사항".
    QStringList headerCaptions;
    bool brand = true;       // the "메이커" column
    QString remarkCaption;   // empty: "비 고"
    // The lines grid's columns; empty: the material lines above (with brand and remarkCaption).
    QList<GridColumn> columns;
    QString title;            // empty: the statement-lines title
    bool lineStatus = true;   // the material of the current line in the status panels
};

// The detail panel `plSub` of a list: hidden at start; "상세보기" (btnDisplay) shows it, asks for
// the lines (`load`) and hides itself; closing the panel clears the status panels and shows the
// button again. The lines grid `dgrdExcute` shows `lines` (stname, stsize, stunit, icode, qty,
// upr, kumk, remark, brand); each move in the lines writes "※자재갯수 : n / count" and the
// material into the two status panels. The header boxes are bound to the active list
// (bindHeader).
class DetailPanel final : public QFrame
{
public:
    DetailPanel(QWidget *parent, ClientDataSet &lines, QPushButton *btnDisplay,
                StatusPanels *status, const DetailPanelSetup &setup = {});
    // Runs when the panel opens (the window loads the lines of the active list's row).
    void setLoader(std::function<void()> load) { m_load = std::move(load); }
    // The header boxes show the current record of this list.
    void bindHeader(ClientDataSet *list);
    bool isOpen() const { return isVisible() || m_open; }
    void open();
    void closePanel();
    // The lines dataset was (re)opened: the amount formats of the grid stay, the status follows.
    void showLineStatus();

    DataGrid *dgrdExcute = nullptr;

private:
    ClientDataSet &m_lines;
    QPushButton *m_button;
    StatusPanels *m_status;
    QList<QWidget *> m_headerBoxes;
    std::function<void()> m_load;
    bool m_open = false;
    bool m_lineStatus = true;
};

// --- drill-down

// The entry window a listed document opens in: form name, loading text, the menu entry whose
// Tag is the user's right on it.
struct DrillTarget
{
    QString formName, caption, menuEntry;
};
// The entry window of a slip kind (7, 8, 11, 12, 13, 14, 15; 24 sales tax invoices, 25 purchase
// tax invoices) with the loading text the lists show. Empty for an unknown kind.
DrillTarget drillTarget(int kind);

// The document to show: warehouse, customer, date "yyyymmdd", number, and the boxes of the entry
// window the list fills besides them (object name, text), e.g. {"edtCustName", "대한건설"}.
using DrillDoc = OpenAtDoc;

// Opens the document in its entry window through the window's own open-at step: refuses with a
// message when the user has no access to the target ("'<caption>' 화면을 사용할 권한이 없습니다.")
// or the window is not in the program ("'<caption>' 화면은 아직 준비되지 않았습니다."); a view-only
// right opens it read-only (the window reads it). An open window is reused. Answers whether the
// window shows the document's day.
bool openEntryAt(FormHost &host, const DrillTarget &target, const DrillDoc &doc);

// A double click on a document grid runs `open` for its current row; nothing on an empty or
// closed list.
void onRowDoubleClick(DataGrid *grid, ClientDataSet &list, std::function<void()> open);

// --- export

// The hint and the popup item `N1` "엑셀로 저장하기" of a document grid: the grid is exported to
// "c:\korvo\excel\" + name() (exportGridToExcel: folder, overwrite question, closing message).
void attachExcelExport(DataGrid *grid, std::function<QString()> name);

// --- the frame window

// A status view: an MDI child with the period at the top (dtpkFdate, dtpkTdate; started by
// startPeriod without loading), "작업종료" (bbtnExit) that closes it, and its own status bar
// StatusBar1 with two panels. Lists open through loadList, which shows a failing query's reason.
class ListForm : public WindowForm
{
    Q_OBJECT
public:
    ListForm(AppContext &ctx, FormHost &host, const FormSpec &shape, QWidget *parent = nullptr);

    PeriodPicker *period() const { return m_period; }
    QPushButton *bbtnExit = nullptr;
    StatusPanels *StatusBar1 = nullptr;

protected:
    // The period from the first of the server month to the server date; no load.
    void startPeriod();
    // Opens a list of this window on the member's server (openList); a failure is shown with the
    // server's reason and leaves the list empty. Answers whether the list was opened.
    bool loadList(ClientDataSet &list, const QString &provider, const QString &sql,
                  const SqlValues &values, Reload reload = Reload::Always);
    // One value read through `scratch` (loadList): `field` of the first row, empty when there
    // is none or the query failed (shown).
    QString loadText(ClientDataSet &scratch, const QString &provider, const QString &sql,
                     const SqlValues &values, const QString &field);
    // The row with the period: a window adds its own controls there (before "작업종료").
    QHBoxLayout *topBar() const { return m_top; }
    // Where the window lays out everything below the period (above the status bar).
    QVBoxLayout *body() const { return m_body; }
    // Opens a document (openEntryAt) and closes this window when it shows.
    bool drillDown(const DrillTarget &target, const DrillDoc &doc);

private:
    PeriodPicker *m_period = nullptr;
    QHBoxLayout *m_top = nullptr;
    QVBoxLayout *m_body = nullptr;
};

}   // namespace korvo
