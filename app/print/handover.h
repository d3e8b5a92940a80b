#pragma once

#include <QString>

namespace korvo {

// What a window hands to a print: the document, how to print it and who asks. A window builds
// one (EntryForm::newPrintRequest fills the standard boxes), adds its own fields and passes it
// to the report runner (pReportRun) or to the slip print it opens; the print forms read only
// this. Strings start empty.
struct PrintRequest
{
    QString gsPrtKind;    // kind code of the document ("7", "8", "11" ... "18")
    QString gsPrtScode;   // warehouse code and name
    QString gsPrtSname;
    QString gsPrtCcode;   // customer code and name
    QString gsPrtCname;
    QString gsPrtDateNo;     // date "yyyymmdd" followed by the number
    QString gsPrtSort;       // line order: "0" input order, "1" by name
    QString gsPrtSiteCode;   // the customer's site: code (a filter of the slip prints) and name
    QString gsPrtSiteName;   //   (printed in the remark cell; empty when not wanted)
    QString gsPrtCaller;     // "1" an entry window prints its own document, "0" the report centre
    QString gsPrtOption;     // the print-choice answers (fHlpPrt)
    QString gsPrtCopyKind;
    QString gsPrtFmid;      // requester of a received request for quotation
    QString gsTnsDueDate;   // the date the request-for-quotation print shows
    QString gsPrtDate;      // the print date of the page head; empty: the server date
    // the prints of order requests
    QString gsOrdPrtMid, gsOrdPrtMode, gsOrdPrtScode, gsOrdPrtSucode, gsOrdPrtDateNo;
};

// What an entry window hands to the window that carries its document on (the tax-invoice
// transfer): the document's header as the boxes show it, each value trimmed.
struct TransferRequest
{
    int giSlipKind = 0;   // kind of the source document
    QString gsTnsScode, gsTnsDate, gsTnsNo;
    QString gsTnsCcode;
    QString gsTnsCname;      // the customer's name (the transfer shows it next to the code)
    QString gsTnsSiteCode;   // the statement's site (smscode)
    QString gsTnsMan, gsTnsSetcon, gsTnsDelicon, gsTnsCman, gsTnsRefer;
    QString gsTnsFmid;   // the member behind the customer
    QString gsTnsDueDate, gsTnsTitle;
};

}   // namespace korvo
