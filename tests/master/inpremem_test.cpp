// The member details window on the local network: what it shows, the checks of "저장/종료",
// the registration number (valid, no other member's, followed by the central record), the
// password changes saved only with the rest, the seal's size limit and view only.
#include "master/inpremem.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/dbcontrols.h"
#include "tests/master/master_fixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;
using korvo::test::boxes;
using korvo::test::MasterFixture;

namespace {

// Gives a test a company whose stored details pass the window's checks, and a second session on
// the central database. The base class is built first, so company is ready when the constructor
// changes its rows, and it still exists when the destructor uses its id.
struct ReMemFixture : MasterFixture
{
    korvo::test::PgSession base{korvo::test::net().base};

    ReMemFixture()
    {
        // The starting row has a registration number, two complete phone numbers, a second address
        // line and an area, so a test that spoils part of it sees the message about that part.
        company.db.exec(u"update enter set egubn = '0', eno = '220-81-05122', ddd_ddno = '02', "
                        u"etel = '5551234', ddd_ddno_ectel = '02', ectel = '5554321', "
                        u"eaddr2 = '3층', area_acode = '05' where member_mid = $1"_s,
                        {company.mid});
        company.db.exec(u"update member set mmail = '1', mopen = '0' where mid = $1"_s,
                        {company.mid});
        // Points the window's central-record work at the same database that base reads, so a test
        // can look there for what a save wrote.
        company.ctx.signIn.gsBaseDbAddress = korvo::test::net().base;
    }
    // A save leaves a row for this member in the central database, outside the company's own
    // tables, so it is removed here.
    ~ReMemFixture() { base.exec(u"delete from enter where member_mid = $1"_s, {company.mid}); }

    TfrmInpReMem *open()
    {
        // As the window is once the administrator check passed.
        auto *w = new TfrmInpReMem(company.ctx, host);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. After a
        // failed load the window is still shown and returned.
        EXPECT_TRUE(w->load().ok());
        w->show();
        return w;
    }
    // Takes the first row of the result. With no rows it gives an empty string, so the comparison
    // in the test fails instead of reading past the end.
    QString value(const QString &sql) { return column(sql).value(0); }
};

// A JPEG picture padded to exactly `size` bytes.
QString jpegOfSize(const QTemporaryDir &dir, qint64 size)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // Zero bytes after the end of the JPEG data do not stop the picture from being decoded. The
    // size must be at least the encoded length: a smaller one adds no padding, and the file comes
    // out longer than asked.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    // The size is part of the name, so two files made in one directory do not overwrite each
    // other.
    const QString path = dir.filePath(u"seal%1.jpg"_s.arg(size));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The QFile destructor flushes and closes the file as the function returns, so the caller
    // finds the full length on disk.
    file.write(bytes);
    return path;
}

}   // namespace

