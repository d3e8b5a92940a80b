// The discarded tax invoices: both sides on the tax-invoice list frame, with the lines panel.
#include "tax/viwtaxio.h"

#include "app/core/appcontext.h"
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/named.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// No kind is set, since this list serves both sides: the kind() override answers from the radio
// buttons.
TaxListDef viwTaxIODef()
{
    TaxListDef def;
    def.formName = u"frmViwTaxIO"_s;
    def.caption = u"폐기 세금계산서 조회(매출/매입)"_s;
    def.source = TaxListSource::Discarded;
    def.customerCaption = u"거래처명"_s;
    def.masterCaption = u"거래처명"_s;
    def.exportPrefix = u"폐기세금계산서"_s;
    return def;
}

DetailPanelSetup viwTaxIOLinesSetup()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DetailPanelSetup setup;
    setup.headerBoxes = false;
    setup.lineStatus = false;
    setup.title = u"상세보기"_s;
    setup.columns = {GridColumn(u"tdname"_s, u"품  목"_s, 160),
                     GridColumn(u"tdsize"_s, u"규  격"_s, 120),
                     quantityColumn(u"tdqty"_s, u"수량"_s, 70),
                     GridColumn(u"tdupr"_s, u"단가"_s, 80, right, u"#,###"_s),
                     GridColumn(u"tdkumk"_s, u"공급가액"_s, 90, right, u"#,###"_s),
                     GridColumn(u"tdvat"_s, u"세액"_s, 80, right, u"#,###"_s),
                     GridColumn(u"tdgubn"_s, u"결재"_s, 40),
                     GridColumn(u"tdremark"_s, u"비  고"_s, 140)};
    return setup;
}

}   // namespace

TfrmViwTaxIO::TfrmViwTaxIO(AppContext &ctx, FormHost &host, QWidget *parent)
    : TaxListForm(ctx, host, viwTaxIODef(), parent)
{
    adoptDataSets({{&cdstDetail, u"cdstDetail"_s}});
    rbSale = makeNamed<QRadioButton>(this, u"rbSale"_s, u"매출"_s);
    rbBuy = makeNamed<QRadioButton>(this, u"rbBuy"_s, u"매입"_s);
    // The group makes the two buttons exclusive, so either click flips rbSale and its toggled
    // signal alone covers both directions.
    auto *sides = new QButtonGroup(this);
    sides->addButton(rbSale);
    sides->addButton(rbBuy);
    // Checked before the signal is connected, so this does not load a page from within the
    // constructor.
    rbSale->setChecked(true);
    btnDisplay = makeNamed<QPushButton>(this, u"btnDisplay"_s, u"상세보기"_s);
    // Inserting at count() - 1 puts each widget before the bar's last item, which stays last, and
    // keeps the three in the order listed.
    for (QWidget *w : {static_cast<QWidget *>(rbSale), static_cast<QWidget *>(rbBuy),
                       static_cast<QWidget *>(btnDisplay)})
        topBar()->insertWidget(topBar()->count() - 1, w);
    plSub = new DetailPanel(this, cdstDetail, btnDisplay, StatusBar1, viwTaxIOLinesSetup());
    body()->addWidget(plSub, 1);
    plSub->setLoader([this] { loadLines(); });
    connect(rbSale, &QRadioButton::toggled, this, [this] { loadPage(); });
    // Room for the discard's day and sequence beside the usual columns.
    resize(1150, 660);
}

// "0" is the purchase side and "1" the sales side. A null rbBuy counts as sales.
QString TfrmViwTaxIO::kind() const
{
    return rbBuy && rbBuy->isChecked() ? u"0"_s : u"1"_s;
}

// Page 1 is the customer page, where the name carries the customer's code: purchases of customer
// 0012 get "매입-거래처별-0012", the date page "매입-일자별".
QString TfrmViwTaxIO::exportName()
{
    const QString tail = pc1->currentIndex() == 1
                             ? u"거래처별-"_s + cdstCustMast.fieldByName(u"mccode"_s).asString()
                             : u"일자별"_s;
    return taxListExportName(def().exportPrefix, period()->fromText(), period()->toText(),
                             (kind() == u"0"_s ? u"매입-"_s : u"매출-"_s) + tail)
           + u".xls"_s;
}

// The lines are queried only while the panel is open, so scrolling the list with it closed costs
// nothing.
void TfrmViwTaxIO::invoiceMoved()
{
    if (plSub->isOpen())
        loadLines();
}

// The page now shown has its own list and current invoice, so open lines are reloaded to match it.
void TfrmViwTaxIO::pageShown()
{
    if (plSub->isOpen())
        loadLines();
}

void TfrmViwTaxIO::loadLines()
{
    ClientDataSet &list = activeList();
    // Without a current invoice the lines are closed, so those of the previous one do not stay in
    // the panel.
    if (!list.isActive() || list.isEmpty()) {
        cdstDetail.close();
        return;
    }
    auto text = [&list](const QString &field) { return list.fieldByName(field).asString(); };
    // The sequence in tmno1 is part of the key along with the site code, date, number and side,
    // and all but the side come from the list's current row.
    const SqlValues values{{u"p_mid"_s, m_ctx.signIn.gsMemberId},
                           {u"p_scode"_s, text(u"scode"_s)},
                           {u"p_date"_s, text(u"mdate"_s)},
                           {u"p_no"_s, text(u"mno"_s)},
                           {u"p_kind"_s, kind()},
                           {u"p_seq"_s, text(u"tmno1"_s)}};
    loadList(cdstDetail, u"dstpFind4"_s, taxListDiscardedLinesSql(), values);
}

}   // namespace korvo
