#pragma once

#include "platform/data/clientdataset.h"
#include "platform/data/result.h"

#include <QDateTime>
#include <QObject>
#include <QString>

namespace korvo {

class AppContext;

// The closing rule of fSlipOpen on given values: closeDay ("31" when empty or 0, then two
// digits) is normalised in place; false when it is no number or serverDate is no "yyyymmdd".
bool slipOpenOn(const QString &date8, const QString &serverDate, QString &closeDay,
                const QString &closeFree);

// The data module of document numbers, the server clock and the closing check. One instance,
// created at sign-in over the member connection sckiTotal and destroyed at exit.
//
// Numbers come from the server, which serialises them: a number is never handed out twice, and
// the caller uses it at once for the new header or line. Server errors come back as results;
// the clock routines give an empty text (or an invalid date-time) and keep the error in
// lastError().
class TdmBase1 : public QObject
{
public:
    explicit TdmBase1(AppContext &ctx, QObject *parent = nullptr);
    ~TdmBase1() override;

    // The next document number of the table, member, warehouse and day, at least four digits
    // ("0007"). Estimates are numbered per member and day (pass the warehouse or anything).
    Result<QString> fMastSeq(const QString &table, const QString &memberId, const QString &scode,
                             const QString &date8);
    // The next line number of one document.
    Result<int> fDetailSeq(const QString &table, const QString &memberId, const QString &scode,
                           const QString &date8, const QString &no);
    // Whether the header with that key exists on the server.
    Result<bool> fMastExists(const QString &table, const QString &memberId, const QString &scode,
                             const QString &sucode, const QString &date8, const QString &no);

    // Server date "yyyymmdd" of the last reading of the clock (read once when none was made).
    QString fServerDate();
    // The server's date and time now.
    QDateTime fServerDateTime();
    // The server time now, "hhmmss".
    QString fServerTime();

    // Whether documents of date8 ("yyyymmdd") may still be added, changed or deleted: dates after
    // the closing day of the month two months before the server's month are open, and every date
    // is open while the free-editing date is not before the server date. Normalises gsCloseDay
    // ("31" when empty or 0, two digits). A closing day that is no number, or a server that does
    // not answer, closes every date.
    bool fSlipOpen(const QString &date8);

    const DbError &lastError() const { return m_lastError; }

    ClientDataSet cdstPMastSeqMake;
    ClientDataSet cdstPDetailSeqMake;
    ClientDataSet cdstMastExistsChk;
    ClientDataSet cdstServerDate;

private:
    Result<QVariant> executeForOutput(ClientDataSet &ds, const QString &output);
    QDateTime readClock(bool reopen);

    AppContext &m_ctx;
    DbError m_lastError;
};

}   // namespace korvo
