#pragma once

#include "app/core/slipkind.h"
#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "app/kit/openatdoc.h"
#include "app/kit/showndoc.h"
#include "app/lookups/hlpone.h"
#include "app/kit/sliplink.h"
#include "app/kit/slipstate.h"
#include "app/print/handover.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"

#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

#include <functional>
#include <optional>

namespace korvo {

class AppContext;
class Connection;
class DataGrid;
class DatePicker;
class DBEdit;
class DBMemo;
class FormHost;
class SpinEdit;
struct CarrySource;
struct FollowedLine;

// What an entry window's insert action did: whether it added a document, and its number.
struct InsertResult
{
    bool inserted = false;
    QString number;
};

// The base of every entry window (statements, estimates, orders, receipts, stock slips, tax
// invoices): the headers of one day in cdstMast, the lines of the current header in
// cdstDetail, a scratch dataset cdsSql, the day chooser spedYY/spedMM/spedDD, and the life of a
// document on screen:
//
//   open      FormCreate: view-only right, latest day of the month, pMastOpen
//   load      pMastOpen: flush, open the day's headers, position, run the header reaction
//   reaction  the current header changed: header boxes, totals, lines, locks (guarded)
//   post      every post and delete of a line or header is applied at once; a line change also
//             copies the totals into the header and posts it (reaction guarded)
//   refuse    an apply the server refuses is shown and stays pending; leaving, printing and
//             sending stop until it is saved or dropped (pDbSave / leaveAllowed)
//   close     flush first; unsaved changes are saved or dropped by the user
//
// A window derives from it, makes the standard header members it shows (EntryHeaderBuilder in
// app/kit/entryheader.h for the boxes), adds its own rows and supplies its SQL and header
// boxes. The base reads the header through these members only.
class EntryForm : public WindowForm
{
    Q_OBJECT
public:
    // `shape` names the window (FormSpec::mdi or FormSpec::window: an entry window is freed
    // when closed).
    EntryForm(AppContext &ctx, FormHost &host, const SlipKind &kind, const FormSpec &shape,
              QWidget *parent = nullptr);
    ~EntryForm() override;

    const SlipKind &kind() const { return *m_kind; }

    // Sets the window up: view-only right, lookup datasets (openLookups), the day (unless a
    // caller opens the window at a document) and the first load. Run by the registry; run
    // again by reset().
    Result<void> FormCreate() override;
    // The inbox windows re-run the window's creation on an open window before filling it.
    Result<void> reset() { return FormCreate(); }

    // Loads the day of the spin edits and positions on the last header (or, while a caller
    // opens the window at a document, on that document). The list is read aside: a load that
    // fails keeps the shown document whole (its header row, lines, list and mark; the day and
    // filter boxes show it again), and with none shown shows no document with nothing
    // editable; either way the message says which.
    void pMastOpen();
    // Positions on the number in edtNo for the day of the spin edits (the last header when the
    // box is empty or the number is not there).
    void edtNoExit();
    // Opens the window at one document: the whole open-at protocol (openAtMode() meanwhile).
    // `site` is the customer's site and `slipKind` the kind of a window that shows two kinds
    // (0: the kind shown); windows without them ignore both (openAtPlace).
    void openAt(const QString &warehouse, const QString &customer, const QString &date8,
                const QString &number, const QString &site = {}, int slipKind = 0);
    // The same with the names the caller knows, shown first (the code boxes' handlers may then
    // follow with the names of the window's lookups); the site goes into the site boxes.
    void openAt(const OpenAtDoc &doc);
    // Whether openAt is at work: the header boxes show what the caller gave, not the header.
    bool openAtMode() const { return m_openingAt; }

    // The insert action ("전표추가"): asks and refuses as the window does; answers whether a
    // document was added and its number. The material transfer calls it through fMastInsert.
    virtual InsertResult btnMastInsertClick() = 0;
    // "자재추가" and "전표삭제": a window that shows the button supplies its action (the base's
    // is a programming error, logged).
    virtual void btnTnsItemClick();
    virtual void btnDeleteClick();

