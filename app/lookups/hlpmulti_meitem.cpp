/*
 * Lets the user collect materials to print by copying rows from a full list into a personal one,
 * both held in memory. FormCreate must run before the window is shown, since the constructor only
 * builds and wires the widgets. Buttons, double-clicks and the search boxes' keys lead to addRows
 * or removeRows, which change cdsMeitemto alone. Those changes stay pending until sbSelectClick
 * applies them to the server, so leaving by any other way discards them.
 */
#include "app/lookups/hlpmulti_meitem.h"

#include "app/core/appcontext.h"
#include "app/lookups/hlpmulti.h"
#include "app/print/printchoice.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/searchbox.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Shared by both lists. The name comes first because the search boxes pass a single value, which
// is matched against the leading index field; the code comes last to give materials with equal
// name, size and unit a fixed order.
const QString kOrder = u"stname;stsize;stunit;stitem_stcode"_s;

}   // namespace

TfrmHlpMeitem::TfrmHlpMeitem(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmHlpMeitem"_s, u"자재 선택"_s), parent)
{
    adoptDataSets({{&cdsMeitemfrom, u"cdsMeitemfrom"_s}, {&cdsMeitemto, u"cdsMeitemto"_s}});
    // The widgets must exist before connectEvents, which connects the pointers set here.
    buildUi();
    connectEvents();
}

void TfrmHlpMeitem::buildUi()
{
    const QList<GridColumn> columns =
        hlpGridColumns(u"stname;stsize;stunit"_s, u"품명;규격;단위"_s, u"170;120;50"_s);
    dgrdFrom = makeNamed<DataGrid>(this, u"dgrdFrom"_s);
    dgrdTo = makeNamed<DataGrid>(this, u"dgrdTo"_s);
    // Extended selection lets several rows be marked, which markedRecNos then hands to addRows or
    // removeRows in one go.
    setupListGrid(dgrdFrom, columns, &cdsMeitemfrom, ListSelection::Extended);
    setupListGrid(dgrdTo, columns, &cdsMeitemto, ListSelection::Extended);
    fitListWidths(dgrdFrom, dgrdTo);
    edtSearch = makeNamed<QLineEdit>(this, u"edtSearch"_s);
    edtSearch2 = makeNamed<QLineEdit>(this, u"edtSearch2"_s);
    btnROne = makeNamed<QPushButton>(this, u"btnROne"_s, u">"_s);
    btnLOne = makeNamed<QPushButton>(this, u"btnLOne"_s, u"<"_s);
    sbSelect = makeNamed<QPushButton>(this, u"sbSelect"_s, u"선택"_s);
    sbExit = makeNamed<QPushButton>(this, u"sbExit"_s, u"취소"_s);
    // Push buttons in a QDialog are auto-default, so Enter in a search box could otherwise click
    // one of them.
    for (QPushButton *b : {btnROne, btnLOne, sbSelect, sbExit})
        b->setAutoDefault(false);
    stBar1 = makeNamed<QStatusBar>(this, u"stBar1"_s);

    auto *grid = new QGridLayout(this);
    grid->addWidget(makeNamed<QLabel>(this, u"lblFrom"_s, u"전체자재 LIST"_s), 0, 0);
    grid->addWidget(makeNamed<QLabel>(this, u"lblTo"_s, u"출력할 자재"_s), 0, 2);
    grid->addWidget(dgrdFrom, 1, 0);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(btnROne);
    moves->addWidget(btnLOne);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);
    grid->addWidget(dgrdTo, 1, 2);
    grid->addWidget(edtSearch, 2, 0);
    grid->addWidget(edtSearch2, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sbSelect);
    buttons->addWidget(sbExit);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->addWidget(stBar1, 4, 0, 1, 3);
    resize(760, 460);
}