TEST(InpReMem, ShowsTheRecordsAndSavesWithTheCentralRecord)
{
    ReMemFixture f;
    MsgBoxScript script;
    TfrmInpReMem *w = f.open();
    EXPECT_EQ(w->edtMid->text(), f.company.mid);
    EXPECT_EQ(w->edtMmsid->text(), u"BOSS"_s);
    // The stored 220-81-05122 is split at its dashes into 220, 81 and 05122, which join to
    // 2208105122.
    EXPECT_EQ(w->edtJno1->text() + w->edtJno2->text() + w->edtJno3->text(), u"2208105122"_s);
    EXPECT_TRUE(w->rbtnJ->isChecked());
    // The flags are easy to read the wrong way round: mmail '1' means no mail, and mopen '0' means
    // open.
    EXPECT_TRUE(w->rbMailNo->isChecked());
    EXPECT_TRUE(w->rbOpen->isChecked());
    EXPECT_EQ(w->cbArea->currentText(), u"05. 충청"_s);

    // Another member's number is refused when its boxes are left.
    ASSERT_TRUE(
        f.base.exec(u"insert into member(mid, mchk) values ($1, '0') on conflict do nothing"_s,
                    {u"ZZOTHER1"_s}));
    // The other owner is put in the central database, so the refusal shows that the number is
    // looked up there. The conflict clause tolerates a row left by an interrupted run.
    ASSERT_TRUE(f.base.exec(u"insert into enter(member_mid, ecode, eno) values ($1, '00', "
                            u"'314-86-07129') on conflict do nothing"_s,
                            {u"ZZOTHER1"_s}));
    w->edtJno1->setText(u"314"_s);
    w->edtJno2->setText(u"86"_s);
    w->edtJno3->setText(u"07129"_s);
    w->edtJno3Exit();
    EXPECT_EQ(boxes(script), QStringList{u"|이미 등록된 사업자등록번호 입니다."_s});
    EXPECT_TRUE(w->edtJno1->text().isEmpty());
    script.clear();
    // A wrong one too.
    w->edtJno1->setText(u"220"_s);
    w->edtJno2->setText(u"81"_s);
    w->edtJno3->setText(u"05123"_s);
    // One digit away from the valid 220-81-05122. Weighting the first nine digits by 1, 3, 7, 1,
    // 3, 7, 1, 3, 5 gives 37, and the tens of the last product (2 x 5 = 10) add 1. The check digit
    // takes 38 up to 40, so 2 is right and 3 is refused.
    w->edtJno3Exit();
    EXPECT_EQ(boxes(script), QStringList{u"|사업자등록번호가 틀렸습니다."_s});
    script.clear();

    // A new valid number, a new class and the mail answer: saved, and the central record follows.
    w->edtJno1->setText(u"314"_s);
    w->edtJno2->setText(u"86"_s);
    w->edtJno3->setText(u"07129"_s);
    // Frees 314-86-07129, the number refused above, so that the save can take it.
    f.base.exec(u"delete from enter where member_mid = 'ZZOTHER1'"_s);
    f.base.exec(u"delete from member where mid = 'ZZOTHER1'"_s);
    w->cbCgroup->setCurrentIndex(w->cbCgroup->findData(u"02"_s));
    w->rbMailYes->setChecked(true);
    // The answer is queued before the click, because the click itself shows the question and then
    // goes on with the save.
    script.answer(IDYES);
    w->bbtnCloseClick();
    EXPECT_EQ(boxes(script), QStringList({u"종료|저장하고 종료 하시겠습니까?"_s,
                                          u"회원정보 수정|회원정보가 수정되었습니다."_s}));
    EXPECT_EQ(f.value(u"select eno || '|' || cgroup_cgcode || '|' || area_acode from enter "
                      u"where member_mid = $1"_s),
              u"314-86-07129|02|05"_s);
    // Choosing mail clears the flag: '1' becomes null or empty, which coalesce makes the same.
    // mopen was not touched and keeps its '0'.
    EXPECT_EQ(f.value(u"select coalesce(mmail, '') || '|' || mopen from member where mid = $1"_s),
              u"|0"_s);
    EXPECT_EQ(f.base.value(u"select eno || '|' || ename from enter where member_mid = $1"_s,
                           {f.company.mid}),
              u"314-86-07129|시험건자재"_s);
}

// Each case spoils the stored row, opens the window on it and tries to save. Exactly one box is
// expected, so the save stops at the first failed check and does not reach the question about
// saving.
TEST(InpReMem, SaveChecksInOrder)
{
    struct Case
    {
        QString update;   // of the company row before opening
        QString shown;
    };
    // The first row breaks two rules, repeated digits and a missing area code, and only the first
    // is reported, which fixes their order. The last two write the area code into the number, as
    // in 025551234, so the number check passes and the empty area code is what gets reported.
    const Case cases[] = {
        {u"etel = '1111111', ddd_ddno = ''"_s,
         u"|발신번호가 올바르지 않은 전화번호입니다.(연속된 숫자 오류)"_s},
        {u"ectel = '55a4321'"_s,
         u"|발신번호가 올바르지 않은 전화번호입니다.(숫자이외의 문자 오류)"_s},
        {u"eaddr2 = ''"_s, u"입력오류|하위주소를 입력해 주십시오."_s},
        {u"ddd_ddno = '', etel = '025551234'"_s, u"입력오류|국번이나 전화번호를 입력하세요"_s},
        {u"ddd_ddno_ectel = '', ectel = '025554321'"_s,
         u"입력오류|국번이나 담당자전화를 입력하세요"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.update));
        // A new fixture for each case puts the row back to its passing state. The update below has
        // to come before open(), which loads the row.
        ReMemFixture f;
        ASSERT_TRUE(
            f.company.db.exec(u"update enter set "_s + c.update + u" where member_mid = $1"_s,
                              {f.company.mid}));
        MsgBoxScript script;
        TfrmInpReMem *w = f.open();
        w->bbtnCloseClick();
        EXPECT_EQ(boxes(script), QStringList{c.shown});
        w->close();
    }
}

