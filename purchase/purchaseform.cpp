// The purchase frame: set-up, the day's headers and their boxes, the header pickers and the
// new document.
#include "purchase/purchaseform.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/kit/entryplumbing.h"
#include "app/kit/entrywidgets.h"
#include "app/kit/partnerpane.h"
#include "app/kit/titledlg.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kNoWarehouse = u"창고부터 선택해 주십시오."_s;

}   // namespace

PurchaseForm::PurchaseForm(AppContext &ctx, FormHost &host, const SlipKind &kind,
                           const QString &name, PurchaseTexts texts, QWidget *parent)
    : EntryForm(ctx, host, kind,
                FormSpec::mdi(name, texts.caption, {true, placeAt(1, 1, 989, 590)}), parent)
    , m_texts(std::move(texts))
{
    adoptDataSets({{&cdstSite, u"cdstSite"_s},
                   {&cdstCust, u"cdstCust"_s},
                   {&cdstSetcon, u"cdstSetcon"_s},
                   {&cdstDelicon, u"cdstDelicon"_s}});
    addLineTotals();
    cdstDetail.beforeDelete = [this](ClientDataSet &ds) { return detailBeforeDelete(ds); };
    // Remarks and search texts are kept exactly as typed.
    setRemarksAsTyped(true);
    // connectEvents attaches signals to the window's widgets, so they have to exist first.
    buildUi();
    connectEvents();
}

QString PurchaseForm::mastSql() const
{
    // The supplier part is spliced in right after "t.sname", so it starts with a comma when it
    // adds a column and with a blank when it does not. Its left join keeps a header whose supplier
    // code has no customer row, with an empty cname; the inner join on site drops a header whose
    // warehouse is missing.
    const SlipKind &k = kind();
    const QString m = k.letter + u"m"_s;
    const QString supplier =
        m_texts.withSupplier
            ? u", c.cname from %1 h left join customer c on c.member_mid = h.%2 and c.ccode = h.%3ccode"_s
                  .arg(k.headerTable, k.headerKey[0], m)
            : u" from %1 h"_s.arg(k.headerTable);
    // The multi-argument arg() replaces all markers in one pass, so nothing inside the inserted
    // supplier text is taken for a marker.
    return u"select h.*, t.scode, t.sname%1 "
           "join site t on t.member_mid = h.%2 and t.scode = h.%3 "
           "where h.%2 = :p_mid and h.%4 = :p_yyyymmdd "
           "order by h.%4, h.%5, t.sname"_s.arg(supplier, k.headerKey[0], k.headerKey[1],
                                                k.dateColumn(), k.numberColumn());
}

void PurchaseForm::connectEvents()
{
    connectStandardHeader();
    connect(btnManHelp, &QPushButton::clicked, this, &PurchaseForm::manLookup);
    const QString m = kind().letter + u"m"_s;
    // The free boxes write their header column when they are left.
    writeOnLeave(edtMan, m + u"man"_s);
    writeOnLeave(edtCman, m + u"cman"_s);
    connect(edtNo, &QLineEdit::editingFinished, this, &PurchaseForm::edtNoExit);
    connect(dgrdExcute, &QAbstractItemView::doubleClicked, this, &PurchaseForm::dgrdExcuteDblClick);
    connect(tbtnCupr, &QPushButton::clicked, this, &PurchaseForm::tbtnCuprClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &PurchaseForm::AdvGlowButton1Click);
    connect(pane->AdvGlowButton2, &QPushButton::clicked, this, &PurchaseForm::AdvGlowButton2Click);
    connect(btnViwRSlip, &QPushButton::clicked, this, &PurchaseForm::btnViwRSlipClick);
    connect(btnViwCupr, &QPushButton::clicked, this, &PurchaseForm::btnViwCuprClick);
    connect(btnViwio, &QPushButton::clicked, this, &PurchaseForm::btnViwioClick);
    connect(btnColse, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    // The first entry sorts the day's headers by warehouse name, any other by document number.
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, this, [this, m](int index) {
        cdstMast.setIndexFieldNames(index == 0 ? u"sname"_s : m + u"no"_s);
    });
    connect(&cdstDetail, &ClientDataSet::afterScroll, this, [this] {
        showStatusLine();
        followLine();
    });
    // Replaced rows change the count in the status line, so it is refreshed here as well as on
    // scrolling.
    connect(&cdstDetail, &ClientDataSet::rowsReset, this, &PurchaseForm::showStatusLine);
    installEnterAsTab(this);
}

