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

// One line of the e-mail: `text` reads a column of the line. The lines of the block show the
// quantity as stored and the amount formatted; the line outside it the other way round.
EstMailLine mailLine(const std::function<QString(const QString &)> &text, bool inBlock)
{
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

EstSendRequest TfrmInpEst::sendRequest()
{
    // The estimate shown, to its own customer and site, whatever the boxes hold.
    const ShownDoc doc = shownDoc();
    EstSendRequest r;
    const bool found = cdstCust.locate(u"ccode"_s, {doc.ccode});
    const auto customer = [&](const QString &field) {
        return found ? cdstCust.fieldByName(field).asString().trimmed() : QString();
    };
    const auto mast = [this](const QString &field) {
        return cdstMast.fieldByName(field).asString();
    };
    const QString siteName =
        !doc.site.isEmpty() && cdstSite.isActive() && cdstSite.findKey({doc.ccode, doc.site})
            ? cdstSite.fieldByName(u"sname"_s).asString()
            : QString();
    r.doc = {
        doc.date, doc.ccode, doc.cname, siteName, numberText(doc.tkumk), customer(u"csmshp"_s)};
    r.date = doc.date;
    r.no = doc.number;
    r.basecode = mast(u"basecode"_s).trimmed();
    r.siteCode = doc.site;

    EstMailPage &m = r.mail;
    m.address = customer(u"cemail"_s);
    m.customerName = customer(u"cname"_s);
    m.writer = doc.man;
    EstMailValues &v = m.values;
    v.customer = customer(u"cname"_s);
    v.title = mast(u"emtitle"_s);
    v.place = mast(u"emplace"_s);
    const QString due = mast(u"emsdate"_s).trimmed();
    v.dueDate = due.isEmpty() ? QString() : dottedDate(due);
    v.validity = mast(u"ematerm"_s);
    v.payment = edtSetName->text();
    v.delivery = edtDeliname->text();
    v.date = spedYY->text() + u"."_s + spedMM->text() + u"."_s + spedDD->text();
    // Whole won as the print shows them: supply + tax = total, the words those of the total.
    const WholeWon won = wholeWon(cdstMast.fieldByName(u"emkumk"_s).asDecimal(),
                                  cdstMast.fieldByName(u"emvat"_s).asDecimal());
    v.total = estTotalText(won.total);
    v.supply = fFormatNumW(won.supply.toText(), 0);
    v.tax = fFormatNumW(won.tax.toText(), 0);
    v.sum = fFormatNumW(won.total.toText(), 0);
    v.remarks = mast(u"emrefer1"_s).split(u'\n').join(u"\r\n"_s);
    ClientDataSet &d = cdstDetail;
    if (d.isActive() && !d.isEmpty()) {
        v.currentLine =
            mailLine([&](const QString &f) { return d.fieldByName(f).asString(); }, false);
        // Read in place: the window stays on its line.
        for (int row = 0; row < d.recordCount(); ++row)
            m.lines << mailLine([&](const QString &f) { return d.textAt(row, d.fieldIndex(f)); },
                                true);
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
