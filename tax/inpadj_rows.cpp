// The payables and receivables window: its two lists and the settlement rows' rules.
#include "tax/inpadj.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/listframe.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "platform/data/connection.h"
#include "platform/data/providerconnection.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "tax/settle_data.h"

#include <QCloseEvent>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Whether the record is one the server has not stored yet.
bool inpAdjRowIsNew(const ClientDataSet &ds)
{
    return ds.state() == ClientDataSet::State::Insert
           || ds.updateStatus() == ClientDataSet::UpdateStatus::Inserted;
}

constexpr char16_t kSettleNotStored[] =
    u"결제내역이 저장되지 않았습니다. 저장되지 않은 줄은 붉게 표시되며, 서버에 다시 연결되면 "
    "다음 저장(다른 줄의 저장, 월 변경, 창 닫기) 때 함께 저장됩니다.";

}   // namespace

void TfrmInpAdj::loadUpper()
{
    const Result<bool> opened =
        openList(cdsTotal, m_host.sckiTotal(), u"dstpFind2"_s, upperListSql(),
                 upperListValues(m_ctx.signIn.gsMemberId, upperMonth(), m_mode.kind));
    if (!opened)
        showError(opened.error().message);
    // The settlement month is the month after the invoice month.
    const QString next = settlementMonthAfter(speYear->value(), speMonth->value());
    if (next.size() != 6)
        return;
    const QSignalBlocker year(speAdjYear), month(speAdjMonth);
    speAdjYear->setValue(next.left(4).toInt());
    speAdjMonth->setValue(next.mid(4, 2).toInt());
    loadLower();
}

void TfrmInpAdj::loadLower()
{
    // A row being typed is kept or, when refused, given up before the month changes.
    if (cdsAdjD.isActive() && cdsAdjD.state() != ClientDataSet::State::Browse
        && !cdsAdjD.post().ok())
        cdsAdjD.cancel();
    // Rows not yet stored are saved before the month's rows are read again; while the server
    // cannot store them they stay, and so does their month.
    if (cdsAdjD.isActive() && cdsAdjD.changeCount() > 0 && !applyPending()
        && cdsAdjD.changeCount() > 0) {
        const QSignalBlocker year(speAdjYear), month(speAdjMonth);
        speAdjYear->setValue(m_loadedMonth.left(4).toInt());
        speAdjMonth->setValue(m_loadedMonth.mid(4, 2).toInt());
        return;
    }
    const bool byName = rbtnName->isChecked();
    const QString month = settleMonth();
    m_loadedMonth = month;
    const Result<bool> opened =
        openList(cdsAdjD, m_host.sckiTotal(), u"dstpADJD"_s, settleRowsSql(byName),
                 settleRowsValues(m_ctx.signIn.gsMemberId, month.left(4), month.mid(4, 2),
                                  m_mode.kind));
    if (!opened)
        showError(opened.error().message);
    cdsAdjD.setIndexFieldNames(settleRowsIndex(byName));
    showSums();
}

void TfrmInpAdj::cdsAdjDNewRecord()
{
    const QString month = settleMonth();
    const QString any = QString::fromUtf16(kSettleAnyCode);
    const QList<std::pair<QString, QString>> defaults = {{u"adjmast_member_mid"_s,
                                                          m_ctx.signIn.gsMemberId},
                                                         {u"adjmast_admyyyy"_s, month.left(4)},
                                                         {u"adjmast_admmm"_s, month.mid(4, 2)},
                                                         {u"adjmast_admscode"_s, any},
                                                         {u"adjmast_admsucode"_s, any},
                                                         {u"adjmast_admkind"_s, m_mode.kind},
                                                         {u"addgubn"_s, u"1"_s},
                                                         {u"addchk"_s, u"0"_s},
                                                         {u"addinym"_s, upperMonth()}};
    for (const auto &[field, value] : defaults)
        cdsAdjD.fieldByName(field).setValue(value);
    moveToColumn(u"addday"_s);
}