Result<void> PurchaseForm::FormCreate()
{
    const QString m = kind().letter + u"m"_s;
    edtSetcon->setDataField(&cdstMast, u"stsetcon_stsecode"_s);
    edtDelicon->setDataField(&cdstMast, u"stdelicon_stdecode"_s);
    dmemRefer->setDataField(&cdstMast, m + u"refer1"_s);
    {
        // Signals are held back so that choosing the first entry does not run the sorting handler
        // from connectEvents before the base FormCreate has run.
        const QSignalBlocker blocker(AdvComboBox1);
        AdvComboBox1->setCurrentIndex(0);
    }
    return EntryForm::FormCreate();
}

void PurchaseForm::applyLock(const SlipLock &l)
{
    btnMastInsert->setEnabled(l.insert);
    // The panel and the boxes follow separate flags: with the rules of purchaseLock, a sent order
    // on an open date has its header open but its boxes locked.
    AdvPanel36->setEnabled(l.header);
    for (QWidget *w : std::initializer_list<QWidget *>{edtMan, btnManHelp, edtSetcon, btnSetconHelp,
                                                       edtDelicon, btnDeliconHelp, dmemRefer})
        w->setEnabled(l.headerBoxes);
    dgrdExcute->setReadOnly(!l.gridEditable);
    // Appending by the arrow key is a switch of its own on the grid, so it has to follow the lock
    // next to read-only.
    dgrdExcute->setAppendOnArrowDown(l.gridAppend);
}

void PurchaseForm::openLookups()
{
    const QString mid = context().signIn.gsMemberId;
    ListOpener lists(host().sckiTotal());
    lists.open(cdstSite, u"dstpFind1"_s,
               u"select * from site where member_mid = :p_mid order by scode, sname"_s, {mid});
    // In SQL a null joined to text gives null, hence the coalesce around each part. Area code "02"
    // and number "1234567" show as "02)1234567"; without an area code the number stands alone. The
    // fax puts a blank after the bracket, and both are cut to 15 characters.
    lists.open(
        cdstCust, u"dstpFind2"_s,
        u"select member_mid, cno, ccode, cname, csmshp, cman, uprchk, cemail, "
        "cast(case when coalesce(ddd_ddno, '') <> '' then ddd_ddno || ')' else '' end "
        "|| coalesce(ctel, '') as varchar(15)) ctel, "
        "cast(case when coalesce(ddd_ddno_cfax, '') <> '' then ddd_ddno_cfax || ') ' else '' end "
        "|| coalesce(cfax, '') as varchar(15)) cfax "
        "from customer where member_mid = :p_mid order by ccode, cname"_s,
        {mid});
    // The two lists of terms are shared by all members, so they take no member id.
    lists.open(cdstSetcon, u"dstpFind8"_s, u"select * from stsetcon order by stsecode, stsename"_s,
               {});
    lists.open(cdstDelicon, u"dstpFind7"_s,
               u"select * from stdelicon order by stdecode, stdename"_s, {});
    // A list that cannot be read leaves its codes unknown; the reason is shown once.
    lists.showFailures();
}

QString PurchaseForm::monthText() const
{
    // The month is padded to two digits, so June 2026 gives "202606" and not "20266".
    return QString::number(spedYY->value())
           + QString::number(spedMM->value()).rightJustified(2, u'0');
}

// The current header changed: its boxes.
void PurchaseForm::showHeader()
{
    const QString m = kind().letter + u"m"_s;
    // Cleared before the check below, so a day without documents shows nothing of the one
    // displayed before.
    for (QLineEdit *box : {edtNo, edtMan, edtCustCode, edtCman})
        box->clear();
    if (!dayHasSlips())
        return;
    edtNo->setText(cdstMast.fieldByName(kind().numberColumn()).asString());
    edtMan->setText(cdstMast.fieldByName(m + u"man"_s).asString());
    if (!m_texts.withSupplier)
        return;
    // The code goes in before the contact. edtCustCodeChange puts the customer list's contact into
    // an empty edtCman, or may clear it for an unknown code, so writing the header's own contact
    // last lets the stored one win.
    edtCustCode->setText(cdstMast.fieldByName(m + u"ccode"_s).asString());
    edtCman->setText(cdstMast.fieldByName(m + u"cman"_s).asString());
}

