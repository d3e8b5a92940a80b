// The request-for-quotation window: its boxes and columns, the state of a request, the header
// boxes, the new request and the deletes.
#include "purchase/inpfav.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "app/kit/entryplumbing.h"
#include "app/kit/sliplink.h"
#include "app/kit/titledlg.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kUserCancelled = u"사용자가 작업을 취소하였습니다."_s;

}   // namespace

// The parent is set up for slip kind 7 first; then come the data set, the columns and the extra
// widgets, and the signals last. The connects read the widget pointers at once, so they have to
// stay after buildRequestUi().
TfrmInpFav::TfrmInpFav(AppContext &ctx, FormHost &host, QWidget *parent)
    : PurchaseForm(
        ctx, host, *slipKind(7), u"frmInpFav"_s,
        [] {
            PurchaseTexts t{
                u"견적의뢰서"_s, u"견적일자"_s,
                u"새로운 전표추가에는 창고코드가 필요합니다. \r\r창고을 선택하신후에 다시 작업해 주십시오!!"_s,
                u" 견적의뢰전표 제목 넣기"_s, u"견적의뢰전표 제목을 넣어주십시오. "_s};
            // Set by name after the list of texts, so the other members of PurchaseTexts keep
            // their defaults.
            t.withSupplier = false;
            return t;
        }(),
        parent)
{
    adoptDataSets({{&cdstAss, u"cdstAss"_s}});
    setLineColumns({quantityColumn(u"fdqty"_s, u"의뢰수량"_s, 80),
                    GridColumn(u"fdudate"_s, u"소요일자"_s, 80, Qt::AlignCenter)});
    dgrdExcute->setToolTip(u"삭제는 ' Ctrl + Del '  입니다."_s);
    btnMastInsert->setToolTip(u"창고를 선택한 후  전표추가를 눌러주세요."_s);
    // A request has no prices: the price and stock views of the frame are not its buttons.
    for (QPushButton *b : {tbtnCupr, btnViwCupr, btnViwio})
        b->hide();
    buildRequestUi();

    connect(edtTitle, &QLineEdit::editingFinished, this, &TfrmInpFav::edtTitleExit);
    connect(edtPlaceF, &QLineEdit::editingFinished, this,
            [this] { writeBox(u"fmplace"_s, edtPlaceF); });
    // The pairs hold addresses of the members; the widget pointer and the column name are copied
    // into locals because the lambda outlives the loop.
    for (auto [box, field] :
         {std::pair{&dpSdate, u"fmsdate"_s}, std::pair{&dpEdate, u"fmedate"_s}}) {
        MaskDateEdit *edit = *box;
        const QString column = field;
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, column] {
            // Only an empty date, which clears the column, or a full one of 8 characters is
            // written. A date broken off at 6 characters, say 202405, stays in the box and leaves
            // the request as it was.
            const QString ymd = edit->ymd();
            if (ymd.isEmpty() || ymd.size() == 8)
                writeBox(column, edit);
        });
    }
    connect(btnCustSel, &QPushButton::clicked, this, &TfrmInpFav::btnCustSelClick);
    connect(btnTnsF, &QPushButton::clicked, this, &TfrmInpFav::btnTnsFClick);
    connect(btnResult, &QPushButton::clicked, this, &TfrmInpFav::btnResultClick);
    connect(btnok, &QPushButton::clicked, this, &TfrmInpFav::btnokClick);
    connect(btnTnsSlip, &QPushButton::clicked, this, &TfrmInpFav::btnTnsSlipClick);
    connect(btnMovSub, &QPushButton::clicked, this, &TfrmInpFav::btnMovSubClick);
    connect(AdvGlowButton7, &QPushButton::clicked, this, &TfrmInpFav::AdvGlowButton7Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmInpFav::AdvGlowButton2Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { showPopup(plTns, false); });
    connect(btnTns1Close, &QPushButton::clicked, this, [this] { showPopup(plTns1, false); });
}

