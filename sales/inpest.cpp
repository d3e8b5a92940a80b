// The estimate window: set-up, the day's estimates and their boxes, lookups and new estimates.
#include "sales/inpest.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/kit/entryplumbing.h"
#include "app/kit/partnerpane.h"
#include "app/kit/titledlg.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "app/partners/crossmember.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/lateload.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "sales/entryboxes.h"
#include "sales/inpest_data.h"
#include "sales/inpest_rules.h"
#include "sales/inpsup_data.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmInpEst::TfrmInpEst(AppContext &ctx, FormHost &host, QWidget *parent)
    : EntryForm(ctx, host, *slipKind(8), FormSpec::window(u"frmInpEst"_s, u"견적서"_s), parent)
{
    adoptDataSets({{&cdstCust, u"cdstCust"_s},
                   {&cdstSite, u"cdstSite"_s},
                   {&cdstSetcon, u"cdstSetcon"_s},
                   {&cdstDelicon, u"cdstDelicon"_s}});
    addLineTotals();
    cdstDetail.beforeDelete = [this](ClientDataSet &ds) { return detailBeforeDelete(ds); };
    cdstDetail.beforeInsert = [this](ClientDataSet &ds) { return detailBeforeInsert(ds); };
    // The widgets must exist before connectEvents, which connects them and the button inside the
    // pane. The site loader is only prepared here; openLookups arms it.
    buildUi();
    connectEvents();
    m_sites = new LateLoad(this, [this] { openSites(); });
}

QString TfrmInpEst::mastSql() const
{
    return estsql::mast;
}

QString TfrmInpEst::detailSql() const
{
    return estsql::detail;
}