// After every header reaction: warehouse, totals, status line.
void PurchaseForm::afterHeaderReaction()
{
    const QString m = kind().letter + u"m"_s;
    if (dayHasSlips()) {
        const QString scode = cdstMast.fieldByName(kind().headerKey[1]).asString();
        // A header with a blank warehouse code, like a day without documents, leaves the warehouse
        // boxes as they are.
        if (!scode.trimmed().isEmpty()) {
            edtScode->setText(scode);
            edtSname->setText(cdstMast.fieldByName(u"sname"_s).asString());
        }
    }
    // Without a supplier there are no stored totals to show and no line to follow, only the status
    // line.
    if (!m_texts.withSupplier) {
        showStatusLine();
        return;
    }
    showStoredTotals();
    showStatusLine();
    followLine();
}

void PurchaseForm::showStatusLine()
{
    // With the third of twelve lines current the text reads "3 / 12"; a closed or empty detail set
    // reads "0 / 0" and has no material text.
    const bool lines = cdstDetail.isActive() && !cdstDetail.isEmpty();
    QString text = u"※자재갯수 : "_s + QString::number(lines ? cdstDetail.recNo() : 0) + u" / "_s
                   + QString::number(lines ? cdstDetail.recordCount() : 0);
    if (lines)
        text += u"   "_s + lineMaterialText(cdstDetail);
    statusBar1->showMessage(text);
}

// --- warehouse and supplier boxes

void PurchaseForm::edtScodeExit()
{
    const QString code = edtScode->text().trimmed();
    // A code with an empty name box is one the warehouse list does not know, so the picker opens.
    // A blank code passes without a question.
    if (!code.isEmpty() && edtSname->text().isEmpty()) {
        scodeLookup();
        return;
    }
    // A known code typed over the shown document's warehouse leaves that document too.
    if (!code.isEmpty() && dayHasSlips()
        && cdstMast.fieldByName(kind().headerKey[1]).asString().trimmed() != code)
        leaveShownDocument();
}

void PurchaseForm::edtCustCodeChange(const QString &text)
{
    const bool known = showCustomerName(text);
    pane->showPartner(cdstCust, text);
    // The price setting is read from the current cdstCust row, which belongs to this supplier only
    // when the code is known.
    lblUprchk->setText(known ? cdstCust.fieldByName(u"uprchk"_s).asString() : QString());
    if (!known) {
        if (!openAtMode())
            edtCman->clear();
        return;
    }
    // Fills an empty box only, so a contact that was typed or came from the header is kept.
    if (edtCman->text().isEmpty())
        edtCman->setText(cdstCust.fieldByName(u"cman"_s).asString());
    // The balance is asked for the month in the date boxes, not for today's. A failure is shown,
    // but the supplier stays chosen.
    if (auto r = pane->showBalance(host().SQLConnection(), context().signIn.gsMemberId,
                                   text.trimmed(), monthText());
        !r)
        showError(r.error().message);
}

// Leaving the supplier box: an unknown code opens the picker; a known one is written into a
// document without lines; on a document that has lines another supplier starts a new one.
void PurchaseForm::edtCustCodeExit()
{
    const QString code = edtCustCode->text().trimmed();
    if (code.isEmpty() || edtCustName->text().isEmpty()) {
        custLookup();
        return;
    }
    // With no document shown, or with its boxes locked, the code stays in the box and nothing is
    // written.
    if (!dayHasSlips() || !lock().headerBoxes)
        return;
    const QString m = kind().letter + u"m"_s;
    // Leaving the box without a change must not touch the header, nor start a new document when
    // there are lines.
    if (cdstMast.fieldByName(m + u"ccode"_s).asString() == code)
        return;
    if (cdstDetail.isActive() && !cdstDetail.isEmpty()) {
        // The shown document's lines and totals go with it, whether or not the new one is
        // added.
        if (!leaveAllowed())
            return;
        // The old document is cleared away before the new one is requested. With the detail set
        // closed, btnMastInsertClick also skips its own leaveAllowed check, which has just been
        // passed here.
        edtNo->clear();
        cdstDetail.close();
        showNoTotals();
        btnMastInsertClick();
        return;
    }
    editToMast(m + u"ccode"_s, edtCustCode);
    if (!edtCman->text().isEmpty())
        editToMast(m + u"cman"_s, edtCman);
}