TEST(InpReMem, PasswordsChangeOnlyWithTheSave)
{
    ReMemFixture f;
    MsgBoxScript script;
    TfrmInpReMem *w = f.open();

    // false starts a change of the member password; true, further down, one of the master
    // password. The main panel stays locked until the change is accepted.
    w->spedPwClick(false);
    EXPECT_FALSE(w->pnlMain->isEnabled());
    w->edtPwOld->setText(u"wrong"_s);
    w->edtPwOldExit();
    EXPECT_EQ(boxes(script), QStringList{u"확인|회원 암호가 틀렸습니다."_s});
    EXPECT_TRUE(w->edtPwOld->text().isEmpty());
    script.clear();
    // The old password is required; the new one follows the sign-up's rule.
    w->edtPw->setText(u"New9"_s);
    w->edtPwC->setText(u"New9"_s);
    // The wrong old password was emptied when its box was left, so it is reported as missing even
    // though the new pair matches.
    w->BitBtn1Click();
    EXPECT_EQ(boxes(script), QStringList{u"입력오류|기존 암호를 입력해 주세요."_s});
    script.clear();
    w->edtPwOld->setText(u"Secret1"_s);
    w->edtPwOldExit();
    w->edtPw->setText(u"ab"_s);
    w->edtPwC->setText(u"ab"_s);
    w->BitBtn1Click();
    EXPECT_EQ(boxes(script),
              QStringList{u"자릿수 오류|회원 비밀번호는 4자리이상 입력해야 합니다."_s});
    script.clear();
    w->edtPw->setText(u"New9"_s);
    w->edtPwC->setText(u"New9"_s);
    w->BitBtn1Click();
    EXPECT_EQ(boxes(script), QStringList{u"확인|암호가 변경되었습니다."_s});
    EXPECT_TRUE(w->pnlMain->isEnabled());
    // The message already says the password has changed, but the window only holds it as a pending
    // change until the save.
    EXPECT_EQ(w->pendingPasswordKind(), u"member"_s);
    EXPECT_EQ(f.value(
                  u"select korvo_password_fits('Secret1', mpw)::text from member where mid = $1"_s),
              u"true"_s)
        << "nothing is stored before the save";

    // The master password with it.
    w->spedPwClick(true);
    w->edtPwOld->setText(u"boss"_s);
    w->edtPw->setText(u"chief9"_s);
    w->edtPwC->setText(u"chief9"_s);
    w->BitBtn1Click();
    EXPECT_EQ(w->pendingPasswordKind(), u"master"_s);
    script.clear();
    script.answer(IDYES);
    w->bbtnCloseClick();
    EXPECT_EQ(boxes(script).last(), u"회원정보 수정|회원정보가 수정되었습니다."_s);
    // The master password typed as chief9 is matched by CHIEF9. The member password is still
    // Secret1: one pending change is held, and the master's took the place of New9. Each boolean
    // cast to text gives true, hence truetrue.
    EXPECT_EQ(f.value(u"select korvo_password_fits('CHIEF9', mmspw)::text || "
                      u"korvo_password_fits('Secret1', mpw)::text from member where mid = $1"_s),
              u"truetrue"_s);
}

TEST(InpReMem, SealSizeLimitAndViewOnly)
{
    ReMemFixture f;
    QTemporaryDir dir;
    MsgBoxScript script;
    TfrmInpReMem *w = f.open();
    // The limit is 30 x 1024 = 30720 bytes and is itself refused; one byte less is accepted and
    // shown at once.
    EXPECT_FALSE(w->spnphotoCanClose(jpegOfSize(dir, 30720)));
    EXPECT_EQ(boxes(script), QStringList{u"확인|30KByte이상의 이미지는 저장을 할 수 없습니다."_s});
    EXPECT_TRUE(w->spnphotoCanClose(jpegOfSize(dir, 30719)));
    EXPECT_FALSE(w->imgStamp->pixmap().isNull());
    EXPECT_EQ(f.value(u"select count(*) from stamp where member_mid = $1"_s), u"0"_s)
        << "stored with the save";
    script.clear();
    script.answer(IDYES);
    w->bbtnCloseClick();
    // The length counts the padding too, so the file is stored at its full size and not encoded
    // again.
    EXPECT_EQ(f.value(u"select gubn || length(stamp) from stamp where member_mid = $1"_s),
              u"J30719"_s);

    f.host.setMenuTag(u"mitmReMem"_s, 1);
    script.clear();
    w = f.open();
    EXPECT_FALSE(w->pnlMain->isEnabled());
    EXPECT_FALSE(w->imgStamp->pixmap().isNull()) << "the stored seal is shown";
    // No answer is queued and no box may appear: closing a view-only window does not ask about
    // saving.
    w->bbtnCloseClick();
    EXPECT_TRUE(script.shown().isEmpty());
    w->close();
}
