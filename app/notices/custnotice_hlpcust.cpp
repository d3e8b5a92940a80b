/*
 * Lets the user pick the customers who will receive a notice by moving them between two lists.
 * FormCreate loads the candidates, empties the user's rows in tm_cust and opens the chosen list.
 * From then on the table itself holds the choice: addCustomers inserts rows, removeCustomers
 * deletes them, and both end in openChosen, which reads the right-hand list back from the
 * database. The caller therefore finds the result in tm_cust and not in the dialog.
 */
#include "app/notices/custnotice_hlpcust.h"

#include "app/core/appcontext.h"
#include "app/core/commproc_ui.h"
#include "app/core/korvoproc.h"
#include "app/host/formhost.h"
#include "app/lookups/hlponedialog.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/searchbox.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The member's customers whose business number belongs to an active construction company of
// the network with a server on record (company records of the own database).
const auto kCustomersSql = u"select c.ccode, c.cname, c.cno, e.member_mid "
                           "  from customer c, enter e, korvo_builder_members() m "
                           " where c.member_mid = :mid and c.cno = e.eno and m.mid = e.member_mid "
                           " order by cname, ccode"_s;

// Selects by member and user, so two users of one company keep separate choices.
const auto kChosenSql = u"select tm_mid, tm_uid, ccode, cname, cno, tmid from tm_cust "
                        "where tm_mid = :mid and tm_uid = :uid"_s;

// Record numbers (from 1) of the marked rows of a grid, or of its current record.
QList<int> markedRows(DataGrid *grid, bool all)
{
    // The numbers are returned as a separate list in ascending order, so callers may move the
    // set's current record while they go through them.
    ClientDataSet *ds = grid->dataSet();
    QList<int> rows;
    if (all) {
        for (int r = 1; r <= ds->recordCount(); ++r)
            rows << r;
        return rows;
    }
    // The selection holds one index per cell, so a marked row turns up once for each column; the
    // set folds these together. With rows 0 and 2 marked across three columns, six indexes become
    // records 1 and 3.
    std::set<int> marked;
    const auto selected = grid->selectionModel()->selectedIndexes();
    for (const QModelIndex &i : selected)
        marked.insert(i.row() + 1);
    // With nothing marked the current record stands in. An empty set has none, and the result is
    // then an empty list, for which callers do nothing but reload.
    if (marked.empty() && ds->recNo() > 0)
        marked.insert(ds->recNo());
    return QList<int>(marked.begin(), marked.end());
}

}   // namespace

TfrmHlpCust::TfrmHlpCust(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmHlpCust"_s, u"거래처 선택"_s), parent)
{
    adoptDataSets({{&cdsCustFrom, u"cdsCustFrom"_s}, {&cdsCustTo, u"cdsCustTo"_s}});
    buildUi();
    connectEvents();
}

void TfrmHlpCust::buildUi()
{
    auto *layout = new QGridLayout(this);
    auto makeGrid = [this](const QString &name, ClientDataSet &ds, const QList<GridColumn> &cols) {
        auto *grid = makeNamed<DataGrid>(this, name);
        setupListGrid(grid, cols, &ds, ListSelection::Extended);
        return grid;
    };
    dbLabor =
        makeGrid(u"dbLabor"_s, cdsCustFrom,
                 {GridColumn(u"ccode"_s, u"코드"_s, 50), GridColumn(u"cname"_s, u"명칭"_s, 160),
                  GridColumn(u"cno"_s, u"사업자번호"_s, 100)});
    dbTo =
        makeGrid(u"dbTo"_s, cdsCustTo,
                 {GridColumn(u"ccode"_s, u"코드"_s, 50), GridColumn(u"cname"_s, u"명칭"_s, 160)});
    // The header has to be clickable for sectionClicked to arrive, which connectEvents uses to
    // sort the chosen list.
    dbTo->horizontalHeader()->setSectionsClickable(true);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u"찾아보기"_s, this));
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(u"edtSearch"_s);
    searchRow->addWidget(edtSearch, 1);

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    sbtnAdd = button(u"sbtnAdd"_s, u">"_s);
    sbtnAddAll = button(u"sbtnAddAll"_s, u">>"_s);
    sbtnDel = button(u"sbtnDel"_s, u"<"_s);
    sbtnDelAll = button(u"sbtnDelAll"_s, u"<<"_s);
    sbtnSelect = button(u"sbtnSelect"_s, u"선택"_s);
    sbtnExit = button(u"sbtnExit"_s, u"취소"_s);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *b : {sbtnAdd, sbtnAddAll, sbtnDel, sbtnDelAll})
        moves->addWidget(b);
    moves->addStretch();

    layout->addWidget(new QLabel(u"전  체"_s, this), 0, 0);
    layout->addWidget(new QLabel(u"선  택"_s, this), 0, 2);
    layout->addWidget(dbLabor, 1, 0);
    layout->addLayout(moves, 1, 1);
    layout->addWidget(dbTo, 1, 2);
    layout->addLayout(searchRow, 2, 0);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(sbtnSelect);
    closeRow->addWidget(sbtnExit);
    layout->addLayout(closeRow, 2, 2);
    layout->addWidget(new QLabel(u"   ※ 등록된 거래처 중 ERP 사용 거래처(건설사)만 보입니다!"_s,
                                 this),
                      3, 0);
    layout->addWidget(new QLabel(u"개별 멀티선택은 CTRL 를 누르고 클릭."_s, this), 3, 2);
    resize(760, 480);
}

