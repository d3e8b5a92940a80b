// The administrator check against the company's stored master password ("boss", kept as a
// hash of its upper-cased, trimmed text).
#include "app/print/printchoice.h"
#include "master/viwidm.h"
#include "platform/ui/msgbox.h"
#include "tests/master/master_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

TEST(ViwIdM, OkOnlyForTheMasterAsTheSignInTakesHim)
{
    struct Case
    {
        const char *typedId;   // typed into the upper-case box
        QString pw;
        bool accepted;
        QStringList shown;
    };
    const Case cases[] = {
        {"boss", u"boss"_s, true, {}},
        {" boss ", u"  BOSS "_s, true, {}},   // blanks around either, any letter case
        {"BOSS", u"BoSs"_s, true, {}},
        {"bos", u"boss"_s, false, {u"|관리자 아이디가 틀렸습니다."_s}},
        {"boss", u"bos"_s, false, {u"|관리자 암호가 틀렸습니다."_s}},
        {"", u"boss"_s, false, {}},   // a blank box ends the check without OK
        {"boss", u"   "_s, false, {}},
    };
    MasterFixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typedId);
        TfrmViwIdM dialog(f.company.ctx, f.host);
        QTest::keyClicks(dialog.edtID, QString::fromUtf8(c.typedId));
        dialog.edtPW->setText(c.pw);
        MsgBoxScript script;
        dialog.btnOKClick();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        QStringList shown;
        for (const ShownBox &box : script.shown())
            shown.append(u"|"_s + box.text);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(ViwIdM, MemberWithoutMasterIdHasNoAdministrator)
{
    MasterFixture f;
    f.company.ctx.signIn.gsMasterUserId.clear();
    TfrmViwIdM dialog(f.company.ctx, f.host);
    dialog.edtID->setText(u"BOSS"_s);
    dialog.edtPW->setText(u"boss"_s);
    MsgBoxScript script;
    dialog.btnOKClick();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// The users and member windows open only after the check (their FormCreate): a cancelled check
// opens nothing and says nothing more.
TEST(ViwIdM, ACancelledCheckOpensNoWindow)
{
    MasterFixture f;
    for (const QString &form : {u"frmInpPuser"_s, u"frmInpReMem"_s}) {
        SCOPED_TRACE(form.toStdString());
        bool asked = false;
        std::function<void()> cancel = [&asked, &cancel] {
            auto *dialog = qobject_cast<TfrmViwIdM *>(findOpenDialog(u"frmViwIdM"_s));
            if (!dialog) {
                QTimer::singleShot(0, qApp, cancel);   // not open yet
                return;
            }
            asked = true;
            dialog->btnCancel->click();
        };
        QTimer::singleShot(0, qApp, cancel);
        MsgBoxScript script;
        EXPECT_EQ(f.host.openForm(form, form), nullptr);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(script.texts().isEmpty());
        EXPECT_EQ(f.host.findForm(form), nullptr);
    }
}
