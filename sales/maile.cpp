#include "sales/maile.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/korvoproc.h"
#include "app/host/formhost.h"
#include "app/partners/crossmember.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "sales/inpest.h"
#include "sales/inpestchk.h"
#include "sales/inpestchk_rules.h"
#include "sales/maile_rules.h"

#include <QLineEdit>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

EstMailLine lineOf(ClientDataSet &d, bool inBlock)
{
    const auto text = [&](const QString &f) { return d.fieldByName(f).asString(); };
    EstMailLine l;
    l.sno = inBlock ? QString::number(text(u"edsno"_s).toDouble(), 'f', 0) : text(u"edsno"_s);
    l.name = text(u"stname"_s);
    l.size = text(u"stsize"_s);
    l.unit = text(u"stunit"_s);
    l.qty = inBlock ? text(u"edqty"_s) : fFormatAmountL(text(u"edqty"_s));
    l.upr = fFormatAmountL(text(u"edupr"_s));
    l.kumk = inBlock ? fFormatAmountL(text(u"edkumk"_s)) : text(u"edkumk"_s);
    return l;
}

}   // namespace

TfrmmailE::TfrmmailE(AppContext &ctx, FormHost &host, TfrmInpEstChk &sendDialog, QWidget *parent)
    : DocMailDialog(ctx, host, u"frmmailE"_s,
                    {u"견적서"_s, TfrmInpEstChk::templatePath(), TfrmInpEstChk::outputPath(),
                     u"견적서.htm"_s},
                    sendDialog, parent)
    , m_send(sendDialog)
{ }

Result<void> TfrmmailE::FormCreate()
{
    TfrmInpEst &w = m_send.estimate();
    fillBoxes(w.cdstCust, w.edtCustCode->text(), w.edtMan->text(), u"견적서"_s);
    if (!pMakeMailBody())
        return DbError::abort();   // said why
    return {};
}

bool TfrmmailE::pMakeMailBody()
{
    QStringList lines;
    if (!readTemplate(&lines))
        return false;

    TfrmInpEst &w = m_send.estimate();
    const OwnCompany &own = m_send.ownCompany();
    ClientDataSet &d = w.cdstDetail;
    EstMailValues v;
    v.customer = w.cdstCust.fieldByName(u"cname"_s).asString().trimmed();
    v.title = w.edtTitle->text();
    v.place = w.edtPlace->text();
    const QString due = w.dtpkSdate->ymd();
    v.dueDate = due.isEmpty() ? QString() : dottedDate(due);
    v.validity = w.edtAterm->text();
    v.payment = w.edtSetName->text();
    v.delivery = w.edtDeliname->text();
    v.company = own.ename;
    v.date = w.spedYY->text() + u"."_s + w.spedMM->text() + u"."_s + w.spedDD->text();
    v.address = own.eaddr1 + u" "_s + own.eaddr2 + u" "_s + own.eaddr3;
    v.owner = own.eowner;
    v.manager = own.eman;
    v.phone = own.ddd_ddno + u"-"_s + own.etel;
    v.fax = own.ddd_ddno_efax + u"-"_s + own.efax;
    // Whole won as the print shows them: supply + tax = total, the words those of the total.
    const WholeWon won = wholeWon(w.cdstMast.fieldByName(u"emkumk"_s).asDecimal(),
                                  w.cdstMast.fieldByName(u"emvat"_s).asDecimal());
    v.total = estTotalText(won.total);
    v.supply = fFormatNumW(won.supply.toText(), 0);
    v.tax = fFormatNumW(won.tax.toText(), 0);
    v.sum = fFormatNumW(won.total.toText(), 0);
    v.remarks = w.cdstMast.fieldByName(u"emrefer1"_s).asString().split(u'\n').join(u"\r\n"_s);
    QList<EstMailLine> estLines;
    if (d.isActive() && !d.isEmpty()) {
        v.currentLine = lineOf(d, false);
        for (d.first(); !d.eof(); d.next())
            estLines << lineOf(d, true);
        d.last();
    }
    const FilledTemplate body = fillEstimateTemplate(lines, v, estLines);
    if (!body.refusal.isEmpty()) {
        showMessage(body.refusal);
        return false;
    }
    return writePage(body.lines);
}

void TfrmmailE::afterSent()
{
    const SignInState &s = context().signIn;
    TfrmInpEst &w = m_send.estimate();
    const QString date = w.cdstMast.fieldByName(u"emdate"_s).asString();
    const QString no = w.cdstMast.fieldByName(u"emno"_s).asString();
    const QString customer = w.edtCustCode->text().trimmed();
    auto member = fCustMember(host().SQLConnection(), s, customer);
    if (!member)
        showError(member.error().message);
    const QString receiver = member.valueOr(QString()).trimmed();
    if (auto marked = estSendChange(host().SQLConnection(), s.gsMemberId, date, no, u"4"_s,
                                    receiver, w.edtSiteCode->text().trimmed());
        !marked)
        showError(marked.error().message);
    w.openAt(QString(), customer, date, no);
    if (!receiver.isEmpty()) {
        if (auto notice = pUserNotice(host().SQLConnection(), s, receiver,
                                      estMailNoticeText(s.gsCompanyName));
            !notice)
            showError(notice.error().message);
    }
    showMessage(u"견적서 발송을 완료하였습니다."_s);
}

}   // namespace korvo
