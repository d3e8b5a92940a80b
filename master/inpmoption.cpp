/*
 * Runs the settings window: loads the member's row, shows it, and writes it back once an
 * administrator has been confirmed. FormCreate opens the data set, notes in m_rowFound whether the
 * row exists and fills the widgets. Leaving the id or password box triggers a check through the
 * event filter, and a right password enables grpxEday, which the save button later reads as
 * permission to save. Saving goes from the widgets to a form struct, a row struct, the data set
 * and the server, and last to the sign-in values.
 */
#include "master/inpmoption.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/host/formhost.h"
#include "master/admincheck.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kCheckCaption = u"입력 값 확인"_s;

}   // namespace

// The widgets must exist before connectEvents runs, because it connects their signals.
TfrmInpMoption::TfrmInpMoption(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpMoption"_s, u"환경설정"_s), parent)
    , cdstMoption(*new ClientDataSet(this))
{
    cdstMoption.setObjectName(u"cdstMoption"_s);
    buildUi();
    connectEvents();
}

TfrmInpMoption::~TfrmInpMoption() = default;

void TfrmInpMoption::buildUi()
{
    pnlLogin = makeNamed<QGroupBox>(this, u"pnlLogin"_s);
    edtSID = makeNamed<QLineEdit>(pnlLogin, u"edtSID"_s);
    edtSID->setMaxLength(10);
    setUpperCaseInput(edtSID);
    edtSPW = makeNamed<QLineEdit>(pnlLogin, u"edtSPW"_s);
    edtSPW->setMaxLength(10);
    edtSPW->setEchoMode(QLineEdit::Password);
    auto *login = new QHBoxLayout(pnlLogin);
    login->addWidget(new QLabel(u"관리자ID"_s, pnlLogin));
    login->addWidget(edtSID);
    login->addWidget(new QLabel(u"관리자암호"_s, pnlLogin));
    login->addWidget(edtSPW);

    grpxEday = makeNamed<QGroupBox>(this, u"grpxEday"_s);
    grpxEday->setLayout(new QVBoxLayout);
    grpxEday->layout()->addWidget(buildSettingsPanel());
    grpxEday->setEnabled(false);

    bbtnSave = makeNamed<QPushButton>(this, u"bbtnSave"_s, u"저장/종료"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbtnSave);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlLogin);
    layout->addWidget(grpxEday, 1);
    layout->addLayout(buttons);
    // The size is fixed from the size hint, so this has to come after the layouts are filled; the
    // width is at least 560.
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));

    edtSID->installEventFilter(this);
    edtSPW->installEventFilter(this);
    installEnterAsTab(this);
}