bool PurchaseForm::warehouseChosen(QWidget *focusBack)
{
    if (!edtScode->text().trimmed().isEmpty())
        return true;
    const QString word = context().signIn.gsSiteWord;
    // The member's own word for a warehouse is used when the window's texts ask for it and the
    // word is set; otherwise the fixed message appears.
    showMessage(m_texts.siteWordInPickers && !word.isEmpty() ? word + u"부터 선택해 주십시오."_s
                                                             : kNoWarehouse);
    if (focusBack)
        focusBack->setFocus();
    return false;
}

void PurchaseForm::scodeLookup()
{
    HlpOneArgs args = lookupArgs(Lookup::Warehouse, context().signIn);
    args.searchText = edtSname->text();
    const QString before = edtScode->text();
    if (!pickWarehouse(args))
        return;
    // An unchanged code with an empty name means nothing usable was picked. Picking the same
    // warehouse again, with its name filled in, still leaves the shown document.
    if (edtScode->text() == before && edtSname->text().isEmpty())
        return;
    leaveShownDocument();
}

// Another warehouse: the shown document is no longer the subject of the boxes.
void PurchaseForm::leaveShownDocument()
{
    // The warehouse boxes are not in this list because they already hold the new choice.
    for (QLineEdit *box : {edtCustCode, edtSetName, edtDeliname, edtNo, edtMan, edtCman})
        box->clear();
    clearOwnHeaderBoxes();
    // If leaving is refused, the lines and totals stay. Otherwise the set is closed before
    // showNoTotals, whose status line counts the lines of cdstDetail and would still show the old
    // ones.
    if (leaveAllowed()) {
        cdstDetail.close();
        // Nor are its totals and its lines' status.
        showNoTotals();
    }
    spedDD->setFocus();
}

void PurchaseForm::showNoTotals()
{
    if (m_texts.withSupplier) {
        for (QLineEdit *box : {edtKumk, edtVat, edtTkumk})
            box->setText(numberText(Decimal(0)));
    }
    showStatusLine();
}

void PurchaseForm::custLookup()
{
    if (!warehouseChosen(edtScode))
        return;
    HlpOneArgs args = lookupArgs(Lookup::Customer, context().signIn);
    args.widths = u"130;40;90"_s;
    args.searchText = edtCustName->text();
    offerCustomerWindow(args, &host());
    // Remembered so that picking the supplier already in the box ends here without writing to the
    // header.
    const QString before = edtCustCode->text();
    const LookupPick picked = pickCustomer(args);
    if (!picked)
        return;
    // A pick can succeed without delivering a row; the contact is then left alone. It is set
    // before edtCustCodeExit, which writes supplier and contact together.
    if (const auto &row = picked.value())
        edtCman->setText(row->value(u"cman"_s));
    if (edtCustCode->text().trimmed().isEmpty() || edtCustCode->text() == before)
        return;
    // A picked code takes the same path as a typed one, including the new document when the shown
    // one has lines.
    edtCustCodeExit();
    edtSetcon->setFocus();
}

void PurchaseForm::manLookup()
{
    if (!warehouseChosen(edtScode))
        return;
    if (auto r = pickPerson(context(), host(), edtMan, u"160;70"_s); !r) {
        showError(r.error().message);
        return;
    }
    editToMast(kind().letter + u"mman"_s, edtMan);
    edtCustCode->setFocus();
}

void PurchaseForm::termsHelpClick(Terms terms)
{
    // The order of the tests matters: the picker opens only once a warehouse is chosen and a
    // document is there to take the terms.
    if (!warehouseChosen(edtScode) || !dayHasSlips() || !pickTerms(terms))
        return;
    if (terms == Terms::Payment)
        btnDeliconHelp->setFocus();
    else
        dgrdExcute->setFocus();
}

void PurchaseForm::editToMast(const QString &field, QWidget *box)
{
    // The pickers also work without a document or on a locked one; the choice then stays in its
    // box only.
    if (!dayHasSlips() || !lock().headerBoxes)
        return;
    // The guard needs a name: it lives until the method returns and so covers the write below,
    // while an unnamed one would end at once.
    RefreshGuard guard(*this);
    EntryForm::editToMast(field, box);
}

// --- new document

