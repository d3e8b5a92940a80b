/*
 * Builds and drives the window for editing a member's company record: boxes bound to cdstEnter,
 * plain boxes for ids and registration numbers, a stamp picture, and a panel for changing a
 * password. The constructor builds the widgets before connecting them, because connectEvents()
 * uses the pointers that buildUi() fills. Lookup buttons put their picks into the current
 * cdstEnter record. One password panel serves both the member and the master password, told apart
 * by m_pwMaster, and an accepted change is kept in m_pwKind, m_pwOld and m_pwNew.
 */
#include "master/inpremem.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/entrywidgets.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "master/admincheck.h"
#include "master/masterkit.h"
#include "master/memberrules.h"
#include "master/viwidm.h"
#include "platform/data/connection.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/desktop.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmInpReMem::TfrmInpReMem(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpReMem"_s, u"회원정보수정"_s), parent)
{
    adoptDataSets({{&cdstMember, u"cdstMember"_s},
                   {&cdstEnter, u"cdstEnter"_s},
                   {&cdstStamp, u"cdstStamp"_s}});
    buildUi();
    connectEvents();
}

TfrmInpReMem::~TfrmInpReMem() = default;

void TfrmInpReMem::buildUi()
{
    auto *scroll = new QScrollArea(this);
    // setWidget() takes ownership of the company panel, which buildCompany() creates without a
    // parent. With a resizable widget the form follows the width of the window and scrolls when it
    // is too tall.
    scroll->setWidget(buildCompany());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"저장/종료"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildPassPanel());
    // The stretch of 1 gives spare height to the scrolled form; the password panel above and the
    // button line below keep their own height, and the hidden panel takes no room.
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    resize(760, 720);
    installEnterAsTab(this);
}

