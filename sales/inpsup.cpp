// The statement window: set-up, the day's headers and their boxes, lookups and new statements.
#include "sales/inpsup.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/kit/entryplumbing.h"
#include "app/kit/partnerpane.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/hlponedialog.h"
#include "app/lookups/lookups.h"
#include "app/partners/crossmember.h"
#include "platform/data/dataaccess.h"
#include "platform/os/inifile.h"
#include "platform/os/settings.h"
#include "app/core/commproc.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "sales/entryboxes.h"
#include "sales/inpsup_data.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace korvo {

// The order matters: connectEvents() connects to buttons and boxes that are null pointers until
// buildUi() has made them. slipKind(12) is dereferenced unchecked, so that kind has to exist
// before the window is constructed.
TfrmInpSup::TfrmInpSup(AppContext &ctx, FormHost &host, QWidget *parent)
    : EntryForm(ctx, host, *slipKind(12),
                FormSpec::window(u"frmInpSup"_s, u"거래명세서(납품전표) "_s), parent)
{
    adoptDataSets({{&cdstSite, u"cdstSite"_s},
                   {&cdstCust, u"cdstCust"_s},
                   {&cdstCSite, u"cdstCSite"_s},
                   {&cdstSetcon, u"cdstSetcon"_s},
                   {&cdstDelicon, u"cdstDelicon"_s}});
    addLineTotals();
    cdstDetail.beforeDelete = [this](ClientDataSet &ds) { return detailBeforeDelete(ds); };
    buildUi();
    connectEvents();
}

QString TfrmInpSup::orderOnlyBuilderCno()
{
    // The settings file may name another one ([sales] orderonlybuilder=).
    return IniFile(settingsFilePath())
        .readString(u"sales"_s, u"orderonlybuilder"_s, u"999-99-99999"_s);
}

QString TfrmInpSup::mastSql() const
{
    return supsql::mast;
}

QString TfrmInpSup::detailSql() const
{
    return supsql::detail;
}

void TfrmInpSup::connectEvents()
{
    connectStandardHeader();
    connect(edtCCode, &QLineEdit::editingFinished, this, &TfrmInpSup::edtCCodeExit);
    connect(btnCSiteHelp, &QPushButton::clicked, this, &TfrmInpSup::siteLookup);
    connect(btnManHelp, &QPushButton::clicked, this, &TfrmInpSup::manLookup);
    // The free boxes write their header column when they are left.
    writeOnLeave(edtMan, u"smman"_s);
    writeOnLeave(edtCman, u"smcman"_s);
    writeOnLeave(edtPlace, u"smplace"_s);

    connect(dgrdExcute, &QAbstractItemView::doubleClicked, this, &TfrmInpSup::dgrdExcuteDblClick);
    connect(btnmodify, &QPushButton::clicked, this, &TfrmInpSup::btnmodifyClick);
    connect(btnTnsSup, &QPushButton::clicked, this, &TfrmInpSup::btnTnsSupClick);
    connect(btnReSend, &QPushButton::clicked, this, &TfrmInpSup::btnReSendClick);
    connect(btnPrt, &QPushButton::clicked, this, [this] { btnPrtClick(false); });
    connect(btnPrt1, &QPushButton::clicked, this, [this] { btnPrtClick(true); });
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmInpSup::AdvGlowButton1Click);
    connect(pane->AdvGlowButton2, &QPushButton::clicked, this, &TfrmInpSup::AdvGlowButton2Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmInpSup::AdvGlowButton3Click);
    connect(btnViwRSlip, &QPushButton::clicked, this, &TfrmInpSup::btnViwRSlipClick);
    connect(btnViwCupr, &QPushButton::clicked, this, &TfrmInpSup::btnViwCuprClick);
    connect(btnViwio, &QPushButton::clicked, this, &TfrmInpSup::btnViwioClick);
    connect(tbtnCupr, &QPushButton::clicked, this, &TfrmInpSup::tbtnCuprClick);
    connect(btnTnsSlip, &QPushButton::clicked, this, &TfrmInpSup::btnTnsSlipClick);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { pMastOpen(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(edtNo, &QLineEdit::editingFinished, this, &TfrmInpSup::edtNoExit);
    // Both radio buttons report a change when the choice moves, one switched off and one switched
    // on. The test lets just the newly chosen one set the sort order.
    connect(rbMastSort1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cdstMast.setIndexFieldNames(u"cname"_s);
    });
    connect(rbMastSort2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            cdstMast.setIndexFieldNames(u"site_scode;smno;cname"_s);
    });
    // A move to another line refreshes the status text and passes the line to the companion views;
    // a reset of the rows, connected below, refreshes the status text alone.
    connect(&cdstDetail, &ClientDataSet::afterScroll, this, [this] {
        showStatusLine();
        followLine();
    });
    connect(&cdstDetail, &ClientDataSet::rowsReset, this, &TfrmInpSup::showStatusLine);
    installEnterAsTab(this);
}

