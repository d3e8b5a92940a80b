/*
 * Builds a sign-up dialog of three stacked pages: the terms, the entry form and a final
 * confirmation. The pages are created once and stay alive, so moving between them keeps what was
 * typed. The terms page opens the form only when all three consents are ticked. On the form, the
 * choice of business or person decides which number boxes are visible, and an event filter runs a
 * check as the user leaves certain boxes. Accepting, rejecting or closing the dialog ends in done,
 * which closes a connection that this window opened itself.
 */
#include "master/inpmem.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/entrywidgets.h"
#include "platform/ui/desktop.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The operator's texts shown on the terms page.
const QString kTerms =
    u"제1조 (목적)\n이 약관은 (주)제림(이하 \"회사\")이 제공하는 dud arudoz 서비스(이하 "
    u"\"서비스\")의 이용 조건과 절차, 회사와 회원의 권리와 의무를 정합니다.\n\n"
    u"제10조 (서비스의 요금)\n서비스는 유료이며, 회원은 회사가 정한 월사용료를 "
    u"납부합니다."_s;
const QString kPrivacyUse =
    u"수집 목적: 회원 관리, 서비스 제공, 요금 정산\n수집 항목: 아이디, 비밀번호, "
    u"상호명, 사업자번호, 성명, 주민번호, 주소, 연락처, E-mail, 핸드폰번호, "
    u"기타 선택 항목\n보유 기간: 회원탈퇴시까지"_s;
const QString kPrivacyPolicy =
    u"회사는 회원의 개인정보를 관련 법령에 따라 보호하며, 회원의 동의 없이 "
    u"제3자에게 제공하지 않습니다."_s;
const QString kConfirmNotice =
    u"가입하신 회원ID와 관리자ID, 비밀번호는 프로그램 로그인에 사용됩니다.\n"
    u"회원가입 후 프로그램을 재시작하여 관리자로 로그인 하세요."_s;

}   // namespace

TfrmInpMem::TfrmInpMem(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmInpMem"_s, u"dud arudoz - 회원가입"_s), parent)
{
    buildUi();
    connectEvents();
}

TfrmInpMem::~TfrmInpMem() = default;

void TfrmInpMem::buildUi()
{
    pages = makeNamed<QStackedWidget>(this, u"pages"_s);
    // QStackedWidget shows the first page added, so the terms come up first; later moves name the
    // page widget and not its index.
    pages->addWidget(buildTerms());
    pages->addWidget(buildEntry());
    pages->addWidget(buildConfirm());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(620, 600);
    installEnterAsTab(this);
}

QWidget *TfrmInpMem::buildTerms()
{
    pnlMain1 = makeNamed<QWidget>(this, u"pnlMain1"_s);
    auto text = [this](const QString &body) {
        auto *memo = new QPlainTextEdit(body, pnlMain1);
        memo->setReadOnly(true);
        return memo;
    };
    ckAgree1 = makeNamed<QCheckBox>(pnlMain1, u"ckAgree1"_s, u" 회원(서비스)약관에 동의합니다."_s);
    ckAgree2 =
        makeNamed<QCheckBox>(pnlMain1, u"ckAgree2"_s, u" 개인정보 수집.이용에 동의합니다."_s);
    ckAgree3 = makeNamed<QCheckBox>(pnlMain1, u"ckAgree3"_s, u" 개인정보 취급방침에 동의합니다."_s);
    ckAll = makeNamed<QCheckBox>(pnlMain1, u"ckAll"_s, u"전체 동의 체크"_s);
    btnConnect = makeNamed<QPushButton>(pnlMain1, u"btnConnect"_s, u"예. 동의합니다."_s);
    btnDisagree =
        makeNamed<QPushButton>(pnlMain1, u"btnDisagree"_s, u"아니오. 동의하지않습니다."_s);
    auto *layout = new QVBoxLayout(pnlMain1);
    layout->addWidget(text(kTerms), 2);
    layout->addWidget(ckAgree1);
    layout->addWidget(text(kPrivacyUse), 1);
    layout->addWidget(ckAgree2);
    layout->addWidget(text(kPrivacyPolicy), 1);
    layout->addWidget(ckAgree3);
    layout->addWidget(ckAll);
    auto *note = new QLabel(
        u"본 서비스는 유료이며 월사용료가 발생하니 약관의 10조 서비스의 요금을 확인하시기 "
        u"바랍니다.\n위의 회원약관/개인정보 수집.이용, 개인정보 취급방침에 동의 하십니까?"_s,
        pnlMain1);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnConnect);
    buttons->addWidget(btnDisagree);
    layout->addLayout(buttons);
    return pnlMain1;
}

