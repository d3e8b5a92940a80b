#pragma once

#include "platform/data/result.h"
#include "platform/ui/gridcolumn.h"   // complete: lineColumns takes an empty list by default

#include <QList>
#include <QString>

#include <tuple>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QWidget;

namespace korvo {

class AppContext;
class ClientDataSet;
class DBEdit;
class DataGrid;
class Decimal;
class EntryForm;
class FormHost;
enum class Lookup;
struct SlipKind;

// The widgets and layout pieces every entry window is made of. Components get the object names
// the windows, the kit and the tests look up.

// A box that shows a value and takes no focus.
QLineEdit *readOnlyBox(QWidget *parent, const QString &name);
// The "..." button beside a code box that opens its lookup.
QPushButton *helpButton(QWidget *parent, const QString &name);
// A read-only amount box, right-aligned.
QLineEdit *totalBox(QWidget *parent, const QString &name);
// A header total as the total boxes show it (empty as 0).
QString numberText(const Decimal &value);
// A toolbar button: named, never the default button, appended to the bar.
QPushButton *toolButton(QWidget *bar, QBoxLayout *layout, const QString &name,
                        const QString &caption);

// One caption of a header panel's grid at (row, col), and at col + 1 the code box with its
// optional "..." button and optional name box.
void addHeaderPair(QGridLayout *grid, int row, int col, const QString &caption, QWidget *code,
                   QWidget *help = nullptr, QWidget *name = nullptr);

// A name box that follows its code box: the name of the code in `list` (found by locate on
// codeField), empty for an unknown code.
void followName(QLineEdit *codeBox, QLineEdit *nameBox, ClientDataSet &list,
                const QString &codeField, const QString &nameField);

// Which totals the panel under the lines shows: all three, the total alone (slips without
// tax), or none (documents without prices). The three boxes are made in every case.
enum class TotalsShown { All, TotalOnly, None };

// The panel under the line grid, "pnlTotal": the line order "rbSort1" (입력순) / "rbSort2"
// (품명순, by name and size), which sorts `lines`, and on the right "pnlAmounts" with the totals
// "edtKumk", "edtVat", "edtTkumk".
struct LineTotals
{
    QWidget *panel = nullptr;
    QRadioButton *rbSort1 = nullptr, *rbSort2 = nullptr;
    QWidget *amounts = nullptr;
    QLineEdit *edtKumk = nullptr, *edtVat = nullptr, *edtTkumk = nullptr;
    // For std::tie(pnlTotal, rbSort1, rbSort2, edtKumk, edtVat, edtTkumk) = ....parts().
    auto parts() const { return std::tuple(panel, rbSort1, rbSort2, edtKumk, edtVat, edtTkumk); }
};
LineTotals makeLineTotals(QWidget *parent, DataGrid *lines, TotalsShown shown = TotalsShown::All);

// How a window's fixed line columns differ from the usual ones: their widths (a window of a
// fixed size keeps its typed columns in view) and a name that is typed in (it searches the
// materials) instead of read-only.
struct LineColumnsLook
{
    int seq = 36, name = 170, size = 110, unit = 40, costItem = 40, remark = 120;
    bool nameTyped = false;
};

// The line grid's columns: position, name, size, unit and cost item (read-only), the window's
// own columns, the remark (typed in), the columns `after` it and the carried-on flag (hidden).
QList<GridColumn> lineColumns(const SlipKind &kind, const QList<GridColumn> &own,
                              const QList<GridColumn> &after = {},
                              const QString &remarkCaption = QStringLiteral("비  고"),
                              const LineColumnsLook &look = {});
// Lines already carried into the next document are drawn yellow with black text.
void colourCarriedLines(DataGrid *grid, ClientDataSet &lines, const QString &carriedOn);

// The current line's material as the status line shows it: "[ code ] [ name ] [ size ] [ unit ]".
QString lineMaterialText(ClientDataSet &lines);

// The day chooser of an entry window: its caption and the window's spedYY/spedMM/spedDD
// (the caller adds what follows them).
QHBoxLayout *dayChooser(EntryForm *form, const QString &caption);
// The frame of an entry window: the toolbar on top, the left column (day's list, partner pane)
// beside the work column (header, lines, totals), the status bar at the bottom.
void layoutEntryWindow(QWidget *window, QWidget *toolbar, QBoxLayout *left, QBoxLayout *work,
                       QStatusBar *status);

// The payment or delivery terms lookup (Lookup::PaymentTerms or DeliveryTerms) of an entry
// window: the chosen name into `nameBox`, the code into `headerColumn` of the current header,
// which is left in edit mode for the caller to post. A cancel changes nothing.
Result<void> termsLookup(AppContext &ctx, FormHost &host, Lookup terms, ClientDataSet &mast,
                         const QString &headerColumn, QLineEdit &nameBox);

}   // namespace korvo