InsertResult PurchaseForm::btnMastInsertClick()
{
    AppContext &ctx = context();
    const SlipKind &k = kind();
    const QString m = k.letter + u"m"_s;
    const QString date = dayText();
    const QString scode = edtScode->text().trimmed();
    // Emptied before any check, so every early return below leaves the supplier box blank.
    edtCustCode->clear();
    if (cdstDetail.isActive() && cdstDetail.isEmpty() && !leaveAllowed())
        return {};
    const QString order = k.dateColumn() + u";"_s + k.numberColumn();
    // With no dmBase1 at hand the date cannot be checked and counts as closed.
    if (!ctx.dmBase1() || !ctx.dmBase1()->fSlipOpen(date)) {
        cdstMast.setIndexFieldNames(order);
        showMessage(u"마감일이전에는 전표의 추가가 불가합니다"_s);
        return {};
    }
    if (scode.isEmpty() || spedDD->text().trimmed().isEmpty()) {
        showMessage(m_texts.noWarehouse);
        return {};
    }
    // The question names the number the day's list expects; the number itself is drawn from
    // the server's counter only once the supplier is chosen, so a No or a cancel leaves no gap.
    const QString question = u"창고 : "_s + edtSname->text() + ctx.signIn.gsSiteWord + u" "_s
                             + QString::number(spedYY->value()) + u"."_s
                             + QString::number(spedMM->value()).rightJustified(2, u'0') + u"."_s
                             + QString::number(spedDD->value()).rightJustified(2, u'0')
                             + u" 일자에 "_s + expectedNumber(scode) + u"번 전표를 추가합니다"_s;
    if (fMsgBox(question, u"새로운 전표를 추가하시겠습니까?."_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        // Sorted by date and number, the last row is the day's highest number, so a No ends on the
        // newest document and not on the last warehouse name.
        cdstMast.setIndexFieldNames(order);
        cdstMast.last();
        return {};
    }
    // The supplier goes into the box first; nothing is appended when the dialog is cancelled.
    const std::optional<QString> supplier =
        fHlpTitle(ctx, host(),
                  {m_texts.titleCaption, m_texts.titleQuestion, u"코드"_s, TitleKind::Customer},
                  this);
    if (!supplier) {
        dgrdExcute->setFocus();
        return {};
    }
    edtCustCode->setText(*supplier);
    const QString ccode = edtCustCode->text().trimmed();
    // A code the customer list does not have gives an empty contact and does not stop the insert.
    const QString cman = cdstCust.locate(u"ccode"_s, {ccode})
                             ? cdstCust.fieldByName(u"cman"_s).asString()
                             : QString();
    // Copied before appendHeader, so the header gets the warehouse name confirmed in the question
    // whatever the box holds once cdstMast has a new row.
    const QString sname = edtSname->text();
    // The function borrows this method's locals by reference, so it is valid only during this call
    // and must not be stored.
    const std::optional<QString> number =
        appendHeader(scode, date, [&](ClientDataSet &h, const QString &drawn) {
            h.fieldByName(u"site_member_mid"_s).setValue(ctx.signIn.gsMemberId);
            h.fieldByName(u"site_scode"_s).setValue(scode);
            h.fieldByName(k.dateColumn()).setValue(date);
            h.fieldByName(k.numberColumn()).setValue(drawn);
            h.fieldByName(m + u"ccode"_s).setValue(ccode);
            // "3" is the written state, the one both orderLock and receiptLock leave editable on
            // an open date.
            h.fieldByName(k.state).setValue(u"3"_s);
            h.fieldByName(m + u"man"_s).setValue(ctx.signIn.gsUserName);
            h.fieldByName(m + u"cman"_s).setValue(cman);
            h.fieldByName(k.subContract).setValue(u"##########"_s);
            // sname comes from the site join in mastSql, not from the header table, so the new row
            // needs it by hand to show and sort by warehouse name.
            h.fieldByName(u"sname"_s).setValue(sname);
            fillNewHeader(h, ccode);
        });
    // Nothing was added, so the empty result goes back and the number and writer boxes are not
    // filled.
    if (!number)
        return {};
    edtNo->setText(*number);
    edtMan->setText(ctx.signIn.gsUserName);
    dgrdExcute->setFocus();
    return {true, *number};
}

void PurchaseForm::closeEvent(QCloseEvent *event)
{
    // Closing need not take the focus from a box, so text still being typed is written before the
    // base class handles the close.
    writeTypedBoxes();
    EntryForm::closeEvent(event);
}

}   // namespace korvo