void TfrmInpFav::buildRequestUi()
{
    QWidget *p = AdvPanel36;
    edtTitle = makeNamed<QLineEdit>(p, u"edtTitle"_s);
    edtTitle->setMaxLength(40);
    edtPlaceF = makeNamed<QLineEdit>(p, u"edtPlaceF"_s);
    edtPlaceF->setMaxLength(40);
    dpSdate = makeNamed<MaskDateEdit>(p, u"dpSdate"_s);
    dpEdate = makeNamed<MaskDateEdit>(p, u"dpEdate"_s);
    DBGrid1 = makeNamed<DataGrid>(p, u"DBGrid1"_s);
    // The list shows cdstAss directly, so loading or closing that data set is what fills or
    // empties it.
    setupListGrid(DBGrid1,
                  {GridColumn(u"aeccode"_s, u"코드"_s, 50, Qt::AlignCenter),
                   GridColumn(u"cname"_s, u"거래처명"_s, 160)},
                  &cdstAss, ListSelection::Single);
    DBGrid1->setFixedHeight(84);
    DBGrid1->setMaximumWidth(320);   // the labels beside it keep their whole text
    btnCustSel = makeNamed<QPushButton>(p, u"btnCustSel"_s, u"거래처선택"_s);
    btnCustSel->setAutoDefault(false);
    laFAVchk = makeNamed<QLabel>(p, u"laFAVchk"_s);
    laAsschk = makeNamed<QLabel>(p, u"laAsschk"_s);
    laAsschk->setStyleSheet(u"color: green; font-weight: bold;"_s);
    laAsschk1 = makeNamed<QLabel>(p, u"laAsschk1"_s);
    laAsschk1->setStyleSheet(u"color: red;"_s);

    // The cells are fixed positions in the header's grid: columns 2 and 3 of rows 1 to 3, then
    // rows 5 and 6 over the full width. Row 4 is not used here; a box added to the grid elsewhere
    // must keep clear of these cells.
    QGridLayout *g = headerGrid();
    g->addWidget(new QLabel(u"의뢰제목"_s, p), 1, 2);
    g->addWidget(edtTitle, 1, 3);
    g->addWidget(new QLabel(u"납기일자"_s, p), 2, 2);
    g->addWidget(dpSdate, 2, 3);
    g->addWidget(new QLabel(u"마감일자"_s, p), 3, 2);
    g->addWidget(dpEdate, 3, 3);
    g->addWidget(new QLabel(u"납품장소"_s, p), 5, 0);
    g->addWidget(edtPlaceF, 5, 1, 1, 3);
    auto *recipients = new QHBoxLayout;
    recipients->addWidget(DBGrid1);
    auto *side = new QVBoxLayout;
    side->addWidget(btnCustSel);
    side->addWidget(laFAVchk);
    side->addWidget(laAsschk);
    side->addWidget(laAsschk1);
    side->addStretch();
    recipients->addLayout(side, 1);
    g->addWidget(new QLabel(u"발송거래처"_s, p), 6, 0);
    g->addLayout(recipients, 6, 1, 1, 3);

    AdvGlowButton7 = addToolButton(u"AdvGlowButton7"_s, u"견적의뢰서"_s);
    btnTnsSlip = addToolButton(u"btnTnsSlip"_s, u"발주서전송"_s);
    btnTnsF = addToolButton(u"btnTnsF"_s, u"의뢰발송"_s);
    btnMovSub = addToolButton(u"btnMovSub"_s, u"업체견적비교"_s);
    AdvGlowButton2 = addToolButton(u"AdvGlowButton2"_s, u"견적대비표"_s);
    // The two status buttons start hidden; applyLock() shows them once the request's state calls
    // for it.
    btnResult = makeNamed<QPushButton>(this, u"btnResult"_s, u"의뢰발송현황"_s);
    btnok = makeNamed<QPushButton>(this, u"btnok"_s, u"의뢰확인현황"_s);
    for (QPushButton *b : {btnResult, btnok}) {
        b->setAutoDefault(false);
        b->hide();
    }
    // Positions count from 0, so btnok lands right after btnResult. With another kind of layout in
    // pnlTotal the cast gives null, and both buttons stay children of the window without a place
    // in the bar.
    if (auto *bar = qobject_cast<QHBoxLayout *>(pnlTotal->layout())) {
        bar->insertWidget(2, btnResult);
        bar->insertWidget(3, btnok);
    }

    // buildPopup() sets the list and button pointers through its reference parameters;
    // AdvGlowButton3 and btnTns1Close exist only after these two calls.
    plTns = buildPopup(u"plTns"_s, u"발송 성공!"_s, sSend, u"발송 실패!"_s, Msend, AdvGlowButton3);
    plTns1 = buildPopup(u"plTns1"_s, u"의뢰 발송 거래처"_s, sOk, u"의뢰 확인 거래처"_s, sOk1,
                        btnTns1Close);
}

