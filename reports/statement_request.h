#pragma once

// What one run of a transaction-statement print prints, from the print request (an entry window
// prints its own statement, gsPrtCaller "1") or from the report centre (its period and choices).
// A pure function, so that keys, order and options are decided in one tested place.
#include "app/print/handover.h"

#include <QString>

class QObject;

namespace korvo {

struct ReportCentreChoices;

struct StatementRun
{
    bool fromWindow = false;   // one statement of an entry window
    QString fromDateNo;        // "yyyymmdd" + number, both ends included
    QString toDateNo;
    QString scode;   // the window's statement: warehouse and customer
    QString ccode;
    bool buyerNames = false;    // material name, size and unit as the buyer keeps them
    bool byLineNumber = true;   // else by material name, then size
    QString copyCaption;        // "(공급받는자용)" / "(공급자용)" of the A4 form
    // The site cell beside "비    고": the window's text, or from the centre the buyer's site
    // name of each statement when wanted.
    QString siteName;
    bool siteFromStatement = false;
};

// `centre` is the report centre's input when it runs the print (gsPrtCaller not "1"); without
// it such a run has an empty period. The centre prints in input order: the line order choice of
// the last entry window does not carry over into its runs.
StatementRun statementRun(const PrintRequest &request, const ReportCentreChoices *centre);

// The run of a print made for `owner`: with the report centre's choices when `owner` is the
// centre, else as an entry window's.
StatementRun statementRunFor(const PrintRequest &request, QObject *owner);

}   // namespace korvo
