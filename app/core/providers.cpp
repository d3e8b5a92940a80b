/*
 * Fills the data layer's list of provider names, once per process. registerAppProviders() runs
 * registerAll(), which passes each name to add(), directly or by way of family() for numbered
 * runs. Names tied to a table hand it along; the others go in with an empty table. The slip
 * providers are read from slipKinds(), so a new slip kind brings its header and line provider with
 * it.
 */
#include "app/core/providers.h"

#include "app/core/slipkind.h"
#include "platform/data/providerconnection.h"

#include <mutex>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

void add(const QString &name, const QString &table = {})
{
    ProviderConnection::registerProvider(ProviderInfo{name, table, {}});
}

void family(const QString &stem, int from, int to)
{
    // Both ends are included: "dstpFind", 1, 10 gives "dstpFind1" to "dstpFind10".
    for (int i = from; i <= to; ++i)
        add(stem + QString::number(i));
}

void registerAll()
{
    // Names are case-sensitive: the system uses both "dstpFind1" and "dstpfind1", "dstpEnter"
    // and "dstpENTER".
    family(u"dstpFind"_s, 1, 10);
    add(u"dstpfind1"_s);
    add(u"dstpFindB1"_s);

    // Header ("M") and line ("D") providers of the slip tables; the transfer windows build them
    // at run time from a table code, and their changes go to that table.
    for (const SlipKind &kind : slipKinds()) {
        // For kind 12 this gives "dstpSUPM" with "supmast" and "dstpSUPD" with "supdetail".
        add(kind.headerProvider, kind.headerTable);
        add(kind.lineProvider, kind.lineTable);
    }
    add(u"dstpORDM2"_s, u"ord2mast"_s);
    // The loop above made "dstpTAXM" and "dstpTAXD" from the upper-case prefix; these mixed-case
    // spellings are separate names for the same tables.
    add(u"dstpTaxM"_s, u"taxmast"_s);
    add(u"dstpTaxD"_s, u"taxdetail"_s);
    add(u"dstpADJD"_s, u"adjdetail"_s);

    family(u"dstpSupFind"_s, 1, 5);
    family(u"dstpMeitemFind"_s, 1, 6);
    family(u"dstpUNFind"_s, 1, 5);
    family(u"dstpRVFind"_s, 1, 3);
    family(u"dstpVFind"_s, 1, 3);
    // The numbers have a gap at 3, so family() does not fit.
    add(u"dstpVIFind1"_s);
    add(u"dstpVIFind2"_s);
    add(u"dstpVIFind4"_s);
    family(u"dstpRpt"_s, 1, 7);
    add(u"dstpRptOS"_s);
    family(u"DataSetProvider"_s, 6, 10);
    const char16_t *singles[] = {
        u"dstpPMSMake",    u"dstpPDSMake",    u"dstpServerDate",  u"dstpMastExistsChk",
        u"dstpPAID",       u"dspIMem",        u"dspIBank",        u"dspIPuser",
        u"dspUserNotice",  u"dspUserNoticeL", u"dstpPuser",       u"dstpPuserAll",
        u"dstpMenuLimit",  u"dstpMoption",    u"dstpPrgMenu",     u"dstpEnter",
        u"dstpENTER",      u"dstpSite",       u"dstpHSite",       u"dstpCust",
        u"dstpCustMast",   u"dstpCustMast1",  u"dstpCuSite",      u"dstpCustupr",
        u"dstpItem",       u"dstpItemP",      u"dstpMeitem",      u"dstpMeitem1",
        u"dstpMeitemCust", u"dstpMeitemJ",    u"dstpMeitemJaego", u"dstpCmeitem",
        u"dstpTMMeitem",   u"dstpMemGroup",   u"dstpCGROUP",      u"dstpMaker",
        u"dstpmaker",      u"dstphcode",      u"dstpBank",        u"dstpBranch",
        u"dstpAREA",       u"dstpSign",       u"dstpSignD",       u"dstpStamp",
        u"dstpRelslip",    u"dstpReslip",     u"dstpTaxRslip",    u"dstpVChk",
        u"dstpVioMast",    u"dstpOrd",        u"dstpPEST",        u"dstpHOne",
        u"dstpHMFCust",    u"dstpHMFItem",    u"dstpHMFSite",     u"dstpHMTCust",
        u"dstpHMTItem",    u"dstpHMTSite",    u"dstpIFIELD",      u"dstpQRpt",
        u"dstpQtest",      u"dstpQ3020000",   u"dstpQ3080000",    u"dstpQ5070000",
        u"dstpBcard",      u"dstpBusiCard",   u"dstpCash",        u"dstpAs",
        u"dstpAsM",        u"dstpAss",        u"dstpWcatalog",    u"dstpWcom",
        u"dspHLabor",      u"dspILabor",      u"dspITMlabor",     u"dspITlabor",
    };
    // fromUtf16 without a length reads up to the literal's closing zero.
    for (const char16_t *name : singles)
        add(QString::fromUtf16(name));
}

}   // namespace

void registerAppProviders()
{
    static std::once_flag once;
    // A second thread that calls in meanwhile waits here until the first has finished, so the
    // names are complete on return.
    std::call_once(once, registerAll);
}

}   // namespace korvo
