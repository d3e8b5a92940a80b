/*
 * Runs a one-pick lookup in a single call and lets the user create a missing code without leaving
 * it. fHlpOne prepares the list and then blocks in pick; meanwhile sbtnInputClick can open the
 * input window, wait for it and read the list again. That window's name and factory are fields set
 * by prepare, which therefore has to come first.
 */
#include "app/lookups/hlpone.h"

#include "app/host/formhost.h"
#include "app/lookups/lookuptargets.h"   // findFormOrModule
#include "platform/ui/msgbox.h"

#include <QEventLoop>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmHlpOne::TfrmHlpOne(AppContext &ctx, FormHost &host, QWidget *parent)
    : HlpOneDialog(ctx, host, u"frmHlpOne"_s, parent)
{
    connect(sbtnInput, &QPushButton::clicked, this, &TfrmHlpOne::sbtnInputClick);
}

void TfrmHlpOne::sbtnInputClick()
{
    if (fMsgBox(u"새로운 코드를 추가 하시겠습니까?"_s, u"입력 화면을 실행합니다."_s,
                MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // An instance already open is closed first. Inside an MDI area the widget sits in a
    // QMdiSubWindow, so the wrapper is closed rather than its content.
    if (auto *open = qobject_cast<QWidget *>(findFormOrModule(gsInPutFormName))) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            sub->close();
        else
            open->close();
    }
    QWidget *form = gtInputFormClass ? gtInputFormClass(nullptr) : nullptr;
    if (!form)
        return;
    // Shown as a window of its own, modally, whatever it is inside the frame.
    goInputForm = form;
    form->hide();
    form->setParent(this, Qt::Window);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::ApplicationModal);
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        dialog->exec();
    } else {
        // A plain widget has no exec, so a local loop waits for its destruction. Closing it
        // deletes it only because of WA_DeleteOnClose above; without that attribute the loop would
        // not end.
        QEventLoop loop;
        connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
        form->show();
        loop.exec();
    }
    // The list now holds the new code.
    const QString index = cdstOne.indexFieldNames();
    cdstOne.close();
    (void)cdstOne.open();
    cdstOne.setIndexFieldNames(index);
    // Puts the cursor back at the typed text, now among the re-read rows.
    edtSearchChange();
}

LookupPick fHlpOne(AppContext &ctx, FormHost &host, const HlpOneArgs &args)
{
    // An empty result, the same as a cancel, so callers do not see an error.
    if (findFormOrModule(u"frmHlpOne"_s))
        return std::optional<LookupRow>();
    TfrmHlpOne dialog(ctx, host);
    if (auto prepared = dialog.prepare(host.sckiTotal(), u"dstpFind6"_s, args); !prepared)
        return prepared.error();
    return dialog.pick();
}

}   // namespace korvo
