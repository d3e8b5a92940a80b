// What an entry window hands to the windows it opens by name.
#include "app/kit/entryform.h"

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

}   // namespace

PrintRequest EntryForm::newPrintRequest(const QString &kind) const
{
    PrintRequest r;
    r.gsPrtKind = kind;
    r.gsPrtScode = textOf(edtScode);
    r.gsPrtSname = textOf(edtSname);
    r.gsPrtCcode = textOf(edtCustCode);
    r.gsPrtCname = textOf(edtCustName);
    r.gsPrtDateNo = dayText() + textOf(edtNo).trimmed();
    r.gsPrtSort = (!rbSort1 || rbSort1->isChecked()) ? u"0"_s : u"1"_s;
    r.gsPrtCaller = u"1"_s;
    return r;
}

TransferRequest EntryForm::newTransferRequest() const
{
    TransferRequest r;
    r.giSlipKind = m_kind->code;
    r.gsTnsScode = textOf(edtScode).trimmed();
    r.gsTnsDate = dayText();
    r.gsTnsNo = textOf(edtNo).trimmed();
    r.gsTnsCcode = textOf(edtCustCode).trimmed();
    r.gsTnsCname = textOf(edtCustName).trimmed();
    r.gsTnsMan = textOf(edtMan).trimmed();
    r.gsTnsSetcon = textOf(edtSetcon).trimmed();
    r.gsTnsDelicon = textOf(edtDelicon).trimmed();
    r.gsTnsCman = textOf(edtCman).trimmed();
    r.gsTnsRefer = dmemRefer ? dmemRefer->toPlainText().trimmed() : QString();
    return r;
}

FollowedLine EntryForm::newFollowedLine()
{
    FollowedLine line = followedMaterial(cdstDetail);
    line.slipKind = m_kind->code;
    line.scode = textOf(edtScode).trimmed();
    line.ccode = textOf(edtCustCode).trimmed();
    line.cname = textOf(edtCustName).trimmed();
    line.date = dayText();
    line.no = textOf(edtNo).trimmed();
    return line;
}

CarrySource EntryForm::newCarrySource()
{
    const TransferRequest r = newTransferRequest();
    CarrySource source;
    source.kind = r.giSlipKind;
    source.scode = r.gsTnsScode;
    source.date = r.gsTnsDate;
    source.no = r.gsTnsNo;
    source.ccode = r.gsTnsCcode;
    source.man = r.gsTnsMan;
    source.setcon = r.gsTnsSetcon;
    source.delicon = r.gsTnsDelicon;
    source.cman = r.gsTnsCman;
    source.refer = r.gsTnsRefer;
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
    // A transfer that wrote (its dialog closed with Accepted) marked lines of this document as
    // invoiced: they are read again once it has closed.
    bool wrote = false;
    const HandOverStep hand = handing(request);
    const HandOverStep step = [&wrote, &hand](QWidget &window) {
        if (auto *dialog = qobject_cast<QDialog *>(&window))
            QObject::connect(dialog, &QDialog::accepted, dialog, [&wrote] { wrote = true; });
        return hand(window);
    };
    const bool opened = openWindow(formName, caption, step);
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
