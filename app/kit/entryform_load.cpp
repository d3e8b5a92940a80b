// The entry window's reads of another document: the day's load, the search by number, open-at
// and the move in the day's list. A read that fails never leaves one document's header over
// another's lines: the shown document stays whole, or nothing is shown and nothing can be
// edited, and the message says which.
#include "app/kit/entryform.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/entrywidgets.h"   // numberText
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The shown document stays: another one (a click, a number, a caller's document) could not be
// read.
const QString kOtherKept = u"다른 전표를 읽을 수 없어 보이던 전표가 그대로 남습니다."_s;
// The shown document stays: the day's list (again, or of another day or filter) could not be
// read.
const QString kListKept = u"전표를 읽을 수 없어 보이던 전표가 그대로 남습니다."_s;
// Nothing is shown: the day's list could not be read once the shown document was let go.
const QString kNoneShown =
    u"전표를 읽을 수 없어 아무 전표도 표시하지 않습니다. 다시 조회한 뒤 입력하십시오."_s;

}   // namespace

void EntryForm::pMastOpen()
{
    (void)loadDay();
}

bool EntryForm::loadDay()
{
    if (!pDbSave()) {
        showShownDay();
        return false;
    }
    if (!mastReady()) {
        // Incomplete filters show nothing, so no box can write into a header of other filters.
        cdstDetail.close();
        cdstMast.close();
        m_linesKey.clear();
        m_linesUnread = false;
        m_listUnread = false;
        updateLock();
        afterHeaderReaction();
        return true;
    }
    // The shown document is let go only when the server answers: a list that cannot be read
    // would leave its lines without a header.
    if (documentShown() && !serverAnswers(kListKept)) {
        showShownDay();
        return false;
    }
    Result<void> opened;
    {
        RefreshGuard guard(*this);
        SqlValues values{{u"p_mid"_s, m_ctx.signIn.gsMemberId}, {u"p_yyyymmdd"_s, dayText()}};
        values << mastFilters();
        opened =
            openDataSet(cdstMast, m_host.sckiTotal(), m_kind->headerProvider, mastSql(), values);
        if (opened && !openAtMode()) {
            cdstMast.last();
            if (cdstMast.isEmpty() && m_ctx.signIn.giSiteCount == 1 && edtScode && edtSname) {
                edtScode->setText(m_ctx.signIn.gsDefaultScode);
                edtSname->setText(m_ctx.signIn.gsDefaultSname);
            }
        }
    }
    if (!opened) {
        showNoDocument(opened.error().message);
        return false;
    }
    m_listUnread = false;
    m_linesKey.clear();
    mastDataChange();
    return true;
}

bool EntryForm::serverAnswers(const QString &kept)
{
    auto answered = m_host.sckiTotal().connection().read(u"select 1"_s);
    if (answered)
        return true;
    showError(kept + u"\r\r"_s + answered.error().message);
    return false;
}

void EntryForm::showShownDay()
{
    if (!dayHasSlips())
        return;
    setDay(cdstMast.fieldByName(m_kind->dateColumn()).asString().trimmed());
    showShownFilters();
}

void EntryForm::showNoDocument(const QString &reason)
{
    {
        RefreshGuard guard(*this);
        cdstDetail.close();
        cdstMast.close();
    }
    m_linesKey.clear();
    m_linesUnread = false;
    m_listUnread = true;
    // The boxes show no document: nothing of the one shown before stays to be typed into.
    showHeader();
    m_boxesKey.clear();
    for (const auto &[box, field] : m_leaveBoxes)
        box->setModified(false);
    for (QLineEdit *box : {edtKumk, edtVat, edtTkumk}) {
        if (box)
            box->setText(numberText(Decimal(0)));
    }
    updateLock();
    afterHeaderReaction();
    showSavedState();
    showError(kNoneShown + u"\r\r"_s + reason);
}

void EntryForm::edtNoExit()
{
    if (!pDbSave() || !cdstMast.isActive())
        return;
    const QStringList shown = currentKey();
    const int at = cdstMast.recNo();
    {
        RefreshGuard guard(*this);
        const QString number = edtNo->text().trimmed();
        const QString scode = edtScode ? edtScode->text().trimmed() : QString();
        bool found = false;
        if (!number.isEmpty()) {
            if (m_kind->hasWarehouseKey() && !scode.isEmpty())
                found = cdstMast.locate(m_kind->headerKey.at(1) + u";"_s + m_kind->numberColumn(),
                                        {scode, number});
            if (!found)
                found = cdstMast.locate(m_kind->numberColumn(), {number});
        }
        if (!found)
            cdstMast.last();
    }
    // Another document's lines are read only while the server answers; otherwise the shown
    // document stays, its number in the box.
    if (currentKey() != shown && cdstDetail.isActive() && !serverAnswers(kOtherKept)) {
        RefreshGuard guard(*this);
        cdstMast.setRecNo(at);
        edtNo->setText(cdstMast.fieldByName(m_kind->numberColumn()).asString());
        return;
    }
    // The reaction runs once for the row found.
    mastDataChange();
}

void EntryForm::openAt(const QString &warehouse, const QString &customer, const QString &date8,
                       const QString &number, const QString &site, int slipKind)
{
    if (!pDbSave())
        return;
    // No box takes the caller's values while the shown document could not be let go.
    if (documentShown() && !serverAnswers(kOtherKept))
        return;
    m_openingAt = true;
    hookDayHandlers(false);
    if (edtScode)
        edtScode->setText(warehouse);
    if (edtCustCode)
        edtCustCode->setText(customer);
    openAtPlace(site, slipKind);
    setDay(date8);
    hookDayHandlers(true);
    if (loadDay()) {
        // The load showed the day's first document; the search is for the caller's warehouse
        // and number (one number may exist in several warehouses on a day).
        if (!warehouse.isEmpty() && edtScode)
            edtScode->setText(warehouse);
        edtNo->setText(number);
        edtNoExit();
    } else if (documentShown()) {
        // The shown document stayed: its boxes show it again, not the caller's codes.
        showHeader();
    }
    m_openingAt = false;
    // The document asked for is what the user works on next: its window comes to the front,
    // whether it was just made or was open behind others. A dialog at work over the windows
    // (a conversion that opens its result) finishes first; then the window comes.
    bringToFrontWhenFree(this);
}

void EntryForm::openAt(const OpenAtDoc &doc)
{
    // Not even the names go into the boxes while the shown document could not be let go.
    if (!pDbSave() || (documentShown() && !serverAnswers(kOtherKept)))
        return;
    const auto [siteCode, siteName] = siteBoxes();
    for (auto [box, text] :
         {std::pair{edtSname, doc.warehouseName}, std::pair{edtCustName, doc.customerName},
          std::pair{siteCode, doc.site}, std::pair{siteName, doc.siteName}}) {
        if (box && !text.isEmpty())
            box->setText(text);
    }
    openAt(doc.warehouse, doc.customer, doc.date8, doc.number, doc.site, doc.slipKind);
}

bool EntryForm::linesReadable()
{
    // The window's own moves (a load, a search by number) read their lines as they go.
    if (m_refreshBlocked > 0 || !cdstDetail.isActive())
        return true;
    // The shown lines are let go only when the next document's can be read: while the server
    // cannot be reached the shown document stays whole, its row marked in the list.
    return serverAnswers(kOtherKept);
}

}   // namespace korvo
