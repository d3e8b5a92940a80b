#include "sales/viwcupr.h"

#include "app/appcontext.h"
#include "app/formhost.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "sales/entryboxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kSql =
    u"select cname, upr1, upr3, upr4, upr7 from vw_custupr where id = :mid and scode = :scode "
    "and stcode = :stcode and (coalesce(cchk, '0') = '0' or coalesce(cchk, '0') = :cchk) "
    "order by cname"_s;

} // namespace

TfrmViwCupr::TfrmViwCupr(AppContext &ctx, FormHost &host, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_host(host)
{
    setObjectName(u"frmViwCupr"_s);
    setWindowTitle(u"단가조회"_s);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    cdstViwCupr.setParent(this);
    cdstViwCupr.setObjectName(u"cdstViwCupr"_s);
    const HandOver &h = ctx.handOver;
    m_scode = h.gsRelScode;
    m_stcode = h.gsRelStcode;
    m_side = h.gsRelUprKind;
    edtName = readOnlyBox(this, u"edtName"_s);
    edtSize = readOnlyBox(this, u"edtSize"_s);
    edtUnit = readOnlyBox(this, u"edtUnit"_s);
    edtName->setText(h.gsRelStname);
    edtSize->setText(h.gsRelStsize);
    edtUnit->setText(h.gsRelStunit);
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
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(u"품  명"_s, this), 0, 0);
    g->addWidget(edtName, 0, 1, 1, 3);
    g->addWidget(new QLabel(u"규  격"_s, this), 1, 0);
    g->addWidget(edtSize, 1, 1);
    g->addWidget(new QLabel(u"단  위"_s, this), 1, 2);
    g->addWidget(edtUnit, 1, 3);
    auto *main = new QVBoxLayout(this);
    main->addLayout(g);
    main->addWidget(dgrdCupr, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);
    main->addLayout(bottom);
    resize(520, 360);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        m_closedOk = true;
        close();
    });
    reopen();
}

void TfrmViwCupr::reopen()
{
    auto opened = openDataSet(cdstViwCupr, m_host.sckiTotal(), u"dstpFind1"_s, kSql,
                              {{u"mid"_s, m_ctx.signIn.gsMemberId},
                               {u"scode"_s, m_scode},
                               {u"stcode"_s, m_stcode},
                               {u"cchk"_s, m_side}});
    if (!opened)
        showError(opened.error().message);
}

void TfrmViwCupr::followLine(const FollowedLine &line)
{
    if (!line.scode.isEmpty())
        m_scode = line.scode;
    m_stcode = line.stcode;
    edtName->setText(line.stname);
    edtSize->setText(line.stsize);
    edtUnit->setText(line.stunit);
    reopen();
}

} // namespace korvo