void TfrmInpEst::connectEvents()
{
    connectStandardHeader();
    connect(edtSiteCode, &QLineEdit::editingFinished, this, &TfrmInpEst::edtSiteCodeExit);
    connect(btnSiteHelp, &QPushButton::clicked, this, &TfrmInpEst::siteLookup);
    connect(btnManHelp, &QPushButton::clicked, this, &TfrmInpEst::manLookup);
    // The free boxes write their header column when they are left.
    writeOnLeave(edtMan, u"emman"_s);
    // The title and the date are connected by hand instead of through writeOnLeave, the title
    // because its handler refuses a blank. closeEvent therefore has to write these two itself.
    connect(edtTitle, &QLineEdit::editingFinished, this, &TfrmInpEst::edtTitleExit);
    writeOnLeave(edtAterm, u"ematerm"_s);
    connect(dtpkSdate, &QLineEdit::editingFinished, this,
            [this] { editToMast(u"emsdate"_s, dtpkSdate); });
    writeOnLeave(edtPlace, u"emplace"_s);

    connect(dgrdExcute, &QAbstractItemView::doubleClicked, this, &TfrmInpEst::dgrdExcuteDblClick);
    connect(btnTnsSlip, &QPushButton::clicked, this, &TfrmInpEst::btnTnsSlipClick);
    connect(btnTnsEst, &QPushButton::clicked, this, &TfrmInpEst::btnTnsEstClick);
    connect(tbtnCupr, &QPushButton::clicked, this, &TfrmInpEst::tbtnCuprClick);
    connect(btnViwRSlip, &QPushButton::clicked, this, &TfrmInpEst::btnViwRSlipClick);
    connect(btnPrt, &QPushButton::clicked, this, &TfrmInpEst::btnPrtClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmInpEst::AdvGlowButton1Click);
    connect(pane->AdvGlowButton2, &QPushButton::clicked, this, &TfrmInpEst::AdvGlowButton2Click);
    connect(btnColse, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(edtNo, &QLineEdit::editingFinished, this, &TfrmInpEst::edtNoExit);
    connect(&cdstDetail, &ClientDataSet::afterScroll, this, &TfrmInpEst::detailScrolled);
    connect(&cdstDetail, &ClientDataSet::rowsReset, this, &TfrmInpEst::showStatusLine);
    // An estimate that answers a request for quotation keeps the builder's quantities.
    dgrdExcute->setEditGuard([this](int, const QString &field) {
        // True lets the cell be edited. Only edqty is ever held, and only while the estimate has a
        // basecode; the other columns stay open.
        return field != u"edqty"_s || currentBasecode().trimmed().isEmpty();
    });
    installEnterAsTab(this);
}

Result<void> TfrmInpEst::FormCreate()
{
    edtSetcon->setDataField(&cdstMast, u"stsetcon_stsecode"_s);
    edtDelicon->setDataField(&cdstMast, u"stdelicon_stdecode"_s);
    dmemRefer->setDataField(&cdstMast, u"emrefer1"_s);
    dtpkSdate->setYmd(context().signIn.gsServerDate);
    return EntryForm::FormCreate();
}

void TfrmInpEst::openLookups()
{
    const QString mid = context().signIn.gsMemberId;
    // Every list is tried before the failures are shown, so one that cannot be opened does not
    // keep the others from opening.
    ListOpener lists(host().sckiTotal());
    lists.open(cdstCust, u"dstpFind1"_s, supsql::cust, {mid});
    lists.open(cdstSetcon, u"dstpFind8"_s, supsql::setcon, {});
    lists.open(cdstDelicon, u"dstpFind7"_s, supsql::delicon, {});
    cdstCust.setIndexFieldNames(u"ccode"_s);
    lists.showFailures();
    m_sites->arm();
}

void TfrmInpEst::openSites()
{
    ListOpener lists(host().sckiTotal());
    lists.open(cdstSite, u"dstpFind3"_s, supsql::custSites,
               {context().signIn.gsBaseDbAddress, context().signIn.gsMemberId});
    // The index has the same columns in the same order as the key edtSiteCodeChanged searches
    // with, so the two must be changed together.
    cdstSite.setIndexFieldNames(u"ccode;scode"_s);
    lists.showFailures();
    // The header was shown without the list: the site's name follows now.
    edtSiteCodeChanged();
}

bool TfrmInpEst::linesOpen() const
{
    return cdstDetail.isActive() && !cdstDetail.isEmpty();
}

QString TfrmInpEst::currentBasecode() const
{
    // Blank stands both for an estimate without a request behind it and for a day without slips,
    // so callers need only test for blank. The cast is there because this method is const; the
    // value is only read.
    return dayHasSlips()
               ? const_cast<ClientDataSet &>(cdstMast).fieldByName(u"basecode"_s).asString()
               : QString();
}

void TfrmInpEst::clearHeaderBoxes()
{
    // The customer and site boxes are left out on purpose: on a day without slips showHeader stops
    // after this, and the chosen customer stays ready for a new estimate.
    for (QLineEdit *box : {edtNo, edtMan, edtTitle, edtAterm, edtPlace})
        box->clear();
    dtpkSdate->setYmd(QString());
}

void TfrmInpEst::showHeader()
{
    clearHeaderBoxes();
    if (!dayHasSlips())
        return;
    auto text = [this](const char *field) {
        return cdstMast.fieldByName(QString::fromLatin1(field)).asString();
    };
    edtNo->setText(text("emno"));
    edtMan->setText(text("emman"));
    edtTitle->setText(text("emtitle"));
    edtAterm->setText(text("ematerm"));
    edtPlace->setText(text("emplace"));
    dtpkSdate->setYmd(text("emsdate").trimmed());
    // A blank customer code in the row leaves the box as it is, while a blank site empties its
    // box, because an estimate may have no site and must not show the previous one's.
    if (!text("emccode").trimmed().isEmpty())
        edtCustCode->setText(text("emccode"));
    if (!text("emfscode").trimmed().isEmpty())
        edtSiteCode->setText(text("emfscode"));
    else
        edtSiteCode->clear();
    // Comes after both codes are set, since the site's name is looked up by the pair.
    edtSiteCodeChanged();
}

void TfrmInpEst::edtSiteCodeChanged()
{
    const QString ccode = edtCustCode->text().trimmed();
    const QString scode = edtSiteCode->text().trimmed();
    // A site code counts only together with its customer, so the same scode under two customers is
    // two sites. An empty name can mean no code, an unknown code or a list that is not open yet,
    // which is why edtSiteCodeExit loads the list before it judges by the name.
    edtSiteName->setText(!scode.isEmpty() && cdstSite.isActive() && cdstSite.findKey({ccode, scode})
                             ? cdstSite.fieldByName(u"sname"_s).asString()
                             : QString());
}

void TfrmInpEst::afterHeaderReaction()
{
    showStoredTotals();
    const EstStateDisplay d = estStateDisplay(currentState());
    laEstchk->setText(d.laEstchk);
    lblEst->setText(d.lblEst);
    showStatusLine();
}

void TfrmInpEst::showStatusLine()
{
    stsbEst->showMessage(lineStatusText(cdstDetail));
}

// --- customer and site boxes

void TfrmInpEst::edtCustCodeChange(const QString &text)
{
    // The answer decides whether uprchk may be read from the customer list's current row; for an
    // unknown code that row belongs to someone else.
    const bool known = showCustomerName(text);
    pane->showPartner(cdstCust, text);
    lblUprchk->setText(known ? cdstCust.fieldByName(u"uprchk"_s).asString() : QString());
    edtSiteCodeChanged();
    refreshReceivables();
}

void TfrmInpEst::refreshReceivables()
{
    // A code without a name beside it counts as no customer. The month is cut from the shown day:
    // 20240315 asks for 202403.
    const QString code = edtCustName->text().isEmpty() ? QString() : edtCustCode->text();
    if (auto r = pane->showBalance(host().SQLConnection(), context().signIn.gsMemberId, code,
                                   dayText().left(6));
        !r)
        showError(r.error().message);
}

void TfrmInpEst::edtSiteCodeExit()
{
    // Leaving the box may come before the delayed load has run. Without the list a valid code
    // would find no name and open the lookup needlessly.
    m_sites->ensure();
    edtSiteCodeChanged();
    // Blank is a valid entry here: it is written too, which takes the site off the estimate.
    if (edtSiteCode->text().trimmed().isEmpty()) {
        editToMast(u"emfscode"_s, edtSiteCode);
        return;
    }
    // Only a site of the customer is stored; any other code opens the site lookup.
    if (edtSiteName->text().isEmpty())
        siteLookup();
    else
        editToMast(u"emfscode"_s, edtSiteCode);
}

void TfrmInpEst::custLookup()
{
    HlpOneArgs args = lookupArgs(Lookup::Customer, context().signIn);
    args.fields = u"cname;ccode;ctel;cno"_s;
    args.headers = u"거래처명;코드;전화번호;사업자번호"_s;
    args.widths = u"90;30;50;60"_s;
    offerCustomerWindow(args, &host());
    // Kept to tell a new customer from the same one picked again. An unchanged code and name leave
    // the shown estimate open and its boxes untouched.
    const QString before = edtCustCode->text() + edtCustName->text();
    if (!pickCustomer(args))
        return;
    if (edtCustCode->text() + edtCustName->text() == before || edtCustName->text().isEmpty())
        return;
    // A new customer: the shown estimate is no longer the subject; the user adds a new one.
    (void)closeShownDocument();
    // The site has to go with the old customer, because its code could match a different site
    // under the new one.
    for (QLineEdit *box : {edtSetName, edtDeliname, edtNo, edtMan, edtAterm, edtSiteCode,
                           edtSiteName, edtTitle, edtPlace})
        box->clear();
    dmemRefer->clear();
    // Runs last, with the site box already empty, so the site name, the pane and the receivables
    // are worked out for the new customer alone.
    edtCustCodeChange(edtCustCode->text());
}

void TfrmInpEst::siteLookup()
{
    if (!customerChosen())
        return;
    const LookupPick picked =
        fHlpOne(context(), host(),
                lookupArgs(Lookup::CustomerSite, context().signIn, edtCustCode->text().trimmed()));
    if (!picked) {
        showError(picked.error().message);
        return;
    }
    // No row means the user cancelled, which is not an error; the boxes then keep what they had.
    if (const auto &row = picked.value()) {
        edtSiteName->setText(row->value(u"sname"_s));
        edtSiteCode->setText(row->value(u"scode"_s));
    }
    // The name is the test for a known site. After a cancelled lookup of an unknown code it is
    // still empty, so that code is not stored.
    if (!edtSiteName->text().isEmpty())
        editToMast(u"emfscode"_s, edtSiteCode);
}

void TfrmInpEst::manLookup()
{
    if (!customerChosen())
        return;
    // Only a failure stops the write. A cancel goes on to it as well, with the name that was
    // already in the box.
    if (auto r = personLookup(context(), host(), edtMan); !r)
        showError(r.error().message);
    else
        editToMast(u"emman"_s, edtMan);
}

void TfrmInpEst::edtTitleExit()
{
    // Without an estimate there is no header to write, and the typed title simply waits in the
    // box, where btnMastInsertClick picks it up.
    if (!dayHasSlips())
        return;
    // A blank title is not written to the header; the cursor goes back to the box until one is
    // given.
    if (edtTitle->text().trimmed().isEmpty()) {
        showMessage(u"견적제목을 입력해 주십시오"_s);
        edtTitle->setFocus();
        return;
    }
    editToMast(u"emtitle"_s, edtTitle);
}

// --- new estimate

InsertResult TfrmInpEst::btnMastInsertClick()
{
    AppContext &ctx = context();
    const QString ccode = edtCustCode->text().trimmed();
    const QString date = dayText();
    // Each way out before appendHeader returns an empty result and adds no estimate, so the
    // checks, the questions and the member lookup all stand ahead of it.
    if (!leaveAllowed())
        return {};
    // A missing dmBase1 is treated like a closed day: without it the date cannot be checked, so
    // nothing is added.
    if (!ctx.dmBase1() || !ctx.dmBase1()->fSlipOpen(date)) {
        cdstMast.setIndexFieldNames(u"emdate;emno"_s);
        showMessage(u"마감일이전에는 전표의 추가가 불가합니다"_s);
        return {};
    }
    if (auto refusal = newEstimateRefusal(ccode, date)) {
        showMessage(*refusal);
        return {};
    }
    // Estimates are numbered per member and day; the customer rides in the warehouse slot of
    // the numbering and changes nothing. The number is drawn only after Yes, so a No leaves no
    // gap; the question names the number the day's list expects.
    if (fMsgBox(newEstimateQuestion(edtCustName->text(), spedYY->value(), spedMM->value(),
                                    spedDD->value(), expectedNumber(ccode)),
                u"새로운 전표를 추가하시겠습니까?."_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        // After No the list is put back in order of day and number and stands on its last
        // estimate.
        cdstMast.setIndexFieldNames(u"emdate;emno"_s);
        cdstMast.last();
        return {};
    }
    QString title = edtTitle->text().trimmed();
    if (title.isEmpty()) {
        // The title goes into this window's box; Cancel adds nothing.
        const std::optional<QString> asked =
            fHlpTitle(ctx, host(),
                      {u"견적전표 제목 넣기"_s, u"견적전표 제목을 넣어 주십시오."_s, u"제목"_s},
                      this);
        // Cancel gives no value, while an accepted but blank title is caught by the second test
        // below; both end without an estimate.
        if (!asked)
            return {};
        edtTitle->setText(*asked);
        title = edtTitle->text().trimmed();
        if (title.isEmpty())
            return {};
    }
    // Resolved before the header is appended, so a failure here draws no number.
    auto member = fCustMember(host().SQLConnection(), ctx.signIn, ccode);
    if (!member) {
        showError(member.error().message);
        return {};
    }
    // Site and customer name are copied from the boxes before the new row exists, and the callback
    // uses the copies, whatever the boxes show by then.
    const QString site = edtSiteCode->text().trimmed();
    const QString cname = edtCustName->text();
    // The number stored and returned is the one drawn here, not the expected one named in the
    // question. No value means no estimate was added.
    const std::optional<QString> number =
        appendHeader(ccode, date, [&](ClientDataSet &m, const QString &drawn) {
            m.fieldByName(u"member_mid"_s).setValue(ctx.signIn.gsMemberId);
            m.fieldByName(u"emdate"_s).setValue(date);
            m.fieldByName(u"emno"_s).setValue(drawn);
            m.fieldByName(u"emccode"_s).setValue(ccode);
            m.fieldByName(u"emchk"_s).setValue(u"3"_s);
            m.fieldByName(u"emtitle"_s).setValue(title);
            m.fieldByName(u"emfscode"_s).setValue(site);
            m.fieldByName(u"emfmid"_s).setValue(member.value());
            m.fieldByName(u"emman"_s).setValue(ctx.signIn.gsUserName);
            m.fieldByName(u"ccode"_s).setValue(ccode);
            m.fieldByName(u"cname"_s).setValue(cname);
        });
    if (!number)
        return {};
    edtNo->setText(*number);
    edtMan->setText(ctx.signIn.gsUserName);
    // The new header gets no emsdate, so the box is emptied to match instead of showing the
    // earlier estimate's date.
    dtpkSdate->setYmd(QString());
    dgrdExcute->setFocus();
    return {true, *number};
}

// The box that has the focus when the window closes is written first.
void TfrmInpEst::closeEvent(QCloseEvent *event)
{
    writeTypedBoxes();
    const std::pair<QLineEdit *, const char *> boxes[] = {{edtTitle, "emtitle"},
                                                          {dtpkSdate, "emsdate"}};
    // A box without the focus was already handled when it was left, so only the one still being
    // typed in is written.
    for (auto [box, field] : boxes)
        if (box->hasFocus())
            editToMast(QString::fromLatin1(field), box);
    // The base class comes last, so that its own closing work finds the header with the typed
    // values in it.
    EntryForm::closeEvent(event);
}

}   // namespace korvo
