/*
 * Shows the requests for quotation of a period and, next to them, the recipients of the current
 * request. The constructor builds the widgets and FormCreate does the first load. After that a
 * changed date runs pMastOpen, which reads the requests, and a cursor move among them runs
 * cdstFavMastAfterScroll, which reads the recipients. Their state codes become words in
 * cdstAssestCalcFields. m_loadedFrom and m_loadedTo hold the period of the last successful load.
 */
#include "exchange/viwfavslip.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "exchange/viwfavslip_rules.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmViwFavSlip::TfrmViwFavSlip(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmViwFavSlip"_s, u"견적발송조회"_s), parent)
{
    adoptDataSets({{&cdstFavMast, u"cdstFavMast"_s}, {&cdstAssest, u"cdstAssest"_s}});
    cdstFavMast.setReadOnly(true);
    cdstAssest.setReadOnly(true);
    // Neither field comes from the server under this name: aechk is worked out from aestate and
    // emchkn from emchk. The grid columns built in buildUi refer to the calculated names.
    cdstAssest.addCalculatedField(u"aechk"_s);
    cdstAssest.addCalculatedField(u"emchkn"_s);
    cdstAssest.onCalcFields = [this](ClientDataSet &ds) { cdstAssestCalcFields(ds); };
    buildUi();
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(&cdstFavMast, &ClientDataSet::afterScroll, this,
            &TfrmViwFavSlip::cdstFavMastAfterScroll);
}

void TfrmViwFavSlip::buildUi()
{
    auto *main = new QVBoxLayout(this);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(u"조회기간"_s, this));
    dtpkFdate = makeNamed<DatePicker>(this, u"dtpkFdate"_s);
    dtpkTdate = makeNamed<DatePicker>(this, u"dtpkTdate"_s);
    const QString today = m_ctx.signIn.gsServerDate;
    // The period starts on the first of the server's current month: 20240517 gives 20240501 to
    // 20240517.
    dtpkFdate->setYmd(today.left(6) + u"01"_s);
    dtpkTdate->setYmd(today);
    period->addWidget(dtpkFdate);
    period->addWidget(new QLabel(u"~"_s, this));
    period->addWidget(dtpkTdate);
    period->addStretch();
    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"작업종료"_s);
    bbtnClose->setAutoDefault(false);
    period->addWidget(bbtnClose);
    main->addLayout(period);

    auto *lists = new QHBoxLayout;
    dgrdFavMast = makeNamed<DataGrid>(this, u"dgrdFavMast"_s);
    GridColumn fmdate(u"fmdate"_s, u"의뢰일자"_s, 80);
    fmdate.dateMask = true;
    setupListGrid(dgrdFavMast,
                  {fmdate, GridColumn(u"sname"_s, u"현장명"_s, 150),
                   GridColumn(u"fmno"_s, u"의뢰번호"_s, 60)},
                  &cdstFavMast, ListSelection::Single);
    dgrdAssest = makeNamed<DataGrid>(this, u"dgrdAssest"_s);
    setupListGrid(dgrdAssest,
                  {GridColumn(u"cname"_s, u"거래처"_s, 180),
                   GridColumn(u"aechk"_s, u"의뢰확인"_s, 70, Qt::AlignCenter),
                   GridColumn(u"emchkn"_s, u"견적확인"_s, 70, Qt::AlignCenter)},
                  &cdstAssest, ListSelection::Single);
    lists->addWidget(dgrdFavMast, 1);
    lists->addWidget(dgrdAssest, 1);
    main->addLayout(lists);
    resize(720, 480);
}

Result<void> TfrmViwFavSlip::FormCreate()
{
    // buildUi has already set both dates, so the first load has its period. Setting them there ran
    // no load, because the signals are connected below.
    pMastOpen();
    // From now on a changed date reads the list again.
    connect(dtpkFdate, &QDateEdit::dateChanged, this, &TfrmViwFavSlip::pMastOpen);
    connect(dtpkTdate, &QDateEdit::dateChanged, this, &TfrmViwFavSlip::pMastOpen);
    return {};
}

void TfrmViwFavSlip::pMastOpen()
{
    const QString from = dtpkFdate->ymd();
    const QString to = dtpkTdate->ymd();
    if (cdstFavMast.isActive() && from == m_loadedFrom && to == m_loadedTo)
        return;
    auto opened =
        openDataSet(cdstFavMast, m_host.sckiTotal(), u"dstpFind2"_s, kViwFavSlipListSql,
                    {{u"mid"_s, m_ctx.signIn.gsMemberId}, {u"fdate"_s, from}, {u"tdate"_s, to}});
    if (!opened) {
        // An empty pair matches no chosen period, so choosing the same dates again after a failure
        // reads the list instead of returning early.
        m_loadedFrom.clear();
        m_loadedTo.clear();
        showError(opened.error().message);
    } else {
        m_loadedFrom = from;
        m_loadedTo = to;
    }
    // Called directly so that the recipients follow the outcome of the load in every case, also
    // when the new period has no requests and the old recipients must go.
    cdstFavMastAfterScroll();
}

void TfrmViwFavSlip::cdstFavMastAfterScroll()
{
    // Without a current request there are no keys to ask with, and recipients left open would
    // belong to a request that is no longer shown.
    if (!cdstFavMast.isActive() || cdstFavMast.isEmpty()) {
        cdstAssest.close();
        return;
    }
    auto opened =
        openDataSet(cdstAssest, m_host.sckiTotal(), u"dstpFind4"_s, kViwFavSlipRecipientSql,
                    {{u"scode"_s, cdstFavMast.fieldByName(u"fmscode"_s).asString()},
                     {u"date"_s, cdstFavMast.fieldByName(u"fmdate"_s).asString()},
                     {u"no"_s, cdstFavMast.fieldByName(u"fmno"_s).asString()}});
    if (!opened)
        showError(opened.error().message);
}

void TfrmViwFavSlip::cdstAssestCalcFields(ClientDataSet &ds)
{
    ds.fieldByName(u"aechk"_s)
        .setValue(favSlipRecipientWord(ds.fieldByName(u"aestate"_s).asString()));
    ds.fieldByName(u"emchkn"_s)
        .setValue(favSlipEstimateWord(ds.fieldByName(u"emchk"_s).asString()));
}

}   // namespace korvo
