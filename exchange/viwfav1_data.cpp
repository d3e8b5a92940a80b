// The inbox's lists, the decline and the answer.
#include "exchange/viwfav1.h"

#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "app/kit/entryform.h"
#include "app/kit/writeright.h"
#include "exchange/confirmreceived.h"
#include "exchange/viwfav1_answer.h"
#include "exchange/viwfav1_rules.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/edits.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kViwFav1Caption = u"견적의뢰조회"_s;
// A registration refused because the requester's company record is missing.
const QString kViwFav1NoCompany = u"KR021"_s;

}   // namespace

// Tag 2 refuses the window, 1 allows viewing, and other values give full use. The right is checked
// before anything is read. The abort error tells the opener that the user has already seen a
// message.
Result<void> TfrmViwFav1::FormCreate()
{
    const int tag = m_host.menuTag(u"mitmViwFav"_s);
    if (tag == 2) {
        showMessage(u"'"_s + kViwFav1Caption + u"' 화면을 사용할 권한이 없습니다."_s);
        return DbError::abort();
    }
    m_viewOnly = tag == 1;
    // Only now is m_viewOnly known, so the buttons get their first proper state here.
    showDatePanel(false);
    auto opened = openDataSet(cdstViwFavA, m_host.sckiTotal(), u"dstpFind4"_s, kViwFav1ListSql,
                              {{u"p_first"_s, {}}});
    if (!opened) {
        showError(opened.error().message);
        return DbError::abort();
    }
    // Called directly so that the remark and lines match the list even when it came back empty.
    cdstViwFavAAfterScroll();
    return {};
}

void TfrmViwFav1::pListOpen()
{
    // The key must be taken before the list is reopened, since text() reads the current row. It is
    // empty when there was no row, and then no search is made; a request that has left the list is
    // simply not found.
    const QStringList key = {text(u"aefmid"_s), text(u"aescode"_s), text(u"aedate"_s),
                             text(u"aeno"_s)};
    auto opened = openDataSet(cdstViwFavA, m_host.sckiTotal(), u"dstpFind4"_s, kViwFav1ListSql,
                              {{u"p_first"_s, {}}});
    if (!opened)
        showError(opened.error().message);
    else if (!key.first().isEmpty())
        cdstViwFavA.locate(u"aefmid;aescode;aedate;aeno"_s,
                           {key.at(0), key.at(1), key.at(2), key.at(3)});
    // Runs after a failed reading too, so that the lines below never belong to a list that is
    // gone.
    cdstViwFavAAfterScroll();
}

void TfrmViwFav1::cdstViwFavAAfterScroll()
{
    // Without a current row text() is empty, which clears the previous request's remark.
    memoRefer->setPlainText(text(u"fmrefer1"_s));
    if (!cdstViwFavA.isActive() || cdstViwFavA.isEmpty()) {
        // Closing the set removes the previous request's lines and also makes bbtnPrintClick
        // refuse to print.
        cdstFavDA.close();
        return;
    }
    auto opened = openDataSet(cdstFavDA, m_host.sckiTotal(), u"dstpFind2"_s, kViwFav1LinesSql,
                              {{u"fmid"_s, text(u"aefmid"_s)},
                               {u"scode"_s, text(u"aescode"_s)},
                               {u"date"_s, text(u"aedate"_s)},
                               {u"no"_s, text(u"aeno"_s)}});
    if (!opened)
        showError(opened.error().message);
}

void TfrmViwFav1::pShowNoticeDocument(const NoticeLink &link, const QString &senderId)
{
    if (!cdstViwFavA.isActive())
        return;
    // The values must follow the order of the field names, which differs from the one in
    // pListOpen. When the request is not in the list, for instance because it is already answered,
    // the lines and remark stay as they are.
    if (cdstViwFavA.locate(u"aedate;aeno;aefmid;aescode"_s,
                           {link.date, link.number, senderId, link.siteCode}))
        cdstViwFavAAfterScroll();
}

