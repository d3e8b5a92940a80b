// The price list and the usage list of the customer-price window.
#include "master/inpcustupr.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "master/custuprshared.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/busyindicator.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Gives one row per material and warehouse. The joins are inner, so a price whose material or
// warehouse has no master row is not listed. cc.* also supplies stitem_stcode and cuscode, which
// pUseOpen reads from the current row.
const QString kAllSites =
    u" select m.stname, m.stsize, m.stunit, m.macode, cc.*, s.sname "
    " from custupr cc join meitem m on m.member_mid = cc.customer_member_mid "
    "                               and m.stitem_stcode = cc.stitem_stcode "
    "      join site s on s.member_mid = m.member_mid and s.scode = cc.cuscode "
    " where m.member_mid = :mid and cc.customer_ccode = :ccode "
    " order by m.stname, m.stsize, m.stunit, cc.cuscode "_s;

// The warehouse is known here, so its name comes in as a value instead of through a join. It keeps
// the field name sname, which the delete question reads in both cases, and the cast gives the
// bound value a definite type.
const QString kOneSite =
    u" select m.stname, m.stsize, m.stunit, m.macode, cc.*, (:sname)::varchar(40) sname "
    " from custupr cc join meitem m on m.member_mid = cc.customer_member_mid "
    "                               and m.stitem_stcode = cc.stitem_stcode "
    " where m.member_mid = :mid and cc.cuscode = :scode and cc.customer_ccode = :ccode "
    " order by m.stname, m.stsize, m.stunit, cc.cuscode "_s;

// One branch per slip kind: the lines of the customer's slips that carry the material, joined to
// their header on its whole key; every kind but estimates is limited to the row's warehouse.
QString usageBranch(const QString &gubn, const QString &mast, const QString &detail, QChar l,
                    bool warehouse)
{
    // Header and line columns share the slip kind's letter: 'o' gives "om" and "od", hence omdate,
    // omno and omccode in ordmast and odupr in orddetail.
    const QString m = QString(l) + u'm';
    const QString d = QString(l) + u'd';
    // Line tables repeat the header's key with the header table's name in front, so orders join
    // d.ordmast_omdate to h.omdate. Without a warehouse the key has the member, date and number
    // alone, and the branch uses no :scode.
    const QString key =
        warehouse
            ? u"d.%1_site_member_mid = h.site_member_mid and d.%1_site_scode = h.site_scode "
              "and d.%1_%2date = h.%2date and d.%1_%2no = h.%2no"_s.arg(mast, m)
            : u"d.%1_member_mid = h.member_mid and d.%1_%2date = h.%2date and d.%1_%2no = h.%2no"_s
                  .arg(mast, m);
    return u"select '%1'::text gubn, h.%2date udate, h.%2no num, d.%3upr upr "
           "from %4 h join %5 d on %6 where h.%7 = :mid and h.%2ccode = :ccode "
           "and d.stitem_stcode = :stcode%8"_s.arg(
               gubn, m, d, mast, detail, key, warehouse ? u"site_member_mid"_s : u"member_mid"_s,
               warehouse ? u" and h.site_scode = :scode"_s : QString());
}

// Joins the six branches and reduces them to one row per date, number and kind. A slip carrying
// the material on two lines at 1200 and 1500 shows 1500, and a missing price counts as 0. Sorting
// uses the raw a.udate, year first, so the newest slips come first.
QString usageSql()
{
    const QStringList branches{
        usageBranch(u"견적"_s, u"estmast"_s, u"estdetail"_s, u'e', false),
        usageBranch(u"발주"_s, u"ordmast"_s, u"orddetail"_s, u'o', true),
        usageBranch(u"납품"_s, u"supmast"_s, u"supdetail"_s, u's', true),
        usageBranch(u"반품입고"_s, u"hinmast"_s, u"hindetail"_s, u'h', true),
        usageBranch(u"반품출고"_s, u"givmast"_s, u"givdetail"_s, u'g', true),
        usageBranch(u"입고"_s, u"warmast"_s, u"wardetail"_s, u'w', true),
    };
    // The day shows as "yyyy.mm.dd".
    return u"select (substr(a.udate, 1, 4) || '.' || substr(a.udate, 5, 2) || '.' || "
           "substr(a.udate, 7, 2))::varchar(10) udate, a.num, (a.gubn)::varchar(10) gubn, "
           "max(coalesce(a.upr,0)) upr from ("_s
           + branches.join(u" union all "_s)
           + u") a group by a.udate, a.num, a.gubn order by a.udate desc, a.num desc, a.gubn"_s;
}

}   // namespace

