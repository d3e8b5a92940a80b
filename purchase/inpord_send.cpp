// The order window's send: the order as the send dialog and its e-mail get it.
#include "app/core/appcontext.h"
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

// One line of the e-mail: `text` reads a column of the line.
OrdMailLine mailLine(const std::function<QString(const QString &)> &text)
{
    return {text(u"stname"_s),
            text(u"stsize"_s),
            text(u"stunit"_s),
            text(u"odqty"_s),
            text(u"odupr"_s),
            text(u"odkumk"_s),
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

    const bool found = cdstCust.locate(u"ccode"_s, {ccode});
    const auto customer = [&](const QString &field) {
        return found ? cdstCust.fieldByName(field).asString().trimmed() : QString();
    };
    r.doc = {doc.date, ccode, doc.cname, QString(), numberText(doc.tkumk), customer(u"csmshp"_s)};
    r.ref = {context().signIn.gsMemberId, doc.scode, doc.date, doc.number};

    OrdMailPage &m = r.mail;
    m.address = customer(u"cemail"_s);
    m.customerName = customer(u"cname"_s);
    m.writer = doc.man;
    OrdMailValues &v = m.values;
    v.warehouse = doc.sname + u"     ["_s + doc.scode + u"]"_s;
    v.date = spedYY->text() + u"."_s + spedMM->text() + u"."_s + spedDD->text();
    v.number = doc.number;
    v.manager = doc.man;
    v.total = numberText(doc.tkumk);
    v.supplier = doc.cname;
    v.dueDate = medtSdate->ymd();
    v.payment = edtSetName->text();
    v.delivery = edtDeliname->text();
    v.supply = numberText(doc.kumk);
    v.vat = numberText(doc.vat);
    v.remarks = doc.refer.split(u'\n').join(u"\r\n"_s);
    v.supplierName = customer(u"cname"_s);
    v.supplierNumber = customer(u"cno"_s);
    v.supplierPhone = customer(u"ctel"_s);
    v.supplierFax = customer(u"cfax"_s);
    v.contact = edtCman->text();
    ClientDataSet &d = cdstDetail;
    if (d.isActive() && !d.isEmpty()) {
        v.currentLine = mailLine([&](const QString &f) { return d.fieldByName(f).asString(); });
        v.currentLine.dueDate = v.dueDate;
        // Read in place: the window stays on its line.
        for (int row = 0; row < d.recordCount(); ++row)
            m.lines << mailLine([&](const QString &f) { return d.textAt(row, d.fieldIndex(f)); });
    }
    return r;
}

}   // namespace korvo
