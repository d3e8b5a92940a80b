#pragma once

#include "app/print/handover.h"
#include "app/print/reportrun_form.h"
#include "app/print/reportrun_layout.h"
#include "platform/report/reportdocument.h"

#include <QString>

#include <optional>

class QObject;

namespace korvo {

class AppContext;

// What the report centre hands to the runner for one run: its approval lines, switches, the
// report's option row, the company row, the logo, the footer slots, page range and copies.
struct ReportCentreSettings
{
    ApprovalLine line1;   // "결재선1" and the approvers' titles of line 1
    ApprovalLine line2;
    bool signFirstPageOnly = false;   // "첫 장만 결재선 표시"
    QString printDate;                // "yyyymmdd"
    bool showPrintDate = true;
    bool showPageNumber = true;
    // the option row
    QString roisono, ropsize, roposiso, roposename, ropospsize;
    QString rotmargin, rolmargin, robmargin;
    QString ename;   // company name of the company row
    bool logoOn = true;
    QString logoPath;
    std::array<FooterSlot, 3> slots{{{true, 0}, {true, 1}, {true, 2}}};
    bool printAll = true;         // "전체"
    bool printSelected = false;   // "선택"
    double fromPage = 1;
    double toPage = 1;
    double copies = 1;
};

// Implemented by the report centre window, the owner of the forms it runs.
class ReportCentre
{
public:
    virtual ~ReportCentre() = default;
    virtual ReportCentreSettings reportCentreSettings() const = 0;
};

// What a print form reads of the report centre for a run over a range: the period, and its
// choices. The selections of warehouses and customers are the user's rows on the server
// (vw_tm_site, vw_tm_customer). Implemented by the report centre window, the owner of the run.
struct ReportCentreChoices
{
    QString fromDateNo;   // "yyyymmdd" + number, both ends of the period
    QString toDateNo;
    bool siteNameInRemark = true;   // "비고에 현장명 출력": "출력"
    // The period parts: year (4), month (2), day (2) digits, "" when the report hides the box;
    // the slip numbers are always four digits ("0001" ... "9999").
    QString fromYYYY, fromMM, fromDD, fromNo;
    QString toYYYY, toMM, toDD, toNo;
    bool nameOrder = true;         // "명칭순" (else "코드순")
    bool zeroRowsHidden = false;   // "0 일때" shown with "미출력": rows all zero are left out
    bool chosenMaterialsOnly = false;   // "자재선택": "선택자재" (the user's tm_meitem rows)
    // The tax-invoice ranges
    bool purchaseSide = false;       // "세금계산서 구분": "매입"
    bool linkedStatements = false;   // "연결 거래명세서 출력" shown and on "출력"
    int zeroBalance = 0;   // "미지급액 0 일 때": 0 leave out, 1 print, 2 month settlement
    bool materialsFirst = true;   // "출력순서" shown with "자재우선"; else dates first
    QString totalKind;            // ricode4 of the chosen report
    QString searchText;           // the material search of the price lists; "" keeps all
};

class ReportCentreInput
{
public:
    virtual ~ReportCentreInput() = default;
    virtual ReportCentreChoices reportCentreChoices() const = 0;
};

struct ReportRunOutcome
{
    enum Status {
        Previewed,       // mode 0
        Printed,         // mode 1
        Built,           // any other mode: laid out, neither shown nor printed
        NoData,          // nothing to print; the user was told
        QueryFailed,     // the form's query failed; the user saw the failure
        NotRegistered,   // no print form of that code, or no report of that name
        Failed,          // preview or print failed; the user saw the error
    };
    Status status = Failed;
    QString error;
    int firstPage = 0;   // the page range and copies that applied
    int lastPage = 0;
    int copies = 1;
    std::optional<report::ReportDocument> document;   // the laid-out pages (also for Built)
};

// Runs one report: creates the print form "Tfrm" + code on the request, refuses a report without
// rows, adds the common page head and foot (with the centre's options when the centre prints,
// gsPrtCaller "0"), then previews (mode 0), prints (mode 1) or only lays it out (other modes).
// The form is always destroyed before this returns.
ReportRunOutcome pReportRun(AppContext &ctx, const PrintRequest &request, const QString &title,
                            const QString &code, const QString &reportName, const QString &headBand,
                            const QString &footBand, QObject *owner, int mode);

}   // namespace korvo