void TfrmHlpMeitem::connectEvents()
{
    connect(btnROne, &QPushButton::clicked, this, &TfrmHlpMeitem::btnROneClick);
    connect(btnLOne, &QPushButton::clicked, this, &TfrmHlpMeitem::btnLOneClick);
    connect(sbSelect, &QPushButton::clicked, this, &TfrmHlpMeitem::sbSelectClick);
    // Cancel needs no undo step: pending changes live in cdsMeitemto and disappear with the
    // dialog.
    connect(sbExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click takes the same path as the move button, but is ignored on an empty list,
    // where there is no current row to move.
    connect(dgrdFrom, &QAbstractItemView::doubleClicked, this, [this] {
        if (!cdsMeitemfrom.isEmpty())
            btnROneClick();
    });
    connect(dgrdTo, &QAbstractItemView::doubleClicked, this, [this] {
        if (!cdsMeitemto.isEmpty())
            btnLOneClick();
    });
    // Typing filters nothing; it moves the cursor to the nearest row in the current order, so all
    // rows stay visible.
    connect(edtSearch, &QLineEdit::textChanged, this,
            [this](const QString &text) { cdsMeitemfrom.findNearest({text}); });
    connect(edtSearch2, &QLineEdit::textChanged, this,
            [this](const QString &text) { cdsMeitemto.findNearest({text}); });
    connect(&cdsMeitemfrom, &ClientDataSet::afterScroll, this, &TfrmHlpMeitem::showPosition);
    attachSearchKeys(edtSearch, cdsMeitemfrom, [this] { btnROneClick(); });
    attachSearchKeys(edtSearch2, cdsMeitemto, [this] { btnLOneClick(); });
}

// The left list holds the member's materials, the right one only rows of this user. If the first
// query fails the second is not tried, so both stay closed, a state the move methods and
// sbSelectClick check for.
Result<void> TfrmHlpMeitem::FormCreate()
{
    const SignInState &s = m_ctx.signIn;
    ProviderConnection *server = &m_ctx.sckiTotal;
    if (!fCdsOpen(
            server, cdsMeitemfrom, u"dstpFind1"_s,
            u"select stitem_stcode, stname, stsize, stunit from meitem where  member_mid=:p_mid "
            "order by stname, stsize, stunit, stitem_stcode "_s,
            {u"p_mid"_s}, {FieldType::Text}, {s.gsMemberId}, {true}))
        return cdsMeitemfrom.lastError();
    if (!fCdsOpen(server, cdsMeitemto, u"dstpTMMeitem"_s,
                  u"select * from tm_meitem where  tm_mid=:p_mid and tm_uid=:p_uid "
                  "order by stname, stsize, stunit, stitem_stcode "_s,
                  {u"p_mid"_s, u"p_uid"_s}, {FieldType::Text, FieldType::Text},
                  {s.gsMemberId, s.gsUserId}, {true, true}))
        return cdsMeitemto.lastError();
    // The local order repeats the ORDER BY of the queries, because rows appended later must also
    // fall into place and findNearest needs an index to search.
    cdsMeitemfrom.setIndexFieldNames(kOrder);
    cdsMeitemto.setIndexFieldNames(kOrder);
    cdsMeitemfrom.first();
    cdsMeitemto.first();
    showPosition();
    return {};
}

// Copies rows without altering the left list, so its record numbers hold throughout. A failed post
// cancels the half-filled row, reports the error and stops; rows added before it remain in the
// right list.
void TfrmHlpMeitem::addRows(const QList<int> &recNos)
{
    if (!cdsMeitemfrom.isActive() || !cdsMeitemto.isActive())
        return;
    const QStringList keys{u"stname"_s, u"stsize"_s, u"stunit"_s, u"stitem_stcode"_s};
    for (int recNo : recNos) {
        if (!cdsMeitemfrom.setRecNo(recNo))
            continue;
        QVariantList values;
        for (const QString &key : keys)
            values.append(cdsMeitemfrom.fieldByName(key).asString());
        // All four fields must match for a row to count as present, so two materials that differ
        // only in code are both added. Rows appended earlier in this loop are found too, which
        // covers repeats within recNos.
        if (cdsMeitemto.locate(keys.join(u';'), values))
            continue;
        cdsMeitemto.append();
        // FormCreate reads the right list by these two columns, so a row stored without them would
        // not come back at the next opening.
        cdsMeitemto.fieldByName(u"tm_mid"_s).setValue(m_ctx.signIn.gsMemberId);
        cdsMeitemto.fieldByName(u"tm_uid"_s).setValue(m_ctx.signIn.gsUserId);
        for (qsizetype i = 0; i < keys.size(); ++i)
            cdsMeitemto.fieldByName(keys[i]).setValue(values[i]);
        if (auto r = cdsMeitemto.post(); !r) {
            cdsMeitemto.cancel();
            showError(r.error().message);
            return;
        }
    }
}

void TfrmHlpMeitem::removeRows(const QList<int> &recNos)
{
    if (!cdsMeitemto.isActive())
        return;
    // From the last to the first, so that the record numbers still hold.
    QList<int> sorted = recNos;
    // With rows 2 and 5 marked, deleting 2 first would turn the old 5 into 4 and the next delete
    // would hit the wrong row.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    for (int recNo : sorted) {
        if (cdsMeitemto.setRecNo(recNo)) {
            if (auto r = cdsMeitemto.deleteRecord(); !r) {
                showError(r.error().message);
                return;
            }
        }
    }
}

void TfrmHlpMeitem::btnROneClick()
{
    addRows(markedRecNos(dgrdFrom));
}

void TfrmHlpMeitem::btnLOneClick()
{
    removeRows(markedRecNos(dgrdTo));
}

// Nothing is sent when there are no changes. If the write fails the window stays open with both
// lists as they were, so the user can try again or cancel; the lists are closed only after
// success.
void TfrmHlpMeitem::sbSelectClick()
{
    if (cdsMeitemto.isActive() && cdsMeitemto.changeCount() > 0) {
        if (auto r = cdsMeitemto.applyUpdates(-1); !r) {
            showError(r.error().message);
            return;
        }
    }
    cdsMeitemfrom.close();
    cdsMeitemto.close();
    accept();
}

// A failed FormCreate is only reported and the window still runs, so the result depends solely on
// how the user closes it.
bool pHlpMeitem(AppContext &ctx, FormHost &host, QWidget *parent)
{
    TfrmHlpMeitem dialog(ctx, host, parent);
    if (auto r = dialog.FormCreate(); !r)
        showError(r.error().message);
    return dialog.exec() == QDialog::Accepted;
}

void TfrmHlpMeitem::showPosition()
{
    // Shows the left list's position, such as "3 / 120", and is refreshed on each scroll of that
    // list.
    stBar1->showMessage(QString::number(cdsMeitemfrom.recNo()) + u" / "_s
                        + QString::number(cdsMeitemfrom.recordCount()));
}

}   // namespace korvo