// A popup over the window: two captioned lists and "닫기".
QFrame *TfrmInpFav::buildPopup(const QString &name, const QString &leftCaption, QListWidget *&left,
                               const QString &rightCaption, QListWidget *&right,
                               QPushButton *&close)
{
    auto *frame = makeNamed<QFrame>(this, name);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    // The object names hang on the popup's name: "plTns" gets the first of each pair, any other
    // name the second. A third popup would therefore repeat the names of plTns1.
    left = makeNamed<QListWidget>(frame, name == u"plTns"_s ? u"sSend"_s : u"sOk"_s);
    right = makeNamed<QListWidget>(frame, name == u"plTns"_s ? u"Msend"_s : u"sOk1"_s);
    close =
        makeNamed<QPushButton>(frame, name == u"plTns"_s ? u"AdvGlowButton3"_s : u"btnTns1Close"_s,
                               u"닫기"_s);
    close->setAutoDefault(false);
    auto *g = new QGridLayout(frame);
    g->addWidget(new QLabel(leftCaption, frame), 0, 0);
    g->addWidget(new QLabel(rightCaption, frame), 0, 1);
    g->addWidget(left, 1, 0);
    g->addWidget(right, 1, 1);
    g->addWidget(close, 2, 1, Qt::AlignRight);
    // The frame is in no layout of the window, so it keeps this place and size and lies over
    // whatever is below it.
    frame->setGeometry(230, 260, 460, 220);
    frame->hide();
    return frame;
}

// Opens or closes one of the popups and blocks the window's toolbar, header and lines while it is
// open. The popup is a child of the window itself, not of a disabled panel, so its own button
// keeps working.
void TfrmInpFav::showPopup(QFrame *popup, bool on)
{
    pnlToolbar->setEnabled(!on);
    // Closing brings the header panel back only as far as the current lock allows; the toolbar and
    // the line grid are simply switched on again.
    AdvPanel36->setEnabled(!on && lock().header);
    dgrdExcute->setEnabled(!on);
    popup->setVisible(on);
    if (on) {
        popup->raise();
        // buildPopup() puts exactly one push button into the frame, so the search without a name
        // finds the close button.
        popup->findChild<QPushButton *>()->setFocus();
    }
}

// --- state

bool TfrmInpFav::hasHistory()
{
    // Read here, before the lock: a request counts as sent once a recipient was sent.
    loadRecipients();
    m_state = rfqState(recipients());
    // Tells afterHeaderReaction() that m_state already belongs to the request being shown, which
    // saves a second read of the recipients.
    m_stateRead = true;
    return m_state.sent;
}

SlipLock TfrmInpFav::stateLock(const SlipLockInput &input) const
{
    return requestLock(input);
}

// Turns a lock into enabled and visible widgets. It also reads m_state, so the state has to be
// current before the call; afterHeaderReaction() calls it again when it had to read the state
// late.
void TfrmInpFav::applyLock(const SlipLock &l)
{
    // The parent goes first, so that the settings below have the last word on widgets both of them
    // touch.
    PurchaseForm::applyLock(l);
    for (QWidget *w : std::initializer_list<QWidget *>{dpSdate, dpEdate, edtPlaceF, btnCustSel})
        w->setEnabled(l.headerBoxes);
    DBGrid1->setEnabled(l.header);
    // The title is written into a request: on a day without one there is nothing to title.
    edtTitle->setEnabled(l.header && dayHasSlips());
    for (QPushButton *b : {btnDelete, btnTnsItem})
        b->setEnabled(l.actions);
    // A sent request may still go to recipients that were not reached.
    btnTnsF->setEnabled(l.actions || (l.header && m_state.pending > 0));
    btnTnsSlip->setEnabled(l.transfer);
    btnMovSub->setEnabled(!viewOnly());
    btnViwRSlip->setEnabled(!viewOnly());
    // The status buttons need a request on the day, and either a sent one or a lock that allows
    // inserting but not the header. An unsent request with an open header shows neither button.
    const bool status = dayHasSlips() && (m_state.sent || (l.insert && !l.header));
    btnResult->setVisible(status);
    btnok->setVisible(status);
}