// The buttons, the double clicks and the search box all lead to the same two methods, addCustomers
// and removeCustomers, and their errors are shown by report.
void TfrmHlpCust::connectEvents()
{
    connect(sbtnAdd, &QPushButton::clicked, this, [this] { report(addCustomers(false)); });
    connect(sbtnAddAll, &QPushButton::clicked, this, [this] { report(addCustomers(true)); });
    connect(sbtnDel, &QPushButton::clicked, this, [this] { report(removeCustomers(false)); });
    connect(sbtnDelAll, &QPushButton::clicked, this, [this] { report(removeCustomers(true)); });
    // Neither button writes anything, since the moves are already stored; they differ only in the
    // dialog's result code.
    connect(sbtnSelect, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // markedRows falls back to the current record, so without this test a double click with
    // nothing selected would still move a customer.
    connect(dbLabor, &QAbstractItemView::doubleClicked, this, [this] {
        if (dbLabor->selectionModel()->hasSelection())
            report(addCustomers(false));
    });
    connect(dbTo, &QAbstractItemView::doubleClicked, this, [this] {
        if (dbTo->selectionModel()->hasSelection())
            report(removeCustomers(false));
    });
    connect(dbTo->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { sortGridByColumn(*dbTo, column); });
    // Jumps to the closest record as the user types. The order set in FormCreate starts with
    // cname, so the text is matched against the customer's name and not the code.
    connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (cdsCustFrom.isActive())
            cdsCustFrom.findNearest({text});
    });
    attachSearchKeys(edtSearch, cdsCustFrom, [this] { report(addCustomers(false)); });
}

void TfrmHlpCust::report(const Result<void> &done)
{
    if (!done)
        showError(done.error().message);
}

// Reloads the right-hand list after a change in tm_cust. The sort order is saved first and set
// again after a successful open, so a move does not throw the rows back into query order.
Result<void> TfrmHlpCust::openChosen()
{
    const QString index = cdsCustTo.indexFieldNames();
    auto opened = openWithValues(cdsCustTo, m_host.sckiTotal(), u"dstpFind9"_s, kChosenSql,
                                 {m_ctx.signIn.gsMemberId, m_ctx.signIn.gsUserId});
    if (opened)
        cdsCustTo.setIndexFieldNames(index);
    return opened;
}

// The order matters: if the customers cannot be read, the method returns before the delete and the
// earlier choice in tm_cust stays as it was.
Result<void> TfrmHlpCust::FormCreate()
{
    pImeClear(this);
    auto from = openWithValues(cdsCustFrom, m_host.sckiTotal(), u"dstpFind2"_s, kCustomersSql,
                               {m_ctx.signIn.gsMemberId});
    if (!from)
        return from;
    // The search box depends on this order, because findNearest looks up the typed text by the
    // index fields.
    cdsCustFrom.setIndexFieldNames(u"cname;ccode"_s);
    cdsCustFrom.first();
    // The choice starts empty every time.
    auto cleared = m_host.sckiTotal().connection().exec(
        u"delete from tm_cust where tm_mid = $1 and tm_uid = $2"_s,
        {m_ctx.signIn.gsMemberId, m_ctx.signIn.gsUserId});
    if (!cleared)
        return cleared.error();
    return openChosen();
}

Result<void> TfrmHlpCust::addCustomers(bool all)
{
    if (!cdsCustFrom.isActive() || cdsCustFrom.isEmpty())
        return {};
    // The rows are fixed before the loop moves the current record, which markedRows may itself
    // need as its fallback. The position is kept as well, so the left-hand list can return to
    // where the user was.
    const QList<int> rows = markedRows(dbLabor, all);
    const int keep = cdsCustFrom.recNo();
    for (int r : rows) {
        cdsCustFrom.setRecNo(r);
        // A customer already chosen is skipped by the conflict clause and raises no error, so ">>"
        // after a few single moves adds just the remaining ones. The customer's member_mid is
        // stored as tmid, the company the notice will go to.
        auto done = m_host.sckiTotal().connection().exec(
            u"insert into tm_cust(tm_mid, tm_uid, ccode, cname, cno, tmid) "
            "values ($1, $2, $3, $4, $5, $6) on conflict (tm_mid, tm_uid, ccode) do nothing"_s,
            {m_ctx.signIn.gsMemberId, m_ctx.signIn.gsUserId,
             cdsCustFrom.findField(u"ccode"_s).asString(),
             cdsCustFrom.findField(u"cname"_s).asString(),
             cdsCustFrom.findField(u"cno"_s).asString(),
             cdsCustFrom.findField(u"member_mid"_s).asString()});
        if (!done)
            return done.error();
    }
    cdsCustFrom.setRecNo(keep);
    return openChosen();
}

Result<void> TfrmHlpCust::removeCustomers(bool all)
{
    if (!cdsCustTo.isActive() || cdsCustTo.isEmpty())
        return {};
    // The codes are gathered first and deleted afterwards, so the deletes do not depend on record
    // positions. Member, user and ccode together name one row, the same key the insert uses to
    // detect duplicates.
    QStringList codes;
    for (int r : markedRows(dbTo, all)) {
        cdsCustTo.setRecNo(r);
        codes << cdsCustTo.findField(u"ccode"_s).asString();
    }
    for (const QString &code : std::as_const(codes)) {
        auto done = m_host.sckiTotal().connection().exec(
            u"delete from tm_cust where tm_mid = $1 and tm_uid = $2 and ccode = $3"_s,
            {m_ctx.signIn.gsMemberId, m_ctx.signIn.gsUserId, code});
        if (!done)
            return done.error();
    }
    return openChosen();
}

}   // namespace korvo
