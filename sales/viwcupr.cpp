/*
 * Lists four unit prices per customer for one material and warehouse. takeHandOver stores the
 * opener's side before a query can use it, and refresh runs the query with that side and the
 * material and warehouse codes held by the base class.
 */
#include "sales/viwcupr.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Customers whose cchk is null or '0' are listed for either side; the others only when cchk equals
// the side passed in.
const QString kSql =
    u"select cname, upr1, upr3, upr4, upr7 from vw_custupr where id = :mid and scode = :scode "
    "and stcode = :stcode and (coalesce(cchk, '0') = '0' or coalesce(cchk, '0') = :cchk) "
    "order by cname"_s;

}   // namespace

TfrmViwCupr::TfrmViwCupr(AppContext &ctx, FormHost &host, QWidget *parent)
    : MaterialView(ctx, host, u"frmViwCupr"_s, u"단가조회"_s, parent)
{
    adoptDataSets({{&cdstViwCupr, u"cdstViwCupr"_s}});
    dgrdCupr = makeNamed<DataGrid>(this, u"dgrdCupr"_s);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString mask = u"###,###,###,###"_s;
    setupListGrid(dgrdCupr,
                  {GridColumn(u"cname"_s, u"거래처명"_s, 140),
                   GridColumn(u"upr1"_s, u"견적단가"_s, 80, right, mask),
                   GridColumn(u"upr3"_s, u"발주단가"_s, 80, right, mask),
                   GridColumn(u"upr7"_s, u"납품단가"_s, 80, right, mask),
                   GridColumn(u"upr4"_s, u"입고단가"_s, 80, right, mask)},
                  &cdstViwCupr, ListSelection::Single);
    addList(dgrdCupr, 520, 360);
}

void TfrmViwCupr::takeHandOver(const FollowedLine &line)
{
    // The base class handles the line before m_side changes, so the side takes effect with queries
    // run after this point.
    MaterialView::takeHandOver(line);
    m_side = line.side;
}

void TfrmViwCupr::refresh()
{
    // Values are bound by name, so these names must match the placeholders in kSql.
    auto opened = openDataSet(cdstViwCupr, m_host.sckiTotal(), u"dstpFind1"_s, kSql,
                              {{u"mid"_s, m_ctx.signIn.gsMemberId},
                               {u"scode"_s, m_scode},
                               {u"stcode"_s, m_stcode},
                               {u"cchk"_s, m_side}});
    if (!opened)
        showError(opened.error().message);
}

}   // namespace korvo