void TfrmInpAdj::cdsAdjDFieldChanged(const QString &field)
{
    // A code typed into the row shows its customer's name (blank for an unknown code).
    if (field.compare(u"adjmast_admccode"_s, Qt::CaseInsensitive) != 0
        || cdsAdjD.state() == ClientDataSet::State::Browse)
        return;
    const QString code = cdsAdjD.fieldByName(u"adjmast_admccode"_s).asString().trimmed();
    QString name;
    if (!code.isEmpty()) {
        auto r = m_host.sckiTotal().connection().query(
            u"select cname from customer where member_mid = $1 and ccode = $2"_s,
            {m_ctx.signIn.gsMemberId, code});
        if (r && r->rowCount() > 0)
            name = r->text(0, 0);
    }
    if (cdsAdjD.fieldByName(u"cname"_s).asString() != name)
        cdsAdjD.fieldByName(u"cname"_s).setValue(name);
}

void TfrmInpAdj::moveToColumn(const QString &field)
{
    const int column = DBGrid1->columnIndex(field);
    const QModelIndex current = DBGrid1->currentIndex();
    if (column >= 0 && current.isValid())
        DBGrid1->setCurrentIndex(current.siblingAtColumn(column));
    // The keys go where the cursor is, also when the refusal came from the close button.
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

bool TfrmInpAdj::cdsAdjDBeforePost(ClientDataSet &ds)
{
    if (ds.state() == ClientDataSet::State::Insert) {
        const QString day = ds.fieldByName(u"addday"_s).asString().trimmed();
        if (settleDayRefused(day, speAdjYear->value(), speAdjMonth->value())) {
            fMsgBox(u"잘못된 날짜입니다!"_s, u"입력오류"_s, MB_OK);
            moveToColumn(u"addday"_s);
            return false;
        }
    }
    const QString inym = ds.fieldByName(u"addinym"_s).asString().trimmed();
    if (!inym.isEmpty() && yearMonthRefused(inym)) {
        fMsgBox(m_mode.inymHeader + u"은 년도 4자리와 월 2자리(01~12)로 입력하십시오. (예: "_s
                    + upperMonth() + u")"_s,
                u"입력오류"_s, MB_OK);
        moveToColumn(u"addinym"_s);
        return false;
    }
    if (ds.fieldByName(u"adjmast_admccode"_s).asString().trimmed().isEmpty()) {
        moveToColumn(u"adjmast_admccode"_s);
        pickForColumn(u"adjmast_admccode"_s);
        return false;
    }
    return true;
}

bool TfrmInpAdj::cdsAdjDBeforeDelete(ClientDataSet &ds)
{
    if (m_viewOnly)
        return false;
    if (ds.state() == ClientDataSet::State::Insert)
        return true;
    return fMsgBox(u"선택한 결제내역을 삭제하시겠습니까?"_s, u"삭제"_s,
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
           == IDYES;
}

void TfrmInpAdj::showSums()
{
    m_lowerSums->refresh();
    showUnsavedInCaption(this, cdsAdjD.isActive() && cdsAdjD.changeCount() > 0);
}

bool TfrmInpAdj::applyPending()
{
    if (cdsAdjD.changeCount() == 0)
        return true;
    const QString day = cdsAdjD.fieldByName(u"addday"_s).asString();
    const QString name = cdsAdjD.fieldByName(u"cname"_s).asString();
    auto applied = cdsAdjD.applyUpdates(-1);
    if (!applied.ok() && applied.error().sqlState.startsWith(u"08"_s)) {
        // Cut off from the server: nothing was stored, and nothing typed is lost. The rows
        // stay, shown as not stored, and go with the next save once the server answers.
        fMsgBox(applied.error().message + u"\r\r"_s + QString::fromUtf16(kSettleNotStored),
                u"저장오류"_s, MB_OK | MB_ICONERROR);
        showSums();
        DBGrid1->viewport()->update();
        return false;
    }
    if (!applied.ok()) {
        // A second row of one customer on one day: the key of the table allows one.
        if (applied.error().sqlState == u"23505"_s)
            fMsgBox(day + u"일에는 이미 "_s + name
                        + u"의 결제내역이 있습니다.\r일자나 거래처를 바꾸어 입력하세요."_s,
                    u"저장오류"_s, MB_OK | MB_ICONERROR);
        else
            showError(applied.error().message);
        // What the server refused is not shown as stored: the rows and their totals return to
        // what the server holds (the closing asks first and drops them itself).
        if (!m_closing) {
            cdsAdjD.cancelUpdates();
            showSums();
        }
        return false;
    }
    showSums();
    DBGrid1->viewport()->update();
    // The upper list counts the settlements up to its month. The rows just stored belong to the
    // month they were typed in, which the month boxes may have left already: rows kept through
    // an outage are stored when the settlement or the invoice month changes.
    if (!m_closing && !m_loadedMonth.isEmpty() && m_loadedMonth <= upperMonth()) {
        const QString keep =
            cdsTotal.isActive() ? cdsTotal.fieldByName(u"ccode"_s).asString() : QString();
        const Result<bool> opened =
            openList(cdsTotal, m_host.sckiTotal(), u"dstpFind2"_s, upperListSql(),
                     upperListValues(m_ctx.signIn.gsMemberId, upperMonth(), m_mode.kind));
        if (!opened)
            showError(opened.error().message);
        else if (!keep.isEmpty())
            cdsTotal.locate(u"ccode"_s, {keep});
    }
    return true;
}

bool TfrmInpAdj::gridEditGuard(int row, const QString &field)
{
    if (field.compare(u"addday"_s, Qt::CaseInsensitive) != 0)
        return true;
    if (cdsAdjD.state() == ClientDataSet::State::Insert && cdsAdjD.recNo() == row + 1)
        return true;
    if (cdsAdjD.recNo() != row + 1 && !cdsAdjD.setRecNo(row + 1))
        return false;
    // A stored row keeps its day: it is deleted and entered anew instead.
    if (inpAdjRowIsNew(cdsAdjD))
        return true;
    if (cdsAdjD.state() == ClientDataSet::State::Edit)
        cdsAdjD.cancel();
    moveToColumn(u"cname"_s);
    return false;
}

void TfrmInpAdj::pickForColumn(const QString &field)
{
    if (m_viewOnly || !cdsAdjD.isActive() || cdsAdjD.isEmpty())
        return;
    Result<bool> picked = false;
    if (field == u"cname"_s || field == u"adjmast_admccode"_s) {
        HlpOneArgs args = lookupArgs(Lookup::Customer, m_ctx.signIn);
        args.widths = u"100;40;90"_s;
        args.searchText = cdsAdjD.fieldByName(u"cname"_s).asString();
        picked = pickIntoRecord(m_ctx, m_host, args, cdsAdjD,
                                {{u"cname"_s, u"cname"_s}, {u"ccode"_s, u"adjmast_admccode"_s}});
    } else if (field == u"addbcode"_s) {
        HlpOneArgs args = lookupArgs(Lookup::Bank, m_ctx.signIn);
        args.searchText = cdsAdjD.fieldByName(u"addbcode"_s).asString();
        picked = pickIntoRecord(m_ctx, m_host, args, cdsAdjD, {{u"bcode"_s, u"addbcode"_s}});
    } else {
        return;
    }
    if (!picked)
        showError(picked.error().message);
}

void TfrmInpAdj::closeEvent(QCloseEvent *event)
{
    if (!m_closing && cdsAdjD.isActive()) {
        m_closing = true;   // the apply below is the closing's own
        bool saved = true;
        if (cdsAdjD.state() != ClientDataSet::State::Browse) {
            auto blank = [this](const char16_t *field) {
                return cdsAdjD.fieldByName(QString::fromUtf16(field))
                    .asString()
                    .trimmed()
                    .isEmpty();
            };
            if (cdsAdjD.state() == ClientDataSet::State::Insert && blank(u"addday")
                && blank(u"adjmast_admccode") && blank(u"addhkumk") && blank(u"addnkumk"))
                cdsAdjD.cancel();   // a row begun and left empty
            else if (blank(u"adjmast_admccode"))
                saved = false;   // no picker while closing
            else
                saved = cdsAdjD.post().ok();
        }
        saved = saved && applyPending();
        if (!saved
            && fMsgBox(u"저장되지 않은 자료가 있습니다.\r저장하지 않고 닫으시겠습니까?"_s,
                       u"종료"_s, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
                   != IDYES) {
            m_closing = false;
            event->ignore();
            return;
        }
        cdsAdjD.cancelUpdates();
        cdsAdjD.close();
        cdsTotal.close();
    }
    WindowForm::closeEvent(event);
}

}   // namespace korvo
