// The customers window's lookups and actions on the current customer: address, area codes,
// bank, the mobile-number boxes, "바로가기", the text message and the export.
#include "master/inpcust.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "app/messages/inpsms.h"
#include "master/inpcust_rules.h"
#include "master/masterkit.h"
#include "platform/os/shellopen.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workbookexport.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kOwnBusinessCode = u"####"_s;

}   // namespace

// Handles leaving the number box in two ways: an ordinary customer's valid number is rewritten in
// its stored form, while the row with code #### gets its fixed number back.
void TfrmInpCust::dedtNoExit()
{
    if (!cdstCust.isActive() || cdstCust.isEmpty())
        return;
    if (cdstCust.fieldByName(u"ccode"_s).asString() != kOwnBusinessCode) {
        // A valid number typed without dashes shows them at once, as it will be stored.
        const QString typed = cdstCust.fieldByName(u"cno"_s).asString().trimmed();
        // In Browse state nothing was typed, so there is nothing to rewrite.
        if (cdstCust.state() == ClientDataSet::State::Browse || typed.isEmpty())
            return;
        const bool person = cdstCust.fieldByName(u"cgubn"_s).asString() == u"1"_s;
        const CustNumber number =
            checkCustNumber(person ? CustNumberKind::Person : CustNumberKind::Business, typed);
        // A wrong number is left as typed here; checkNumber asks about it when the row is posted.
        if (number.valid && number.stored != typed)
            cdstCust.fieldByName(u"cno"_s).setValue(number.stored);
        return;
    }
    // An empty box passes. Any other text than #### is reported and overwritten with ####.
    const QString typed = dedtNo->text();
    if (typed.isEmpty() || typed == kOwnBusinessCode)
        return;
    fMsgBox(u"직영 사업자 번호는 수정할 수 없습니다."_s, u"입력오류"_s, MB_OK);
    cdstCust.fieldByName(u"cno"_s).setValue(kOwnBusinessCode);
}

void TfrmInpCust::cbHpExit(MobileBox left)
{
    // m_showingHp is set while code fills the boxes, so those changes are not taken for the user's
    // input.
    if (m_viewOnly || m_showingHp || !cdstCust.isActive() || cdstCust.isEmpty())
        return;
    mobileBoxLeft(cdstCust, u"csmshp"_s, cbHp, edtHp1, edtHp2, left);
}

void TfrmInpCust::dedtDDDClickBtn(bool fax)
{
    // An empty list in Browse state has no row to write to, while an insert just begun on an empty
    // list does, so the state is tested as well.
    if (m_viewOnly || !cdstCust.isActive()
        || (cdstCust.isEmpty() && cdstCust.state() == ClientDataSet::State::Browse))
        return;
    pickAreaCode(m_host, cdstCust, fax ? u"ddd_ddno_cfax"_s : u"ddd_ddno"_s, this);
}

void TfrmInpCust::dedtZipcodeClickBtn()
{
    if (m_viewOnly || !cdstCust.isActive())
        return;
    if (!requireFilled(cdstCust, {{u"ccode"_s, u"코드를 입력하신후 진행하세요"_s},
                                  {u"cname"_s, u"명칭을 입력하신후 진행하세요"_s},
                                  {u"cno"_s, u"사업자번호를 입력하신후 진행하세요"_s}}))
        return;
    startZipLookup(m_host, &cdstCust,
                   {dedtZipcode, dedtAddr1, dedtAddr2, dedtAddr3, dedtAddrOld1, dedtAddrOld2});
}

void TfrmInpCust::dedtBankClickBtn()
{
    if (m_viewOnly || !cdstCust.isActive()
        || (cdstCust.isEmpty() && cdstCust.state() == ClientDataSet::State::Browse))
        return;
    // The search starts from what is already in the box, and the chosen row's bcode goes into
    // cbank.
    HlpOneArgs args = lookupArgs(Lookup::Bank, m_ctx.signIn);
    args.searchText = dedtBank->text();
    if (auto r = pickIntoRecord(m_ctx, m_host, args, cdstCust, {{u"bcode"_s, u"cbank"_s}}); !r.ok())
        showError(r.error().message);
}

void TfrmInpCust::btnEmailClick()
{
    const QString address = dedtEmail->text().trimmed();
    if (address.isEmpty())
        return;
    if (!ShellOpen::mailTo(address))
        fMsgBox(ShellOpen::lastError(), u"안내"_s, MB_OK);
}

void TfrmInpCust::btnUrlClick()
{
    const QString address = homePageAddress(dedtUrl->text());
    if (address.isEmpty())
        return;
    // Only web pages open from here: a stored address never starts a program.
    if (!ShellOpen::openUrl(address))
        fMsgBox(ShellOpen::lastError(), u"안내"_s, MB_OK);
}

void TfrmInpCust::btnSmsClick()
{
    // Posting first saves the row the message is about; a refused post has already been explained
    // to the user, so the click ends here.
    if (!postPending())
        return;
    if (!cdstCust.isActive() || cdstCust.isEmpty()
        || fIsBlank(cdstCust.fieldByName(u"cname"_s).asString())) {
        fMsgBox(u"거래처부터 선택해 주십시오."_s, u"안내"_s, MB_OK);
        return;
    }
    // One blank part of the three is enough to stop, since the message window takes the number in
    // parts.
    if (fIsBlank(cbHp->currentText()) || fIsBlank(edtHp1->text()) || fIsBlank(edtHp2->text())) {
        fMsgBox(u"거래처 담당 핸드폰번호를 확인하십시오."_s, u"안내"_s, MB_OK);
        return;
    }
    TfrmInpSms sms(m_ctx, m_host, this);
    sms.AdvEdit7->setText(cdstCust.fieldByName(u"cname"_s).asString());
    sms.AdvEdit1->setText(cbHp->currentText().trimmed());
    sms.AdvEdit2->setText(edtHp1->text());
    sms.AdvEdit3->setText(edtHp2->text());
    // sms lives on the stack, so Qt must not delete it on close; the end of the function destroys
    // it.
    sms.setAttribute(Qt::WA_DeleteOnClose, false);
    sms.exec();
}

void TfrmInpCust::mitmExcelClick()
{
    // Saves from the hidden grid with its fuller set of columns, not from the visible three-column
    // list.
    exportGridToExcel(DBAdvGrid1, u"거래처정보.xls"_s);
}

}   // namespace korvo
