/*
 * Shows a material's stock movements as one row per movement kind, with quantity and amount for a
 * chosen period and the running totals up to its end. The statement is built once from a fixed
 * table of kinds. The date boxes and the all-warehouses box each rerun it through pMastShow, which
 * binds their current values.
 */
#include "sales/viwio.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "platform/data/usedvalues.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The table sudtotal keeps each kind in its own pair of columns, so every kind becomes one select
// and the selects are joined by union all. For "08" the columns read are sudt08qty and sudt08kumk,
// labelled gubn '08'.
QString buildIoSql()
{
    const std::pair<const char *, const char16_t *> kinds[] = {
        {"08", u"견  적"},   {"11", u"발  주"},   {"12", u"납  품"}, {"13", u"입  고"},
        {"14", u"반품출고"}, {"15", u"반품입고"}, {"17", u"폐  기"}, {"18", u"손  실"}};
    QStringList parts, names;
    for (const auto &[k, name] : kinds) {
        const QString kk = QString::fromLatin1(k);
        // Column names come from this fixed list.
        parts << u"select '"_s + kk + u"' gubn, sudtdate, coalesce(sudt"_s + kk
                     + u"qty, 0) q, coalesce(sudt"_s + kk
                     + u"kumk, 0) k from sudtotal "
                       "where sudtmid = :p_mid and sudtdate <= :p_to and sudtstcode = :p_stcode "
                       "and (:p_all = '1' or sudtscode = :p_scode)"_s;
        names << u"('"_s + kk + u"', '"_s + QString::fromUtf16(name) + u"')"_s;
    }
    // The inner selects stop at p_to but not at p_from. With 10 moved before p_from and 5 inside
    // the period, qty is 5 and nqty is 15. The left join keeps kinds without movements as rows of
    // zeros, while the exists test returns no rows at all for a member without any totals.
    return u"select n.gubn, n.gname, "
           "sum(case when u.sudtdate >= :p_from then u.q else 0 end) qty, "
           "sum(case when u.sudtdate >= :p_from then u.k else 0 end) kumk, "
           "coalesce(sum(u.q), 0) nqty, coalesce(sum(u.k), 0) nkumk "
           "from (values "_s
           + names.join(u", "_s) + u") n(gubn, gname) left join ("_s + parts.join(u" union all "_s)
           + u") u on u.gubn = n.gubn "
             "where exists (select 1 from sudtotal where sudtmid = :p_mid) "
             "group by n.gubn, n.gname order by n.gubn"_s;
}

}   // namespace

const QString kViwIoSql = buildIoSql();

TfrmViwIo::TfrmViwIo(AppContext &ctx, FormHost &host, QWidget *parent)
    : MaterialView(ctx, host, u"frmViwIo"_s, u"수불조회"_s, parent)
{
    adoptDataSets({{&cdstIo, u"cdstIo"_s}});
    cdstIo.setRemoteServer(&host.sckiTotal());
    dtpkFrom = makeNamed<DatePicker>(this, u"dtpkFrom"_s);
    dtpkTo = makeNamed<DatePicker>(this, u"dtpkTo"_s);
    // The period starts on the first of the server's month: 20240615 gives 202406 plus 01.
    dtpkFrom->setYmd(ctx.signIn.gsServerDate.left(6) + u"01"_s);
    dtpkTo->setYmd(ctx.signIn.gsServerDate);
    chkAll = makeNamed<QCheckBox>(this, u"chkAll"_s, u"전체창고"_s);
    dgrdIo = makeNamed<DataGrid>(this, u"dgrdIo"_s);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString mask = u"###,###,###,###"_s;
    setupListGrid(dgrdIo,
                  {GridColumn(u"gname"_s, u"수불종류"_s, 80),
                   quantityColumn(u"qty"_s, u"금  회 수  량"_s, 80),
                   GridColumn(u"kumk"_s, u"금  회 금  액"_s, 100, right, mask),
                   quantityColumn(u"nqty"_s, u"누  계 수  량"_s, 80),
                   GridColumn(u"nkumk"_s, u"누  계 금  액"_s, 100, right, mask)},
                  &cdstIo, ListSelection::Single);

    QGridLayout *g = headerGrid();
    g->addWidget(new QLabel(u"조회기간"_s, this), 2, 0);
    auto *period = new QHBoxLayout;
    period->addWidget(dtpkFrom);
    period->addWidget(new QLabel(u"~"_s, this));
    period->addWidget(dtpkTo);
    period->addWidget(chkAll);
    g->addLayout(period, 2, 1, 1, 3);
    addList(dgrdIo, 480, 360);

    // Connected after the starting dates are set, so filling the boxes does not run the query.
    connect(dtpkFrom, &QDateEdit::dateChanged, this, &TfrmViwIo::pMastShow);
    connect(dtpkTo, &QDateEdit::dateChanged, this, &TfrmViwIo::pMastShow);
    connect(chkAll, &QCheckBox::toggled, this, &TfrmViwIo::pMastShow);
}

// With chkAll ticked p_all is '1', which makes the warehouse condition true for each row;
// otherwise only m_scode counts.
void TfrmViwIo::pMastShow()
{
    auto opened =
        openDataSet(cdstIo, m_host.sckiTotal(), u"dstpFind5"_s, kViwIoSql,
                    usedValues(kViwIoSql, {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
                                           {u"p_stcode"_s, m_stcode},
                                           {u"p_from"_s, dtpkFrom->ymd()},
                                           {u"p_to"_s, dtpkTo->ymd()},
                                           {u"p_all"_s, chkAll->isChecked() ? u"1"_s : u"0"_s},
                                           {u"p_scode"_s, m_scode}}));
    if (!opened)
        showError(opened.error().message);
}

}   // namespace korvo