Result<void> TfrmInpSup::FormCreate()
{
    // A window set up again while it shows the order comparison goes back to its normal lines
    // first, so the hidden grid and disabled buttons do not carry over.
    if (m_orderView)
        setOrderView(false);
    edtSetcon->setDataField(&cdstMast, u"stsetcon_stsecode"_s);
    edtDelicon->setDataField(&cdstMast, u"stdelicon_stdecode"_s);
    dmemRefer->setDataField(&cdstMast, u"smrefer1"_s);
    // Checking the button also sorts the list, through the toggled handler connected in the
    // constructor. Qt emits that signal on a change only, so a button already checked sets no new
    // order here.
    rbMastSort2->setChecked(true);
    // The flag keeps a second FormCreate() from connecting again; with two connections every
    // activation would run subWindowActivated() twice.
    if (QMdiArea *area = host().mdiArea(); area && !m_watchingArea) {
        m_watchingArea = true;
        connect(area, &QMdiArea::subWindowActivated, this, &TfrmInpSup::subWindowActivated);
    }
    if (auto created = EntryForm::FormCreate(); !created.ok())
        return created;
    // Set after a successful set-up, so the window's own first activation does not look like a
    // return from another window and read the lists a second time.
    m_active = true;
    return {};
}

void TfrmInpSup::openLookups()
{
    // Runs again each time the window comes back to the front, so it must stay repeatable. The
    // lists are opened through one ListOpener and failures are reported together at the end, so
    // the lists after an unreadable one are still tried.
    const QString mid = context().signIn.gsMemberId;
    ListOpener lists(host().sckiTotal());
    lists.open(cdstSite, u"dstpSupFind5"_s, supsql::site, {mid});
    lists.open(cdstCust, u"dstpSupFind1"_s, supsql::cust, {mid});
    lists.open(cdstCSite, u"dstpSupFind2"_s, supsql::custSites,
               {context().signIn.gsBaseDbAddress, mid});
    lists.open(cdstSetcon, u"dstpFind8"_s, supsql::setcon, {});
    lists.open(cdstDelicon, u"dstpFind7"_s, supsql::delicon, {});
    cdstSite.setIndexFieldNames(u"scode"_s);
    cdstCust.setIndexFieldNames(u"ccode"_s);
    // showSiteName() passes its key values in this order, customer first and then site. Change the
    // index and that call together, or site names are no longer found.
    cdstCSite.setIndexFieldNames(u"ccode;scode"_s);
    // A list that cannot be read leaves its codes unknown; the reason is shown once.
    lists.showFailures();
}

SupKey TfrmInpSup::currentKey() const
{
    SupKey key;
    key.mid = context().signIn.gsMemberId;
    // With no statement on the day the key carries the member alone. Callers that need a real
    // statement test dayHasSlips() first.
    if (!dayHasSlips())
        return key;
    // The cast is there because this method is const while the field access needs a non-const data
    // set; the code below just reads.
    auto &m = const_cast<ClientDataSet &>(cdstMast);
    key.scode = m.fieldByName(u"site_scode"_s).asString();
    key.date = m.fieldByName(u"smdate"_s).asString();
    key.no = m.fieldByName(u"smno"_s).asString();
    const QString sucode = m.fieldByName(u"smsucode"_s).asString();
    // An empty column leaves the value SupKey starts with, instead of replacing it with an empty
    // string that would go into the server queries as part of the key.
    if (!sucode.isEmpty())
        key.sucode = sucode;
    return key;
}