void TfrmInpFav::showHeader()
{
    PurchaseForm::showHeader();
    // The boxes are emptied before the test, so a day without requests does not keep the texts of
    // the one shown before. QLineEdit does not emit editingFinished for text set by code, so
    // filling the title and the place writes nothing back.
    for (QLineEdit *box : {edtTitle, edtPlaceF, static_cast<QLineEdit *>(dpSdate),
                           static_cast<QLineEdit *>(dpEdate)})
        box->clear();
    if (!dayHasSlips())
        return;
    edtTitle->setText(cdstMast.fieldByName(u"fmtitle"_s).asString());
    edtPlaceF->setText(cdstMast.fieldByName(u"fmplace"_s).asString());
    dpSdate->setYmd(cdstMast.fieldByName(u"fmsdate"_s).asString().trimmed());
    dpEdate->setYmd(cdstMast.fieldByName(u"fmedate"_s).asString().trimmed());
}

// Finishes the display after a header change: brings recipients and state up to date, then fills
// the labels from m_state. hasHistory() may have done the reading already, which m_stateRead
// tells.
void TfrmInpFav::afterHeaderReaction()
{
    PurchaseForm::afterHeaderReaction();
    if (!dayHasSlips()) {
        // Without a request the recipient list and the state are emptied, or the labels and the
        // list would still speak of an earlier one.
        cdstAss.close();
        m_state = {};
    } else if (!m_stateRead) {
        // View only or a closed date: the lock did not ask for the recipients.
        loadRecipients();
        m_state = rfqState(recipients());
        // The lock was applied with the old m_state, and the send and status buttons depend on it,
        // so it is applied once more.
        applyLock(lock());
    }
    // The flag holds for one header only; left set, it would make the next one skip its read and
    // show this one's state.
    m_stateRead = false;
    laAsschk->setText(m_state.laAsschk);
    laAsschk1->setText(m_state.laAsschk1);
    showRegistration();
}

// --- header boxes

void TfrmInpFav::writeBox(const QString &field, QWidget *box, bool sentToo)
{
    // The caller picks the lock that counts: by default headerBoxes, with sentToo the lock on the
    // header as a whole. Without a request on the day there is no row to write to.
    if (!dayHasSlips() || !(sentToo ? lock().header : lock().headerBoxes))
        return;
    RefreshGuard guard(*this);
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the lock test above replaces the parent's.
    EntryForm::editToMast(field, box);
}

void TfrmInpFav::edtTitleExit()
{
    if (!dayHasSlips() || !lock().header)
        return;
    // A title of blanks counts as empty. Nothing is written then, so the request keeps its stored
    // title while the focus goes back to the box.
    if (edtTitle->text().trimmed().isEmpty()) {
        showMessage(u"견적제목을 입력해 주십시오"_s);
        edtTitle->setFocus();
        return;
    }
    // The title stays editable after the send.
    writeBox(u"fmtitle"_s, edtTitle, true);
}

// --- new request

