#pragma once

#include <QString>
#include <QStringList>

// The business-card window's rules that need no widgets: the group box's entries and the shell
// targets of the "바로가기" buttons. The mobile number's boxes follow the master kit's rules
// (mobileOnExit, mobileParts).

namespace korvo {

// "[" + code + "] " + name, and back: the code between "[" and "]" ("" when there is none).
QString cardGroupEntry(const QString &code, const QString &name);
QString cardGroupCode(const QString &entry);
// Index of the entry holding code, -1 when none: entries are matched by their code, never by
// position, so gaps in the codes do not move a card into another group.
int cardGroupIndex(const QStringList &entries, const QString &code);

// What the shell may open for "바로가기": "mailto:" + the address for an e-mail, the page for a
// home page. Only http, https and mailto addresses are opened; a page without a scheme is taken
// as http. Empty when nothing may be opened.
QString cardMailTarget(const QString &email);
QString cardPageTarget(const QString &url);

}   // namespace korvo
