#pragma once
// "문자보내기" of an entry window's partner pane as a test presses it: what the text-message
// window was handed while the boxes hold something else than the shown document.
#include "app/kit/partnerpane.h"
#include "app/messages/inpsms.h"
#include "platform/ui/msgbox.h"
#include "tests/support/entryaccess.h"
#include "tests/support/qstringprint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTimer>

#include <utility>

namespace korvo::test {

// Presses the pane's "문자보내기": the receiver the text-message window was handed (its name
// and the three parts of the number), empty when none opened (a message said why).
inline QStringList textMessageReceiver(PartnerPane &pane)
{
    QStringList shown;
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        if (auto *sms = dynamic_cast<TfrmInpSms *>(QApplication::activeModalWidget())) {
            shown = {sms->AdvEdit7->text(), sms->AdvEdit1->text(), sms->AdvEdit2->text(),
                     sms->AdvEdit3->text()};
            sms->close();
        }
    });
    answer.start(0);
    MsgBoxScript script;
    pane.AdvGlowButton2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
}

// "문자보내기" of window `w` pressed while its customer boxes and the pane's mobile box hold,
// in turn (set without their handlers): another customer's code, name and mobile number
// (`other`); nothing; the shown code with no number. Per case its name and the receiver.
inline QList<std::pair<QString, QStringList>>
textMessagesWhileBoxesHoldOthers(EntryForm &w, PartnerPane &pane,
                                 const std::pair<QString, QString> &other,
                                 const QString &otherMobile)
{
    using namespace Qt::StringLiterals;
    const EntryParts e = entry(w);
    const QString shownCode = e.edtCustCode->text();
    const struct
    {
        QString what, code, name, mobile;
    } cases[] = {
        {u"another customer"_s, other.first, other.second, otherMobile},
        {u"empty boxes"_s, QString(), QString(), QString()},
        {u"no number in the pane"_s, shownCode, QString(), QString()},
    };
    QList<std::pair<QString, QStringList>> got;
    for (const auto &c : cases) {
        {
            const QSignalBlocker code(e.edtCustCode), name(e.edtCustName), mobile(pane.edtChp);
            e.edtCustCode->setText(c.code);
            e.edtCustName->setText(c.name);
            pane.edtChp->setText(c.mobile);
        }
        got.append({c.what, textMessageReceiver(pane)});
    }
    return got;
}

}   // namespace korvo::test