// Works in two passes: the boxes are created first, through the line and masked helpers that set
// length, width and input mode, and are then placed in the form row by row. The form sits in a
// scroll area so that its more than thirty rows fit a dialog 600 pixels high.
QWidget *TfrmInpMem::buildEntry()
{
    pnlMain2 = makeNamed<QWidget>(this, u"pnlMain2"_s);
    auto *body = new QWidget;
    // length caps the number of characters. A width of 0 leaves the box free to stretch, a
    // positive one fixes it in pixels. hangul goes on to setHangulInput and is true for boxes such
    // as the name or the address, false for ids, numbers and mail.
    auto line = [body](const QString &name, int length, int width = 0, bool hangul = false) {
        auto *box = makeNamed<QLineEdit>(body, name);
        box->setMaxLength(length);
        if (width > 0)
            box->setFixedWidth(width);
        setHangulInput(box, hangul);
        return box;
    };
    auto masked = [&line](const QString &name) {
        QLineEdit *box = line(name, 10, 120);
        box->setEchoMode(QLineEdit::Password);
        return box;
    };
    auto tool = [body](const QString &name) { return helpButton(body, name); };
    edtMid = line(u"edtMid"_s, 10, 120);
    btnUseCheck = makeNamed<QPushButton>(body, u"btnUseCheck"_s, u"사용여부확인"_s);
    edtMpw = masked(u"edtMpw"_s);
    edtMpwC = masked(u"edtMpwC"_s);
    edtMmsid = line(u"edtMmsid"_s, 10, 120);
    edtMmspw = masked(u"edtMmspw"_s);
    edtMmspwC = masked(u"edtMmspwC"_s);
    for (QLineEdit *id : {edtMid, edtMmsid})
        setUpperCaseInput(id);
    rbtnJ = makeNamed<QRadioButton>(body, u"rbtnJ"_s, u"사업자"_s);
    rbtnP = makeNamed<QRadioButton>(body, u"rbtnP"_s, u"개인"_s);
    // rbtnJ, rbtnP and the two mail buttons share the parent body, and Qt makes radio buttons with
    // one parent exclude each other. The separate groups keep the mail choice from undoing the
    // business or person choice.
    auto *kind = new QButtonGroup(body);
    kind->addButton(rbtnJ);
    kind->addButton(rbtnP);
    // setChecked emits no clicked signal, so showKind does not run here; the start state, with
    // pnlPno hidden and the business labels, is set by hand below and must match this choice.
    rbtnJ->setChecked(true);
    lblNo = makeNamed<QLabel>(body, u"lblNo"_s, u"사업자번호"_s);
    lblName = makeNamed<QLabel>(body, u"lblName"_s, u"상 호 명"_s);
    pnlJno = makeNamed<QWidget>(body, u"pnlJno"_s);
    pnlPno = makeNamed<QWidget>(body, u"pnlPno"_s);
    edtJno1 = line(u"edtJno1"_s, 3, 50);
    edtJno2 = line(u"edtJno2"_s, 2, 40);
    edtJno3 = line(u"edtJno3"_s, 5, 70);
    edtPno1 = line(u"edtPno1"_s, 6, 80);
    edtPno2 = line(u"edtPno2"_s, 7, 90);
    edtPno2->setEchoMode(QLineEdit::Password);
    // Puts a dash before each box except the first, so edtJno1 to edtJno3 read as 3-2-5 characters
    // and edtPno1 and edtPno2 as 6-7.
    const auto dashed = [](QWidget *panel, const QList<QLineEdit *> &boxes) {
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < boxes.size(); ++i) {
            if (i > 0)
                row->addWidget(new QLabel(u"-"_s, panel));
            // The boxes were created on body. Moving them into the panel makes them appear and
            // vanish with it, which showKind relies on.
            boxes[i]->setParent(panel);
            row->addWidget(boxes[i]);
        }
        row->addStretch(1);
    };
    dashed(pnlJno, {edtJno1, edtJno2, edtJno3});
    dashed(pnlPno, {edtPno1, edtPno2});
    pnlPno->hide();
    edtName = line(u"edtName"_s, 40, 0, true);
    edtEname = line(u"edtEname"_s, 40);
    edtRno = line(u"edtRno"_s, 14, 140);
    edtOwner = line(u"edtOwner"_s, 20, 140, true);
    edtMan = line(u"edtMan"_s, 20, 140, true);
    // The address lookup fills the address; postal code and road address may also be typed.
    edtZipcode = line(u"edtZipcode"_s, 7, 80);
    sbtnZipcode = tool(u"sbtnZipcode"_s);
    edtAddr1 = line(u"edtAddr1"_s, 60, 0, true);
    edtAddr2 = line(u"edtAddr2"_s, 40, 0, true);
    edtAddr3 = line(u"edtAddr3"_s, 30);
    edtAddr3->setReadOnly(true);
    edtAddrOld1 = line(u"edtAddrOld1"_s, 60);
    edtAddrOld1->setReadOnly(true);
    edtAddrOld2 = line(u"edtAddrOld2"_s, 40);
    edtAddrOld2->setReadOnly(true);
    edtDDD = line(u"edtDDD"_s, 4, 60);
    edtTel = line(u"edtTel"_s, 10, 120);
    edtFaxDDD = line(u"edtFaxDDD"_s, 4, 60);
    edtFax = line(u"edtFax"_s, 10, 120);
    edtCtelDDD = line(u"edtCtelDDD"_s, 4, 60);
    edtCtel = line(u"edtCtel"_s, 10, 120);
    // Buttons and boxes are paired by position: ddd[1] is the fax button and hands edtFaxDDD to
    // dddClickBtn, so both lists must keep the same order. The buttons are locals, which is why
    // they are connected here and not in connectEvents.
    QList<QPushButton *> ddd{tool(u"sbtnDDD"_s), tool(u"sbtnFaxDDD"_s), tool(u"sbtnCtelDDD"_s)};
    const QList<QLineEdit *> dddBoxes{edtDDD, edtFaxDDD, edtCtelDDD};
    for (int i = 0; i < 3; ++i)
        connect(ddd[i], &QPushButton::clicked, this,
                [this, box = dddBoxes[i]] { dddClickBtn(box); });
    edtStatus = line(u"edtStatus"_s, 40, 0, true);
    edtItem = line(u"edtItem"_s, 20, 0, true);
    edtEmail = line(u"edtEmail"_s, 40);
    edtUrl = line(u"edtUrl"_s, 50);
    edtTname = line(u"edtTname"_s, 40, 160, true);
    edtTno = line(u"edtTno"_s, 10, 60);
    edtTno->setReadOnly(true);
    sbtnTax = tool(u"sbtnTax"_s);
    dtpEdate = makeNamed<QDateEdit>(body, u"dtpEdate"_s);
    dtpEdate->setCalendarPopup(true);
    dtpEdate->setDisplayFormat(u"yyyy.MM.dd"_s);
    dtpEdate->setDate(QDate::currentDate());
    cbCgroup = makeNamed<QComboBox>(body, u"cbCgroup"_s);
    cbArea = makeNamed<QComboBox>(body, u"cbArea"_s);
    cbIfield = makeNamed<QComboBox>(body, u"cbIfield"_s);
    cbIntrest = makeNamed<QComboBox>(body, u"cbIntrest"_s);
    // Entry 0 is a prompt and not an answer, here and in the next two boxes, so the real choices
    // start at index 1.
    cbIntrest->addItems({u"< 한가지만 선택해 주세요 >"_s, u"자재정보"_s, u"장비정보"_s,
                         u"업체정보"_s, u"입찰정보"_s, u"법률정보"_s, u"기타"_s});
    cbOpport = makeNamed<QComboBox>(body, u"cbOpport"_s);
    cbOpport->addItems({u"< 한가지만 선택해 주세요 >"_s, u"영업사원을 통해서"_s, u"홍보지를 보고"_s,
                        u"일간지나 잡지를 보고"_s, u"인터넷을 통해서"_s, u"TV광고를 보고"_s});
    cbComm = makeNamed<QComboBox>(body, u"cbComm"_s);
    cbComm->addItems({u"< 한가지만 선택해 주세요 >"_s, u"전용선"_s, u"ISDN"_s, u"ADSL"_s,
                      u"일반모뎀"_s, u"기타"_s});
    rbMailYes = makeNamed<QRadioButton>(body, u"rbMailYes"_s, u"수신"_s);
    rbMailNo = makeNamed<QRadioButton>(body, u"rbMailNo"_s, u"미수신"_s);
    auto *mail = new QButtonGroup(body);
    mail->addButton(rbMailYes);
    mail->addButton(rbMailNo);
    rbMailYes->setChecked(true);
    edtTman = line(u"edtTman"_s, 20, 140, true);
    edtTemail = line(u"edtTemail"_s, 40);
    edtThp = line(u"edtThp"_s, 13, 140);

    auto row = [](std::initializer_list<QWidget *> widgets) {
        auto *r = new QHBoxLayout;
        for (QWidget *w : widgets)
            r->addWidget(w);
        r->addStretch(1);
        return r;
    };
    // Required boxes have coloured labels.
    auto req = [body](const QString &text) {
        auto *label = new QLabel(text, body);
        label->setStyleSheet(u"color: #1f4fa0; font-weight: bold;"_s);
        return label;
    };
    auto *form = new QFormLayout(body);
    form->addRow(req(u"회 원 ID"_s), row({edtMid, btnUseCheck}));
    form->addRow(req(u"회원 비밀번호"_s), row({edtMpw, new QLabel(u"확인"_s, body), edtMpwC}));
    form->addRow(req(u"관리자 ID"_s), edtMmsid);
    form->addRow(req(u"관리자 비밀번호"_s),
                 row({edtMmspw, new QLabel(u"확인"_s, body), edtMmspwC}));
    form->addRow(u"구    분"_s, row({rbtnJ, rbtnP}));
    // Both number panels share one row. showKind shows one and hides the other, and lblNo changes
    // its text to suit, so the row needs no rebuilding.
    form->addRow(lblNo, row({pnlJno, pnlPno}));
    form->addRow(lblName, edtName);
    form->addRow(u"영 문 명"_s, edtEname);
    form->addRow(u"법인번호"_s, edtRno);
    form->addRow(req(u"대 표 자"_s), edtOwner);
    form->addRow(req(u"우편번호"_s), row({edtZipcode, sbtnZipcode}));
    form->addRow(u"주    소"_s, edtAddr1);
    form->addRow(req(u"하위주소"_s), edtAddr2);
    form->addRow(QString(), edtAddr3);
    form->addRow(u"구 주 소"_s, edtAddrOld1);
    form->addRow(QString(), edtAddrOld2);
    form->addRow(req(u"전화번호"_s), row({edtDDD, ddd[0], edtTel}));
    form->addRow(u"팩스번호"_s, row({edtFaxDDD, ddd[1], edtFax}));
    form->addRow(req(u"담 당 자"_s), edtMan);
    form->addRow(req(u"담당자전화"_s), row({edtCtelDDD, ddd[2], edtCtel}));
    form->addRow(u"업    태"_s, edtStatus);
    form->addRow(u"종    목"_s, edtItem);
    form->addRow(req(u"E - Mail"_s), edtEmail);
    form->addRow(u"홈페이지"_s, edtUrl);
    form->addRow(u"세 무 서"_s, row({edtTname, sbtnTax, edtTno}));
    form->addRow(u"설 립 일"_s, dtpEdate);
    form->addRow(u"업체분류"_s, cbCgroup);
    form->addRow(u"영업지역"_s, cbArea);
    form->addRow(u"관련분야"_s, cbIfield);
    form->addRow(req(u"계산서 담당자"_s), edtTman);
    form->addRow(req(u"계산서 E-mail"_s), edtTemail);
    form->addRow(req(u"계산서 전화번호"_s), edtThp);
    form->addRow(u"관심분야"_s, cbIntrest);
    form->addRow(u"방문계기"_s, cbOpport);
    form->addRow(u"통신방법"_s, cbComm);
    form->addRow(u"메일수신"_s, row({rbMailYes, rbMailNo}));

    auto *scroll = new QScrollArea(pnlMain2);
    // The form layout is already on body at this point. Qt asks for that order, since a layout
    // added after setWidget would leave the content invisible. setWidget also takes ownership of
    // body, which was created without a parent.
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    btnPrev = makeNamed<QPushButton>(pnlMain2, u"btnPrev"_s, u"<<  이  전"_s);
    btnOk = makeNamed<QPushButton>(pnlMain2, u"btnOk"_s, u"회원가입  >>"_s);
    btnExit = makeNamed<QPushButton>(pnlMain2, u"btnExit"_s, u"종  료"_s);
    auto *note = new QLabel(
        u"색깔있는 항목은 필수입력 항목입니다. 아이디와 비밀번호는 영문, 숫자 4~10자리로 "
        u"입력하세요. 회사 전화번호는 문자서비스의 발신번호가 됩니다."_s,
        pnlMain2);
    note->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPrev);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    auto *layout = new QVBoxLayout(pnlMain2);
    layout->addWidget(note);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    return pnlMain2;
}