    // The day of the spin edits (or of the date box), "yyyymmdd".
    QString dayText() const;
    // Sets the spin edits (or the date box) without running their handlers.
    void setDay(const QString &date8);
    bool viewOnly() const { return m_viewOnly; }
    // The lock of the current document (see slipLock).
    const SlipLock &lock() const { return m_lock; }
    // Flushes pending work; false (after showing why) when something stays unsaved. Printing,
    // sending and every action that leaves the document call it first and stop on false.
    bool leaveAllowed();
    // Reads the shown document again (its day's list and its lines, through the read path):
    // another window or a dialog may have changed it on the server. `written`: a dialog of this
    // window stored its lines with the header's totals, so what was shown is no longer what is
    // stored and a failure shows no document, everything locked; otherwise a failure keeps the
    // shown document whole. Either way the message says which.
    void reloadLines(bool written = true);
    // Drops every change not stored and reads the shown document again as the server holds it
    // ("다시 읽기": another window changed or sent it since this one read it).
    void readAgain();
    // Whether changes are pending (also after a refused apply), a line still being edited or a
    // new line the user typed into among them.
    bool hasUnsaved() const;

    // --- hand-overs: every request is built from shownDoc(), never from what a box holds
    // The document shown, read from the current header record (see ShownDoc); none on a day
    // without documents or once a lookup chose the inputs of a new one (closeShownDocument).
    ShownDoc shownDoc() const;
    // Where new lines go and whom "문자보내기" reaches: the shown document, or without one the
    // warehouse, day and customer the boxes chose (the customer's row from the window's list)
    // and no number (the material transfer then adds a document).
    ShownDoc lineTarget() const;
    // A print request of the shown document: warehouse, customer, day and number, and the line
    // order (input order unless rbSort1 is there and unchecked). gsPrtCaller is "1".
    PrintRequest newPrintRequest(const QString &kind) const;
    // A transfer of the shown document: its header, each value trimmed. Without a shown
    // document it carries the warehouse and customer the boxes chose, the day and no number.
    TransferRequest newTransferRequest() const;
    // The current line as a companion view gets it (openFollower, followViews): its material
    // (followedMaterial) and the shown document's warehouse, customer, day and number, each
    // trimmed, with the window's kind. The opener of the price view adds the side.
    FollowedLine newFollowedLine();
    // The shown document as the slip transfer's source (pTnsSlip): kind, warehouse, day, number,
    // customer, person, terms, contact and remark of its header, each trimmed, the line order
    // and the lines. The window adds what only its kind has.
    CarrySource newCarrySource();

    // The header key of the current document (member, warehouse, date, number), or empty.
    QStringList currentKey() const;
    // The shown document's line amounts as printed and mailed: their whole-won shares of the
    // document's whole-won supply (wholeWonShares), in the lines' current order (ties broken by
    // line number), so that they add up to the supply amount shown under them. Empty without
    // lines.
    QList<Decimal> lineShares() const;

protected:
    // --- the window's datasets, day and standard header: the window's own, read by no other
    // window (what another window needs it is handed as a value; tests reach them through
    // tests/support/entryaccess.h). EntryHeaderBuilder makes the header members, dayChooser
    // (app/kit/entrywidgets.h) lays out the day's spin edits.
    friend class EntryHeaderBuilder;
    friend QHBoxLayout *dayChooser(EntryForm *form, const QString &caption);

    ClientDataSet cdstMast;
    ClientDataSet cdstDetail;
    ClientDataSet cdsSql;
    SpinEdit *spedYY = nullptr;
    SpinEdit *spedMM = nullptr;
    SpinEdit *spedDD = nullptr;
    // The single date box of a window that chooses its date in one box (useDateBox); null
    // otherwise.
    DatePicker *dpDate = nullptr;

    // --- the standard header; a member the window does not show stays null
    QLineEdit *edtScode = nullptr, *edtSname = nullptr;            // warehouse code and name
    QLineEdit *edtCustCode = nullptr, *edtCustName = nullptr;      // customer code and name
    QPushButton *btnScodeHelp = nullptr, *btnCustHelp = nullptr;   // their lookups ("...")
    QLineEdit *edtNo = nullptr;                                    // document number
    QLineEdit *edtMan = nullptr, *edtCman = nullptr;               // our contact, the customer's
    DBEdit *edtSetcon = nullptr, *edtDelicon = nullptr;            // payment and delivery terms
    QLineEdit *edtSetName = nullptr, *edtDeliname = nullptr;
    QPushButton *btnSetconHelp = nullptr, *btnDeliconHelp = nullptr;        // their lookups ("...")
    DBMemo *dmemRefer = nullptr;                                            // the header remark
    QLineEdit *edtKumk = nullptr, *edtVat = nullptr, *edtTkumk = nullptr;   // line totals
    QRadioButton *rbSort1 = nullptr, *rbSort2 = nullptr;   // line order: input, by name
    DataGrid *dgrdExcute = nullptr;                        // the lines
    QPushButton *btnMastInsert = nullptr, *btnTnsItem = nullptr, *btnDelete = nullptr;