// Fills the grid from top to bottom; `row` is the next free line, and every block moves it on by
// one.
QWidget *TfrmInpMoption::buildSettingsPanel()
{
    auto *panel = new QWidget(grpxEday);
    auto *grid = new QGridLayout(panel);
    int row = 0;

    // The two release boxes share one place; the administrator sees one of them.
    chkFree = makeNamed<QCheckBox>(panel, u"chkFree"_s, u"마감일 해제"_s);
    lblFree = makeNamed<QLabel>(panel, u"lblFree"_s,
                                u"마감일을 해제하면 오늘 하루만 전체 작업을 할 수 있음."_s);
    chkxFree = makeNamed<QCheckBox>(panel, u"chkxFree"_s, u"마감일 지정"_s);
    lblxFree = makeNamed<QLabel>(panel, u"lblxFree"_s,
                                 u"마감일을 지정하면 원래의 마감 기간만을 체크합니다."_s);
    for (QWidget *w : {static_cast<QWidget *>(chkFree), static_cast<QWidget *>(lblFree),
                       static_cast<QWidget *>(chkxFree), static_cast<QWidget *>(lblxFree)})
        w->hide();
    grid->addWidget(chkFree, row, 0);
    grid->addWidget(chkxFree, row, 0);
    grid->addWidget(lblFree, row, 1, 1, 3);
    grid->addWidget(lblxFree, row, 1, 1, 3);
    ++row;

    edtEday = makeNamed<QSpinBox>(panel, u"edtEday"_s);
    edtEday->setRange(0, 31);
    grid->addWidget(new QLabel(u"마감일(0 = 매월 말일)"_s, panel), row, 0);
    grid->addWidget(edtEday, row, 1);
    grid->addWidget(new QLabel(u"일       예) 마감일 -> 25일. 당월분 : 전월 26일 ~ 당월 25일"_s,
                               panel),
                    row, 2, 1, 2);
    ++row;

    grid->addWidget(new QLabel(u"취급자재 단가명"_s, panel), row, 0, Qt::AlignTop);
    auto *names = new QGridLayout;
    for (int k = 0; k < 8; ++k) {
        AdvEdit[k] = makeNamed<QLineEdit>(panel, u"AdvEdit"_s + QString::number(k + 1));
        names->addWidget(AdvEdit[k], k / 4, k % 4);
    }
    grid->addLayout(names, row, 1, 1, 3);
    ++row;

    rdgUpr = makeNamed<QGroupBox>(panel, u"rdgUpr"_s, u"공시단가"_s);
    m_uprGroup = new QButtonGroup(this);
    auto *uprs = new QGridLayout(rdgUpr);
    for (int k = 0; k < 8; ++k) {
        rbtnUpr[k] = makeNamed<QRadioButton>(rdgUpr, u"rbtnUpr"_s + QString::number(k + 1));
        // The button id is the index 0 to 7, which is also the number stored as the default price,
        // so checkedId() needs no conversion.
        m_uprGroup->addButton(rbtnUpr[k], k);
        uprs->addWidget(rbtnUpr[k], k / 4, k % 4);
    }
    grid->addWidget(rdgUpr, row, 0, 1, 4);
    ++row;

    const QString sealHint = u"도장이미지 등록은 회원정보수정에서 할 수 있습니다."_s;
    // The buttons are handed back through references to the pointer members. Each pair gets its
    // own group box because Qt makes radio buttons with the same parent exclude one another; under
    // one parent the two pairs would become a single choice.
    auto sealPair = [&](const QString &label, const QString &prefix, QRadioButton *&print,
                        QRadioButton *&noPrint) {
        auto *box = makeNamed<QGroupBox>(panel, u"rdg"_s + prefix);
        print = makeNamed<QRadioButton>(box, u"rbtn"_s + prefix + u"Seal"_s, u"도장출력"_s);
        noPrint = makeNamed<QRadioButton>(box, u"rbtn"_s + prefix + u"NoSeal"_s, u"도장미출력"_s);
        print->setToolTip(sealHint);
        noPrint->setToolTip(sealHint);
        auto *l = new QHBoxLayout(box);
        l->addWidget(print);
        l->addWidget(noPrint);
        grid->addWidget(new QLabel(label, panel), row, 0);
        grid->addWidget(box, row, 1, 1, 3);
        ++row;
    };
    sealPair(u"세금계산서"_s, u"Tax"_s, rbtnTaxSeal, rbtnTaxNoSeal);
    sealPair(u"거래명세서"_s, u"Sup"_s, rbtnSupSeal, rbtnSupNoSeal);
    return panel;
}

void TfrmInpMoption::connectEvents()
{
    for (int k = 0; k < 8; ++k) {
        // Each default-price button carries the name of its price.
        connect(AdvEdit[k], &QLineEdit::textChanged, rbtnUpr[k], &QAbstractButton::setText);
    }
    connect(bbtnSave, &QPushButton::clicked, this, &TfrmInpMoption::bbtnSaveClick);
}

// The window comes up even when the query fails: the widgets then get the default form and the
// login panel stays off, so nothing can be unlocked or saved.
Result<void> TfrmInpMoption::FormCreate()
{
    const bool opened = fCdsOpen(&m_host.sckiTotal(), cdstMoption, u"dstpMoption"_s,
                                 u"select * from moption where member_mid = :mid "
                                 u"order by member_mid"_s,
                                 {u"mid"_s}, {FieldType::Text}, {m_ctx.signIn.gsMemberId}, {true});
    if (!opened)
        showError(cdstMoption.lastError().message);
    m_rowFound = opened && cdstMoption.locate(u"member_mid"_s, {m_ctx.signIn.gsMemberId});
    showForm(moptionFormFor(storedRow()));
    // Settings change only after the administrator check, a first setting included.
    grpxEday->setEnabled(false);
    pnlLogin->setEnabled(opened && m_host.menuTag(u"mitmConfig"_s) != 1);
    return {};
}

// Reads the record the data set stands on, so the cursor must be on the member's row whenever
// m_rowFound is true; the locate in FormCreate puts it there.
std::optional<MoptionRow> TfrmInpMoption::storedRow()
{
    if (!m_rowFound)
        return std::nullopt;
    MoptionRow row;
    auto text = [this](const QString &field) { return cdstMoption.fieldByName(field).asString(); };
    row.moeday = text(u"moeday"_s);
    row.mofree = text(u"mofree"_s);
    row.mupr = text(u"mupr"_s);
    row.mbchk = text(u"mbchk"_s);
    row.mbupr = text(u"mbupr"_s);
    row.motax = text(u"motax"_s);
    for (int k = 0; k < 8; ++k)
        row.meuprname[k] = text(u"meuprname"_s + QString::number(k + 1));
    return row;
}

