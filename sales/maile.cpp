/*
 * Mails an estimate as an HTML page and then records the sending. takeHandOver stores the
 * estimate, FormCreate opens the dialog with its address and names, makePage fills the template,
 * and afterSent marks the estimate and notifies the customer's member. m_estimate carries the data
 * through all of them, so it must be set before the dialog opens.
 */
#include "sales/maile.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/korvoproc.h"
#include "app/host/formhost.h"
#include "app/partners/crossmember.h"
#include "platform/ui/msgbox.h"
#include "sales/inpestchk.h"
#include "sales/inpestchk_rules.h"
#include "sales/maile_rules.h"

using namespace Qt::StringLiterals;

namespace korvo {

// The template and output paths come from TfrmInpEstChk, so both dialogs work with the same files.
TfrmmailE::TfrmmailE(AppContext &ctx, FormHost &host, QWidget *parent)
    : DocMailDialog(ctx, host, u"frmmailE"_s,
                    {u"견적서"_s, TfrmInpEstChk::templatePath(), TfrmInpEstChk::outputPath(),
                     u"견적서.htm"_s},
                    parent)
{ }

// The estimate stays in this class, while the company data and the text message settings go to the
// base dialog.
void TfrmmailE::takeHandOver(const EstMailRequest &request)
{
    m_estimate = request.estimate;
    takeSending(request.own, request.sms);
}

Result<void> TfrmmailE::FormCreate()
{
    const EstMailPage &m = m_estimate.mail;
    if (!openWith(m.address, m.customerName, m.writer, u"견적서"_s))
        return DbError::abort();   // said why
    return {};
}

bool TfrmmailE::makePage(const QString &writer)
{
    QStringList lines;
    if (!readTemplate(&lines))
        return false;

    const OwnCompany &own = ownCompany();
    // A copy, so that the handed-over estimate stays unchanged and the page can be written again
    // with another writer.
    EstMailValues v = m_estimate.mail.values;
    v.company = own.ename;
    v.address = own.eaddr1 + u" "_s + own.eaddr2 + u" "_s + own.eaddr3;
    v.owner = own.eowner;
    // Taken from the parameter, not from the estimate's stored writer, so a changed name reaches
    // the page.
    v.manager = writer;
    v.phone = own.ddd_ddno + u"-"_s + own.etel;
    v.fax = own.ddd_ddno_efax + u"-"_s + own.efax;
    const FilledTemplate body = fillEstimateTemplate(lines, v, m_estimate.mail.lines);
    // A refusal means that the template cannot be used; returning here means writePage is not
    // called.
    if (!body.refusal.isEmpty()) {
        showMessage(body.refusal);
        return false;
    }
    return writePage(body.lines);
}

// Each failure is shown and the next step still runs, since an error here cannot take back the
// mail.
void TfrmmailE::afterSent()
{
    const SignInState &s = context().signIn;
    const QString &date = m_estimate.date;
    const QString &no = m_estimate.no;
    const QString &customer = m_estimate.doc.customerCode;
    auto member = fCustMember(host().SQLConnection(), s, customer);
    if (!member)
        showError(member.error().message);
    // A failed lookup gives an empty receiver: the estimate is still marked, but with no member,
    // and the notice below is skipped.
    const QString receiver = member.valueOr(QString()).trimmed();
    if (auto marked = estSendChange(host().SQLConnection(), s.gsMemberId, date, no, u"4"_s,
                                    receiver, m_estimate.siteCode);
        !marked)
        showError(marked.error().message);
    if (!receiver.isEmpty()) {
        if (auto notice = pUserNotice(host().SQLConnection(), s, receiver,
                                      estMailNoticeText(s.gsCompanyName));
            !notice)
            showError(notice.error().message);
    }
    showMessage(u"견적서 발송을 완료하였습니다."_s);
}

}   // namespace korvo
