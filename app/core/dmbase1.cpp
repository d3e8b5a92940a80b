/*
 * Fetches document numbers, line numbers, existence checks and the clock from the server, and
 * decides whether a date is still open for changes. The number and existence calls share one path:
 * rebuildParams fills a dataset's parameters, executeForOutput runs it and picks out one value,
 * and the calling method converts that value. Clock readings go through readClock, whose open
 * dataset doubles as the cache behind fServerDate. fSlipOpen combines that cached date with the
 * closing settings of the sign-in state. A failed call stores its error in m_lastError, and a
 * later success does not clear it.
 */
#include "app/core/dmbase1.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

Q_LOGGING_CATEGORY(lcDmBase1, "korvo.dmbase1")

namespace {

// An integer output parameter followed by text inputs, in the order the server functions take
// them, rebuilt before every call.
void rebuildParams(ClientDataSet &ds, const QString &output,
                   std::initializer_list<std::pair<QString, QString>> inputs)
{
    // Clearing also drops the output value of the previous call, so an old number cannot be read
    // as the new one. The output name must be the one later given to executeForOutput.
    ds.params().clear();
    ds.params().add(output, FieldType::Integer, ParamDirection::Output);
    for (const auto &[name, value] : inputs)
        ds.params().add(name, FieldType::Text, ParamDirection::Input).value = value;
}

}   // namespace

TdmBase1::TdmBase1(AppContext &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(ctx)
{
    setObjectName(u"dmBase1"_s);
    // The placeholders in each SQL text must match the input names the methods pass to
    // rebuildParams, and the alias after "as" is the output name they read back.
    const struct
    {
        ClientDataSet *ds;
        const char16_t *name;
        const char16_t *provider;
        const char16_t *sql;
    } sets[] = {
        {&cdstPMastSeqMake, u"cdstPMastSeqMake", u"dstpPMSMake",
         u"select korvo_mast_seq(:chktable, :mid, :scode, :mdate) as outseq"},
        {&cdstPDetailSeqMake, u"cdstPDetailSeqMake", u"dstpPDSMake",
         u"select korvo_detail_seq(:chktable, :mid, :scode, :mdate, :no) as outseq"},
        {&cdstMastExistsChk, u"cdstMastExistsChk", u"dstpMastExistsChk",
         u"select korvo_mast_exists(:chktable, :mid, :scode, :sucode, :mdate, :no)"
         u" as outreccount"},
        {&cdstServerDate, u"cdstServerDate", u"dstpServerDate",
         u"select korvo_server_date() as serverdate"},
    };
    // All four datasets share the connection in ctx, and the module keeps a reference to ctx, so
    // ctx has to outlive the module.
    for (const auto &s : sets) {
        s.ds->setParent(this);
        s.ds->setObjectName(QString::fromUtf16(s.name));
        s.ds->setRemoteServer(&ctx.sckiTotal);
        s.ds->setProviderName(QString::fromUtf16(s.provider));
        s.ds->setCommandText(QString::fromUtf16(s.sql));
    }
}

// The member datasets leave the child list as they are destroyed, before QObject's own clean-up.
TdmBase1::~TdmBase1() = default;

Result<QVariant> TdmBase1::executeForOutput(ClientDataSet &ds, const QString &output)
{
    const Result<void> run = ds.execute();
    if (!run.ok()) {
        m_lastError = run.error();
        qCWarning(lcDmBase1) << ds.objectName() << m_lastError.text();
        return run.error();
    }
    const QVariant value = ds.params().value(output);
    // A call can succeed and still leave its output null. Converted as it is, that null would
    // become 0: document number "0000" in fMastSeq, or "does not exist" in fMastExists. It is
    // therefore turned into an error here.
    if (isNullValue(value)) {
        m_lastError = DbError::client(u"%1: the server gave no %2"_s.arg(ds.objectName(), output));
        qCWarning(lcDmBase1) << m_lastError.text();
        return m_lastError;
    }
    return value;
}

Result<QString> TdmBase1::fMastSeq(const QString &table, const QString &memberId,
                                   const QString &scode, const QString &date8)
{
    rebuildParams(cdstPMastSeqMake, u"outseq"_s,
                  {{u"chktable"_s, table.trimmed().toLower()},
                   {u"mid"_s, memberId.trimmed()},
                   {u"scode"_s, scode.trimmed()},
                   {u"mdate"_s, date8.trimmed()}});
    const Result<QVariant> out = executeForOutput(cdstPMastSeqMake, u"outseq"_s);
    if (!out.ok())
        return out.error();
    // A server value of 7 becomes "0007".
    return fLPad(QString::number(out.value().toLongLong()), 4, u"0"_s);
}

Result<int> TdmBase1::fDetailSeq(const QString &table, const QString &memberId,
                                 const QString &scode, const QString &date8, const QString &no)
{
    rebuildParams(cdstPDetailSeqMake, u"outseq"_s,
                  {{u"chktable"_s, table.toLower()},
                   {u"mid"_s, memberId.trimmed()},
                   {u"scode"_s, scode.trimmed()},
                   {u"mdate"_s, date8.trimmed()},
                   {u"no"_s, no.trimmed()}});
    const Result<QVariant> out = executeForOutput(cdstPDetailSeqMake, u"outseq"_s);
    if (!out.ok())
        return out.error();
    return out.value().toInt();
}

Result<bool> TdmBase1::fMastExists(const QString &table, const QString &memberId,
                                   const QString &scode, const QString &sucode,
                                   const QString &date8, const QString &no)
{
    rebuildParams(cdstMastExistsChk, u"outreccount"_s,
                  {{u"chktable"_s, table.toLower()},
                   {u"mid"_s, memberId.trimmed()},
                   {u"scode"_s, scode.trimmed()},
                   {u"sucode"_s, sucode.trimmed()},
                   {u"mdate"_s, date8.trimmed()},
                   {u"no"_s, no.trimmed()}});
    const Result<QVariant> out = executeForOutput(cdstMastExistsChk, u"outreccount"_s);
    // A failed call must stay distinct from a count of 0, so callers have to test ok() before they
    // take false as "no such document".
    if (!out.ok())
        return out.error();
    return out.value().toInt() > 0;
}

QDateTime TdmBase1::readClock(bool reopen)
{
    ClientDataSet &ds = cdstServerDate;
    // Without reopen, a dataset that is already open is read as it stands. fServerDate thus keeps
    // returning the day first read, even past midnight, until fServerDateTime or fServerTime
    // reopens the dataset.
    if (reopen)
        ds.close();
    if (!ds.isActive()) {
        const Result<void> opened = ds.open();
        if (!opened.ok()) {
            m_lastError = opened.error();
            qCWarning(lcDmBase1) << "server clock:" << m_lastError.text();
            return {};
        }
    }
    if (ds.isEmpty() || ds.fieldCount() == 0)
        return {};
    // The server writes its timestamp as "yyyy-MM-dd hh:mm:ss".
    const QString text = ds.field(0).asString().left(19);
    // Only the first 19 characters are parsed, so "2024-03-05 14:07:09.123" loses its fraction. A
    // value holding just a date falls through to the second pattern and gets midnight as its time.
    // The digits are taken as local time, without conversion.
    QDateTime when = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s);
    if (!when.isValid())
        when = QDateTime::fromString(text.left(10), u"yyyy-MM-dd"_s);
    return when;
}

