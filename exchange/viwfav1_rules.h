#pragma once

#include <QString>

namespace korvo {

// Pure rules of the inbox of received requests for quotation.

// The title of the estimate that answers a request titled `requestTitle`: the request's title
// (its first 35 characters) followed by "의 견적"; for a requester registered as a customer
// just now "'" + title + "' 에 대한 견적입니다", the request's title shortened so that the whole
// fits the 40 characters of an estimate title. Counted in characters, not bytes.
QString favEstimateTitle(const QString &requestTitle, bool registeredNow);

// The estimate date of the date panel, "yyyymmdd", the day kept inside its month.
QString favEstimateDate(int year, int month, int day);

// The list of open requests addressed to member :mid (not answered by an estimate of the
// member that was confirmed), with the requester's company, warehouse and sub-contract names.
extern const QString kViwFav1ListSql;
// The lines of one request (:fmid, :scode, :date, :no) with the requester's material names.
extern const QString kViwFav1LinesSql;

}   // namespace korvo