QWidget *TfrmInpReMem::buildCompany()
{
    pnlMain = makeNamed<QWidget>(nullptr, u"pnlMain"_s);
    QWidget *p = pnlMain;
    // Makes a box tied to one field of cdstEnter. Fields filled by a lookup are made read-only, so
    // their text comes from the picked entry and not from typing.
    auto bound = [this, p](const QString &name, const QString &field, int length,
                           bool readOnly = false) {
        auto *box = makeNamed<DBEdit>(p, name);
        box->setDataField(&cdstEnter, field);
        box->setMaxLength(length);
        box->setReadOnly(readOnly);
        return box;
    };
    auto tool = [p](const QString &name) { return helpButton(p, name); };
    // Makes a box with no dataset field behind it, with Hangul input switched off. Whatever it
    // shows or collects has to be moved to and from the record by code.
    auto plain = [p](const QString &name, int length, int width) {
        auto *box = makeNamed<QLineEdit>(p, name);
        box->setMaxLength(length);
        box->setFixedWidth(width);
        setHangulInput(box, false);
        return box;
    };
    edtMid = plain(u"edtMid"_s, 10, 110);
    edtMid->setReadOnly(true);
    edtMmsid = plain(u"edtMmsid"_s, 10, 110);
    edtMmsid->setReadOnly(true);
    spedPw = makeNamed<QPushButton>(p, u"spedPw"_s, u"비밀번호변경"_s);
    spedPw2 = makeNamed<QPushButton>(p, u"spedPw2"_s, u"비밀번호변경"_s);
    rbtnJ = makeNamed<QRadioButton>(p, u"rbtnJ"_s, u"사업자"_s);
    rbtnP = makeNamed<QRadioButton>(p, u"rbtnP"_s, u"개인"_s);
    lblNo = makeNamed<QLabel>(p, u"lblNo"_s, u"사업자번호"_s);
    lblName = makeNamed<QLabel>(p, u"lblName"_s, u"상 호 명"_s);
    pnlJno = makeNamed<QWidget>(p, u"pnlJno"_s);
    // The business number is split into 3, 2 and 5 characters, 10 together; the personal number
    // below into 6 and 7, 13 together.
    edtJno1 = plain(u"edtJno1"_s, 3, 50);
    edtJno2 = plain(u"edtJno2"_s, 2, 40);
    edtJno3 = plain(u"edtJno3"_s, 5, 70);
    pnlPno = makeNamed<QWidget>(p, u"pnlPno"_s);
    edtPno1 = plain(u"edtPno1"_s, 6, 80);
    edtPno2 = plain(u"edtPno2"_s, 7, 90);
    // Puts the parts of one number on a panel with a dash between them, so a first flag skips the
    // dash before the first box. The boxes become children of the panel, and hiding or showing it
    // takes the whole number along.
    auto dashed = [](QWidget *panel, std::initializer_list<QLineEdit *> boxes) {
        auto *line = new QHBoxLayout(panel);
        line->setContentsMargins(0, 0, 0, 0);
        bool first = true;
        for (QLineEdit *box : boxes) {
            if (!first)
                line->addWidget(new QLabel(u"-"_s, panel));
            box->setParent(panel);
            line->addWidget(box);
            first = false;
        }
        line->addStretch(1);
    };
    dashed(pnlJno, {edtJno1, edtJno2, edtJno3});
    dashed(pnlPno, {edtPno1, edtPno2});
    dedtName = bound(u"dedtName"_s, u"ename"_s, 40);
    dedtEname = bound(u"dedtEname"_s, u"eename"_s, 40);
    dedtRno = bound(u"dedtRno"_s, u"erno"_s, 14);
    dedtOwner = bound(u"dedtOwner"_s, u"eowner"_s, 20);
    dedtMan = bound(u"dedtMan"_s, u"eman"_s, 20);
    // The postal code and the address lines other than dedtAddr2 are read-only and come from the
    // zip lookup; dedtAddr2 is the line the user types.
    dedtZCode = bound(u"dedtZCode"_s, u"ezipcode"_s, 7, true);
    sbtnZCode = tool(u"sbtnZCode"_s);
    dedtAddr1 = bound(u"dedtAddr1"_s, u"eaddr1"_s, 60, true);
    dedtAddr2 = bound(u"dedtAddr2"_s, u"eaddr2"_s, 40);
    dedtAddr3 = bound(u"dedtAddr3"_s, u"eaddr3"_s, 30, true);
    dedtAddrOld1 = bound(u"dedtAddrOld1"_s, u"eaddrold1"_s, 60, true);
    dedtAddrOld2 = bound(u"dedtAddrOld2"_s, u"eaddrold2"_s, 40, true);
    dedtDDD = bound(u"dedtDDD"_s, u"ddd_ddno"_s, 4, true);
    dedtTel = bound(u"dedtTel"_s, u"etel"_s, 10);
    dedtFaxDDD = bound(u"dedtFaxDDD"_s, u"ddd_ddno_efax"_s, 4, true);
    dedtFax = bound(u"dedtFax"_s, u"efax"_s, 10);
    dedtCtelDDD = bound(u"dedtCtelDDD"_s, u"ddd_ddno_ectel"_s, 4, true);
    dedtCtel = bound(u"dedtCtel"_s, u"ectel"_s, 10);
    // The order of these buttons matters: 0 is the phone, 1 the fax and 2 the contact's phone. The
    // form rows and the field table at the end of this method use the same indexes.
    QList<QPushButton *> dddButtons;
    for (const QString &name : {u"sbtnDDD"_s, u"sbtnFaxDDD"_s, u"sbtnCtelDDD"_s})
        dddButtons.append(tool(name));
    dedtStatus = bound(u"dedtStatus"_s, u"estatus"_s, 40);
    dedtItem = bound(u"dedtItem"_s, u"eitem"_s, 20);
    dedtEmail = bound(u"dedtEmail"_s, u"eemail"_s, 40);
    dedtUrl = bound(u"dedtUrl"_s, u"eurl"_s, 50);
    dedtTno = bound(u"dedtTno"_s, u"etno"_s, 10, true);
    dedtTname = bound(u"dedtTname"_s, u"etname"_s, 40);
    sbtnTax = tool(u"sbtnTax"_s);
    dedtEdate = bound(u"dedtEdate"_s, u"edate"_s, 10);
    dedtEdate->setDateMask(true);
    dedtTman = bound(u"dedtTman"_s, u"etman"_s, 20);
    dedtTemail = bound(u"dedtTemail"_s, u"etemail"_s, 40);
    dedtThp = bound(u"dedtThp"_s, u"ethp"_s, 13);
    cbCgroup = makeNamed<QComboBox>(p, u"cbCgroup"_s);
    cbArea = makeNamed<QComboBox>(p, u"cbArea"_s);
    cbIfield = makeNamed<QComboBox>(p, u"cbIfield"_s);
    rbMailYes = makeNamed<QRadioButton>(p, u"rbMailYes"_s, u"수신"_s);
    rbMailNo = makeNamed<QRadioButton>(p, u"rbMailNo"_s, u"미수신"_s);
    rbOpen = makeNamed<QRadioButton>(p, u"rbOpen"_s, u"공개"_s);
    rbClosed = makeNamed<QRadioButton>(p, u"rbClosed"_s, u"미공개"_s);
    for (auto pair :
         {std::pair{rbtnJ, rbtnP}, std::pair{rbMailYes, rbMailNo}, std::pair{rbOpen, rbClosed}}) {
        // Radio buttons under one parent exclude each other by default, so without a group for
        // each pair, choosing 수신 would clear 사업자 or 개인 as well.
        auto *group = new QButtonGroup(p);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }
    imgStamp = makeNamed<QLabel>(p, u"imgStamp"_s);
    imgStamp->setFixedSize(80, 80);
    imgStamp->setFrameShape(QFrame::Box);
    // Scales the picture to the 80 by 80 label whatever its own size; one that is not square is
    // stretched.
    imgStamp->setScaledContents(true);
    AdvGlowButton2 = makeNamed<QPushButton>(p, u"AdvGlowButton2"_s, u"도장등록"_s);
    AdvGlowButton2->setToolTip(u"세금계산서, 거래명세서에 출력하는 도장입니다."_s);
    AdvGlowButton3 = makeNamed<QPushButton>(p, u"AdvGlowButton3"_s, u"도장삭제"_s);

    // Lines up widgets from the left, with the stretch taking the rest. The layout has no parent
    // here; addRow() takes it over.
    auto row = [](std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        for (QWidget *w : widgets)
            line->addWidget(w);
        line->addStretch(1);
        return line;
    };
    for (DBEdit *box : {dedtZCode, dedtDDD, dedtFaxDDD, dedtCtelDDD, dedtTno})
        box->setFixedWidth(70);
    auto *form = new QFormLayout(p);
    form->addRow(u"회 원 ID"_s, row({edtMid, spedPw}));
    form->addRow(u"관리자ID"_s, row({edtMmsid, spedPw2}));
    form->addRow(u"구    분"_s, row({rbtnJ, rbtnP}));
    // Both number panels share this row, beside a label kept as a member so that its text can be
    // changed.
    form->addRow(lblNo, row({pnlJno, pnlPno}));
    form->addRow(lblName, dedtName);
    form->addRow(u"영 문 명"_s, dedtEname);
    form->addRow(u"법인번호"_s, dedtRno);
    form->addRow(u"대 표 자"_s, dedtOwner);
    form->addRow(u"담 당 자"_s, dedtMan);
    form->addRow(u"우편번호"_s, row({dedtZCode, sbtnZCode}));
    form->addRow(u"주    소"_s, dedtAddr1);
    form->addRow(QString(), dedtAddr2);
    form->addRow(QString(), dedtAddr3);
    form->addRow(u"구 주 소"_s, dedtAddrOld1);
    form->addRow(QString(), dedtAddrOld2);
    form->addRow(u"전화번호"_s, row({dedtDDD, dddButtons[0], dedtTel}));
    form->addRow(u"팩스번호"_s, row({dedtFaxDDD, dddButtons[1], dedtFax}));
    form->addRow(u"담당자전화"_s, row({dedtCtelDDD, dddButtons[2], dedtCtel}));
    form->addRow(u"업    태"_s, dedtStatus);
    form->addRow(u"종    목"_s, dedtItem);
    form->addRow(u"E - Mail"_s, dedtEmail);
    form->addRow(u"홈페이지"_s, dedtUrl);
    form->addRow(u"세 무 서"_s, row({dedtTno, dedtTname, sbtnTax}));
    form->addRow(u"설 립 일"_s, dedtEdate);
    form->addRow(u"업체분류"_s, cbCgroup);
    form->addRow(u"영업지역"_s, cbArea);
    form->addRow(u"관련분야"_s, cbIfield);
    form->addRow(u"계산서담당"_s, dedtTman);
    form->addRow(u"담당E-MAIL"_s, dedtTemail);
    form->addRow(u"담당전화"_s, dedtThp);
    form->addRow(u"메일수신"_s, row({rbMailYes, rbMailNo}));
    form->addRow(u"단가공개"_s, row({rbOpen, rbClosed}));
    form->addRow(u"도    장"_s, row({imgStamp, AdvGlowButton2, AdvGlowButton3}));
    for (QWidget *w : std::initializer_list<QWidget *>{dedtName, dedtOwner, dedtMan, dedtAddr2,
                                                       dedtStatus, dedtItem, dedtTname, dedtTman})
        setHangulInput(w, true);
    for (int i = 0; i < 3; ++i) {
        static const QString fields[] = {u"ddd_ddno"_s, u"ddd_ddno_efax"_s, u"ddd_ddno_ectel"_s};
        // The index is captured by value, so each button keeps its own field: button 1, the fax,
        // passes ddd_ddno_efax.
        connect(dddButtons[i], &QPushButton::clicked, this,
                [this, i] { DBAdvEditBtn1ClickBtn(fields[i]); });
    }
    return pnlMain;
}

