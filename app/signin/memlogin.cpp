/*
 * Builds the sign-in dialog, hands the typed ids and passwords to a SignInFlow, and turns the
 * outcome into a dialog result or into cleared boxes and a new focus. The flow does the server
 * work; this code owns the widgets and what is remembered between runs. Ids are kept in the
 * registry store and the member password in the keyring. They are read once at construction and
 * written after a successful attempt, before the dialog closes, or erased when a box is unticked.
 */
#include "app/signin/memlogin.h"

#include "app/core/appcontext.h"
#include "app/core/signinkeyring.h"
#include "app/host/formhost.h"
#include "platform/os/inifile.h"
#include "platform/os/registrystore.h"
#include "platform/os/settings.h"
#include "platform/os/shellopen.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kRegistryKey = u"\\Software\\korvo"_s;

// Ids are typed in upper case, at most 10 characters.
QLineEdit *idEdit(QWidget *parent, const QString &name)
{
    auto *e = makeNamed<QLineEdit>(parent, name);
    e->setMaxLength(10);
    setUpperCaseInput(e);
    return e;
}

// Unlike idEdit(), this keeps the case as typed, because member passwords are case-sensitive.
QLineEdit *passwordEdit(QWidget *parent, const QString &name)
{
    auto *e = makeNamed<QLineEdit>(parent, name);
    e->setMaxLength(10);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

}   // namespace

TfrmMemLogin::TfrmMemLogin(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmMemLogin"_s, u"로그인"_s), parent)
    , m_settings(SignInSettings::load())
{
    setModal(true);
    rebuildFlow();
    buildUi();
    // This step and the next dereference the widgets, so both must follow buildUi().
    connectEvents();
    showRemembered();
}

TfrmMemLogin::~TfrmMemLogin() = default;

void TfrmMemLogin::rebuildFlow()
{
    // The flow takes settings and hooks by value, so a change to either reaches it only through a
    // new flow. The new one also records the present settings of m_base as those to go back to
    // before each attempt. A sign-in changes them, so call the setters before the first attempt.
    // References obtained from flow() earlier become invalid here.
    m_flow =
        std::make_unique<SignInFlow>(m_ctx, m_base, m_host.SQLConnection(), m_settings, m_hooks);
}

void TfrmMemLogin::setHooks(SignInHooks hooks)
{
    m_hooks = std::move(hooks);
    rebuildFlow();
}

void TfrmMemLogin::setSettings(const SignInSettings &settings)
{
    m_settings = settings;
    rebuildFlow();
    m_makerPhone->setText(settings.makerPhone);
}

void TfrmMemLogin::buildUi()
{
    // Home page and maker name come straight from the settings file, so setSettings() does not
    // change them; it refreshes only the phone label.
    const IniFile settings(settingsFilePath());
    m_homePage = settings.readString(u"maker"_s, u"homepage"_s);
    m_logo = makeNamed<QLabel>(this, u"imgLogo"_s, u"(주)제림"_s);
    QFont logoFont = m_logo->font();
    logoFont.setPointSize(logoFont.pointSize() + 8);
    logoFont.setBold(true);
    m_logo->setFont(logoFont);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_webAddress = makeNamed<QLabel>(this, u"pnlWebAddress"_s, m_homePage);
    m_webAddress->setCursor(Qt::PointingHandCursor);
    m_makerName = makeNamed<QLabel>(this, u"pnlMakerName"_s,
                                    settings.readString(u"maker"_s, u"name"_s, u"(주)제림"_s));
    m_makerPhone = makeNamed<QLabel>(this, u"pnlMakerPhone"_s, m_settings.makerPhone);

    edtMid = idEdit(this, u"edtMid"_s);
    edtMpw = passwordEdit(this, u"edtMpw"_s);
    edtPuid = idEdit(this, u"edtPuid"_s);
    edtPupw = passwordEdit(this, u"edtPupw"_s);
    ckRemember = makeNamed<QCheckBox>(this, u"ckRemember"_s, u"회원 아이디 / 비밀번호 저장"_s);
    ckRemember->setChecked(true);
    ckURemember = makeNamed<QCheckBox>(this, u"ckURemember"_s, u"사용자 아이디 저장"_s);
    ckURemember->setChecked(true);
    btnConnect = makeNamed<QPushButton>(this, u"btnConnect"_s, u"접속"_s);
    btnConnect->setAutoRepeat(true);
    // None of the three buttons is a default or auto-default one, so Enter in a text box presses
    // no button and is left to installEnterAsTab().
    btnConnect->setDefault(false);
    btnConnect->setAutoDefault(false);
    btnCancel = makeNamed<QPushButton>(this, u"btnCancel"_s, u"취소"_s);
    btnCancel->setAutoDefault(false);
    btnMem = makeNamed<QPushButton>(this, u"btnMem"_s, u"회원가입"_s);
    btnMem->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"회원 ID"_s, this), 0, 0);
    grid->addWidget(edtMid, 0, 1);
    grid->addWidget(new QLabel(u"비밀번호"_s, this), 1, 0);
    grid->addWidget(edtMpw, 1, 1);
    grid->addWidget(ckRemember, 2, 0, 1, 2);
    grid->addWidget(new QLabel(u"사용자 ID"_s, this), 3, 0);
    grid->addWidget(edtPuid, 3, 1);
    grid->addWidget(new QLabel(u"비밀번호"_s, this), 4, 0);
    grid->addWidget(edtPupw, 4, 1);
    grid->addWidget(ckURemember, 5, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnConnect);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnMem);
    auto *maker = new QHBoxLayout;
    maker->addWidget(m_makerName);
    maker->addStretch();
    maker->addWidget(m_makerPhone);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);
    layout->addWidget(m_webAddress, 0, Qt::AlignHCenter);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addLayout(maker);
    // As large as its contents and no larger: the window system draws no resize handle under it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(edtMid, edtMpw);
    setTabOrder(edtMpw, edtPuid);
    setTabOrder(edtPuid, edtPupw);
    // Creation order would put both check boxes between the user password and this button; the
    // call moves the button ahead of them.
    setTabOrder(edtPupw, btnConnect);
}

