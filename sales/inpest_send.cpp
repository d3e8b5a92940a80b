// The estimate window's send: the estimate as the send dialog and its e-mail get it, and the
// estimate shown anew after a send.
#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/kit/entrywidgets.h"   // numberText
#include "app/kit/formopen.h"
#include "app/messages/sendrules.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "sales/inpest.h"
#include "sales/sendrequests.h"

#include <QDialog>
#include <QLineEdit>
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

// One line of the e-mail: `text` reads a column of the line. Its unit price and amount show as
// the estimate's print shows them: whole won, the amount the line's share of the estimate's
// supply (lineShares). The lines of the block show the quantity as stored; the line outside it
// formatted.
EstMailLine mailLine(const std::function<QString(const QString &)> &text, const Decimal &share,
                     bool inBlock)
{
    EstMailLine l;
    l.sno = inBlock ? QString::number(text(u"edsno"_s).toDouble(), 'f', 0) : text(u"edsno"_s);
    l.name = text(u"stname"_s);
    l.size = text(u"stsize"_s);
    l.unit = text(u"stunit"_s);
    l.qty = inBlock ? text(u"edqty"_s) : fFormatAmountL(text(u"edqty"_s));
    l.upr = fFormatNumW(text(u"edupr"_s), 0);
    l.kumk = wonText(share);
    return l;
}

}   // namespace

EstSendRequest TfrmInpEst::sendRequest()
{
    // The estimate shown, to its own customer and site, whatever the boxes hold.
    const ShownDoc doc = shownDoc();
    EstSendRequest r;
    const ShownCustomer &customer = doc.customer;
    const auto mast = [this, &doc](const QString &field) {
        return doc.shown ? cdstMast.fieldByName(field).asString() : QString();
    };
    // Whole won as the print shows them: supply + tax = total, the words those of the total.
    const WholeWon won = wholeWon(doc.kumk, doc.vat);
    r.doc = {doc.date, doc.ccode, doc.cname, doc.siteName, numberText(won.total), customer.mobile};
    r.date = doc.date;
    r.no = doc.number;
    r.basecode = mast(u"basecode"_s).trimmed();
    r.siteCode = doc.site;

    EstMailPage &m = r.mail;
    m.address = customer.email;
    m.customerName = doc.customerName();
    m.writer = doc.man;
    EstMailValues &v = m.values;
    v.customer = doc.customerName();
    v.title = mast(u"emtitle"_s);
    v.place = mast(u"emplace"_s);
    const QString due = mast(u"emsdate"_s).trimmed();
    v.dueDate = due.isEmpty() ? QString() : dottedDate(due);
    v.validity = mast(u"ematerm"_s);
    v.payment = doc.setName;
    v.delivery = doc.deliName;
    v.date = doc.dateText();
    // The estimate's own person in charge; the mail window names the writer its box holds.
    v.manager = doc.man;
    v.total = estTotalText(won.total);
    v.supply = wonText(won.supply);
    v.tax = wonText(won.tax);
    v.sum = wonText(won.total);
    v.remarks = mast(u"emrefer1"_s).split(u'\n').join(u"\r\n"_s);
    ClientDataSet &d = cdstDetail;
    const QList<Decimal> shares = lineShares();
    if (d.isActive() && !d.isEmpty() && shares.size() == d.recordCount()) {
        v.currentLine = mailLine([&](const QString &f) { return d.fieldByName(f).asString(); },
                                 shares.value(d.recNo() - 1), false);
        // Read in place: the window stays on its line.
        for (int row = 0; row < d.recordCount(); ++row)
            m.lines << mailLine([&](const QString &f) { return d.textAt(row, d.fieldIndex(f)); },
                                shares[row], true);
    }
    return r;
}

void TfrmInpEst::openSendDialog()
{
    const EstSendRequest request = sendRequest();
    // A send or an e-mail changed the estimate on the server: it is shown as it is now.
    if (runDialog(host(), this, u"frmInpEstChk"_s, u"견적 발송"_s, handing(request))
        == QDialog::Accepted)
        openAt(QString(), request.doc.customerCode, request.date, request.no);
}

}   // namespace korvo