QWidget *TfrmInpReMem::buildPassPanel()
{
    pnlPass = makeNamed<QGroupBox>(this, u"pnlPass"_s);
    auto masked = [this](const QString &name) {
        auto *box = makeNamed<QLineEdit>(pnlPass, name);
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(10);
        box->setFixedWidth(140);
        setHangulInput(box, false);
        return box;
    };
    edtPwOld = masked(u"edtPwOld"_s);
    edtPw = masked(u"edtPw"_s);
    edtPwC = masked(u"edtPwC"_s);
    BitBtn1 = makeNamed<QPushButton>(pnlPass, u"BitBtn1"_s, u"변경작업"_s);
    auto *form = new QFormLayout;
    form->addRow(u"기존 암호"_s, edtPwOld);
    form->addRow(u"새로운 암호"_s, edtPw);
    form->addRow(u"새로운 암호 확인"_s, edtPwC);
    auto *layout = new QHBoxLayout(pnlPass);
    layout->addLayout(form);
    layout->addWidget(BitBtn1, 0, Qt::AlignBottom);
    layout->addStretch(1);
    // Hidden until spedPwClick() opens it for one of the two passwords.
    pnlPass->hide();
    return pnlPass;
}

void TfrmInpReMem::connectEvents()
{
    // Both buttons open the same panel; the flag says whether the master password is meant.
    connect(spedPw, &QPushButton::clicked, this, [this] { spedPwClick(false); });
    connect(spedPw2, &QPushButton::clicked, this, [this] { spedPwClick(true); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmInpReMem::BitBtn1Click);
    // clicked comes from the user's action and not from setChecked(), so choosing a button in code
    // does not run rbtnJClick.
    connect(rbtnJ, &QRadioButton::clicked, this, &TfrmInpReMem::rbtnJClick);
    connect(rbtnP, &QRadioButton::clicked, this, &TfrmInpReMem::rbtnJClick);
    connect(sbtnZCode, &QPushButton::clicked, this, &TfrmInpReMem::dedtZCodeClickBtn);
    connect(sbtnTax, &QPushButton::clicked, this, &TfrmInpReMem::DBAdvEditBtn3ClickBtn);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmInpReMem::AdvGlowButton2Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmInpReMem::AdvGlowButton3Click);
    connect(bbtnClose, &QPushButton::clicked, this, &TfrmInpReMem::bbtnCloseClick);
    // The checks hang on leaving the last box of each number, when the earlier parts have normally
    // been typed.
    onBoxExit(edtJno3, [this] { edtJno3Exit(); });
    onBoxExit(edtPno2, [this] { edtPno2Exit(); });
    onBoxExit(edtPwOld, [this] { edtPwOldExit(); });
    onBoxExit(edtPwC, [this] { edtPwCExit(); });
    caretToEndOnFocus(dedtAddr2);
}