void TfrmMemLogin::connectEvents()
{
    connect(btnConnect, &QPushButton::clicked, this, &TfrmMemLogin::btnConnectClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmMemLogin::btnCancelClick);
    connect(btnMem, &QPushButton::clicked, this, &TfrmMemLogin::btnMemClick);
    // The signal is clicked rather than toggled because setChecked() does not emit it: ticking or
    // unticking a box from code erases nothing.
    connect(ckRemember, &QCheckBox::clicked, this, &TfrmMemLogin::ckRememberAnchorClick);
    connect(ckURemember, &QCheckBox::clicked, this, &TfrmMemLogin::ckURememberClick);
    m_logo->installEventFilter(this);
    m_webAddress->installEventFilter(this);
    installEnterAsTab(this);
}

bool TfrmMemLogin::eventFilter(QObject *watched, QEvent *event)
{
    // A QLabel has no clicked signal, so the release of a mouse button stands in for one.
    // Returning true keeps the event from the label.
    if ((watched == m_logo || watched == m_webAddress)
        && event->type() == QEvent::MouseButtonRelease) {
        openHomePage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmMemLogin::openHomePage()
{
    if (!m_homePage.isEmpty())
        ShellOpen::openUrl(m_homePage);
}

void TfrmMemLogin::showRemembered()
{
    RegistryStore registry;
    // When the store cannot be opened the boxes stay empty, and the focus starts at the member id.
    if (!registry.openKey(kRegistryKey))
        return;
    // The remembered member id is always shown; its password only when the keyring keeps it
    // (without a keyring the user types it, and the focus starts there).
    const QString id = registry.readString(u"ID"_s);
    if (!id.isEmpty()) {
        edtMid->setText(id);
        edtMpw->setText(signinkeyring::read(id));
    }
    const QString uid = registry.readString(u"UID"_s);
    if (!uid.isEmpty())
        edtPuid->setText(uid);
}

void TfrmMemLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmMemLogin::FormShow()
{
    // The first empty box in typing order gets the focus. With member id, member password and user
    // id remembered, that is the user password; with all four filled, it is the connect button.
    for (QLineEdit *e : {edtMid, edtMpw, edtPuid, edtPupw}) {
        if (e->text().isEmpty()) {
            e->setFocus();
            return;
        }
    }
    btnConnect->setFocus();
}

// Unticking a box forgets its values at once; ticking it keeps them from the next successful
// sign-in on, so an id or password the server refused is never remembered.
void TfrmMemLogin::ckRememberAnchorClick()
{
    if (!ckRemember->isChecked())
        rememberMember();
}

void TfrmMemLogin::ckURememberClick()
{
    if (!ckURemember->isChecked())
        rememberUser();
}

void TfrmMemLogin::rememberMember()
{
    RegistryStore registry;
    const QString id = edtMid->text();
    if (!registry.openKey(kRegistryKey))
        return;
    // The member password never goes into the registry file: the keyring keeps it when one
    // runs, otherwise only the id is remembered. An old value in the file is wiped.
    registry.writeString(u"PWD"_s, QString());
    // This must be read before ID is overwritten, since the earlier password is filed in the
    // keyring under the old id.
    const QString oldId = registry.readString(u"ID"_s);
    if (ckRemember->isChecked()) {
        registry.writeString(u"ID"_s, id);
        // If A1 was stored and B2 has now signed in, the entry of A1 is dropped before B2 is
        // written, so passwords of former members do not pile up.
        if (!oldId.isEmpty() && oldId != id)
            signinkeyring::remove(oldId);
        signinkeyring::write(id, edtMpw->text());
    } else {
        registry.writeString(u"ID"_s, QString());
        // The box may hold another id than the stored one, typed since, so the entries of both are
        // removed.
        signinkeyring::remove(oldId);
        signinkeyring::remove(id);
    }
}

void TfrmMemLogin::rememberUser()
{
    RegistryStore registry;
    if (!registry.openKey(kRegistryKey))
        return;
    // An empty UID is what showRemembered() takes as no user id kept.
    registry.writeString(u"UID"_s, ckURemember->isChecked() ? edtPuid->text() : QString());
}

void TfrmMemLogin::btnConnectClick()
{
    // The button repeats while held down and message boxes run their own event loop: one
    // attempt at a time.
    if (m_busy)
        return;
    m_busy = true;
    btnConnect->setEnabled(false);
    const SignInOutcome outcome =
        m_flow->attempt({edtMid->text(), edtMpw->text(), edtPuid->text(), edtPupw->text()});
    // Only what signed in is remembered (or forgotten, as the boxes say).
    if (outcome.result == SignInOutcome::SignedIn) {
        rememberMember();
        rememberUser();
    }
    // The button is enabled again before applyOutcome(), because a disabled widget cannot take the
    // focus that a LoginBox::Connect outcome gives it.
    btnConnect->setEnabled(true);
    m_busy = false;
    applyOutcome(outcome);
}

void TfrmMemLogin::btnMemClick()
{
    // The check's outcome takes the same path as a sign-in attempt; a SignUp result closes the
    // dialog with Yes.
    applyOutcome(m_flow->signUpCheck());
}

void TfrmMemLogin::btnCancelClick()
{
    done(Cancel);
}

void TfrmMemLogin::applyOutcome(const SignInOutcome &o)
{
    // Only Stay goes on past this switch; the other results close the dialog with the answer its
    // caller reads. A wrong member password, for instance, sets clearMpw and focus Mpw, so that
    // box is emptied and focused while the typed ids remain.
    switch (o.result) {
    case SignInOutcome::SignedIn:
        done(OK);
        return;
    case SignInOutcome::Cancel:
        done(Cancel);
        return;
    case SignInOutcome::SignUp:
        done(Yes);
        return;
    case SignInOutcome::Stay:
        break;
    }
    if (o.clearMid)
        edtMid->clear();
    if (o.clearMpw)
        edtMpw->clear();
    if (o.clearPuid)
        edtPuid->clear();
    if (o.clearPupw)
        edtPupw->clear();
    switch (o.focus) {
    case LoginBox::Mid:
        edtMid->setFocus();
        break;
    case LoginBox::Mpw:
        edtMpw->setFocus();
        break;
    case LoginBox::Puid:
        edtPuid->setFocus();
        break;
    case LoginBox::Pupw:
        edtPupw->setFocus();
        break;
    case LoginBox::Connect:
        btnConnect->setFocus();
        break;
    // None leaves the focus where it was.
    case LoginBox::None:
        break;
    }
}

}   // namespace korvo
