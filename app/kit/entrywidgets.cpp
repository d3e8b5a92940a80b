/*
 * Builds the pieces entry windows share: read-only boxes and buttons, header captions with their
 * boxes, the totals panel, the line grid's columns and colours, and the window's frame. Signal
 * connections supply the behaviour: a code drives its name box, the radio buttons drive the grid's
 * order, and a total's text drives the width of its box. The name and colour callbacks hold
 * references to their datasets, which must therefore live as long as the widgets can call them.
 * Only the terms lookup changes header data.
 */
#include "app/kit/entrywidgets.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/slipkind.h"
#include "app/kit/entryform.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "app/lookups/lookuptargets.h"
#include "platform/data/clientdataset.h"
#include "platform/data/decimal.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace korvo {

QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    auto *box = makeNamed<QLineEdit>(parent, name);
    box->setReadOnly(true);
    // Keeps the box out of the Tab order and stops a click from moving the focus here.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QPushButton *helpButton(QWidget *parent, const QString &name)
{
    auto *b = makeNamed<QPushButton>(parent, name, u"..."_s);
    // A click leaves the focus in the edit box that had it, so the click itself does not make that
    // box finish its editing.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setFixedWidth(24);
    return b;
}

QLineEdit *totalBox(QWidget *parent, const QString &name)
{
    auto *box = readOnlyBox(parent, name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A total is shown whole: the box grows to its text instead of cutting leading digits.
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) {
        // The padding of the 16-character format is trimmed off before measuring; the 16 added
        // here is pixels of room around the text. Text 40 pixels wide asks for 56.
        const int needed = box->fontMetrics().horizontalAdvance(text.trimmed()) + 16;
        // The minimum only grows: after a total that needed 120 pixels, one that needs 60 leaves
        // the box at 120.
        if (box->minimumWidth() < needed)
            box->setMinimumWidth(needed);
    });
    return box;
}

QString numberText(const Decimal &value)
{
    return fFormatNumW(value.isNull() ? u"0"_s : value.toText(), 16);
}

QPushButton *toolButton(QWidget *bar, QBoxLayout *layout, const QString &name,
                        const QString &caption)
{
    auto *b = makeNamed<QPushButton>(bar, name, caption);
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

void addHeaderPair(QGridLayout *grid, int row, int col, const QString &caption, QWidget *code,
                   QWidget *help, QWidget *name)
{
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, col);
    auto *box = new QHBoxLayout;
    box->setSpacing(2);
    // Spare width is shared 1 to 2 between code and name, while the button, added without a
    // stretch, takes no share.
    box->addWidget(code, 1);
    if (help)
        box->addWidget(help);
    if (name)
        box->addWidget(name, 2);
    // A pair fills two grid columns, so the next one in the same row starts at col + 2.
    grid->addLayout(box, row, col + 1);
}

void followName(QLineEdit *codeBox, QLineEdit *nameBox, ClientDataSet &list,
                const QString &codeField, const QString &nameField)
{
    // textChanged fires for text set by code as well as for typing, so a code that arrives from a
    // dataset is followed too. The name box is the context object, which ends the connection when
    // it is destroyed.
    QObject::connect(codeBox, &QLineEdit::textChanged, nameBox,
                     [nameBox, &list, codeField, nameField](const QString &code) {
                         // A successful locate moves the list's current record. If the list is
                         // opened after the code was shown, the name stays empty until the code's
                         // text changes.
                         nameBox->setText(list.isActive() && list.locate(codeField, {code})
                                              ? list.fieldByName(nameField).asString()
                                              : QString());
                     });
}