void TfrmInpReMem::spedPwClick(bool master)
{
    // Set before the panel is shown, because edtPwOldExit() and BitBtn1Click() choose the password
    // to check and the rule to apply by this flag.
    m_pwMaster = master;
    for (QLineEdit *box : {edtPwOld, edtPw, edtPwC})
        box->clear();
    pnlPass->setTitle(master ? u"관리자비밀번호변경"_s : u"회원비밀번호변경"_s);
    pnlPass->show();
    // The form is locked while the panel is open, which also keeps the other password button from
    // switching m_pwMaster halfway. BitBtn1Click() unlocks it when the panel closes.
    pnlMain->setEnabled(false);
    edtPwOld->setFocus();
}

void TfrmInpReMem::edtPwOldExit()
{
    const QString old = edtPwOld->text();
    // An empty box is let through so the user can leave it; BitBtn1Click() insists on the old
    // password later. A hidden panel means the focus left because the panel closed.
    if (old.isEmpty() || !pnlPass->isVisible())
        return;
    Connection &conn = m_host.SQLConnection();
    Result<bool> fits = false;
    // The master password has its own helper, while the member password is compared by a server
    // function whose boolean arrives as the text "t" or "f". Both end in one Result, so a failed
    // query is reported as an error and not as a wrong password.
    if (m_pwMaster) {
        fits = masterPasswordOk(conn, m_ctx.signIn.gsMemberId, old);
    } else {
        auto answer = conn.query(u"select korvo_member_password_fits($1, $2)"_s,
                                 {m_ctx.signIn.gsMemberId, old});
        fits =
            answer.ok() ? Result<bool>(answer->text(0, 0) == u"t"_s) : Result<bool>(answer.error());
    }
    if (!fits.ok()) {
        showError(fits.error().message);
        return;
    }
    if (fits.value())
        return;
    fMsgBox(m_pwMaster ? u"관리자 암호가 틀렸습니다."_s : u"회원 암호가 틀렸습니다."_s, u"확인"_s,
            MB_OK);
    edtPwOld->clear();
    // The focus change that led here is still under way, so setting the focus now could be undone
    // by it. A zero timer waits for the event loop, and naming the box as context drops the call
    // if the box is destroyed first.
    QTimer::singleShot(0, edtPwOld, [box = edtPwOld] { box->setFocus(); });
}

