// The order window's send: the order as the send dialog and its e-mail get it.
#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/kit/entrywidgets.h"   // numberText
#include "app/partners/crossmember.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "purchase/inpord.h"
#include "purchase/ordsendrequest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The whole won of a figure, "#,##0".
QString wonText(const Decimal &amount)
{
    return fFormatNumW(amount.toText(), 0);
}

// One line of the e-mail: `text` reads a column of the line; its amount is the line's share of
// the order's whole-won supply (lineShares).
OrdMailLine mailLine(const std::function<QString(const QString &)> &text, const Decimal &share)
{
    return {text(u"stname"_s),
            text(u"stsize"_s),
            text(u"stunit"_s),
            text(u"odqty"_s),
            text(u"odupr"_s),
            share.toText(),
            text(u"odndate"_s).trimmed(),
            text(u"odremark"_s)};
}

}   // namespace

OrdSendRequest TfrmInpOrd::sendRequest()
{
    // The order shown, to its own supplier, whatever the boxes hold.
    const ShownDoc doc = shownDoc();
    OrdSendRequest r;
    const QString ccode = doc.ccode;
    // Whether the order can be printed as a document follows the supplier's membership.
    auto member = fCustMember(host().SQLConnection(), context().signIn, ccode);
    if (!member)
        showError(member.error().message);
    AdvGlowButton1->setEnabled(!member.valueOr(QString()).trimmed().isEmpty());

    const ShownCustomer &customer = doc.customer;
    const WholeWon won = wholeWon(doc.kumk, doc.vat);
    r.doc = {doc.date, ccode, doc.cname, QString(), numberText(won.total), customer.mobile};
    r.ref = {context().signIn.gsMemberId, doc.scode, doc.date, doc.number};

    OrdMailPage &m = r.mail;
    m.address = customer.email;
    m.customerName = doc.customerName();
    m.writer = doc.man;
    OrdMailValues &v = m.values;
    v.warehouse = doc.sname + u"     ["_s + doc.scode + u"]"_s;
    v.date = doc.dateText();
    v.number = doc.number;
    v.manager = doc.man;
    v.total = wonText(won.total);
    v.supplier = doc.cname;
    v.dueDate = doc.shown ? cdstMast.fieldByName(u"omsdate"_s).asString().trimmed() : QString();
    v.payment = doc.setName;
    v.delivery = doc.deliName;
    v.supply = wonText(won.supply);
    v.vat = wonText(won.tax);
    v.remarks = doc.refer.split(u'\n').join(u"\r\n"_s);
    v.supplierName = customer.name;
    v.supplierNumber = customer.number;
    v.supplierPhone = customer.phone;
    v.supplierFax = customer.fax;
    v.contact = doc.cman;
    ClientDataSet &d = cdstDetail;
    const QList<Decimal> shares = lineShares();
    if (d.isActive() && !d.isEmpty() && shares.size() == d.recordCount()) {
        v.currentLine = mailLine([&](const QString &f) { return d.fieldByName(f).asString(); },
                                 shares.value(d.recNo() - 1));
        v.currentLine.dueDate = v.dueDate;
        // Read in place: the window stays on its line.
        for (int row = 0; row < d.recordCount(); ++row)
            m.lines << mailLine([&](const QString &f) { return d.textAt(row, d.fieldIndex(f)); },
                                shares[row]);
    }
    return r;
}

}   // namespace korvo