void TfrmInpCustupr::btnOpenClick()
{
    // Tests the customer's name, not the code box, so a code for which no name is shown does not
    // start a query.
    if (elblCustName->text().trimmed().isEmpty()) {
        fMsgBox(u"검색할 거래처를 입력해주십시오."_s, u"입력오류"_s, MB_OK);
        edtCustCode->setFocus();
        return;
    }
    closeList();
    aniSearch->show();
    stsbWork->setPanelText(1, u" 자료를 검색중입니다. 잠시만 기다려주세요..."_s);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Read once, so that the statement and its values below cannot disagree.
    const bool bySite = rbtnSite->isChecked();
    // Named in the order the text uses them.
    const QString mid = m_ctx.signIn.gsMemberId;
    const QString ccode = edtCustCode->text().trimmed();
    // One warehouse needs four values (sname, mid, scode, ccode), the full list just mid and
    // ccode.
    SqlValues values;
    if (bySite)
        values.append({u"sname"_s, elblSiteName->text()});
    values.append({u"mid"_s, mid});
    if (bySite)
        values.append({u"scode"_s, edtScode->text().trimmed()});
    values.append({u"ccode"_s, ccode});
    const auto opened = openDataSet(cdstCustupr, m_host.sckiTotal(), u"dstpCustupr"_s,
                                    bySite ? kOneSite : kAllSites, values);
    aniSearch->hide();
    if (!opened.ok()) {
        stsbWork->setPanelText(1, QString());
        showError(opened.error().message);
        return;
    }
    stsbWork->setPanelText(1, u" 검색이 완료되었습니다. "_s);
    // After an error the method has already returned, so the button stays enabled and the query
    // can be repeated.
    btnOpen->setEnabled(false);
    cdstCustupr.first();
    showMainitem();
    cdstCustuprDataChange();
}

void TfrmInpCustupr::cdstCustuprDataChange()
{
    if (!cdstCustupr.isActive())
        return;
    StatusPanels *status = stsbWork;
    status->setPanelText(0, u"※자재갯수 : "_s + QString::number(cdstCustupr.recNo()) + u" / "_s
                                + QString::number(cdstCustupr.recordCount()));
    status->setPanelText(1, materialPanelText(cdstCustupr, u"stitem_stcode"_s));
    // While the usage panel is open, each data change with a row present runs the six-branch query
    // again; this is the slowdown btnUseClick warns about.
    pUseOpen();
}

void TfrmInpCustupr::showMainitem()
{
    lblMainitem->setText(
        mainitemLine(cdsSql, m_host.sckiTotal(), cdstCustupr.fieldByName(u"macode"_s).asString()));
}

void TfrmInpCustupr::applyPrices()
{
    // Does nothing while the window is closing, with no list open or with nothing changed, so it
    // can be called freely.
    if (m_closing || !cdstCustupr.isActive() || cdstCustupr.changeCount() == 0)
        return;
    // A refused change stays pending and is said; the closing asks again.
    auto applied = cdstCustupr.applyUpdates(-1);
    if (!applied.ok())
        fMsgBox(u"저장하지 못했습니다.\r"_s + applied.error().message, u"저장오류"_s,
                MB_OK | MB_ICONERROR);
}

// Answers whether the row may go. A view-only right is refused before any question appears. The
// question names the warehouse besides the material, because the full list can hold the same
// material once per warehouse.
bool TfrmInpCustupr::cdstCustuprBeforeDelete(ClientDataSet &ds)
{
    if (m_viewOnly)
        return false;
    const QString question = u"[ "_s + ds.fieldByName(u"stname"_s).asString() + u" ] [ "_s
                             + ds.fieldByName(u"sname"_s).asString()
                             + u" ] 의 거래처단가를 삭제하시겠습니까?"_s;
    return fMsgBox(question, u"단가삭제"_s, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TfrmInpCustupr::btnUseClick()
{
    if (fMsgBox(u"자재 사용 현황을 조회 하시겠습니까?  \r\r조회시 자재검색 속도 저하됩니다."_s,
                u"자재사용현황조회!"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        showMessage(u"사용자가 작업을 취소하였습니다."_s);
        return;
    }
    // The button stays disabled with its changed text while the panel is open; btnUseCloseClick
    // restores both.
    btnUse->setEnabled(false);
    btnUse->setText(u"조회 중!"_s);
    // Must come before pUseOpen, which returns at once while the panel is hidden.
    pnlUse->show();
    grdCustupr->setSelectionBehavior(QAbstractItemView::SelectRows);
    pUseOpen();
}

void TfrmInpCustupr::btnUseCloseClick()
{
    // View-only users keep whole-row selection; others go back to selecting single cells.
    if (!m_viewOnly)
        grdCustupr->setSelectionBehavior(QAbstractItemView::SelectItems);
    btnUse->setText(u"사용현황조회"_s);
    btnUse->setEnabled(true);
    // Hiding the panel also switches off the reload in pUseOpen, so moving through the list no
    // longer queries the slips.
    pnlUse->hide();
    cdsUse.close();
}

void TfrmInpCustupr::pUseOpen()
{
    // The panel's hidden flag serves as the on/off switch, so no separate field has to be kept in
    // step with it.
    if (pnlUse->isHidden() || !cdstCustupr.isActive() || cdstCustupr.isEmpty())
        return;
    const auto opened =
        openDataSet(cdsUse, m_host.sckiTotal(), u"dstpFind2"_s, usageSql(),
                    {{u"mid"_s, m_ctx.signIn.gsMemberId},
                     {u"ccode"_s, edtCustCode->text().trimmed()},
                     {u"stcode"_s, cdstCustupr.fieldByName(u"stitem_stcode"_s).asString()},
                     {u"scode"_s, cdstCustupr.fieldByName(u"cuscode"_s).asString()}});
    if (!opened.ok())
        showError(opened.error().message);
}

}   // namespace korvo