void TfrmInpSup::clearHeaderBoxes(bool keepCustomer)
{
    for (QLineEdit *box : {edtScode, edtSname, edtNo, edtMan, edtCustCode, edtCustName, edtCCode,
                           edtCName, edtCman, edtPlace, edtOrdDay}) {
        // With keepCustomer the customer's code and name survive while the other nine boxes are
        // emptied.
        if (!keepCustomer || (box != edtCustCode && box != edtCustName))
            box->clear();
    }
}

// The current header changed: its boxes. The header shown again with the same customer (after
// a save the server refused, say) keeps the customer's boxes, so nothing of the customer is
// read again.
void TfrmInpSup::showHeader()
{
    const QString ccode = dayHasSlips() ? cdstMast.fieldByName(u"smccode"_s).asString() : QString();
    // The comparison is evaluated before the clearing, while the box still holds the previous
    // customer. If the box shows 0012 and the header has 0012, code and name stay; with 0013, or
    // with no header, every box in the list is emptied.
    clearHeaderBoxes(!ccode.isEmpty() && edtCustCode->text() == ccode);
    if (!dayHasSlips())
        return;
    edtScode->setText(cdstMast.fieldByName(u"site_scode"_s).asString());
    edtNo->setText(cdstMast.fieldByName(u"smno"_s).asString());
    edtMan->setText(cdstMast.fieldByName(u"smman"_s).asString());
    edtCustCode->setText(cdstMast.fieldByName(u"smccode"_s).asString());
    edtCman->setText(cdstMast.fieldByName(u"smcman"_s).asString());
    edtPlace->setText(cdstMast.fieldByName(u"smplace"_s).asString());
}

// After every header reaction: totals, site, order request and the state display.
void TfrmInpSup::afterHeaderReaction()
{
    showStoredTotals();
    if (dayHasSlips()) {
        // The site code has to be in its box before showSiteName() runs, because that method looks
        // up what the boxes show and not the header's columns.
        edtCCode->setText(cdstMast.fieldByName(u"smscode"_s).asString().trimmed());
        showSiteName();
        edtOrdDay->setText(orderRequestText(cdstMast.fieldByName(u"basecode"_s).asString()));
    } else {
        edtOrdDay->clear();
    }
    pStateShow();
    showStatusLine();
}

void TfrmInpSup::showStatusLine()
{
    stsbSup->showMessage(lineStatusText(cdstDetail));
}

void TfrmInpSup::showSiteName()
{
    const QString ccode = edtCustCode->text().trimmed();
    const QString scode = edtCCode->text().trimmed();
    // The name is found by customer and site together, so a site code has no meaning without its
    // customer. A closed list or an unknown pair empties the name, which also makes edtCCodeExit()
    // offer the lookup.
    edtCName->setText(cdstCSite.isActive() && cdstCSite.findKey({ccode, scode})
                          ? cdstCSite.fieldByName(u"sname"_s).asString()
                          : QString());
}

// --- warehouse, customer and site boxes: the inputs of the next new statement

void TfrmInpSup::edtCustCodeChange(const QString &text)
{
    // This comes first: the values read below are taken from the current row of cdstCust, and
    // refreshReceivables() at the end tests the name box to tell whether the customer is known.
    const bool known = showCustomerName(text);
    // Returns an empty string for an unknown code, so labels set from it are cleared instead of
    // keeping data of whichever customer row happens to be current.
    auto value = [this, known](const char *field) {
        return known ? cdstCust.fieldByName(QString::fromLatin1(field)).asString() : QString();
    };
    // The contact box shows the shown statement's own contact; only a box without a statement
    // offers the typed customer's.
    if (!openAtMode() && !known && !dayHasSlips())
        edtCman->clear();
    else if (known && edtCman->text().isEmpty() && !dayHasSlips())
        edtCman->setText(value("cman"));
    lblUprchk->setText(value("uprchk"));
    pane->showPartner(cdstCust, text);
    // The site name depends on the customer too, so it is looked up again although the site code
    // has not changed.
    showSiteName();
    refreshReceivables();
}

