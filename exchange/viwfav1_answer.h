#pragma once

#include "exchange/partnerregister.h"
#include "platform/data/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace korvo {

class Connection;

// One answer to a received request for quotation: the supplier's estimate of it.
struct FavAnswer
{
    QString memberId;           // the supplier (the session's member)
    QStringList requestKey;     // requester, warehouse, date, number
    PartnerCustomer customer;   // the requester as the supplier's customer
    QString cdate;              // the date a new customer is registered with
    QString emdate;             // the estimate date
    QString title;              // the estimate title
    QString place, sdate, delicon, setcon, refer1, basecode;   // taken over from the request
};

struct FavAnswerResult
{
    bool done = false;      // the estimate was written and the request marked answered
    bool already = false;   // the request was answered before: nothing written
    QString reason;         // why nothing was written
    DbError ownError;       // the error of the supplier's own writes, when they failed
    QString ccode;          // the customer code and number of the new estimate
    QString number;
};

// Writes the supplier's estimate for the request and marks the request answered on both sides,
// in one unit: the registration of the requester (a new customer of kind "2"), the estimate
// number, the header (state "3", tied to the request by its key and basecode) and one line per
// request line whose material the requester names (numbered from 1, the supplier's own
// material of the same name, size and unit, quantity, remark and maker, no price). All of it
// lands, or nothing. progress(done, total) follows the lines.
FavAnswerResult writeFavAnswer(Connection &conn, const FavAnswer &answer,
                               const std::function<void(int, int)> &progress = {});

}   // namespace korvo