QString TdmBase1::fServerDate()
{
    const QDateTime when = readClock(false);
    return when.isValid() ? when.toString(u"yyyyMMdd"_s) : QString();
}

QDateTime TdmBase1::fServerDateTime()
{
    return readClock(true);
}

QString TdmBase1::fServerTime()
{
    const QDateTime when = readClock(true);
    return when.isValid() ? when.toString(u"HHmmss"_s) : QString();
}

bool slipOpenOn(const QString &date8, const QString &serverDate, QString &closeDay,
                const QString &closeFree)
{
    // An unreadable closing day returns before the free-editing date is looked at, so it closes
    // every date even on a free day.
    bool numeric = true;
    const QString day = closeDay.trimmed();
    const int dayValue = day.isEmpty() ? 0 : day.toInt(&numeric);
    if (!numeric) {
        qCWarning(lcDmBase1) << "closing day is no number:" << closeDay;
        return false;
    }
    if (dayValue == 0)
        closeDay = u"31"_s;
    // Two digits are needed because the dates below are compared as text. This runs before the
    // server date is checked, so closeDay is normalised even when the server gave no date.
    closeDay = fLPad(closeDay, 2, u"0"_s);
    if (serverDate.size() != 8 || !fIsNumber(serverDate))
        return false;
    // The closing day of the month two months before the server's month.
    const QString closingDate = fPrevMonth(fPrevMonth(serverDate.left(6))) + closeDay;
    // Text in "yyyymmdd" form sorts in date order. A closeFree of "20240315" opens everything up
    // to and including that server day; from the 16th the closing day applies again.
    if (!closeFree.isEmpty() && closeFree >= serverDate)
        return true;
    // With server date "20240315" and closing day "10" the limit is "20240110": that day is closed
    // and "20240111" is open. Day 31 also works for short months, since "20240431" sorts after
    // every April date and before "20240501".
    return closingDate < date8;
}

bool TdmBase1::fSlipOpen(const QString &date8)
{
    // gsCloseDay is passed by reference, so the normalised day is written back into the shared
    // sign-in state. An empty server date after a failed reading makes the answer false.
    return slipOpenOn(date8, fServerDate(), m_ctx.signIn.gsCloseDay, m_ctx.signIn.gsCloseFree);
}

}   // namespace korvo
