#pragma once
// "문자보내기" of an entry window's partner pane as a test presses it: what the text-message
// window was handed while the boxes hold something else than the shown document.
#include "app/kit/partnerpane.h"
#include "app/messages/inpsms.h"
#include "platform/ui/msgbox.h"
#include "tests/support/company.h"
#include "tests/support/entryaccess.h"
#include "tests/support/qstringprint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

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

// The shown document's customer and another one, each with its mobile number of record.
struct TextParties
{
    QString shownCode, shownName, shownMobile;
    QString otherCode, otherName, otherMobile;
};

// Stores both mobile numbers in the member's customers.
inline bool storeMobiles(Company &company, const TextParties &p)
{
    using namespace Qt::StringLiterals;
    return company.db.exec(u"update customer set csmshp = case ccode when $2 then $3 else $4 end "
                           "where member_mid = $1 and ccode in ($2, $5)"_s,
                           {company.mid, p.shownCode, p.shownMobile, p.otherMobile, p.otherCode});
}

// "문자보내기" of window `w`, which shows a document of `p.shownCode`, pressed while its
// customer boxes and the pane's mobile box hold, in turn (set without their handlers): the other
// customer's code, name and mobile number; nothing; the shown code with no number. Each time
// the text-message window is handed the shown customer's name and mobile number of record.
inline void expectTextMessagesToTheShownCustomer(EntryForm &w, PartnerPane &pane,
                                                 const TextParties &p)
{
    using namespace Qt::StringLiterals;
    const EntryParts e = entry(w);
    ASSERT_EQ(e.edtCustCode->text(), p.shownCode);
    const struct
    {
        const char *what;
        QString code, name, mobile;
    } cases[] = {
        {"another customer", p.otherCode, p.otherName, p.otherMobile},
        {"empty boxes", QString(), QString(), QString()},
        {"no number in the pane", p.shownCode, QString(), QString()},
    };
    const QStringList want = QStringList{p.shownName} + p.shownMobile.split(u'-');
    for (const auto &c : cases) {
        {
            const QSignalBlocker code(e.edtCustCode), name(e.edtCustName), mobile(pane.edtChp);
            e.edtCustCode->setText(c.code);
            e.edtCustName->setText(c.name);
            pane.edtChp->setText(c.mobile);
        }
        EXPECT_EQ(textMessageReceiver(pane), want) << c.what;
    }
}

}   // namespace korvo::test
