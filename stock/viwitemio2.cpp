/*
 * Lists the signed-in member's materials on the left and, for the current one, its stock lines
 * over a period on the right, with the summed stock and the target below. Moving the material
 * cursor, changing the period or editing the warehouse code leads to dtpkFdateChange, which loads
 * the lines and the target and lets showStock work out the two figures. m_moving mutes the cursor
 * handler while code moves the material list itself; that code must then refresh the lines and the
 * status bar once on its own.
 */
#include "stock/viwitemio2.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/periodpicker.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "platform/data/decimal.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/searchbox.h"
#include "stock/viwitemio_sql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// NoFocus keeps the figure out of the tab order as well as away from mouse clicks, so moving
// through the fields skips it.
QLineEdit *viwItemIO2Figure(QWidget *parent, const QString &name)
{
    auto *box = makeNamed<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFixedWidth(110);
    return box;
}

}   // namespace

TfrmViwItemIO2::TfrmViwItemIO2(AppContext &ctx, FormHost &host, QWidget *parent)
    : ListForm(ctx, host, FormSpec::mdi(u"frmViwItemIO2"_s, u"자재수불현황(상세)"_s), parent)
{
    adoptDataSets(
        {{&cdstMast, u"cdstMast"_s}, {&cdstSlip, u"cdstSlip"_s}, {&cdstJae, u"cdstJae"_s}});
    for (ClientDataSet *ds : {&cdstMast, &cdstSlip, &cdstJae})
        ds->setReadOnly(true);

    rbSort1 = makeNamed<QRadioButton>(this, u"rbSort1"_s, u"전체"_s);
    rbSort2 = makeNamed<QRadioButton>(this, u"rbSort2"_s, u"창고별"_s);
    rbSort1->setChecked(true);
    pnlScode = makeNamed<QWidget>(this, u"pnlScode"_s);
    auto *scodeRow = new QHBoxLayout(pnlScode);
    scodeRow->setContentsMargins(0, 0, 0, 0);
    scodeRow->addWidget(new QLabel(u"창고코드"_s, pnlScode));
    edtScode = makeNamed<QLineEdit>(pnlScode, u"edtScode"_s);
    edtScode->setFixedWidth(90);
    scodeRow->addWidget(edtScode);
    btnScode = makeNamed<QPushButton>(pnlScode, u"btnScode"_s, u"..."_s);
    btnScode->setFixedWidth(28);
    btnScode->setFocusPolicy(Qt::NoFocus);
    scodeRow->addWidget(btnScode);
    elblSiteName = makeNamed<QLabel>(pnlScode, u"elblSiteName"_s);
    elblSiteName->setMinimumWidth(140);
    scodeRow->addWidget(elblSiteName);
    pnlScode->hide();
    topBar()->insertWidget(1, rbSort1);
    topBar()->insertWidget(2, rbSort2);
    topBar()->insertWidget(3, pnlScode);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(u"찾아보기"_s, this));
    edtSearch = makeNamed<QLineEdit>(this, u"edtSearch"_s);
    left->addWidget(edtSearch);
    DBAdvGrid2 = makeNamed<DataGrid>(this, u"DBAdvGrid2"_s);
    setupListGrid(DBAdvGrid2,
                  {GridColumn(u"stname"_s, u"명칭"_s, 150), GridColumn(u"stsize"_s, u"규격"_s, 90),
                   GridColumn(u"stunit"_s, u"단위"_s, 40)},
                  &cdstMast);
    left->addWidget(DBAdvGrid2, 1);

    const auto qty = [](const QString &field, const QString &caption) {
        return quantityColumn(field, caption, 75);
    };
    // The day shows "yyyy.mm.dd" and leaves in a workbook as a date; the opening and carried
    // rows keep their words.
    GridColumn day(u"jjdate"_s, u"일자"_s, 80);
    day.dateMask = true;
    DBAdvGrid1 = makeNamed<DataGrid>(this, u"DBAdvGrid1"_s);
    setupListGrid(DBAdvGrid1,
                  {day, GridColumn(u"jno"_s, u"번호"_s, 45),
                   GridColumn(u"sname"_s, u"창고명"_s, 100), GridColumn(u"const"_s, u"내용"_s, 220),
                   GridColumn(u"gubn"_s, u"구분"_s, 45), qty(u"qty"_s, u"수량"_s),
                   qty(u"qin"_s, u"입"_s), qty(u"qout"_s, u"출"_s)},
                  &cdstSlip);
    // The name is built when an export runs, so it carries the period and material current at that
    // moment.
    attachExcelExport(DBAdvGrid1, [this] {
        return u"자재수불상세("_s + period()->fromText() + u"-"_s + period()->toText() + u")-"_s
               + material() + u".xls"_s;
    });
    DBAdvGrid1->setToolTip(u"마우스를 오른쪽 클릭하면 엑셀로 저장할 수 있습니다."_s);
    edtStock = viwItemIO2Figure(this, u"edtStock"_s);
    edtJae = viwItemIO2Figure(this, u"edtJae"_s);
    auto *figures = new QHBoxLayout;
    figures->addStretch(1);
    figures->addWidget(new QLabel(u"재고"_s, this));
    figures->addWidget(edtStock);
    figures->addWidget(new QLabel(u"적정재고"_s, this));
    figures->addWidget(edtJae);
    auto *right = new QVBoxLayout;
    right->addWidget(DBAdvGrid1, 1);
    right->addLayout(figures);

    auto *split = new QHBoxLayout;
    auto *leftPane = new QWidget(this);
    leftPane->setLayout(left);
    // Wide enough for the material list's columns, which grow with the font.
    const QMargins leftMargins = left->contentsMargins();
    leftPane->setFixedWidth(
        std::max(320, columnsFitWidth(DBAdvGrid2) + leftMargins.left() + leftMargins.right()));
    split->addWidget(leftPane);
    split->addLayout(right, 1);
    body()->addLayout(split, 1);

    connect(period(), &PeriodPicker::changed, this, &TfrmViwItemIO2::dtpkFdateChange);
    // Each change of the code, typed or set by the picker, asks for a reload; in warehouse mode an
    // empty code stops in dtpkFdateChange.
    connect(edtScode, &QLineEdit::textChanged, this, &TfrmViwItemIO2::dtpkFdateChange);
    connect(rbSort1, &QRadioButton::clicked, this, &TfrmViwItemIO2::rbSort1Click);
    connect(rbSort2, &QRadioButton::clicked, this, &TfrmViwItemIO2::rbSort1Click);
    connect(btnScode, &QPushButton::clicked, this, &TfrmViwItemIO2::edtScodeButtonClick);
    // A cursor move means another current material, so the lines and the status bar both follow
    // it. Searches and the first load set m_moving and make the two calls themselves.
    connect(&cdstMast, &ClientDataSet::afterScroll, this, [this] {
        if (m_moving)
            return;
        dtpkFdateChange();
        dsrcMastDataChange();
    });
    // textEdited fires for the user's typing only, not for setText, so filling the box from code
    // starts no search.
    connect(edtSearch, &QLineEdit::textEdited, this, &TfrmViwItemIO2::edtSearchChange);
    attachSearchKeys(edtSearch, cdstMast);
    // The first size shows every column of the document list; narrower is the user's choice.
    DBAdvGrid1->setMinimumWidth(columnsFitWidth(DBAdvGrid1));
    resize(QSize(1050, 650).expandedTo(minimumSizeHint()));
    DBAdvGrid1->setMinimumWidth(0);
    installEnterAsTab(this);
}

