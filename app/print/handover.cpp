/*
 * Reads the boxes of an entry window by object name and fills the request that a print or a
 * transfer takes. Both builders read text through box(), where a missing box and an empty one give
 * the same empty string. Renaming a widget in a window therefore empties its field here without
 * any error.
 */
#include "app/print/handover.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// findChild searches the whole tree below the window and answers null unless both type and name
// match, so each kind of editor needs its own try.
QString box(const QWidget &window, const QString &name)
{
    if (const auto *edit = window.findChild<QLineEdit *>(name))
        return edit->text();
    if (const auto *memo = window.findChild<QPlainTextEdit *>(name))
        return memo->toPlainText();
    if (const auto *memo = window.findChild<QTextEdit *>(name))
        return memo->toPlainText();
    return {};
}

} // namespace

PrintRequest printRequestFrom(const QWidget &window, const QString &kind, const QString &date8)
{
    PrintRequest r;
    r.gsPrtKind = kind;
    r.gsPrtScode = box(window, u"edtScode"_s);
    r.gsPrtSname = box(window, u"edtSname"_s);
    r.gsPrtCcode = box(window, u"edtCustCode"_s);
    r.gsPrtCname = box(window, u"edtCustName"_s);
    // Joined without a separator: date8 "yyyymmdd" and a box holding " 12 " give "yyyymmdd12". The
    // other boxes are passed on untrimmed.
    r.gsPrtDateNo = date8 + box(window, u"edtNo"_s).trimmed();
    const auto *inputOrder = window.findChild<QRadioButton *>(u"rbSort1"_s);
    // A window without rbSort1 gets "0"; "1" needs the button to exist and be unchecked.
    r.gsPrtSort = (!inputOrder || inputOrder->isChecked()) ? u"0"_s : u"1"_s;
    r.gsPrtCaller = u"1"_s;
    return r;
}

TransferRequest transferRequestFrom(const QWidget &window, int kind, const QString &date8)
{
    TransferRequest r;
    r.giSlipKind = kind;
    r.gsTnsScode = box(window, u"edtScode"_s).trimmed();
    // Taken as the caller gives it, without trimming.
    r.gsTnsDate = date8;
    r.gsTnsNo = box(window, u"edtNo"_s).trimmed();
    r.gsTnsCcode = box(window, u"edtCustCode"_s).trimmed();
    r.gsTnsCname = box(window, u"edtCustName"_s).trimmed();
    r.gsTnsMan = box(window, u"edtMan"_s).trimmed();
    r.gsTnsSetcon = box(window, u"edtSetcon"_s).trimmed();
    r.gsTnsDelicon = box(window, u"edtDelicon"_s).trimmed();
    r.gsTnsCman = box(window, u"edtCman"_s).trimmed();
    r.gsTnsRefer = box(window, u"dmemRefer"_s).trimmed();
    return r;
}

} // namespace korvo
