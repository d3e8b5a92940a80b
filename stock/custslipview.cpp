// The status views by customer: the customer column and the loads on a customer or period move.
#include "stock/custslipview.h"

#include "app/core/appcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

CustSlipView::CustSlipView(AppContext &ctx, FormHost &host, const FormSpec &shape,
                           Customers customers, QWidget *parent)
    : ListForm(ctx, host, shape, parent)
    , m_customers(std::move(customers))
{
    adoptDataSets({{&cdstCustMast, u"cdstCustMast"_s}});
    // Both signals end in load(), which decides whether anything has to be read; customerMoved()
    // marks the move first, since the period alone would look unchanged.
    connect(period(), &PeriodPicker::changed, this, &CustSlipView::load);
    connect(&cdstCustMast, &ClientDataSet::afterScroll, this, &CustSlipView::customerMoved);
}

QVBoxLayout *CustSlipView::customerColumn()
{
    dgrdKind = makeNamed<DataGrid>(this, u"dgrdKind"_s);
    setupListGrid(dgrdKind,
                  {GridColumn(u"cname"_s, m_customers.nameCaption, 140),
                   GridColumn(u"ccode"_s, u"코드"_s, 40)},
                  &cdstCustMast);
    edtSearch = makeNamed<QLineEdit>(this, u"edtSearch"_s);
    attachNearestSearch(edtSearch, cdstCustMast, u"cname"_s);
    auto *info = makeNamed<QGroupBox>(this, u"gbCustInfo"_s, u"거래처정보"_s);
    auto *g = new QGridLayout(info);
    int r = 0;
    for (const InfoRow &row : std::as_const(m_customers.info)) {
        g->addWidget(new QLabel(row.caption, info), r, 0);
        int c = 1;
        for (const QString &field : row.fields) {
            // The box is named after its field, so "cname" gives "dedtcname".
            auto *box = makeNamed<DBEdit>(info, u"dedt"_s + field);
            box->setReadOnly(true);
            box->setDataField(&cdstCustMast, field);
            // A lone field spans both value columns; two fields take one each, columns 1 and 2, so
            // the rows end at the same edge.
            g->addWidget(box, r, c++, 1, row.fields.size() == 1 ? 2 : 1);
        }
        ++r;
    }
    auto *left = new QVBoxLayout;
    left->addWidget(edtSearch);
    left->addWidget(dgrdKind, 1);
    left->addWidget(makeNamed<DataNavigator>(this, u"dnavMaster"_s, cdstCustMast));
    left->addWidget(info);
    return left;
}

Result<void> CustSlipView::FormCreate()
{
    m_loaded.clear();
    m_custMoved = false;
    // The period comes before the customers: the scroll caused by opening the list calls load(),
    // which returns early while the period is incomplete.
    startPeriod();
    // Opening the list moves it, which loads the first customer's documents.
    loadList(cdstCustMast, m_customers.provider, m_customers.sql,
             {{u"p_mid"_s, m_ctx.signIn.gsMemberId}});
    return {};
}

void CustSlipView::customerMoved()
{
    m_custMoved = true;
    load();
}

void CustSlipView::load()
{
    // Returning here leaves m_custMoved set, so a customer chosen while the period is incomplete
    // is still loaded once it is completed, even if the period ends up the same as the last one
    // loaded.
    if (!cdstCustMast.isActive() || !period()->complete())
        return;
    if (!m_loaded.differs(*period()) && !m_custMoved)
        return;
    m_loaded.remember(*period());
    // With no customers the lists are still loaded, with an empty code, instead of being skipped.
    loadLists(
        {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
         {u"p_from"_s, period()->from8()},
         {u"p_to"_s, period()->to8()},
         {u"p_ccode"_s,
          cdstCustMast.isEmpty() ? QString() : cdstCustMast.fieldByName(u"ccode"_s).asString()}});
    // Cleared only after the load, so later calls with the same period and customer read nothing.
    m_custMoved = false;
}

}   // namespace korvo