    // --- what a window supplies
    // The day's headers: parameters :p_mid and :p_yyyymmdd.
    virtual QString mastSql() const = 0;
    // The lines of one header: :p_mid, :p_scode, :p_syyyymmdd, :p_no (the header key). By
    // default the kind's lines of a header keyed by warehouse, with the material's name, size
    // and unit, in line-number order.
    virtual QString detailSql() const;
    // The standard header parts the window shows. FormCreate refuses a window that lacks a
    // member of one of them, naming it. By default: the number; the warehouse boxes of a kind
    // keyed by warehouse; the total boxes of a kind with amounts.
    struct HeaderParts
    {
        bool warehouse = false;
        bool customer = false;
        bool totals = false;
    };
    virtual HeaderParts headerParts() const;
    // Lookup datasets of the window (warehouses, customers...), opened by FormCreate.
    virtual void openLookups() { }
    // Fills the header boxes from the current header (also while opening at a document: the
    // boxes the caller gave show the same document's values).
    virtual void showHeader() { }
    // Enables the window's widgets for the lock (after every header reaction).
    virtual void applyLock(const SlipLock &lock) { Q_UNUSED(lock) }
    // The window's state rule: its lock for the input (the kit's slipLock unless it has its own).
    virtual SlipLock stateLock(const SlipLockInput &input) const { return slipLock(input); }
    // The lock input besides the view-only right, the date and the state (history rows).
    virtual bool hasHistory() { return false; }
    // Writes the current line totals into the total boxes and the header (not posted).
    virtual void showTotals();
    // Runs after the header reaction (the window's state display).
    virtual void afterHeaderReaction() { }
    // Asked before a line is posted, once the kit's own check passed (a new line needs its
    // material). Answering false keeps the line being edited, after saying why; a hook whose
    // question the user answered No gives the change up first (cdstDetail.cancel()), so the
    // line is back as stored and nothing is left to save.
    virtual bool detailBeforePost(ClientDataSet &lines)
    {
        Q_UNUSED(lines)
        return true;
    }
    // Whether a line needs a material: lines come from the material picker, so a new line typed
    // into without one cannot be stored and is refused with the reason. The tax invoice's lines
    // are typed by name.
    virtual bool linesNeedMaterial() const { return !m_kind->material.isEmpty(); }
    // The year or month box changed its value (by the user, not while the window sets its
    // day): runs after the day was lowered to the month's end, before the load.
    virtual void monthChanged() { }
    // The header filters besides member and day (warehouse, customer...): further named values
    // of mastSql().
    virtual QList<SqlValue> mastFilters() const;
    // Whether the filters are complete enough to load; when not, pMastOpen shows no header and
    // no lines.
    virtual bool mastReady() const { return true; }
    // A load refused because the shown document's changes could not be stored keeps that
    // document: the day boxes show its day again, and the window's filter boxes (warehouse,
    // customer...) its values, so no box names another document than the one shown.
    virtual void showShownFilters() { }
    // openAt's site and kind: the window fills its site box and chooses the kind before the
    // load (its change handlers do not reload meanwhile).
    virtual void openAtPlace(const QString &site, int slipKind)
    {
        Q_UNUSED(site)
        Q_UNUSED(slipKind)
    }
    // The customer's site boxes (code, name) of a window that has them.
    virtual std::pair<QLineEdit *, QLineEdit *> siteBoxes() const { return {}; }
    // The header column of the customer's site (shownDoc().site); by default the kind's
    // "<letter>mscode" unless that is the warehouse key.
    virtual QString siteColumn() const;
    // The window's list of the customers' sites ("ccode", "scode", "sname"), which names the
    // shown document's site; null when the window has none.
    virtual ClientDataSet *siteList() { return nullptr; }
    // The name of a customer's site (shownDoc().siteName): by default from siteList(), empty
    // when unknown. A window without such a list reads it elsewhere.
    virtual QString siteNameOf(const QString &ccode, const QString &site);

