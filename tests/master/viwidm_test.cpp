// The administrator check against the company's stored master password ("boss", kept as a
// hash of its upper-cased, trimmed text).
#include "master/viwidm.h"
#include "tests/master/master_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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
        { "boss", u"boss"_s, true, {} },
        { " boss ", u"  BOSS "_s, true, {} },   // blanks around either, any letter case
        { "BOSS", u"BoSs"_s, true, {} },
        { "bos", u"boss"_s, false, { u"|관리자 아이디가 틀렸습니다."_s } },
        { "boss", u"bos"_s, false, { u"|관리자 암호가 틀렸습니다."_s } },
        { "", u"boss"_s, false, {} },   // a blank box ends the check without OK
        { "boss", u"   "_s, false, {} },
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
