#include "purchase/mailo.h"

#include "app/core/appcontext.h"
#include "app/core/korvoproc.h"
#include "app/host/formhost.h"
#include "app/partners/crossmember.h"
#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "purchase/inpord.h"
#include "purchase/inpordchk.h"
#include "purchase/inpordchk_rules.h"
#include "purchase/mailo_rules.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

OrdMailLine lineOf(ClientDataSet &d)
{
    const auto text = [&](const QString &f) { return d.fieldByName(f).asString(); };
    return {text(u"stname"_s),
            text(u"stsize"_s),
            text(u"stunit"_s),
            text(u"odqty"_s),
            text(u"odupr"_s),
            text(u"odkumk"_s),
            text(u"odndate"_s).trimmed(),
            text(u"odremark"_s)};
}

// The supplier's row of the member's customers: owner and address, which the window's
// customer list does not carry.
struct SupplierRow
{
    QString owner, address;
};
SupplierRow supplierRow(Connection &conn, const QString &mid, const QString &ccode)
{
    auto rows = conn.query(u"select cowner, caddr1, caddr2, caddr3 from customer "
                           "where member_mid = $1 and ccode = $2"_s,
                           {mid, ccode});
    if (!rows || rows->rowCount() == 0)
        return {};
    const auto t = [&](int c) { return rows->text(0, c).trimmed(); };
    return {t(0), t(1) + u" "_s + t(2) + u" "_s + t(3)};
}

}   // namespace

TfrmmailO::TfrmmailO(AppContext &ctx, FormHost &host, TfrmInpOrdChk &sendDialog, QWidget *parent)
    : DocMailDialog(ctx, host, u"frmmailO"_s,
                    {u"발주서"_s, TfrmInpOrdChk::templatePath(), TfrmInpOrdChk::outputPath(), {}},
                    sendDialog, parent)
    , m_send(sendDialog)
{ }

Result<void> TfrmmailO::FormCreate()
{
    TfrmInpOrd &w = m_send.order();
    fillBoxes(w.cdstCust, w.edtCustCode->text(), w.edtMan->text(), u"발주서"_s);
    if (!pMakeMailBody())
        return DbError::abort();   // said why
    return {};
}

bool TfrmmailO::pMakeMailBody()
{
    QStringList lines;
    if (!readTemplate(&lines))
        return false;

    TfrmInpOrd &w = m_send.order();
    const OwnCompany &own = m_send.ownCompany();
    const QString ccode = w.edtCustCode->text().trimmed();
    const bool found = w.cdstCust.locate(u"ccode"_s, {ccode});
    const auto customer = [&](const QString &field) {
        return found ? w.cdstCust.fieldByName(field).asString().trimmed() : QString();
    };
    const SupplierRow supplier =
        supplierRow(host().SQLConnection(), context().signIn.gsMemberId, ccode);

    OrdMailValues v;
    v.warehouse = w.edtSname->text() + u"     ["_s + w.edtScode->text() + u"]"_s;
    v.date = w.spedYY->text() + u"."_s + w.spedMM->text() + u"."_s + w.spedDD->text();
    v.number = w.edtNo->text();
    v.manager = w.edtMan->text();
    v.total = w.edtTkumk->text();
    v.supplier = w.edtCustName->text();
    v.dueDate = w.medtSdate->ymd();
    v.payment = w.edtSetName->text();
    v.delivery = w.edtDeliname->text();
    v.supply = w.edtKumk->text();
    v.vat = w.edtVat->text();
    v.remarks = w.dmemRefer->toPlainText().split(u'\n').join(u"\r\n"_s);
    v.ownAddress = own.eaddr1 + u" "_s + own.eaddr2 + u" "_s + own.eaddr3;
    v.ownName = own.ename;
    v.ownOwner = own.eowner;
    v.ownNumber = own.eno;
    v.ownPhone = own.ddd_ddno + u"-"_s + own.etel;
    v.ownFax = own.ddd_ddno_efax + u"-"_s + own.efax;
    v.supplierAddress = supplier.address;
    v.supplierName = customer(u"cname"_s);
    v.supplierOwner = supplier.owner;
    v.supplierNumber = customer(u"cno"_s);
    v.supplierPhone = customer(u"ctel"_s);
    v.supplierFax = customer(u"cfax"_s);
    v.contact = w.edtCman->text();
    v.today =
        QDate::fromString(context().signIn.gsServerDate, u"yyyyMMdd"_s).toString(u"yyyy-MM-dd"_s);
    v.withoutPrices = m_send.withoutPrices();

    ClientDataSet &d = w.cdstDetail;
    QList<OrdMailLine> orderLines;
    if (d.isActive() && !d.isEmpty()) {
        v.currentLine = lineOf(d);
        v.currentLine.dueDate = v.dueDate;
        const int at = d.recNo();
        for (d.first(); !d.eof(); d.next())
            orderLines << lineOf(d);
        d.setRecNo(at);
    }
    const FilledTemplate body = fillOrderTemplate(lines, v, orderLines);
    if (!body.refusal.isEmpty()) {
        showMessage(body.refusal);
        return false;
    }
    return writePage(body.lines);
}

void TfrmmailO::afterSent()
{
    const SignInState &s = context().signIn;
    TfrmInpOrd &w = m_send.order();
    const OrderRef ref = m_send.orderRef();
    const QString customer = w.edtCustCode->text().trimmed();
    auto member = fCustMember(host().SQLConnection(), s, customer);
    if (!member)
        showError(member.error().message);
    const QString receiver = member.valueOr(QString()).trimmed();
    if (auto marked = ordSendChange(host().SQLConnection(), ref, u"4"_s, receiver); !marked)
        showError(marked.error().message);
    w.openAt(ref.scode, customer, ref.date, ref.no);
    if (!receiver.isEmpty()) {
        if (auto notice =
                pUserNotice(host().SQLConnection(), s, receiver,
                            ordMailNoticeText(s.gsCompanyName, w.edtCustName->text(), ref.date));
            !notice)
            showError(notice.error().message);
    }
    showMessage(u"발주서 발송을 완료하였습니다."_s);
}

}   // namespace korvo