void TfrmViwFav1::bbtnEstDelClick()
{
    // Checked again although the button is disabled for viewers, because the slot is public and
    // can be called without it.
    if (m_viewOnly || text(u"aefmid"_s).isEmpty())
        return;
    if (fMsgBox(u"해당자료를 정말 삭제하시겠습니까??"_s, u"견적의뢰서 삭제"_s,
                MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    const ReceivedConfirmResult r =
        confirmReceived(m_host.SQLConnection(), ReceivedKind::Quotation,
                        {text(u"aefmid"_s), text(u"aescode"_s), text(u"aedate"_s), text(u"aeno"_s)},
                        ReceivedAction::Decline);
    // A request already settled elsewhere is no error here, since the user wanted it gone. The
    // list is read again in every case, so it shows the state on the server.
    if (!r.done && !r.already)
        showError(u"견적의뢰서를 삭제하지 못했습니다.\r\r"_s + r.reason);
    pListOpen();
}

void TfrmViwFav1::bbtnEstGoClick()
{
    if (m_viewOnly)
        return;
    if (text(u"aefmid"_s).isEmpty()) {
        showMessage(u"작업할 견적의뢰가 없습니다"_s);
        return;
    }
    // The answer is the member's own estimate: it takes the estimate window's right to write.
    if (!checkMayWrite(m_host, madeEstimate()))
        return;
    // Nothing is written yet; the panel's own button does the work.
    showDatePanel(true);
}

// Carries out the answer: confirm, settle the customer, write, then open the estimate. A No or a
// cancel before the write leaves the panel open with its date, so the user can try again.
void TfrmViwFav1::bbtnEstMakeClick()
{
    const QString fmid = text(u"aefmid"_s);
    if (fmid.isEmpty()) {
        showDatePanel(false);
        return;
    }
    const QString date = favEstimateDate(spedYY->value(), spedMM->value(), spedDD->value());
    if (fMsgBox(u"선택하신 거래처에 대한 새로운 견적서 작성을 진행합니다.\r\r계속하시겠습니까?"_s,
                u"견적서 작성"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // Asked before writeFavAnswer starts its unit, so no dialog holds the unit open.
    const std::optional<PartnerCustomer> customer = askPartnerCustomer(m_ctx, m_host, this, fmid);
    if (!customer)
        return;

    FavAnswer answer;
    answer.memberId = m_ctx.signIn.gsMemberId;
    answer.requestKey = {fmid, text(u"aescode"_s), text(u"aedate"_s), text(u"aeno"_s)};
    answer.customer = *customer;
    // A new customer is dated with the server date from sign-in, while the estimate takes the date
    // chosen in the panel.
    answer.cdate = m_ctx.signIn.gsServerDate;
    answer.emdate = date;
    answer.title = favEstimateTitle(text(u"aetitle"_s), customer->registerNew);
    answer.place = text(u"fmplace"_s);
    answer.sdate = text(u"fmsdate"_s);
    answer.delicon = text(u"stdelicon_stdecode"_s);
    answer.setcon = text(u"stsetcon_stsecode"_s);
    answer.refer1 = text(u"fmrefer1"_s);
    answer.basecode = text(u"basecode"_s);

    ProgressBar *bar = m_host.prsbWork();
    const FavAnswerResult r =
        writeFavAnswer(m_host.SQLConnection(), answer, [bar](int done, int total) {
            if (!bar)
                return;
            // The number of lines is known only once the unit has read them, so the maximum is set
            // at each step: the second of five lines gives maximum 5, position 2.
            bar->setMaximum(total);
            bar->setPosition(done);
        });
    // Reset on failure as well, or the shared bar would stay part filled.
    if (bar)
        bar->setPosition(0);
    // Tested before done, because here too nothing was written and the user would otherwise get
    // the failure message.
    if (r.already) {
        showMessage(u"이미 처리된 견적의뢰입니다."_s);
        showDatePanel(false);
        pListOpen();
        return;
    }
    if (!r.done) {
        // A missing company record gets its own wording, recognised by the SQL state; for other
        // failures the confirmation's reason is shown. The panel stays open.
        const QString why = r.ownError.sqlState == kViwFav1NoCompany
                                ? u"의뢰업체의 회사정보가 없어 거래처로 등록할 수 없습니다."_s
                                : r.reason;
        showError(u"견적서가 작성되지 않았습니다.\r\r"_s + why);
        return;
    }
    showMessage(u"전송작업을 완료하였습니다"_s);
    // The number and code come from the result, as both were settled on the server during the
    // write.
    openEstimate(r.ccode, date, r.number);
    closeMdiChild(this);
}

// The new estimate in the estimate window (opened when it is not open).
void TfrmViwFav1::openEstimate(const QString &ccode, const QString &date, const QString &number)
{
    const SlipKind &estimates = *slipKind(8);
    QWidget *w = m_host.findForm(estimates.formName);
    // Remembered now, because after openForm the pointer no longer tells a window that was open
    // from a new one.
    const bool wasOpen = w != nullptr;
    if (!w)
        w = m_host.openForm(estimates.formName, u"견적관리"_s);
    auto *window = qobject_cast<EntryForm *>(w);
    if (!window) {
        // Speaks only of a form that is not registered at all; a registered one that failed to
        // open gets no second message here.
        if (!wasOpen && !m_host.forms().contains(estimates.formName))
            showMessage(u"'견적관리' 화면은 아직 준비되지 않았습니다."_s);
        return;
    }
    // An open estimate window starts over, as when it opens.
    if (wasOpen) {
        // When the reset fails or is aborted, the window is not moved to the new estimate, which
        // is already stored and can be looked up later.
        if (auto again = window->reset(); !again) {
            if (!again.error().aborted)
                showError(again.error().message);
            return;
        }
    }
    window->openAt(QString(), ccode, date, number);
}

}   // namespace korvo