    // --- the standard header's handlers
    enum class Terms { Payment, Delivery };
    // Wires the standard members the window shows to the handlers below: the warehouse and
    // customer code boxes (a change, leaving the box), their "..." buttons and those of the
    // terms, "전표추가", "자재추가" and "전표삭제". Call once after the members are made; a window whose header has
    // another shape (the tax invoice) wires its own.
    void connectStandardHeader();
    // The window's lists that name a typed code: warehouses ("scode", "sname") and customers
    // ("ccode", "cname"); null when the window has none.
    virtual ClientDataSet *warehouseList() { return nullptr; }
    virtual ClientDataSet *customerList() { return nullptr; }
    // Shows the name of a code from the window's list in edtSname (edtCustName), empty for an
    // unknown code, and leaves the list on its row; answers whether the code is known.
    bool showWarehouseName(const QString &code);
    bool showCustomerName(const QString &code);
    // A changed code shows its name (a window adds what else follows the code).
    virtual void edtScodeChange(const QString &text) { showWarehouseName(text); }
    virtual void edtCustCodeChange(const QString &text) { showCustomerName(text); }
    // Leaving a code box that holds a code without a name opens the box's lookup.
    virtual void edtScodeExit();
    virtual void edtCustCodeExit();
    // The lookups of the "..." buttons: by default the catalogue's list, the chosen row into
    // the boxes. A window adds what the choice changes.
    virtual void scodeLookup();
    virtual void custLookup();
    // The "..." of the terms: by default, once a customer is chosen, the terms lookup into the
    // header (pickTerms); the payment terms then hand the focus to the delivery terms' button.
    virtual void termsHelpClick(Terms terms);
    // Runs a lookup and puts the chosen row's name ("sname", "cname") and code ("scode",
    // "ccode") into the boxes; answers the row, nothing after a cancel, or the error (already
    // shown).
    LookupPick pickWarehouse(const HlpOneArgs &args);
    LookupPick pickCustomer(const HlpOneArgs &args);
    // Whether a document is shown for a whole delete; otherwise says "삭제할 전표가 선택되지
    // 않았습니다".
    bool deleteChosen();

    // --- windows of another shape
    // The window chooses its date in one date box, "dpDate", instead of the day chooser (whose
    // spin edits are hidden); it opens on the server's date. Call once in the constructor.
    DatePicker *useDateBox();
    // A window that shows two slip kinds switches between them: pending work must be flushed
    // before. Headers and lines are closed, their providers and the line totals follow the new
    // kind; the caller reloads (pMastOpen).
    void switchKind(const SlipKind &kind);

    // --- helpers for windows
    // Adds a document: what is kept of the shown one is stored first; then, in one unit on the
    // member's server, the next number of the kind's header table for the warehouse `scode` and
    // the day is drawn and the header appended with it (refresh guard on), `fill` setting its
    // values, posted and applied. A refusal anywhere is shown and leaves neither a header nor a
    // used number (the number is drawn next). Answers the new document's number.
    std::optional<QString>
    appendHeader(const QString &scode, const QString &date8,
                 const std::function<void(ClientDataSet &mast, const QString &number)> &fill);
    // Deletes the current document whole, in one work unit on the member's connection: for
    // each line (row index of cdstDetail) `eachLine` may clean up what hangs on it (links,
    // flags), then the lines and the header go, then `sideRows` removes what else belongs to
    // the document. The main progress bar counts the lines. Any error rolls everything back and
    // is shown; the day is reloaded after a success. Pending work must be flushed before.
    // `first` runs before anything is deleted, in the same unit (a copy of the document kept
    // elsewhere: the discarded tax invoices).
    using LineCleanup = std::function<Result<void>(Connection &conn, int row)>;
    using SideRows = std::function<Result<void>(Connection &conn, const QStringList &key)>;
    bool deleteDocument(const LineCleanup &eachLine, const SideRows &sideRows = {},
                        const SideRows &first = {});
    // Opens a window of another step by form name, made with this window as its parent
    // (openByName): a dialog runs modally, a child window opens once. A window that is not in
    // the program yet is named in a message ("'<caption>' 화면은 아직 준비되지 않았습니다.");
    // answers whether it was there. `handOver` hands the new window a typed value first
    // (app/host/formhandover.h).
    bool openWindow(const QString &formName, const QString &caption,
                    const HandOverStep &handOver = {});
    // Opens the slip print ("frmQ307003", which prints by itself), handing it the request.
    bool openSlipPrint(const PrintRequest &request, const QString &caption);
    // Runs a transfer dialog (the tax-invoice transfer) modally, handing it the request; reads
    // the lines again when it closes with Accepted (it wrote). False when the program has no
    // such window.
    bool openTransfer(const TransferRequest &request, const QString &formName,
                      const QString &caption);
    // Runs a dialog that writes the shown document's lines (the price dialog "frmViwUpr")
    // modally, handing it a value; reads the lines again when it closes with Accepted. False
    // when the program has no such window.
    bool openWriting(const QString &formName, const QString &caption, const HandOverStep &handOver);
    // Line remarks are stored exactly as typed (by default an apostrophe typed into a remark
    // becomes the full-width one).
    void setRemarksAsTyped(bool on) { m_remarksAsTyped = on; }
    // The lines' supply the kit shows (acalkumk, from the kind's amount column, unrounded; the
    // tax and total follow it by headerTotals; none for a kind without amounts) and
    // "dseq", a line's position in the current order. Windows call it once in their
    // constructor.
    void addLineTotals();

