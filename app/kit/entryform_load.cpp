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
    // The list is read aside: the shown document is let go only once it has been read, so a
    // list that cannot be read leaves the document whole (its lines with their header).
    const bool shown = documentShown();
    Result<void> opened;
    {
        RefreshGuard guard(*this);
        SqlValues values{{u"p_mid"_s, m_ctx.signIn.gsMemberId}, {u"p_yyyymmdd"_s, dayText()}};
        values << mastFilters();
        opened =
            readDataSet(cdstMast, m_host.sckiTotal(), m_kind->headerProvider, mastSql(), values);
        if (opened && !openAtMode()) {
            cdstMast.last();
            if (cdstMast.isEmpty() && m_ctx.signIn.giSiteCount == 1 && edtScode && edtSname) {
                edtScode->setText(m_ctx.signIn.gsDefaultScode);
                edtSname->setText(m_ctx.signIn.gsDefaultSname);
            }
        }
    }
    if (!opened) {
        if (shown && cdstMast.isActive()) {
            showShownDay();
            showError(kListKept + u"\r\r"_s + opened.error().message);
        } else {
            showNoDocument(opened.error().message);
        }
        return false;
    }
    m_listUnread = false;
    m_linesKey.clear();
    mastDataChange();
    return true;
}

void EntryForm::reloadLines(bool written)
{
    if (!dayHasSlips() || cdstMast.changeCount() > 0 || cdstDetail.changeCount() > 0)
        return;
    const QStringList key = currentKey();
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < m_kind->headerKey.size() && i < key.size(); ++i) {
        if (!m_kind->headerKey[i].isEmpty()) {
            fields << m_kind->headerKey[i];
            values << key[i];
        }
    }
    const int line = cdstDetail.isActive() ? cdstDetail.recNo() : 0;
    Result<void> opened;
    {
        RefreshGuard guard(*this);
        opened = cdstMast.openKeeping();
        if (opened && !cdstMast.locate(fields.join(u';'), values))
            cdstMast.last();
    }
    if (!opened) {
        // Written by a dialog, the document as read before shows figures that are no longer
        // stored: none is shown, with everything locked.
        if (written)
            showNoDocument(opened.error().message);
        else
            showError(kListKept + u"\r\r"_s + opened.error().message);
        return;
    }
    m_listUnread = false;
    m_linesKey.clear();
    mastDataChange();
    if (cdstDetail.isActive() && currentKey() == key && line > 0)
        cdstDetail.setRecNo(line);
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
    // The reaction runs once for the row found; when its lines cannot be read, the shown
    // document stays (openLines), its number in the box.
    mastDataChange();
    if (currentKey() != shown && currentKey() == m_linesKey)
        return;
    if (at > 0 && cdstMast.recNo() == at && edtNo)
        edtNo->setText(cdstMast.fieldByName(m_kind->numberColumn()).asString());
}

void EntryForm::openAt(const QString &warehouse, const QString &customer, const QString &date8,
                       const QString &number, const QString &site, int slipKind)
{
    if (!pDbSave())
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
    if (!pDbSave())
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

bool EntryForm::openLines()
{
    QStringList key;
    if (!cdstMast.isEmpty()) {
        for (const QString &column : m_kind->headerKey)
            key << (column.isEmpty() ? QString() : cdstMast.fieldByName(column).asString());
    }
    if (key.isEmpty()) {
        // A day without documents shows no lines.
        m_linesKey.clear();
        m_linesUnread = false;
        cdstDetail.close();
        return true;
    }
    if (key == m_linesKey && cdstDetail.isActive())
        return true;
    // Another document's lines are read aside: while they cannot be read, the document shown
    // (its header row and its lines) stays whole.
    const bool keep = cdstDetail.isActive() && !m_linesKey.isEmpty();
    const SqlValues values{{u"p_mid"_s, key.value(0)},
                           {u"p_scode"_s, key.value(1)},
                           {u"p_syyyymmdd"_s, key.value(2)},
                           {u"p_no"_s, key.value(3)}};
    auto opened = keep ? readDataSet(cdstDetail, m_host.sckiTotal(), m_kind->lineProvider,
                                     detailSql(), values)
                       : openDataSet(cdstDetail, m_host.sckiTotal(), m_kind->lineProvider,
                                     detailSql(), values);
    if (!opened && keep) {
        QStringList fields;
        QVariantList shown;
        for (int i = 0; i < m_kind->headerKey.size() && i < m_linesKey.size(); ++i) {
            if (!m_kind->headerKey[i].isEmpty()) {
                fields << m_kind->headerKey[i];
                shown << m_linesKey[i];
            }
        }
        bool back = false;
        {
            RefreshGuard guard(*this);
            back = cdstMast.locate(fields.join(u';'), shown);
        }
        if (back) {
            showError(kOtherKept + u"\r\r"_s + opened.error().message);
            return false;
        }
        cdstDetail.close();
    }
    if (!opened) {
        // The header shown has no lines, and says so: nothing can be changed until they are
        // read again (the next flush or read).
        m_linesKey.clear();
        m_linesUnread = true;
        showError(u"전표 내역을 읽지 못했습니다. 이 전표의 내역은 표시되지 않습니다.\r\r"_s
                  + opened.error().message);
        return false;
    }
    m_linesKey = key;
    m_linesUnread = false;
    cdstDetail.last();
    return true;
}

}   // namespace korvo