InsertResult TfrmInpFav::btnMastInsertClick()
{
    AppContext &ctx = context();
    const QString date = dayText();
    const QString scode = edtScode->text().trimmed();
    for (QLineEdit *box :
         {static_cast<QLineEdit *>(edtSetcon), static_cast<QLineEdit *>(edtDelicon), edtSetName,
          edtDeliname, edtPlaceF, edtTitle})
        box->clear();
    // An open but empty detail means that the current request has no lines yet; leaveAllowed()
    // decides whether it may be left like that. The empty result returned here and below means
    // that nothing was inserted.
    if (cdstDetail.isActive() && cdstDetail.isEmpty() && !leaveAllowed())
        return {};
    // Without dmBase1 the date cannot be checked, and the insert is refused just as for a closed
    // date.
    if (!ctx.dmBase1() || !ctx.dmBase1()->fSlipOpen(date)) {
        showMessage(u"마감일이전에는 전표의 추가가 불가합니다"_s);
        return {};
    }
    if (scode.isEmpty() || spedDD->text().trimmed().isEmpty()) {
        showMessage(m_texts.noWarehouse);
        return {};
    }
    // Month and day are padded to two digits: 2024, 3 and 5 read 2024.03.05. The number from
    // expectedNumber() serves the question only; the one stored is handed out by appendHeader().
    const QString question = u"창고 : "_s + edtSname->text() + u"를 "_s
                             + QString::number(spedYY->value()) + u"."_s
                             + QString::number(spedMM->value()).rightJustified(2, u'0') + u"."_s
                             + QString::number(spedDD->value()).rightJustified(2, u'0')
                             + u"일자에 "_s + expectedNumber(scode) + u"번 전표를 추가합니다"_s;
    if (fMsgBox(question, u"새로운 전표를 추가하시겠습니까?."_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        cdstMast.last();
        return {};
    }
    // The title first: a cancelled title leaves neither a header nor a used number.
    const std::optional<QString> asked =
        fHlpTitle(ctx, host(), {m_texts.titleCaption, m_texts.titleQuestion, u"제목"_s}, this);
    if (!asked) {
        dgrdExcute->setFocus();
        return {};
    }
    edtTitle->setText(*asked);
    // Taken back from the box, not from the answer, then trimmed and cut to the 40 characters the
    // box allows.
    const QString title = edtTitle->text().trimmed().left(40);
    const QString sname = edtSname->text();
    // The lambda fills the new header row once the number is drawn. It captures by reference, so
    // appendHeader() has to run it before returning, not keep it for later.
    const std::optional<QString> number =
        appendHeader(scode, date, [&](ClientDataSet &h, const QString &drawn) {
            h.fieldByName(u"member_mid"_s).setValue(ctx.signIn.gsMemberId);
            h.fieldByName(u"fmscode"_s).setValue(scode);
            h.fieldByName(u"fmdate"_s).setValue(date);
            h.fieldByName(u"fmno"_s).setValue(drawn);
            h.fieldByName(u"fmsucode"_s).setValue(u"##########"_s);
            h.fieldByName(u"fmchk"_s).setValue(u"1"_s);
            h.fieldByName(u"fmman"_s).setValue(ctx.signIn.gsUserName);
            h.fieldByName(u"fmtitle"_s).setValue(title);
            h.fieldByName(u"sname"_s).setValue(sname);
        });
    // No number means that no header was added, so the boxes are not filled for a request that
    // does not exist.
    if (!number)
        return {};
    edtNo->setText(*number);
    edtMan->setText(ctx.signIn.gsUserName);
    // Shows the title as it was stored, without outer blanks.
    edtTitle->setText(title);
    // The new header was given no dates, so dates left from the request shown before must go.
    dpSdate->clear();
    dpEdate->clear();
    dgrdExcute->setFocus();
    return {true, *number};
}

// --- deletes

bool TfrmInpFav::askDeleteDocument()
{
    if (fMsgBox(u"전표를 삭제하시겠습니까? "_s, u"전표삭제"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES) {
        // A refusal is reported here, so the caller needs only the false to stop.
        showMessage(kUserCancelled);
        return false;
    }
    return true;
}

bool TfrmInpFav::askDeleteLine(ClientDataSet &line)
{
    Q_UNUSED(line)
    if (fMsgBox(u"삭제하시겠습니까? "_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        showMessage(kUserCancelled);
        return false;
    }
    return true;
}

// The links that start from a request line (into purchase orders).
Result<void> TfrmInpFav::cleanLine(Connection &conn, const SlipLineRef &line)
{
    // The 7 is the slip kind the constructor passes to the parent; the two must stay the same, or
    // the links of another kind of slip would be looked up.
    return deleteLineLinks(conn, context().signIn.gsMemberId, 7, line, false, true);
}

// The recipients go with the request.
Result<void> TfrmInpFav::cleanDocument(Connection &conn, const QStringList &key)
{
    // The key must come in the order member, warehouse, date, number, since the values are bound
    // by position. All four are compared, which limits the delete to the recipients of this one
    // request.
    auto r = conn.exec(u"delete from assest where aefmid = $1 and aescode = $2 and aedate = $3 "
                       "and aeno = $4"_s,
                       {key.value(0), key.value(1), key.value(2), key.value(3)});
    // A failed delete goes back to the caller as an error; a request without recipients deletes no
    // rows and still counts as success.
    if (!r)
        return r.error();
    return {};
}

std::pair<QString, QString> TfrmInpFav::printQuestion() const
{
    // The question comes first and the caption second, in the same order as the texts of
    // fMsgBox().
    return {u"견적의뢰전표를 출력하시겠습니까??"_s, u"견적의뢰전표출력"_s};
}

}   // namespace korvo