    // --- what the entry windows share about the current document
    // Whether the day's list holds a document.
    bool dayHasSlips() const;
    // Whether the shown document can be printed: a document with lines, everything saved
    // (false after the message). A window may ask for more.
    virtual bool documentPrintable();
    // Whether the shown document may be sent: one with a number and lines ("발송할 전표가
    // 선택되지 않았습니다" otherwise), everything saved (leaveAllowed).
    bool documentSendable();
    // The state of the current document (the kind's state column); empty without one.
    QString currentState() const;
    // The number the next document of the warehouse is expected to get: one more than the
    // highest of the day's list (of the whole day for kinds numbered without a warehouse).
    QString expectedNumber(const QString &scode) const;
    // A free header box (a contact, a place) writes `field` of the document it shows when it
    // is left, and only what the user typed into it since the document was shown: a value
    // the window put there (another customer's contact) or one left over from another document
    // is never written. Call once per box after it is made.
    void writeOnLeave(QLineEdit *box, const QString &field);
    // Writes a box of writeOnLeave that holds the user's typing now (closing the window with
    // the focus in it).
    void writeTypedBoxes();
    // Writes a box into the current header at once (pEditToMast); a refusal is shown. A window
    // that writes its header boxes only in some states, or guarded, overrides it and calls
    // this one.
    virtual void editToMast(const QString &field, QWidget *box);

    // --- the plumbing on the window's own datasets (app/kit/entryplumbing.h)
    // Flushes pending work of cdstDetail and cdstMast; false after showing a refusal. An action
    // that leaves the document calls leaveAllowed() instead.
    bool pDbSave();
    // Copies `box` into a header field (the field name in lower case) and posts the header.
    Result<void> pEditToMast(const QString &fieldName, QWidget *box);
    // Shows a total in `box` and stores it in the header (not posted); mode 0: `source` names
    // an aggregate of cdstDetail, mode 1: `source` is the number. A total the header cannot
    // hold is not stored, and the message says why.
    void pSumToEdit(QWidget *box, const QString &fieldName, const QString &source, int mode);
    // A lookup wrote into the current header: it is posted and applied at once with the
    // reaction guarded; a refusal is cancelled and shown.
    void postHeader();
    // The stored totals of the current header (0 without one) in edtKumk, edtVat, edtTkumk.
    void showStoredTotals();
    // The total box: the supply amount and tax as their boxes show them, added.
    void showWholeTotal();
    // The shown document stops being the subject of the header (a lookup chose the inputs of a
    // new one): its pending work is saved, its lines close and the total boxes show 0, so what
    // is shown never mixes two documents. False (after the message) when something stays
    // unsaved; the document then stays shown whole.
    bool closeShownDocument();
    // One line of cdstDetail (row index) as the links name it.
    SlipLineRef lineRef(int row) const;
    // Whether edtCustCode holds a code; otherwise says "거래처부터 선택해 주십시오." and puts the
    // focus there.
    bool customerChosen();
    // The payment ("결제조건", into stsetcon_stsecode and edtSetName) or delivery terms
    // ("인도조건", into stdelicon_stdecode and edtDeliname) lookup for the current header, which
    // is posted at once; an error is shown and answers false.
    bool pickTerms(Terms terms);
    // The refresh guard: while one lives, the header reaction does nothing.
    class RefreshGuard
    {
    public:
        explicit RefreshGuard(EntryForm &form)
            : m_form(form)
        {
            ++m_form.m_refreshBlocked;
        }
        ~RefreshGuard() { --m_form.m_refreshBlocked; }
        RefreshGuard(const RefreshGuard &) = delete;
        RefreshGuard &operator=(const RefreshGuard &) = delete;

