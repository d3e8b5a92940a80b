#include "platform/data/providerconnection.h"

#include "platform/data/connection.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Every provider name the client uses. Names are case-sensitive: the system uses both
// "dstpFind1" and "dstpfind1", "dstpEnter" and "dstpENTER".
QHash<QString, ProviderInfo> buildProviders()
{
    QHash<QString, ProviderInfo> out;
    auto add = [&out](const QString &name, const QString &table = {}) {
        out.insert(name, ProviderInfo{name, table, {}});
    };
    auto family = [&add](const QString &stem, int from, int to) {
        for (int i = from; i <= to; ++i)
            add(stem + QString::number(i));
    };
    family(u"dstpFind"_s, 1, 10);
    add(u"dstpfind1"_s);
    add(u"dstpFindB1"_s);
    // Header ("M") and line ("D") providers of the slip tables, built at run time by the
    // transfer windows from a table code: their changes go to that table.
    const struct
    {
        const char16_t *provider;
        const char16_t *table;
    } slips[] = {
        {u"dstpSUPM", u"supmast"}, {u"dstpSUPD", u"supdetail"}, {u"dstpESTM", u"estmast"},
        {u"dstpESTD", u"estdetail"}, {u"dstpORDM", u"ordmast"}, {u"dstpORDD", u"orddetail"},
        {u"dstpORDM2", u"ord2mast"}, {u"dstpWARM", u"warmast"}, {u"dstpWARD", u"wardetail"},
        {u"dstpFAVM", u"favmast"}, {u"dstpFAVD", u"favdetail"}, {u"dstpTAXM", u"taxmast"},
        {u"dstpTAXD", u"taxdetail"}, {u"dstpTaxM", u"taxmast"}, {u"dstpTaxD", u"taxdetail"},
        {u"dstpGIVM", u"givmast"}, {u"dstpGIVD", u"givdetail"}, {u"dstpHINM", u"hinmast"},
        {u"dstpHIND", u"hindetail"}, {u"dstpLOSM", u"losmast"}, {u"dstpLOSD", u"losdetail"},
        {u"dstpJUNM", u"junmast"}, {u"dstpJUND", u"jundetail"}, {u"dstpADJD", u"adjdetail"},
    };
    for (const auto &s : slips)
        add(QString::fromUtf16(s.provider), QString::fromUtf16(s.table));
    family(u"dstpSupFind"_s, 1, 5);
    family(u"dstpMeitemFind"_s, 1, 6);
    family(u"dstpUNFind"_s, 1, 5);
    family(u"dstpRVFind"_s, 1, 3);
    family(u"dstpVFind"_s, 1, 3);
    add(u"dstpVIFind1"_s);
    add(u"dstpVIFind2"_s);
    add(u"dstpVIFind4"_s);
    family(u"dstpRpt"_s, 1, 7);
    add(u"dstpRptOS"_s);
    family(u"DataSetProvider"_s, 6, 10);
    const char16_t *singles[] = {
        u"dstpPMSMake", u"dstpPDSMake", u"dstpServerDate", u"dstpMastExistsChk", u"dstpPAID",
        u"dspIMem", u"dspIBank", u"dspIPuser", u"dspUserNotice", u"dspUserNoticeL", u"dstpPuser",
        u"dstpPuserAll", u"dstpMenuLimit", u"dstpMoption", u"dstpPrgMenu", u"dstpEnter",
        u"dstpENTER", u"dstpSite", u"dstpHSite", u"dstpCust", u"dstpCustMast", u"dstpCustMast1",
        u"dstpCuSite", u"dstpCustupr", u"dstpItem", u"dstpItemP", u"dstpMeitem", u"dstpMeitem1",
        u"dstpMeitemCust", u"dstpMeitemJ", u"dstpMeitemJaego", u"dstpCmeitem", u"dstpTMMeitem",
        u"dstpMemGroup", u"dstpCGROUP", u"dstpMaker", u"dstpmaker", u"dstphcode", u"dstpBank",
        u"dstpBranch", u"dstpAREA", u"dstpSign", u"dstpSignD", u"dstpStamp", u"dstpRelslip",
        u"dstpReslip", u"dstpTaxRslip", u"dstpVChk", u"dstpVioMast", u"dstpOrd", u"dstpPEST",
        u"dstpHOne", u"dstpHMFCust", u"dstpHMFItem", u"dstpHMFSite", u"dstpHMTCust",
        u"dstpHMTItem", u"dstpHMTSite", u"dstpIFIELD", u"dstpQRpt", u"dstpQtest",
        u"dstpQ3020000", u"dstpQ3080000", u"dstpQ5070000", u"dstpBcard", u"dstpBusiCard",
        u"dstpCash", u"dstpAs", u"dstpAsM", u"dstpAss", u"dstpWcatalog", u"dstpWcom",
        u"dspHLabor", u"dspILabor", u"dspITMlabor", u"dspITlabor",
    };
    for (const char16_t *name : singles)
        add(QString::fromUtf16(name));
    return out;
}

const QHash<QString, ProviderInfo> &providers()
{
    static const QHash<QString, ProviderInfo> all = buildProviders();
    return all;
}

} // namespace

ProviderConnection::ProviderConnection(QString name, Connection &connection)
    : m_name(std::move(name)), m_conn(&connection)
{
}

bool ProviderConnection::connected() const
{
    return m_conn->connected();
}

bool ProviderConnection::isKnownProvider(const QString &provider)
{
    return providers().contains(provider);
}

Result<ProviderInfo> ProviderConnection::provider(const QString &provider)
{
    const auto it = providers().constFind(provider);
    if (it == providers().cend())
        return DbError::client(u"provider %1 is unknown"_s.arg(provider));
    return *it;
}

} // namespace korvo
