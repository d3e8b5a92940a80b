// What an entry window hands to the windows it opens by name.
#include "app/kit/entryform.h"

#include "app/core/commproc.h"

#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/kit/formopen.h"
#include "app/kit/linefollower.h"
#include "app/kit/slipcarry.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString textOf(const QLineEdit *box)
{
    return box ? box->text() : QString();
}

// The row of a list whose trimmed fields hold the values, read in place (the list stays on its
// row, so nothing that follows it moves); -1 when none or the list lacks a field.
int rowOf(const ClientDataSet *list, const QList<std::pair<QString, QString>> &key)
{
    if (!list || !list->isActive())
        return -1;
    QList<std::pair<int, QString>> fields;
    for (const auto &[name, value] : key) {
        const int f = list->fieldIndex(name);
        if (f < 0)
            return -1;
        fields.append({f, value});
    }
    for (int row = 0; row < list->recordCount(); ++row) {
        bool match = true;
        for (const auto &[f, value] : fields)
            match = match && list->textAt(row, f).trimmed() == value;
        if (match)
            return row;
    }
    return -1;
}

// A field of a list's row, trimmed; empty for no row or no such field.
QString cellOf(const ClientDataSet *list, int row, const QString &field)
{
    const int f = row < 0 ? -1 : list->fieldIndex(field);
    return f < 0 ? QString() : list->textAt(row, f).trimmed();
}

QString nameIn(const ClientDataSet *list, const QString &codeField, const QString &code,
               const QString &nameField)
{
    return code.isEmpty() ? QString() : cellOf(list, rowOf(list, {{codeField, code}}), nameField);
}

// A customer as the window's list has it (ShownCustomer).
ShownCustomer customerOf(const ClientDataSet *customers, const QString &ccode)
{
    const int customer = ccode.isEmpty() ? -1 : rowOf(customers, {{u"ccode"_s, ccode}});
    const auto field = [&](const QString &name) { return cellOf(customers, customer, name); };
    return {customer >= 0,      field(u"cname"_s), field(u"cemail"_s),
            field(u"csmshp"_s), field(u"cno"_s),   field(u"ctel"_s),
            field(u"cfax"_s),   field(u"cman"_s),  field(u"uprchk"_s)};
}

}   // namespace

QString ShownDoc::dateText() const
{
    if (date.size() != 8)
        return date;
    return date.left(4) + u"."_s + QString::number(date.mid(4, 2).toInt()) + u"."_s
           + QString::number(date.mid(6, 2).toInt());
}

QString EntryForm::headerText(const QString &column) const
{
    if (column.isEmpty() || cdstMast.fieldIndex(column) < 0)
        return {};
    return const_cast<ClientDataSet &>(cdstMast).fieldByName(column).asString();
}

QString EntryForm::siteColumn() const
{
    const QString column = m_kind->letter + u"mscode"_s;
    return column == m_kind->headerKey.value(1) ? QString() : column;
}

bool EntryForm::documentShown() const
{
    // A lookup that chose the inputs of a new document closed the lines of the one before
    // (closeShownDocument): from then on nothing is shown.
    return dayHasSlips() && cdstDetail.isActive();
}

ShownDoc EntryForm::shownDoc() const
{
    ShownDoc doc;
    if (!documentShown())
        return doc;
    auto &mast = const_cast<ClientDataSet &>(cdstMast);
    const QString m = m_kind->letter + u"m"_s;
    auto amount = [&mast](const QString &column) {
        return mast.fieldIndex(column) < 0 ? Decimal(0) : mast.fieldByName(column).asDecimal();
    };
    doc.shown = true;
    doc.key = currentKey();
    doc.scode = headerText(m_kind->headerKey.value(1)).trimmed();
    doc.sname = headerText(u"sname"_s).trimmed();
    doc.date = headerText(m_kind->dateColumn()).trimmed();
    doc.number = headerText(m_kind->numberColumn()).trimmed();
    doc.ccode = headerText(m + u"ccode"_s).trimmed();
    doc.cname = headerText(u"cname"_s).trimmed();
    // A header read without the names (the stock slips) names them from the window's lists.
    auto *self = const_cast<EntryForm *>(this);
    if (doc.sname.isEmpty())
        doc.sname = nameIn(self->warehouseList(), u"scode"_s, doc.scode, u"sname"_s);
    doc.customer = customerOf(self->customerList(), doc.ccode);
    if (doc.cname.isEmpty())
        doc.cname = doc.customer.name;
    doc.site = headerText(siteColumn()).trimmed();
    doc.siteName = doc.site.isEmpty() ? QString() : self->siteNameOf(doc.ccode, doc.site);
    doc.state = headerText(m_kind->state);
    doc.man = headerText(m + u"man"_s).trimmed();
    doc.cman = headerText(m + u"cman"_s).trimmed();
    doc.setcon = headerText(u"stsetcon_stsecode"_s).trimmed();
    doc.delicon = headerText(u"stdelicon_stdecode"_s).trimmed();
    doc.setName = nameIn(m_setconList, u"stsecode"_s, doc.setcon, u"stsename"_s);
    doc.deliName = nameIn(m_deliconList, u"stdecode"_s, doc.delicon, u"stdename"_s);
    // The remark box is bound to <m>refer1; <m>refer holds the send marks of the statement.
    doc.refer = headerText(m + u"refer1"_s).trimmed();
    doc.kumk = amount(m + u"kumk"_s);
    doc.vat = amount(m + u"vat"_s);
    doc.tkumk = amount(m + u"tkumk"_s);
    return doc;
}

QString EntryForm::siteNameOf(const QString &ccode, const QString &site)
{
    const ClientDataSet *sites = siteList();
    return cellOf(sites, rowOf(sites, {{u"ccode"_s, ccode}, {u"scode"_s, site}}), u"sname"_s);
}