    private:
        EntryForm &m_form;
    };

    void closeEvent(QCloseEvent *event) override;

private:
    void spedYYChange();
    // The load behind pMastOpen: false when the day was not shown (kept or none, said).
    bool loadDay();
    // The day and filter boxes show the shown document's again (a load that did not happen).
    void showShownDay();
    // A read of the day's list failed once the shown document was let go: nothing is shown and
    // nothing can be edited until a load succeeds; the message says so, with `reason`.
    void showNoDocument(const QString &reason);
    // A store or delete refused because the document on the server changed or is locked since
    // it was read (staleRow): says so (`refused`, the server's `reason`) and offers to read it
    // again ("다시 읽기"), which drops what was not stored; `choices` says what each answer does.
    void offerReadAgain(const QString &refused, const QString &reason, const QString &choices);
    // Whether every line of cdstDetail belongs to the header shown (the key the lines were
    // read for): lines are stored only with their own header's totals.
    bool linesBelongToShownHeader();
    void mastDataChange();
    // Reads the current header's lines (app/kit/entryform_load.cpp). Another document's lines
    // are read aside: when they cannot be read the list goes back to the document shown, whole,
    // and says so; a header whose lines were not shown before is left without lines, locked.
    // False when the lines of the current header were not read.
    bool openLines();
    // Reads the lines of the shown header again after they could not be read; false (after
    // saying why) while they still cannot.
    bool readUnreadLines();
    void detailAfterChange();
    bool storeDocument();
    void showSavedState();
    QString totalsRefusal();
    void detailFieldChange(const QString &field);
    bool newLineHasMaterial(ClientDataSet &lines);
    void mastAfterChange();
    void chooseLatestDay();
    void updateLock();
    void hookDayHandlers(bool on);
    Result<void> checkHeader() const;
    bool addKindAggregates();

    const SlipKind *m_kind;
    // The lists of terms the header's name boxes follow (EntryHeaderBuilder::terms): they name
    // the shown document's terms.
    ClientDataSet *m_setconList = nullptr;
    ClientDataSet *m_deliconList = nullptr;
    SlipLock m_lock;
    bool m_viewOnly = false;
    int m_refreshBlocked = 0;
    bool m_dayHooked = false;
    bool m_remarksAsTyped = false;
    bool m_openingAt = false;
    bool m_totalsChecking = false;   // pSumToEdit only checks the totals (totalsRefusal)
    int m_storing = 0;               // storeDocument posts the header: no store of its own
    int m_storeTries = 0;            // stores tried so far (one message per flush)
    QString m_totalsRefused;
    QStringList m_linesKey;       // the header key the lines were opened for
    bool m_linesUnread = false;   // the shown header's lines could not be read
    bool m_listUnread = false;    // the day's list could not be read: no document is shown
    // The boxes of writeOnLeave with their columns, and the header key they show.
    QList<std::pair<QLineEdit *, QString>> m_leaveBoxes;
    QStringList m_boxesKey;
    void leaveBox(QLineEdit *box, const QString &field);
    bool documentShown() const;
    QString headerText(const QString &column) const;
    // The lines grid shows each line's amount as its share (lineShares), so that the column
    // adds up to the supply amount in the total box.
    void showLineShares();
    // The shares the grid shows, made once per change of the lines or the header: a paint reads
    // a few rows, and the shares are a sum over every line.
    std::optional<QList<Decimal>> m_gridShares;
};

// The open entry window of a header table ("supmast") presses its insert action: the number of
// the document it added; nothing when no such window is open or it added nothing.
std::optional<QString> fMastInsert(FormHost &host, const QString &headerTable);

}   // namespace korvo