void TfrmInpSup::edtCCodeExit()
{
    // A code without a name is one the site list did not match, so leaving the box opens the
    // lookup. An empty code is accepted, as a statement may be started without a site.
    if (!edtCCode->text().trimmed().isEmpty() && edtCName->text().isEmpty())
        siteLookup();
}

// After a lookup chose a new warehouse or customer, the shown statement is no longer the
// subject: its boxes clear and its lines close.
void TfrmInpSup::afterNewBoxes()
{
    // The warehouse, customer and site codes are not in this list, since they are the input of the
    // next statement. A caller that wants them emptied does so itself, as scodeLookup() does for
    // customer and site.
    for (QLineEdit *box : {edtSetName, edtDeliname, edtNo, edtMan, edtCman, edtOrdDay, edtPlace})
        box->clear();
    // The lines and totals of the shown statement close (after its pending work is saved).
    (void)closeShownDocument();
}

void TfrmInpSup::scodeLookup()
{
    const QString before = edtScode->text();
    if (!pickWarehouse(lookupArgs(Lookup::Warehouse, context().signIn)))
        return;
    // Choosing the same warehouse again also starts afresh as long as it has a name. Nothing
    // happens just when the code is unchanged and the name is empty.
    if (edtScode->text() != before || !edtSname->text().isEmpty()) {
        afterNewBoxes();
        edtCustCode->clear();
        edtCCode->clear();
        dmemRefer->clear();
        spedDD->setFocus();
    }
}

void TfrmInpSup::custLookup()
{
    const QString before = edtCustCode->text();
    if (!pickCustomer(lookupArgs(Lookup::Customer, context().signIn)))
        return;
    // Leaves when the box was blank and still is. Choosing the customer already shown goes on,
    // which clears the boxes and offers the sites once more.
    if (edtCustCode->text() == before && before.trimmed().isEmpty())
        return;
    edtCCode->clear();
    edtCName->clear();
    afterNewBoxes();
    // Called directly because choosing the same code changes no text. It has to follow
    // afterNewBoxes(), which empties the contact box and would wipe a contact filled in here.
    edtCustCodeChange(edtCustCode->text());
    if (!edtCustCode->text().trimmed().isEmpty())
        siteLookup();
}

void TfrmInpSup::siteLookup()
{
    if (!customerChosen())
        return;
    HlpOneArgs args =
        lookupArgs(Lookup::CustomerSite, context().signIn, edtCustCode->text().trimmed());
    args.headers = u"거래처현장명;코드"_s;
    const LookupPick picked = fHlpOne(context(), host(), args);
    if (!picked) {
        showError(picked.error().message);
        return;
    }
    // An empty pick means nothing was chosen and is not an error; the site boxes then keep what
    // they had.
    if (const auto &row = picked.value()) {
        edtCName->setText(row->value(u"sname"_s));
        edtCCode->setText(row->value(u"scode"_s));
    }
    // The focus moves on to adding a statement whenever a site code is present, including one that
    // was there before a lookup without a choice.
    if (!edtCCode->text().trimmed().isEmpty())
        btnMastInsert->setFocus();
}

void TfrmInpSup::manLookup()
{
    if (!customerChosen())
        return;
    // The lookup sets the box from code, and Qt does not emit editingFinished for that, so the
    // header column is written here explicitly.
    if (auto r = personLookup(context(), host(), edtMan); !r)
        showError(r.error().message);
    else
        editToMast(u"smman"_s, edtMan);
}

// --- new statement