// The data sets are members and are gone before the QWidget base deletes the child grids, so each
// grid lets go of its set first and only then are the sets closed.
TfrmViwItemIO2::~TfrmViwItemIO2()
{
    DBAdvGrid1->setDataSet(nullptr);
    DBAdvGrid2->setDataSet(nullptr);
    cdstMast.close();
    cdstSlip.close();
    cdstJae.close();
}

Result<void> TfrmViwItemIO2::FormCreate()
{
    startPeriod();
    // Without the flag, opening, sorting and first() could each run the cursor handler and load
    // lines for a row that is about to change.
    m_moving = true;
    const bool opened = loadList(cdstMast, u"dstpVFind1"_s,
                                 u"select stitem_stcode, stname, stsize, stunit from meitem"
                                 " where member_mid = :p_mid and stname >= ' '"
                                 " order by stname, stsize, stunit"_s,
                                 {{u"p_mid"_s, m_ctx.signIn.gsMemberId}});
    if (opened) {
        cdstMast.setIndexFieldNames(u"stname;stsize;stunit"_s);
        cdstMast.first();
        // Sizes and units show whole; the list's pane grows with its columns.
        DBAdvGrid2->widenColumnsToContents();
        // The pane is the grid's parent because setting the left layout on it in the constructor
        // moved the grid there. The width can grow here but does not shrink.
        QWidget *pane = DBAdvGrid2->parentWidget();
        const QMargins margins = pane->layout()->contentsMargins();
        pane->setFixedWidth(std::max(pane->width(), columnsFitWidth(DBAdvGrid2) + margins.left()
                                                        + margins.right()));
    }
    m_moving = false;
    // These run after a failed load too: with no active list, material() is empty and the status
    // bar shows 0 / 0.
    dsrcMastDataChange();
    dtpkFdateChange();
    return {};
}

QString TfrmViwItemIO2::material()
{
    return cdstMast.isActive() && !cdstMast.isEmpty()
               ? cdstMast.fieldByName(u"stitem_stcode"_s).asString()
               : QString();
}

// An empty answer means all warehouses to the queries. It also comes back in warehouse mode with a
// blank code, which is why dtpkFdateChange tests the mode before it goes on.
QString TfrmViwItemIO2::warehouse() const
{
    return rbSort2->isChecked() ? edtScode->text().trimmed() : QString();
}