LineTotals makeLineTotals(QWidget *parent, DataGrid *lines, TotalsShown shown)
{
    LineTotals t;
    t.panel = makeNamed<QWidget>(parent, u"pnlTotal"_s);
    t.rbSort1 = makeNamed<QRadioButton>(t.panel, u"rbSort1"_s, u"입력순"_s);
    t.rbSort2 = makeNamed<QRadioButton>(t.panel, u"rbSort2"_s, u"품명순"_s);
    // Checked before the toggled handlers are connected, so building the panel does not touch the
    // grid's order.
    t.rbSort1->setChecked(true);
    t.amounts = makeNamed<QWidget>(t.panel, u"pnlAmounts"_s);
    t.edtKumk = totalBox(t.amounts, u"edtKumk"_s);
    t.edtVat = totalBox(t.amounts, u"edtVat"_s);
    t.edtTkumk = totalBox(t.amounts, u"edtTkumk"_s);
    auto *row = new QHBoxLayout(t.panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(t.rbSort1);
    row->addWidget(t.rbSort2);
    row->addStretch();
    row->addWidget(t.amounts);
    auto *amounts = new QHBoxLayout(t.amounts);
    amounts->setContentsMargins(0, 0, 0, 0);
    for (auto [caption, box] :
         {std::pair{u"공급가액"_s, t.edtKumk}, std::pair{u"세    액"_s, t.edtVat},
          std::pair{u"합계금액"_s, t.edtTkumk}}) {
        auto *label = new QLabel(caption, t.amounts);
        amounts->addWidget(label);
        amounts->addWidget(box);
        // The amount and tax boxes are hidden but still exist, so code that fills all three totals
        // works unchanged.
        if (shown == TotalsShown::TotalOnly && box != t.edtTkumk) {
            label->hide();
            box->hide();
        }
    }
    t.amounts->setVisible(shown != TotalsShown::None);
    // Changing the choice toggles both buttons, one off and one on; acting only on the one
    // switched on sets the order once.
    QObject::connect(t.rbSort1, &QRadioButton::toggled, lines, [lines](bool on) {
        if (on)
            lines->setSortIndex(QString());
    });
    QObject::connect(t.rbSort2, &QRadioButton::toggled, lines, [lines](bool on) {
        if (on)
            lines->setSortIndex(u"stname;stsize"_s);
    });
    return t;
}

QList<GridColumn> lineColumns(const SlipKind &kind, const QList<GridColumn> &own,
                              const QList<GridColumn> &after, const QString &remarkCaption,
                              const LineColumnsLook &look)
{
    QList<GridColumn> columns{
        GridColumn(u"dseq"_s, u"순서"_s, look.seq, Qt::AlignCenter),
        GridColumn(u"stname"_s, u"품  명"_s, look.name),
        GridColumn(u"stsize"_s, u"규  격"_s, look.size),
        GridColumn(u"stunit"_s, u"단위"_s, look.unit, Qt::AlignCenter),
        GridColumn(kind.costItem, u"비목"_s, look.costItem, Qt::AlignCenter),
    };
    // Runs while the list holds just the five fixed columns, so the window's own columns added
    // below keep their own setting.
    for (GridColumn &c : columns)
        c.readOnly = true;
    // Index 1 is the name column, stname; this line must follow if the order of the list above
    // changes.
    columns[1].readOnly = !look.nameTyped;
    // The remark field's name is built from the kind's letter: a letter "x" would give "xdremark".
    columns << own << GridColumn(kind.letter + u"dremark"_s, remarkCaption, look.remark) << after;
    GridColumn chk(kind.carriedOn, kind.carriedOn, 10);
    chk.readOnly = true;
    chk.hidden = true;
    columns << chk;
    return columns;
}

void colourCarriedLines(DataGrid *grid, ClientDataSet &lines, const QString &carriedOn)
{
    // The field is looked up by name at each call, not once, so the callback does not depend on a
    // fixed column position.
    grid->setRowColor([&lines, carriedOn](int row) {
        const int f = lines.fieldIndex(carriedOn);
        // Only the exact text "1" marks a line as carried; any other text, or a dataset without
        // the field, leaves the row in default colours.
        if (f >= 0 && lines.textAt(row, f) == u"1"_s)
            return RowColor{QColor(Qt::yellow), QColor(Qt::black)};
        return RowColor{};
    });
}

QString lineMaterialText(ClientDataSet &lines)
{
    return u"[ "_s + lines.fieldByName(u"stitem_stcode"_s).asString() + u" ] [ "_s
           + lines.fieldByName(u"stname"_s).asString() + u" ] [ "_s
           + lines.fieldByName(u"stsize"_s).asString() + u" ] [ "_s
           + lines.fieldByName(u"stunit"_s).asString() + u" ]"_s;
}

QHBoxLayout *dayChooser(EntryForm *form, const QString &caption)
{
    // The layout has no parent yet, so the caller must add it to another one. The form's three day
    // boxes must exist before this call.
    auto *day = new QHBoxLayout;
    day->addWidget(new QLabel(caption, form));
    day->addWidget(form->spedYY);
    day->addWidget(form->spedMM);
    day->addWidget(form->spedDD);
    return day;
}

void layoutEntryWindow(QWidget *window, QWidget *toolbar, QBoxLayout *left, QBoxLayout *work,
                       QStatusBar *status)
{
    auto *body = new QHBoxLayout;
    // The left column gets no stretch and the work column all of it, so widening the window widens
    // the lines.
    body->addLayout(left, 0);
    body->addLayout(work, 1);
    // Installs itself as the window's layout, so the window must not have one yet; the toolbar,
    // status bar and both columns become part of it.
    auto *main = new QVBoxLayout(window);
    main->setContentsMargins(4, 4, 4, 0);
    main->addWidget(toolbar);
    main->addLayout(body, 1);
    main->addWidget(status);
}

Result<void> termsLookup(AppContext &ctx, FormHost &host, Lookup terms, ClientDataSet &mast,
                         const QString &headerColumn, QLineEdit &nameBox)
{
    const HlpOneArgs args = lookupArgs(terms, ctx.signIn);
    const QStringList fields = hlpOneFields(args.fields);   // name, code
    const LookupPick picked = fHlpOne(ctx, host, args);
    // Two outcomes end the lookup early: an error is passed on, while an empty row below means a
    // cancel and counts as success.
    if (!picked)
        return picked.error();
    const auto &row = picked.value();
    if (!row)
        return {};
    // QList::value returns an empty string for an index beyond the list, so a lookup with fewer
    // than two fields does not read out of range.
    nameBox.setText(row->value(fields.value(0)));
    return setLookupColumn(mast, headerColumn, row->value(fields.value(1)));
}

}   // namespace korvo