QList<Decimal> EntryForm::lineShares() const
{
    // Read for every painted amount cell: the header's supply alone, not the whole document.
    const int f = cdstDetail.isActive() ? cdstDetail.fieldIndex(m_kind->amount) : -1;
    const QString supply = m_kind->letter + u"mkumk"_s;
    if (!documentShown() || f < 0 || cdstMast.fieldIndex(supply) < 0)
        return {};
    // Ties go to the lower line number, so a line's share does not follow the grid's order.
    const int n = cdstDetail.fieldIndex(m_kind->lineNo);
    QList<Decimal> amounts, numbers;
    for (int row = 0; row < cdstDetail.recordCount(); ++row) {
        amounts << Decimal::fromText(cdstDetail.textAt(row, f).trimmed());
        numbers << (n < 0 ? Decimal() : Decimal::fromText(cdstDetail.textAt(row, n).trimmed()));
    }
    const Decimal whole = const_cast<ClientDataSet &>(cdstMast).fieldByName(supply).asDecimal();
    return wholeWonShares(amounts, wholeWon(whole, Decimal(0)).supply, numbers);
}

PrintRequest EntryForm::newPrintRequest(const QString &kind) const
{
    const ShownDoc doc = shownDoc();
    PrintRequest r;
    r.gsPrtKind = kind;
    r.gsPrtScode = doc.scode;
    r.gsPrtSname = doc.sname;
    r.gsPrtCcode = doc.ccode;
    r.gsPrtCname = doc.cname;
    r.gsPrtDateNo = doc.date + doc.number;
    r.gsPrtSort = (!rbSort1 || rbSort1->isChecked()) ? u"0"_s : u"1"_s;
    r.gsPrtCaller = u"1"_s;
    return r;
}

ShownDoc EntryForm::lineTarget() const
{
    ShownDoc doc = shownDoc();
    if (doc.shown)
        return doc;
    doc.scode = textOf(edtScode).trimmed();
    doc.sname = textOf(edtSname).trimmed();
    doc.date = dayText();
    doc.ccode = textOf(edtCustCode).trimmed();
    doc.cname = textOf(edtCustName).trimmed();
    doc.customer = customerOf(const_cast<EntryForm *>(this)->customerList(), doc.ccode);
    return doc;
}

TransferRequest EntryForm::newTransferRequest() const
{
    const ShownDoc doc = lineTarget();
    TransferRequest r;
    r.giSlipKind = m_kind->code;
    r.gsTnsScode = doc.scode;
    r.gsTnsDate = doc.date;
    r.gsTnsNo = doc.number;
    r.gsTnsCcode = doc.ccode;
    r.gsTnsCname = doc.cname;
    r.gsTnsMan = doc.man;
    r.gsTnsSetcon = doc.setcon;
    r.gsTnsDelicon = doc.delicon;
    r.gsTnsCman = doc.cman;
    r.gsTnsRefer = doc.refer;
    return r;
}

FollowedLine EntryForm::newFollowedLine()
{
    const ShownDoc doc = shownDoc();
    FollowedLine line = followedMaterial(cdstDetail);
    line.slipKind = m_kind->code;
    line.scode = doc.scode;
    line.ccode = doc.ccode;
    line.cname = doc.cname;
    line.date = doc.shown ? doc.date : dayText();
    line.no = doc.number;
    return line;
}

CarrySource EntryForm::newCarrySource()
{
    const ShownDoc doc = shownDoc();
    CarrySource source;
    source.kind = m_kind->code;
    source.scode = doc.scode;
    source.date = doc.shown ? doc.date : dayText();
    source.no = doc.number;
    source.ccode = doc.ccode;
    source.man = doc.man;
    source.setcon = doc.setcon;
    source.delicon = doc.delicon;
    source.cman = doc.cman;
    source.refer = doc.refer;
    source.inputOrder = !rbSort1 || rbSort1->isChecked();
    source.lines = &cdstDetail;
    return source;
}

bool EntryForm::openSlipPrint(const PrintRequest &request, const QString &caption)
{
    return openWindow(u"frmQ307003"_s, caption, handing(request));
}

bool EntryForm::openTransfer(const TransferRequest &request, const QString &formName,
                             const QString &caption)
{
    return openWriting(formName, caption, handing(request));
}

bool EntryForm::openWriting(const QString &formName, const QString &caption,
                            const HandOverStep &handOver)
{
    // A dialog that wrote (closed with Accepted) changed lines of this document (marked them
    // invoiced, gave them new prices): they are read again once it has closed.
    bool wrote = false;
    const HandOverStep step = [&wrote, &handOver](QWidget &window) {
        if (auto *dialog = qobject_cast<QDialog *>(&window))
            QObject::connect(dialog, &QDialog::accepted, dialog, [&wrote] { wrote = true; });
        return handOver ? handOver(window) : true;
    };
    const bool opened = openWindow(formName, caption, step);
    // It stored the header's totals with the lines (the server keeps them together): the shown
    // document is read again, header and lines, through the read path.
    if (wrote)
        reloadLines();
    return opened;
}

bool EntryForm::openWindow(const QString &formName, const QString &caption,
                           const HandOverStep &handOver)
{
    if (!m_host.forms().contains(formName)) {
        showMessage(u"'"_s + caption + u"' 화면은 아직 준비되지 않았습니다."_s);
        return false;
    }
    // Made with this window as its parent: a dialog (the price dialog, a send dialog) works on
    // it and runs modally; a child window opens once.
    openByName(m_host, this, formName, caption, handOver);
    return true;
}

}   // namespace korvo
