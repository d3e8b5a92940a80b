/*
 * Asks for the master id and password in a modal dialog and ends with OK only when both fit. The
 * id is compared with the one kept in the sign-in data, while the password is checked over the
 * host's connection. The same two checks run when the user leaves a filled box, through
 * eventFilter, and again in btnOKClick, which alone accepts the dialog. pViwID wraps this into one
 * call with a yes or no answer.
 */
#include "master/viwidm.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "master/admincheck.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmViwIdM::TfrmViwIdM(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmViwIdM"_s, u"관리자 확인"_s), parent)
{
    buildUi();
    connect(btnOK, &QPushButton::clicked, this, &TfrmViwIdM::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmViwIdM::buildUi()
{
    edtID = makeNamed<QLineEdit>(this, u"edtID"_s);
    edtID->setMaxLength(10);
    setUpperCaseInput(edtID);
    edtPW = makeNamed<QLineEdit>(this, u"edtPW"_s);
    edtPW->setMaxLength(10);
    edtPW->setEchoMode(QLineEdit::Password);
    auto *note = makeNamed<QLabel>(this, u"lblNote"_s, u"※ 관리자만 수정이 가능합니다. ※"_s);
    note->setAlignment(Qt::AlignCenter);
    btnOK = makeNamed<QPushButton>(this, u"btnOK"_s, u"확   인"_s);
    btnCancel = makeNamed<QPushButton>(this, u"btnCancel"_s, u"취   소"_s);
    // In a QDialog an auto-default button is pressed by Enter; with that off, Enter stays free for
    // moving between the boxes.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(u"관리자ID"_s, edtID);
    form->addRow(u"관리자암호"_s, edtPW);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(300, 150)));

    edtID->installEventFilter(this);
    edtPW->installEventFilter(this);
    installEnterAsTab(this);
}

// With tell set, a wrong id is reported, then the box is emptied and takes the focus again for
// another try.
bool TfrmViwIdM::idFits(bool tell)
{
    if (masterIdMatches(edtID->text(), m_ctx.signIn.gsMasterUserId))
        return true;
    if (tell) {
        showMessage(u"관리자 아이디가 틀렸습니다."_s);
        edtID->clear();
        edtID->setFocus();
    }
    return false;
}

bool TfrmViwIdM::passwordFits(bool tell)
{
    auto fits =
        masterPasswordOk(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, edtPW->text().trimmed());
    // A check that could not be made says nothing about the password, so the error is shown
    // whatever tell is, and the typed text stays in the box.
    if (!fits.ok()) {
        showError(fits.error().message);
        return false;
    }
    if (fits.value())
        return true;
    if (tell) {
        showMessage(u"관리자 암호가 틀렸습니다."_s);
        edtPW->clear();
        edtPW->setFocus();
    }
    return false;
}

bool TfrmViwIdM::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == edtID || watched == edtPW)) {
        // Only the user leaving the box counts: not a message box taking the focus, and not a
        // move towards the cancel button.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool left = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                          || reason == Qt::MouseFocusReason;
        auto *edit = static_cast<QLineEdit *>(watched);
        if (left && !btnCancel->underMouse() && !edit->text().trimmed().isEmpty()) {
            // The checks may open a message box, which runs its own event loop, and the dialog can
            // be destroyed meanwhile. The pointer then turns null and the event ends here without
            // touching any member.
            QPointer<TfrmViwIdM> self(this);
            if (edit == edtID)
                idFits(true);
            else
                passwordFits(true);
            if (!self)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmViwIdM::btnOKClick()
{
    // OK with an empty box counts as cancelling: the dialog closes without a message.
    if (edtID->text().trimmed().isEmpty() || edtPW->text().trimmed().isEmpty()) {
        reject();
        return;
    }
    // The id goes first, so a wrong one costs no password check and the user sees one message at a
    // time.
    if (!idFits(true) || !passwordFits(true))
        return;
    accept();
}

bool pViwID(AppContext &ctx, FormHost &host, QWidget *parent)
{
    TfrmViwIdM dialog(ctx, host, parent);
    return dialog.exec() == QDialog::Accepted;
}

}   // namespace korvo
