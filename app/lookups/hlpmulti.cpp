// The window half of the two-list picker: grids, buttons and their handlers.
#include "app/lookups/hlpmulti.h"

#include "app/print/printchoice.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/searchbox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// The field list sets the number of columns, and headers and widths are matched to it by position.
// A missing header gives an empty title, a missing or non-numeric width gives 0: fields "a;b" with
// widths "100" make columns of 100 and 0.
QList<GridColumn> hlpGridColumns(const QString &fields, const QString &headers,
                                 const QString &widths)
{
    const QStringList f = fields.split(u';'), h = headers.split(u';'), w = widths.split(u';');
    QList<GridColumn> columns;
    for (qsizetype i = 0; i < f.size(); ++i)
        columns.append(GridColumn(f[i], h.value(i), w.value(i).toInt()));
    return columns;
}

// Marked rows of a grid as record numbers; the current row when none is marked.
QList<int> markedRecNos(DataGrid *grid)
{
    // Grid rows count from 0 and record numbers from 1, so marked row 4 is reported as record 5.
    QList<int> recNos;
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows)
        recNos.append(index.row() + 1);
    // The test on recNo keeps a list without a current record from yielding a number; the result
    // is then empty.
    if (recNos.isEmpty() && grid->dataSet() && grid->dataSet()->recNo() > 0)
        recNos.append(grid->dataSet()->recNo());
    // The marks are dropped once they are read, since after a move the same row positions can hold
    // other records.
    grid->clearSelection();
    return recNos;
}

void fitListWidths(DataGrid *from, DataGrid *to)
{
    // Both lists show every column without scrolling sideways.
    for (DataGrid *grid : {from, to})
        grid->setMinimumWidth(columnsFitWidth(grid));
}

// Clicking a column title orders the list by that column and makes it the first column.
void sortByTitle(DataGrid *grid, int logicalColumn)
{
    // Logical column numbers stay fixed while titles are moved about, so they can index columns()
    // directly. moveSection wants screen positions, hence visualIndex: a click on logical column 2
    // puts it at position 0, and it is still logical column 2 at the next click.
    if (logicalColumn < 0 || logicalColumn >= grid->columns().size())
        return;
    grid->setSortIndex(grid->columns().at(logicalColumn).field);
    QHeaderView *header = grid->horizontalHeader();
    header->moveSection(header->visualIndex(logicalColumn), 0);
}