void TfrmInpReMem::edtPwCExit()
{
    // An empty confirmation is not yet a mismatch. A real one clears both new boxes, since either
    // may hold the typing error, and sends the focus back to the first.
    if (edtPwC->text().isEmpty() || edtPwC->text() == edtPw->text())
        return;
    fMsgBox(u"새로입력된 암호와 확인암호가 서로 틀립니다."_s, u"확인"_s, MB_OK);
    edtPw->clear();
    edtPwC->clear();
    QTimer::singleShot(0, edtPw, [box = edtPw] { box->setFocus(); });
}

void TfrmInpReMem::BitBtn1Click()
{
    const IdKind kind = m_pwMaster ? IdKind::Master : IdKind::Member;
    // Closes the panel and unlocks the form, which stays disabled when the window is view only.
    const auto back = [this] {
        pnlPass->hide();
        pnlMain->setEnabled(!m_viewOnly);
    };
    // With either new box empty the panel closes and no change is recorded. The later checks keep
    // it open so that the input can be corrected.
    if (edtPwC->text().isEmpty() || edtPw->text().isEmpty()) {
        fMsgBox(u"암호가 변경되지 않았습니다."_s, u"확인"_s, MB_OK);
        return back();
    }
    // The old password is required, and the new one follows the sign-up's rule.
    if (edtPwOld->text().isEmpty()) {
        fMsgBox(u"기존 암호를 입력해 주세요."_s, u"입력오류"_s, MB_OK);
        edtPwOld->setFocus();
        return;
    }
    // The rule depends on the kind, and is checked on the trimmed text because that is the form
    // kept below.
    if (const auto refused = passwordRefusal(kind, edtPwC->text().trimmed())) {
        fMsgBox(refused->text, refused->caption, MB_OK);
        edtPw->clear();
        edtPwC->clear();
        edtPw->setFocus();
        return;
    }
    // The confirmation is known to be filled here, so edtPwCExit() gets past its own test, shows
    // the mismatch message and clears both boxes.
    if (edtPwC->text() != edtPw->text())
        return edtPwCExit();
    // Nothing is sent to the server in this method; the accepted change is kept in these members.
    // The new password is kept trimmed, so " abc " becomes "abc", while the old one stays as
    // typed.
    m_pwKind = m_pwMaster ? u"master"_s : u"member"_s;
    m_pwOld = edtPwOld->text();
    m_pwNew = edtPwC->text().trimmed();
    // The texts were copied above, so the boxes can be emptied; no password stays in them when the
    // panel is hidden.
    for (QLineEdit *box : {edtPwOld, edtPw, edtPwC})
        box->clear();
    fMsgBox(u"암호가 변경되었습니다."_s, u"확인"_s, MB_OK);
    back();
}