void TfrmInpMoption::showForm(const MoptionForm &form)
{
    for (int k = 0; k < 8; ++k) {
        AdvEdit[k]->setText(form.names[k]);
        // textChanged is emitted only when the text really changes, so the captions are set here
        // as well and not left to the connection alone.
        rbtnUpr[k]->setText(form.names[k]);
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all eight are cleared. Otherwise a form with defaultUpr -1 would keep the earlier
    // choice.
    m_uprGroup->setExclusive(false);
    for (QRadioButton *b : rbtnUpr)
        b->setChecked(false);
    m_uprGroup->setExclusive(true);
    if (form.defaultUpr >= 0 && form.defaultUpr < 8)
        rbtnUpr[form.defaultUpr]->setChecked(true);
    rbtnTaxSeal->setChecked(form.taxSeal);
    rbtnTaxNoSeal->setChecked(!form.taxSeal);
    rbtnSupSeal->setChecked(form.slipSeal);
    rbtnSupNoSeal->setChecked(!form.slipSeal);
    // Text that is no number becomes 0, and the spin box keeps the value within its range, so "40"
    // would show as 31.
    edtEday->setValue(form.closeDay.toInt());
}

MoptionForm TfrmInpMoption::formShown() const
{
    MoptionForm form;
    for (int k = 0; k < 8; ++k)
        form.names[k] = AdvEdit[k]->text();
    // This is -1 when no button is checked, which moptionRowToStore takes as keeping the old
    // default price.
    form.defaultUpr = m_uprGroup->checkedId();
    form.taxSeal = rbtnTaxSeal->isChecked();
    form.slipSeal = rbtnSupSeal->isChecked();
    form.closeDay = edtEday->cleanText();
    // A hidden release box counts as unticked, so at most one of the two flags is true.
    form.releaseTicked = chkFree->isVisible() && chkFree->isChecked();
    form.restoreTicked = chkxFree->isVisible() && chkxFree->isChecked();
    return form;
}

// The login checks are skipped when the user is heading for the save button, so a locked window
// can be closed without first being told that the id is blank.
bool TfrmInpMoption::leavingTowardsSave() const
{
    return QApplication::focusWidget() == bbtnSave || bbtnSave->underMouse();
}

bool TfrmInpMoption::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == edtSID || watched == edtSPW)) {
        // The user leaving the box, not a message box taking the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool left = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                          || reason == Qt::MouseFocusReason;
        if (left && !leavingTowardsSave() && pnlLogin->isEnabled()) {
            // The exit handlers open message boxes, which run their own event loop, and the window
            // may be deleted meanwhile. The guarded pointer is then null, and the filter returns
            // without touching a member or the base class.
            QPointer<TfrmInpMoption> self(this);
            if (watched == edtSID)
                edtSIDExit();
            else
                edtSPWExit();
            if (!self)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Only compares the id with the sign-in's master id and unlocks nothing by itself. A wrong id is
// emptied, while a blank one is just asked for again.
void TfrmInpMoption::edtSIDExit()
{
    if (edtSID->text().trimmed().isEmpty()) {
        fMsgBox(u"관리자를 입력해야 수정할 수 있습니다."_s, kCheckCaption, MB_OK);
        edtSID->setFocus();
        return;
    }
    if (!masterIdMatches(edtSID->text(), m_ctx.signIn.gsMasterUserId)) {
        fMsgBox(u"관리자 ID가 틀립니다."_s, kCheckCaption, MB_OK);
        edtSID->clear();
        edtSID->setFocus();
    }
}

// Returns true only when the settings have been unlocked. The id is tested again because the user
// can reach the password without having corrected the id, and the password is checked over the
// database connection only after both boxes are filled and the id fits.
bool TfrmInpMoption::edtSPWExit()
{
    if (edtSPW->text().trimmed().isEmpty()) {
        fMsgBox(u"관리자 비밀번호를 입력하십시오."_s, kCheckCaption, MB_OK);
        edtSPW->setFocus();
        return false;
    }
    if (edtSID->text().trimmed().isEmpty()) {
        fMsgBox(u"관리자ID를 입력해 주세요"_s, kCheckCaption, MB_OK);
        edtSID->setFocus();
        return false;
    }
    if (!masterIdMatches(edtSID->text(), m_ctx.signIn.gsMasterUserId)) {
        fMsgBox(u"관리자 ID가 틀립니다."_s, kCheckCaption, MB_OK);
        edtSID->clear();
        edtSID->setFocus();
        return false;
    }
    auto fits =
        masterPasswordOk(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, edtSPW->text().trimmed());
    // A failed query is not a wrong password: the error is shown and the typed text stays, whereas
    // a wrong password is emptied.
    if (!fits.ok()) {
        showError(fits.error().message);
        return false;
    }
    if (!fits.value()) {
        fMsgBox(u"패스워드가 틀립니다."_s, kCheckCaption, MB_OK);
        edtSPW->clear();
        edtSPW->setFocus();
        return false;
    }
    grpxEday->setEnabled(true);
    // If the release day held in the sign-in is today, the administrator may take the release
    // back; on any other day the release itself is offered.
    const bool restore =
        releaseBoxFor(m_ctx.signIn.gsCloseFree, serverToday()) == ReleaseBox::Restore;
    chkFree->setVisible(!restore);
    lblFree->setVisible(!restore);
    chkxFree->setVisible(restore);
    lblxFree->setVisible(restore);
    return true;
}

// Gives the date as eight digits, year first, the form in which the release day is stored and
// compared. The data module is created on first need, and the date from the sign-in is used when
// the server gives no valid time.
QString TfrmInpMoption::serverToday()
{
    // Read anew: the program may have run past midnight since the sign-in.
    TdmBase1 *dm = m_ctx.dmBase1() ? m_ctx.dmBase1() : &m_ctx.createDmBase1();
    const QDateTime now = dm->fServerDateTime();
    return now.isValid() ? now.toString(u"yyyyMMdd"_s) : m_ctx.signIn.gsServerDate;
}

// In a locked window the button is a plain close. Answering anything but yes to the question also
// closes the window, and the edits are dropped.
void TfrmInpMoption::bbtnSaveClick()
{
    if (!grpxEday->isEnabled()) {
        closeMdiChild(this);
        return;
    }
    if (fMsgBox(u"저장하고 종료 하시겠습니까?"_s, u"종료"_s, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        closeMdiChild(this);
        return;
    }
    // The stored row goes in too, because the release day and the default price carry over from it
    // when the form sets neither.
    const MoptionRow row = moptionRowToStore(storedRow(), formShown(), serverToday());
    storeRow(row);
}

// Fills the record, posts it and then applies it to the server. A failure in either of the last
// two steps leaves the window open, and the sign-in values change only after the server has
// accepted the row.
void TfrmInpMoption::storeRow(const MoptionRow &row)
{
    // The row of an earlier try that the server refused is still here, pending.
    if (cdstMoption.locate(u"member_mid"_s, {m_ctx.signIn.gsMemberId})) {
        cdstMoption.edit();
    } else {
        cdstMoption.append();
        cdstMoption.fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
    }
    auto set = [this](const QString &field, const QString &value) {
        // An empty text is stored as null, not as an empty string.
        cdstMoption.fieldByName(field).setValue(value.isEmpty() ? QVariant() : QVariant(value));
    };
    set(u"motax"_s, row.motax);
    set(u"mofree"_s, row.mofree);
    cdstMoption.fieldByName(u"moeday"_s).setValue(row.moeday.toInt());
    set(u"mupr"_s, row.mupr);
    set(u"mbchk"_s, row.mbchk);
    set(u"mbupr"_s, row.mbupr);
    for (int k = 0; k < 8; ++k)
        set(u"meuprname"_s + QString::number(k + 1), row.meuprname[k]);
    auto posted = cdstMoption.post();
    if (!posted.ok()) {
        showError(posted.error().message);
        return;
    }
    // With no change to send, the window closes without a message and the sign-in values stay as
    // they are.
    if (cdstMoption.changeCount() > 0) {
        auto applied = cdstMoption.applyUpdates(-1);
        if (!applied.ok()) {
            // Nothing typed is lost: the window stays open with the change pending.
            showError(u"환경설정을 저장하지 못했습니다.\r"_s + applied.error().message);
            return;
        }
        m_rowFound = true;
        applyMoptionToSignIn(m_ctx.signIn, row);
        showMessage(u"변경된 환경이 저장되었습니다."_s);
    }
    closeMdiChild(this);
}

void TfrmInpMoption::closeEvent(QCloseEvent *event)
{
    cdstMoption.close();
    QWidget::closeEvent(event);
}

}   // namespace korvo
