#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"
#include "platform/data/result.h"
#include "platform/ui/gridcolumn.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QLabel;

namespace korvo {

class DataGrid;

// One kind of the two-list picker: its selection table, the code and name columns of the table
// it chooses from, the grid columns and the list providers.
struct HlpMultiKind
{
    int kind = 0;
    QString table;    // "tm_site"
    QString master;   // "site"
    QString code;     // "scode"
    QString name;     // "sname"
    QString fields;   // "sname;scode"
    QString headers;
    QString widths;
    QString providerFrom;   // not chosen
    QString providerTo;     // chosen
};

// The set-up of kinds 1 (warehouses), 2 (customers) and 3 (material classes); nullptr for others.
const HlpMultiKind *hlpMultiKind(int kind);

// The two-list picker "선택" of the print selections: the left list holds what the user has not
// chosen ("미 선 택", tm_chk "1"), the right list what is chosen ("선  택", tm_chk "0"). Each move
// is written to the server at once and both lists are read again.
class TfrmHlpMulti final : public DialogForm
{
public:
    TfrmHlpMulti(AppContext &ctx, FormHost &host, const HlpMultiKind &kind,
                 QWidget *parent = nullptr);

    ClientDataSet cdstFrom;
    ClientDataSet cdstTo;
    ClientDataSet cdsUpdate;

    DataGrid *dgrdFrom = nullptr;
    DataGrid *dgrdTo = nullptr;
    QLineEdit *edtSearch = nullptr;
    QPushButton *bbtnSelectOne = nullptr;
    QPushButton *bbtnSelectAll = nullptr;
    QPushButton *bbtnUnSelectOne = nullptr;
    QPushButton *bbtnUnSelectAll = nullptr;
    QPushButton *sbtnSelect = nullptr;
    QPushButton *sbtnCancel = nullptr;
    QPushButton *sbtnInsert = nullptr;

    // Opens both lists, sorted by the name and at their first rows.
    Result<void> openLists();
    // Gives the rows (record numbers from 1) of a list the flag, writes them and reads both
    // lists again. A row of a list that is being edited is left alone.
    Result<void> moveRows(ClientDataSet &list, const QList<int> &recNos, const QString &flag);
    Result<void> moveAll(ClientDataSet &list, const QString &flag);
    // "정리": adds every code of the member that the user's table lacks, as chosen.
    Result<void> tidyUp();

    void bbtnSelectOneClick();
    void bbtnSelectAllClick();
    void bbtnUnSelectOneClick();
    void bbtnUnSelectAllClick();
    void sbtnInsertClick();
    void sbtnSelectClick();
    void edtSearchChange();

private:
    void buildUi();
    void connectEvents();
    Result<void> openList(ClientDataSet &list, const QString &provider, const QString &flag);
    Result<void> reload();
    void report(const Result<void> &result);

    HlpMultiKind m_kind;
};

// Grid columns from ";"-separated fields, headers and pixel widths.
QList<GridColumn> hlpGridColumns(const QString &fields, const QString &headers,
                                 const QString &widths);

// Widens the two lists of a picker so that each shows all its columns.
void fitListWidths(DataGrid *from, DataGrid *to);

// The marked rows of a grid as record numbers (the current row when none is marked); the marks
// are cleared.
QList<int> markedRecNos(DataGrid *grid);

// Gives the signed-in user who has no selection rows of a kind yet (warehouses, customers,
// material classes) every code of the kind as chosen, as the picker's first opening does, so
// that the prints choose what the pickers show from the start.
Result<void> startPrintChoices(AppContext &ctx);

// Runs the two-list picker of a kind (1, 2 or 3); nothing happens while one is open. Opened
// with both lists empty, it first tidies up ("정리") once. True when
// it ended with "선택" (false for a cancel, a picker already open or lists that cannot be read).
bool pHlpMulti(AppContext &ctx, FormHost &host, int kind, QWidget *parent = nullptr);

}   // namespace korvo