TfrmHlpMulti::TfrmHlpMulti(AppContext &ctx, FormHost &host, const HlpMultiKind &kind,
                           QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmHlpMulti"_s, u"선택"_s), parent)
    , m_kind(kind)
{
    adoptDataSets(
        {{&cdstFrom, u"cdstFrom"_s}, {&cdstTo, u"cdstTo"_s}, {&cdsUpdate, u"cdsUpdate"_s}});
    // The widgets must exist before connectEvents runs, because it connects through the pointers
    // set here.
    buildUi();
    connectEvents();
}

void TfrmHlpMulti::buildUi()
{
    auto *grid = new QGridLayout(this);
    dgrdFrom = makeNamed<DataGrid>(this, u"dgrdFrom"_s);
    dgrdTo = makeNamed<DataGrid>(this, u"dgrdTo"_s);
    // Both grids get the same columns, so a row looks alike on either side of a move.
    const QList<GridColumn> columns = hlpGridColumns(m_kind.fields, m_kind.headers, m_kind.widths);
    setupListGrid(dgrdFrom, columns, &cdstFrom, ListSelection::Extended);
    setupListGrid(dgrdTo, columns, &cdstTo, ListSelection::Extended);
    fitListWidths(dgrdFrom, dgrdTo);
    edtSearch = makeNamed<QLineEdit>(this, u"edtSearch"_s);
    bbtnSelectOne = makeNamed<QPushButton>(this, u"bbtnSelectOne"_s, u">"_s);
    bbtnSelectAll = makeNamed<QPushButton>(this, u"bbtnSelectAll"_s, u">>"_s);
    bbtnUnSelectOne = makeNamed<QPushButton>(this, u"bbtnUnSelectOne"_s, u"<"_s);
    bbtnUnSelectAll = makeNamed<QPushButton>(this, u"bbtnUnSelectAll"_s, u"<<"_s);
    sbtnSelect = makeNamed<QPushButton>(this, u"sbtnSelect"_s, u"선택"_s);
    sbtnCancel = makeNamed<QPushButton>(this, u"sbtnCancel"_s, u"취소"_s);
    sbtnInsert = makeNamed<QPushButton>(this, u"sbtnInsert"_s, u"정리"_s);
    // Otherwise Enter in the search box could click one of these buttons through QDialog's
    // default-button handling.
    for (QPushButton *b : {bbtnSelectOne, bbtnSelectAll, bbtnUnSelectOne, bbtnUnSelectAll,
                           sbtnSelect, sbtnCancel, sbtnInsert})
        b->setAutoDefault(false);

    auto *search = new QHBoxLayout;
    search->addWidget(makeNamed<QLabel>(this, u"lblSearch"_s, u"찾아보기"_s));
    search->addWidget(edtSearch);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *b : {bbtnSelectOne, bbtnSelectAll, bbtnUnSelectOne, bbtnUnSelectAll})
        moves->addWidget(b);
    moves->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(
        makeNamed<QLabel>(this, u"lblHint"_s, u"개별 멀티선택은 CTRL 를 누르고 클릭하십시오."_s));
    buttons->addStretch();
    buttons->addWidget(sbtnInsert);
    buttons->addWidget(sbtnSelect);
    buttons->addWidget(sbtnCancel);

    grid->addWidget(makeNamed<QLabel>(this, u"lblFrom"_s, u"미 선 택"_s), 0, 0);
    grid->addWidget(makeNamed<QLabel>(this, u"lblTo"_s, u"선  택"_s), 0, 2);
    grid->addWidget(dgrdFrom, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(dgrdTo, 1, 2);
    grid->addLayout(search, 2, 0);
    grid->addLayout(buttons, 3, 0, 1, 3);
    resize(560, 420);
}

void TfrmHlpMulti::connectEvents()
{
    connect(bbtnSelectOne, &QPushButton::clicked, this, &TfrmHlpMulti::bbtnSelectOneClick);
    connect(bbtnSelectAll, &QPushButton::clicked, this, &TfrmHlpMulti::bbtnSelectAllClick);
    connect(bbtnUnSelectOne, &QPushButton::clicked, this, &TfrmHlpMulti::bbtnUnSelectOneClick);
    connect(bbtnUnSelectAll, &QPushButton::clicked, this, &TfrmHlpMulti::bbtnUnSelectAllClick);
    connect(sbtnInsert, &QPushButton::clicked, this, &TfrmHlpMulti::sbtnInsertClick);
    connect(sbtnSelect, &QPushButton::clicked, this, &TfrmHlpMulti::sbtnSelectClick);
    // Cancel goes straight to reject and so skips the applyUpdates calls that the select button
    // makes.
    connect(sbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtSearch, &QLineEdit::textChanged, this, &TfrmHlpMulti::edtSearchChange);
    // A double-click runs the same handler as the arrow button, so it moves every marked row, not
    // just the one under the mouse.
    connect(dgrdFrom, &QAbstractItemView::doubleClicked, this, &TfrmHlpMulti::bbtnSelectOneClick);
    connect(dgrdTo, &QAbstractItemView::doubleClicked, this, &TfrmHlpMulti::bbtnUnSelectOneClick);
    connect(dgrdFrom->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { sortByTitle(dgrdFrom, column); });
    connect(dgrdTo->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { sortByTitle(dgrdTo, column); });
    // The search box works on the unchosen list only, and its action is the same move as the ">"
    // button.
    attachSearchKeys(edtSearch, cdstFrom, [this] { bbtnSelectOneClick(); });
}

void TfrmHlpMulti::report(const Result<void> &result)
{
    if (!result)
        showError(result.error().message);
}

void TfrmHlpMulti::bbtnSelectOneClick()
{
    // The flag goes with the list the rows leave: "0" for cdstFrom, "1" for cdstTo. The data set
    // and the grid passed here must belong together, because the record numbers are positions in
    // that list.
    report(moveRows(cdstFrom, markedRecNos(dgrdFrom), u"0"_s));
}

void TfrmHlpMulti::bbtnSelectAllClick()
{
    report(moveAll(cdstFrom, u"0"_s));
}

void TfrmHlpMulti::bbtnUnSelectOneClick()
{
    report(moveRows(cdstTo, markedRecNos(dgrdTo), u"1"_s));
}

void TfrmHlpMulti::bbtnUnSelectAllClick()
{
    report(moveAll(cdstTo, u"1"_s));
}

void TfrmHlpMulti::sbtnInsertClick()
{
    report(tidyUp());
}

void TfrmHlpMulti::edtSearchChange()
{
    // Clearing the box leaves the current row where the last search put it, and a list that is not
    // open is not searched.
    if (cdstFrom.isActive() && !edtSearch->text().isEmpty())
        cdstFrom.findNearest({edtSearch->text()});
}

void TfrmHlpMulti::sbtnSelectClick()
{
    // Either list can hold pending changes, so both are applied before the dialog accepts. An
    // error keeps the dialog open; if it comes from cdstTo, the changes of cdstFrom have already
    // been applied.
    for (ClientDataSet *ds : {&cdstFrom, &cdstTo}) {
        if (ds->isActive() && ds->changeCount() > 0) {
            if (auto r = ds->applyUpdates(-1); !r) {
                showError(r.error().message);
                return;
            }
        }
    }
    accept();
}

bool pHlpMulti(AppContext &ctx, FormHost &host, int kind, QWidget *parent)
{
    const HlpMultiKind *setup = hlpMultiKind(kind);
    // An unknown kind and a picker that is already open both answer false, the same as a cancel,
    // so the caller cannot tell these cases apart.
    if (!setup || findOpenDialog(u"frmHlpMulti"_s))
        return false;
    TfrmHlpMulti dialog(ctx, host, *setup, parent);
    // The lists are opened before exec, so a failed open ends with the error message and the
    // picker never appears.
    if (auto r = dialog.openLists(); !r) {
        showError(r.error().message);
        return false;
    }
    // A user who has no selection rows of the kind yet would meet two empty lists: the first
    // opening tidies up once, so every code starts on the chosen side.
    if (dialog.cdstFrom.isEmpty() && dialog.cdstTo.isEmpty()) {
        // A failed tidy-up is only reported; the dialog still opens, and the user can start it
        // again with the "정리" button.
        if (auto r = dialog.tidyUp(); !r)
            showError(r.error().message);
    }
    return dialog.exec() == QDialog::Accepted;
}

}   // namespace korvo