QWidget *TfrmInpMem::buildConfirm()
{
    pnlMain3 = makeNamed<QWidget>(this, u"pnlMain3"_s);
    auto *memo = new QPlainTextEdit(kConfirmNotice, pnlMain3);
    memo->setReadOnly(true);
    ckConfirm =
        makeNamed<QCheckBox>(pnlMain3, u"ckConfirm"_s, u"본 내용을 확인 후 회원가입 합니다."_s);
    btnJoin = makeNamed<QPushButton>(pnlMain3, u"btnJoin"_s, u"회원가입"_s);
    btnJoinCancel = makeNamed<QPushButton>(pnlMain3, u"btnJoinCancel"_s, u"가입취소"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnJoin);
    buttons->addWidget(btnJoinCancel);
    auto *layout = new QVBoxLayout(pnlMain3);
    layout->addWidget(memo, 1);
    layout->addWidget(ckConfirm);
    layout->addLayout(buttons);
    return pnlMain3;
}

void TfrmInpMem::connectEvents()
{
    // The copy goes one way: ckAll sets or clears the three consents, but unticking one of them
    // later leaves ckAll as it is. btnConnectClick therefore looks at the three boxes and never at
    // ckAll.
    connect(ckAll, &QCheckBox::clicked, this, [this](bool on) {
        for (QCheckBox *b : {ckAgree1, ckAgree2, ckAgree3})
            b->setChecked(on);
    });
    connect(btnConnect, &QPushButton::clicked, this, &TfrmInpMem::btnConnectClick);
    connect(btnDisagree, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnUseCheck, &QPushButton::clicked, this, &TfrmInpMem::btnUseCheckClick);
    connect(btnPrev, &QPushButton::clicked, this, [this] { pages->setCurrentWidget(pnlMain1); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmInpMem::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnJoin, &QPushButton::clicked, this, &TfrmInpMem::btnJoinClick);
    connect(btnJoinCancel, &QPushButton::clicked, this, &TfrmInpMem::btnJoinCancelClick);
    connect(rbtnJ, &QRadioButton::clicked, this, &TfrmInpMem::rbtnJClick);
    connect(rbtnP, &QRadioButton::clicked, this, &TfrmInpMem::rbtnJClick);
    connect(sbtnZipcode, &QPushButton::clicked, this, &TfrmInpMem::dedtZipcodeClickBtn);
    connect(sbtnTax, &QPushButton::clicked, this, &TfrmInpMem::sbtnTaxClick);
    // Only these boxes are watched. Leaving one can run boxExit, and edtAddr2 is also watched for
    // gaining the focus. A further box that needs a check on leaving must be added to this list.
    for (QLineEdit *box : {edtMid, edtMmsid, edtMpw, edtMpwC, edtMmspw, edtMmspwC, edtJno3, edtPno2,
                           edtDDD, edtFaxDDD, edtCtelDDD, edtAddr2})
        box->installEventFilter(this);
}

bool TfrmInpMem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Opening a box's context menu or switching to another window also takes the focus away.
        // The user has not left the field then, so those two reasons run no check. A message box
        // that opens over the dialog falls under the second.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // Leaving a password for a button (a click) is not checked: the button decides.
            QWidget *next = QApplication::focusWidget();
            // Qt updates focusWidget() before it sends FocusOut, so next is already the widget
            // that gains the focus. It may be null, in which case the cast gives null and the box
            // is checked as usual.
            const bool toButton = qobject_cast<QPushButton *>(next) != nullptr;
            auto *box = qobject_cast<QLineEdit *>(watched);
            // Going from edtMpw to btnPrev skips the check, while going from edtMpw to edtMpwC, or
            // from edtMpwC to a button, runs it.
            if (box && !(toButton && (box == edtMpw || box == edtMmspw)))
                boxExit(box);
        }
    } else if (event->type() == QEvent::FocusIn && watched == edtAddr2) {
        // The filter sees the event before the box does, and a box reached by Tab selects its text
        // on focus. The zero timer waits until that is done; end(false) then drops the selection
        // and puts the cursor after the text, so typing adds to the address instead of replacing
        // it.
        QTimer::singleShot(0, edtAddr2, [box = edtAddr2] { box->end(false); });
    }
    // The filter only looks on: the event is passed along in each branch, so the box still does
    // its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void TfrmInpMem::btnConnectClick()
{
    if (!ckAgree1->isChecked() || !ckAgree2->isChecked() || !ckAgree3->isChecked()) {
        showMessage(u" 회원약관, 개인정보 수집.이용, 개인정보 취급방침에 동의하셔야만 회원 가입이 "
                    u"가능합니다. \r\r 각각의 \"동의합니다.\" 에 체크 후 작업하십시오. "_s);
        return;
    }
    // The page must be switched first, because a widget on a hidden page cannot take the keyboard
    // focus.
    pages->setCurrentWidget(pnlMain2);
    edtMid->setFocus();
}

void TfrmInpMem::rbtnJClick()
{
    showKind(rbtnJ->isChecked());
}

// Switches the form between a business and a person. The number boxes of the other kind are
// emptied, so that a value typed before the switch is not left in a box the user can no longer
// see. The name box is shared and keeps its text under the new label.
void TfrmInpMem::showKind(bool business)
{
    pnlJno->setVisible(business);
    pnlPno->setVisible(!business);
    lblNo->setText(business ? u"사업자번호"_s : u"주민번호"_s);
    lblName->setText(business ? u"상 호 명"_s : u"성    명"_s);
    edtRno->setEnabled(business);
    const QList<QLineEdit *> other = business
                                         ? QList<QLineEdit *>{edtPno1, edtPno2}
                                         : QList<QLineEdit *>{edtJno1, edtJno2, edtJno3, edtRno};
    for (QLineEdit *box : other)
        box->clear();
}

void TfrmInpMem::done(int result)
{
    // The connection to the new-member server was this window's own.
    if (m_connectedHere)
        m_host.SQLConnection().close();
    // Cleared so that a second call to done does not close a connection that was opened elsewhere
    // in the meantime.
    m_connectedHere = false;
    QDialog::done(result);
}

}   // namespace korvo