void TfrmViwItemIO2::dtpkFdateChange()
{
    if (!period()->complete())
        return;
    // In warehouse mode without a warehouse nothing reloads: the grid keeps the last rows.
    if (rbSort2->isChecked() && warehouse().isEmpty())
        return;
    const QString stcode = material();
    // Without a material there is nothing to show: the grid empties rather than keep rows of
    // another material.
    if (stcode.isEmpty()) {
        // Closing alone is not enough: the remembered query has to go as well, or picking the same
        // material again would count as unchanged and leave the grid empty.
        cdstSlip.close();
        forgetListLoad(cdstSlip);
        cdstJae.close();
        forgetListLoad(cdstJae);
        showStock();
        return;
    }
    const QString mid = m_ctx.signIn.gsMemberId;
    const StockQuery rows =
        stockIoDetailQuery(mid, stcode, period()->from8(), period()->to8(), warehouse());
    // Both loads are skipped when text and values match the last ones, so repeated triggers for
    // the same material, period and warehouse cost no query.
    loadList(cdstSlip, u"dstpVFind2"_s, rows.sql, rows.values, Reload::WhenChanged);
    const StockQuery target = stockIoTargetQuery(mid, stcode, warehouse());
    loadList(cdstJae, u"dstpVFind3"_s, target.sql, target.values, Reload::WhenChanged);
    showStock();
}

// For example, an opening of 10, a carried figure of -3 (it stands in qin even when negative), a
// receipt of 5 and a delivery of 4 give 10 - 3 + 5 - 4 = 8. Null quantities count as zero. A
// closed line set empties the box, while an open one without rows is formatted from a sum of 0.
void TfrmViwItemIO2::showStock()
{
    // "재고": what came in less what went out, the opening and carried rows included.
    Decimal stock = Decimal::fromScaled(0, 0);
    if (cdstSlip.isActive()) {
        const int in = cdstSlip.fieldIndex(u"qin"_s), out = cdstSlip.fieldIndex(u"qout"_s);
        for (int row = 0; row < cdstSlip.recordCount(); ++row) {
            const Decimal i = Decimal::fromText(cdstSlip.textAt(row, in));
            const Decimal o = Decimal::fromText(cdstSlip.textAt(row, out));
            stock = stock + (i.isNull() ? Decimal::fromScaled(0, 0) : i)
                    - (o.isNull() ? Decimal::fromScaled(0, 0) : o);
        }
    }
    edtStock->setText(
        cdstSlip.isActive()
            ? formatNumber(stock.toText(), QString::fromUtf16(kQuantityFormatWithZero))
            : QString());
    // The target query sums without grouping and so returns one row even when no target is stored;
    // its jaego is then null and the box stays empty.
    const Decimal jae = cdstJae.isActive() && !cdstJae.isEmpty()
                            ? Decimal::fromText(cdstJae.fieldByName(u"jaego"_s).asString())
                            : Decimal();
    edtJae->setText(jae.isNull() ? QString()
                                 : formatNumber(jae.toText(), QString::fromUtf16(kQuantityFormat)));
}

// Jumps to the nearest material name. The move may fire the cursor handler, so the flag holds it
// back and the two refreshes run once afterwards. An emptied box leaves the cursor where it is.
void TfrmViwItemIO2::edtSearchChange(const QString &text)
{
    if (!cdstMast.isActive() || text.isEmpty())
        return;
    m_moving = true;
    cdstMast.findNearest({text});
    m_moving = false;
    dtpkFdateChange();
    dsrcMastDataChange();
}

void TfrmViwItemIO2::rbSort1Click()
{
    pnlScode->setVisible(rbSort2->isChecked());
    if (rbSort2->isChecked())
        edtScode->setFocus();
}

void TfrmViwItemIO2::edtScodeButtonClick()
{
    HlpOneArgs args = lookupArgs(Lookup::Warehouse, m_ctx.signIn);
    args.searchText = elblSiteName->text();
    // There are three outcomes: an error is shown, a picker closed without a choice changes
    // nothing, and a chosen row is taken over.
    const LookupPick picked = fHlpOne(m_ctx, m_host, args);
    if (!picked) {
        showError(picked.error().message);
        return;
    }
    if (const auto &row = picked.value()) {
        elblSiteName->setText(row->value(u"sname"_s));
        // Setting the code triggers the reload through textChanged, provided it differs from the
        // text already there.
        edtScode->setText(row->value(u"scode"_s));
        period()->dtpkFdate->setFocus();
    }
}

void TfrmViwItemIO2::dsrcMastDataChange()
{
    if (!cdstMast.isActive() || cdstMast.isEmpty()) {
        StatusBar1->setPanelText(0, u"※자재갯수 : 0 / 0"_s);
        StatusBar1->setPanelText(1, QString());
        return;
    }
    StatusBar1->setPanelText(0, u"※자재갯수 : "_s + QString::number(cdstMast.recNo()) + u" / "_s
                                    + QString::number(cdstMast.recordCount()));
    StatusBar1->setPanelText(1, u" [ "_s + cdstMast.fieldByName(u"stitem_stcode"_s).asString()
                                    + u" ] [ "_s + cdstMast.fieldByName(u"stname"_s).asString()
                                    + u" ] [ "_s + cdstMast.fieldByName(u"stsize"_s).asString()
                                    + u" ] [ "_s + cdstMast.fieldByName(u"stunit"_s).asString()
                                    + u" ]"_s);
}

}   // namespace korvo
