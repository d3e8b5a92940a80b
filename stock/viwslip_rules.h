#pragma once

#include "platform/data/dataaccess.h"

#include <QString>

namespace korvo {

// The words and names of the sales and purchase status views, as pure functions.

// The "전송" word of an estimate's or statement's state: "1" 미확인, "0" 확인, "4" 메일, else
// empty ("3", "5", "6" and an empty state included).
QString viwSlipStateWord(const QString &state);
// A document's request key (basecode: date "yyyymmdd" and four-character number) as
// "yyyy.mm.dd(nnnn)"; empty for an empty key.
QString viwSlipRequestText(const QString &basecode);
// The "전송여부" word of the sales view by customer: kind 8 estimates ("0" 견적확인, "1"
// 견적전송), 12 statements ("0" 납품확인, "1" 납품전송), 24 tax invoices by the partner send
// state ("0" 업체확인, "1" 업체전송); anything else empty.
QString viwSlipSendWord(int kind, const QString &state);

// The export name of a status view: title + "(" + from + "-" + to + ")" + tail, the dates as
// the pickers show them ("2011.03.01").
QString viwSlipExportName(const QString &title, const QString &fromText, const QString &toText,
                          const QString &tail);

// The name of a partner's site behind a customer's site code (:p_mid, :p_ccode, :p_sccode): the
// site rows of the company whose business number is the customer's.
QString viwSlipPartnerSiteSql();
// Its values: the member, the customer's code and the customer's site code.
SqlValues viwSlipPartnerSiteValues(const QString &mid, const QString &ccode,
                                   const QString &siteCode);

// The tables and columns of the estimate (8) and statement (12) lists.
struct ViwSlipKind
{
    int kind = 0;
    QString caption;         // "견적서조회", "거래명세서조회"
    QString header, lines;   // estmast / estdetail
    QString member;          // member_mid / site_member_mid
    QString date, number, customer, kumk, vat, tkumk, state;
    QString partnerMid, partnerSite;
    QString man, place, remark;
    QString warehouse;        // empty for estimates
    QString requestCaption;   // "의뢰날짜(번호)" / "발주날짜(번호)"
    QString lineMember, lineWarehouse, lineDate, lineNumber;   // the header key in the lines
    QString linePrefix;                                        // "ed" / "sd"
};
// Kind 8 or 12 (any other code gives the statements).
const ViwSlipKind &viwSlipKind(int kind);

// The queries of the estimate and statement lists: :p_mid, :p_from, :p_to, and :p_ccode for the
// customer's documents; the lines take :p_mid, :p_scode (statements), :p_date, :p_no.
QString viwSlipDateSql(const ViwSlipKind &k);
QString viwSlipCustomerSql(const ViwSlipKind &k);
QString viwSlipCustomerSlipsSql(const ViwSlipKind &k, bool bySite);
QString viwSlipLinesSql(const ViwSlipKind &k);

}   // namespace korvo