InsertResult TfrmInpSup::btnMastInsertClick()
{
    AppContext &ctx = context();
    const QString scode = edtScode->text().trimmed();
    const QString ccode = edtCustCode->text().trimmed();
    const QString date = dayText();
    // A shown statement whose lines are open but empty has to pass leaveAllowed() before another
    // one is started.
    if (cdstDetail.isActive() && cdstDetail.isEmpty() && !leaveAllowed())
        return {};
    // The closing date is checked before anything is asked or drawn. If the data module is absent
    // the day counts as closed, so no statement is added unchecked.
    if (!ctx.dmBase1() || !ctx.dmBase1()->fSlipOpen(date)) {
        cdstMast.setIndexFieldNames(u"smdate;smno"_s);
        showMessage(u"마감일 이전에는 전표의 추가가 불가합니다."_s);
        return {};
    }
    if (auto refusal = newStatementRefusal(scode, ccode)) {
        showMessage(*refusal);
        return {};
    }
    // The question names the number the day's list expects; the number itself is drawn from
    // the server's counter only after Yes, so a No leaves no gap and no one else can take it.
    if (fMsgBox(newStatementQuestion(edtSname->text(), edtCustName->text(), spedYY->value(),
                                     spedMM->value(), spedDD->value(), expectedNumber(scode)),
                u"새로운 전표를 추가하시겠습니까?."_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        // The list may be sorted by customer name, where the last row could be any number. Sorting
        // by date and number first makes last() land on the last statement in that order.
        cdstMast.setIndexFieldNames(u"smdate;smno"_s);
        cdstMast.last();
        return {};
    }
    // Read before appendHeader() draws a number, so a failure here ends the insert without using
    // one up.
    auto member = fCustMember(host().SQLConnection(), ctx.signIn, ccode);
    if (!member) {
        showError(member.error().message);
        return {};
    }
    const QString cman =
        cdstCust.findKey({ccode}) ? cdstCust.fieldByName(u"cman"_s).asString() : QString();
    // Taken from the boxes before the insert, because showHeader() clears and refills them
    // whenever the current header changes; the callback must not read them in the middle of that.
    const QString site = edtCCode->text().trimmed();
    const QString cname = edtCustName->text();
    const QString sname = edtSname->text();
    // The callback fills the new row once the number is drawn. It captures local variables by
    // reference, so it may run during this call but must not be kept for later.
    const std::optional<QString> number =
        appendHeader(scode, date, [&](ClientDataSet &m, const QString &drawn) {
            m.fieldByName(u"site_member_mid"_s).setValue(ctx.signIn.gsMemberId);
            m.fieldByName(u"site_scode"_s).setValue(scode);
            m.fieldByName(u"smdate"_s).setValue(date);
            m.fieldByName(u"smno"_s).setValue(drawn);
            m.fieldByName(u"smccode"_s).setValue(ccode);
            m.fieldByName(u"smscode"_s).setValue(site);
            m.fieldByName(u"smmid"_s).setValue(member.value());
            m.fieldByName(u"smchk"_s).setValue(u"3"_s);
            m.fieldByName(u"smman"_s).setValue(ctx.signIn.gsUserName);
            m.fieldByName(u"smcman"_s).setValue(cman);
            m.fieldByName(u"cname"_s).setValue(cname);
            m.fieldByName(u"sname"_s).setValue(sname);
            // Later reads of this statement use this value, because currentKey() copies a
            // non-empty smsucode into the key.
            m.fieldByName(u"smsucode"_s).setValue(u"##########"_s);
        });
    if (!number)
        return {};
    edtNo->setText(*number);
    edtMan->setText(ctx.signIn.gsUserName);
    return {true, *number};
}

// Brought to the front again after another child window, the window reads the customers and
// their sites again and reads the current statement again, which the other window may have
// changed. Its own message boxes and dialogs do not count.
void TfrmInpSup::subWindowActivated(QMdiSubWindow *sub)
{
    const bool mine = sub && sub->widget() == this;
    // Lists and lines are read again just when nothing is unsaved and no line is being edited, so
    // that typed data is not replaced by the server's.
    if (mine && !m_active && cdstMast.isActive() && !hasUnsaved()
        && cdstDetail.state() == ClientDataSet::State::Browse) {
        openLookups();
        // Through the read path: a failure keeps the statement shown whole, and says so.
        if (cdstDetail.isActive())
            reloadLines(false);
    }
    // Qt passes null when no child window is active any more; the flag then stays as it is, so
    // returning from that does not count as coming back. Moving to another child clears it, and
    // the next activation of this window reads again. It is set even when the reading was skipped,
    // so a skipped reading waits for the next return.
    if (sub)
        m_active = mine;
}

void TfrmInpSup::closeEvent(QCloseEvent *event)
{
    // A box writes its column when it is left, and closing may happen with the cursor still in it.
    // The typed text is therefore written before the base class handles the close.
    writeTypedBoxes();
    EntryForm::closeEvent(event);
}

}   // namespace korvo