void TfrmInpReMem::dedtZCodeClickBtn()
{
    if (m_viewOnly || !cdstEnter.isActive())
        return;
    // The lookup works on the cdstEnter record behind these boxes. They are read-only apart from
    // dedtAddr2, which is left for the rest of the address.
    startZipLookup(m_host, &cdstEnter,
                   {dedtZCode, dedtAddr1, dedtAddr2, dedtAddr3, dedtAddrOld1, dedtAddrOld2},
                   dedtAddr2);
}

void TfrmInpReMem::DBAdvEditBtn1ClickBtn(const QString &field)
{
    // A pick is written into the current record, so there must be one. The field name tells which
    // of the three area codes to fill.
    if (m_viewOnly || !cdstEnter.isActive() || cdstEnter.isEmpty())
        return;
    pickAreaCode(m_host, cdstEnter, field, this);
}

void TfrmInpReMem::DBAdvEditBtn3ClickBtn()
{
    if (m_viewOnly || !cdstEnter.isActive() || cdstEnter.isEmpty())
        return;
    HlpOneArgs args = lookupArgs(Lookup::TaxOffice, m_ctx.signIn);
    // The search starts from the tax office number already in the record.
    args.searchText = cdstEnter.fieldByName(u"etno"_s).asString();
    if (auto r = pickIntoRecord(m_ctx, m_host, args, cdstEnter,
                                {{u"tname"_s, u"etname"_s}, {u"tno1"_s, u"etno"_s}});
        !r.ok())
        showError(r.error().message);
}

void TfrmInpReMem::AdvGlowButton2Click()
{
    if (m_viewOnly)
        return;
    const QString file = QFileDialog::getOpenFileName(
        this, u"도장 이미지선택"_s, QString(),
        u"All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
        u"BMP Image File (*.bmp)"_s);
    // Cancelling the dialog gives an empty name, and the present stamp is then left alone.
    if (!file.isEmpty())
        spnphotoCanClose(file);
}

}   // namespace korvo
