// Sending an estimate back to the builder: the send dialog's copy and the e-mail window with its
// template, against the local network and its mail sink.
#include "app/messages/mailtemplate.h"
#include "platform/os/cp949.h"
#include "platform/os/workfolder.h"
#include "platform/ui/msgbox.h"
#include "sales/forms.h"
#include "sales/inpest.h"
#include "sales/inpestchk.h"
#include "sales/maile.h"
#include "tests/sales/send_fixture.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/mailsink.h"
#include "tests/support/sentmail.h"
#include "tests/support/entryaccess.h"
#include "tests/sales/stale_send_table.h"
#include "tests/support/modalwindow.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;
using korvo::test::MailSink;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace korvo {
namespace {

// A 240-line template: the page names every page placeholder, the block (lines 202-235) the line
// placeholders.
QByteArray templateFile()
{
    return cp949::encode(test::htmlTemplate(
        240,
        {{2, u"<p>ⓐ|ⓑ|ⓒ|ⓓ|ⓔ|ⓕ|ⓖ</p><p>ⓗ|ⓘ|ⓙ|ⓚ|ⓜ|ⓝ|ⓞ</p><p>ⓟ</p>"_s},
         {3, u"<p>①|②|③|④|⑤⑥⑦⑧⑨⑩⑪⑫㉢</p>"_s},
         {202,
          u"<tr><td>ⓠ</td><td>ⓡ</td><td>ⓢ㉠㉡</td><td>ⓣ</td><td>ⓥ</td><td>ⓧ</td><td>ⓨ</td></tr>"_s}}));
}

// The estimate 2026-12-10 0001 to C001 and the builder's site B-SITE, answering the request
// 2026-12-07 0003, with two lines; the work folder is the test's own.
class EstSend : public test::SendFixture
{
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(work.isValid());
        WorkFolder::setRoot(work.path());
        ASSERT_TRUE(company.db.exec(
            u"insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle, emman, emplace, "
            "emfscode, basecode, emkumk, emvat, emtkumk, emrefer1) values ($1, '20261210', '0001', "
            "'C001', '3', '자재 & 견적', '김담당', '현장 <A동>', 'B-SITE', '202612070003', 3000, 300, 3300, '참고')"_s,
            {company.mid}))
            << qPrintable(company.db.error());
        for (int sno : {1, 2})
            ASSERT_TRUE(company.db.exec(
                u"insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, "
                "edseq, stitem_stcode, edicode, edqty, edupr, edkumk) values ($1, '20261210', "
                "'0001', $2::int, $2::int, '00000000000' || $2, '000', 1, 1500, 1500)"_s,
                {company.mid, QString::number(sno)}))
                << qPrintable(company.db.error());
        registerSalesForms(host.forms());
        host.show();
        w = qobject_cast<TfrmInpEst *>(host.openForm(u"frmInpEst"_s, u"견적서"_s));
        ASSERT_TRUE(w);
        ASSERT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    }
    void TearDown() override
    {
        mail.reset();
        dialog.reset();
        WorkFolder::setRoot({});
        removeRows({{u"estdetail"_s, u"estmast_member_mid"_s}, {u"estmast"_s, u"member_mid"_s}});
    }

    void writeTemplate(const QByteArray &bytes)
    {
        ASSERT_TRUE(test::writeFileMakingFolder(TfrmInpEstChk::templatePath(), bytes));
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Opens the send dialog as the estimate window makes it.
    auto openDialog()
    {
        dialog = std::make_unique<TfrmInpEstChk>(company.ctx, host, w);
        dialog->takeHandOver(w->sendRequest());
        return dialog->FormCreate();
    }

    // Shows the estimate of `ccode` anew and opens the e-mail of it through the send dialog,
    // with the test's template; whether the e-mail window opened.
    bool mailShown(const QString &ccode)
    {
        w->openAt(QString(), ccode, QStringLiteral("20261210"), QStringLiteral("0001"));
        writeTemplate(templateFile());
        return openDialog() && newMail().FormCreate();
    }

    // The e-mail window the send dialog hands its request to; its FormCreate opens it.
    TfrmmailE &newMail()
    {
        mail = std::make_unique<TfrmmailE>(company.ctx, host, dialog.get());
        mail->takeHandOver(dialog->mailRequest());
        return *mail;
    }

    QTemporaryDir work;
    TfrmInpEst *w = nullptr;
    std::unique_ptr<TfrmInpEstChk> dialog;
    std::unique_ptr<TfrmmailE> mail;
};

TEST_F(EstSend, EstimateArrivesAtTheBuilder)
{
    ASSERT_TRUE(openDialog());
    EXPECT_EQ(dialog->windowTitle(), u"견적 발송"_s);
    EXPECT_TRUE(dialog->edtto1->isEnabled());   // the receiver's number can always be corrected
    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    dialog->btnTransClick();
    ASSERT_EQ(script.texts().size(), 2) << qPrintable(script.texts().join(u"|"_s));
    EXPECT_EQ(script.texts()[1], u"견적발송을 완료하였습니다."_s);
    EXPECT_EQ(sender(u"select emchk || emfmid || emfscode from estmast where member_mid = $1"_s),
              u"1"_s + buyer + u"B-SITE"_s);
    EXPECT_EQ(m2.value(u"select emchk || '/' || emtkumk::text from estmast where member_mid = $1"_s,
                       {company.mid}),
              u"1/3300"_s);
    EXPECT_EQ(notices(), u"1"_s);
    EXPECT_TRUE(
        base.value(u"select msg from suredata where reqname = $1 and templatecode = 'ZERIM_S01'"_s,
                   {company.ctx.signIn.gsCompanyName})
            .endsWith(u"견적의뢰날짜 : 2026.12.07"_s));
    // The dialog tells the estimate window that the estimate changed.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(EstSend, FailedCopyLeavesTheEstimateUnsent)
{
    ASSERT_TRUE(
        base.exec(u"update member set mserver = 'korvo-nowhere' where mid = $1"_s, {buyer}));
    ASSERT_TRUE(openDialog());
    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    dialog->btnTransClick();
    EXPECT_TRUE(script.texts().value(1).startsWith(u"거래처서버와 연결할 수 없어"_s));
    EXPECT_EQ(sender(u"select emchk || emfscode from estmast where member_mid = $1"_s),
              u"3B-SITE"_s);
    EXPECT_EQ(notices(), u"0"_s);
}

TEST_F(EstSend, EmailReachesTheBuilderWithEveryValueAndTheAttachment)
{
    writeTemplate(templateFile());
    ASSERT_TRUE(openDialog());
    ASSERT_TRUE(newMail().FormCreate());
    EXPECT_EQ(mail->edmail->text(), u"sales@korvo.test"_s);
    EXPECT_TRUE(mail->edmail->isReadOnly());
    EXPECT_EQ(mail->lbname->text(), buyerMail);
    EXPECT_EQ(mail->edtitle->text(), u"견적서"_s);
    ASSERT_EQ(mail->page().size(), 201 + 2 * 34 + 5);

    // The preview shows the page as written.
    test::HandOverRecorder<PreviewPage> preview(host.forms(), u"frmviwpreview"_s);
    mail->btnPreviewClick();
    ASSERT_EQ(preview.taken().size(), 1);
    const QString previewed = preview.last().path;
    EXPECT_EQ(previewed, TfrmInpEstChk::outputPath());

    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    mail->btnSendClick();
    ASSERT_EQ(script.texts().size(), 2) << qPrintable(script.texts().join(u"|"_s));
    EXPECT_EQ(script.texts()[1], u"견적서 발송을 완료하였습니다."_s);

    const auto got = MailSink::fromNetwork().mailTo(buyerMail);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->from, u"<sales@korvo.test>"_s);
    EXPECT_TRUE(got->session.startsWith(u"tls=1"_s));
    EXPECT_EQ(test::mimeHeader(got->message, "Subject"), u"견적서"_s);
    const auto parts = test::mimeParts(got->message);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts[0].headers.contains("charset=KS_C_5601-1987"));
    EXPECT_TRUE(parts[1].headers.contains("filename*=UTF-8''%EA%B2%AC%EC%A0%81%EC%84%9C.htm"));
    EXPECT_EQ(parts[1].body, parts[0].body);
    const QString page = cp949::decode(parts[0].body);
    for (const QChar mark : u"ⓐⓑⓒⓓⓔⓕⓖⓗⓘⓙⓚⓜⓝⓞⓟⓠⓡⓢⓣⓥⓧⓨ①②③④⑤⑥⑦⑧⑨⑩⑪⑫㉠㉡㉢"_s)
        EXPECT_FALSE(page.contains(mark)) << QString(mark).toStdString();
    EXPECT_TRUE(page.contains(u"<p>대한건설|자재 &amp; 견적|현장 &lt;A동&gt;|"_s))
        << qPrintable(page.left(400));
    EXPECT_TRUE(page.contains(u"|서울시 중구 1 &lt;본관&gt;|"_s));
    EXPECT_TRUE(page.contains(u"|02-123-4567|02-765-4321</p>"_s));
    EXPECT_TRUE(page.contains(u"<p>합계금액 : 일금 삼천삼백원정  (￦3,300)</p>"_s));
    EXPECT_EQ(page.count(u"<tr><td>"_s), 2);
    EXPECT_TRUE(page.contains(u"<tr><td>2</td>"_s));

    EXPECT_EQ(sender(u"select emchk || emfmid from estmast where member_mid = $1"_s),
              u"4"_s + buyer);
    EXPECT_EQ(
        m2.value(
            u"select count(*) from usernotice where mid = $1 and userdesc like '%메일로 도착했습니다%'"_s,
            {company.mid}),
        u"1"_s);
    EXPECT_EQ(base.value(u"select kind || templatecode from suredata where reqname = $1"_s,
                         {company.ctx.signIn.gsCompanyName}),
              u"SZERIM_S01"_s);
    // Closed, the window tells the send dialog that the estimate changed.
    mail->btnClose->click();
    EXPECT_EQ(mail->result(), QDialog::Accepted);
}

// The e-mail shows the estimate as its print does, in whole won: a stored tax of 300.5 gives
// supply 3,000, tax 301 and a total of 3,301 in figures and words; the stored figures stay.
TEST_F(EstSend, EmailAmountsAreWholeWonThatAddUp)
{
    ASSERT_TRUE(company.db.exec(u"update estmast set emvat = 300.5, emtkumk = 3300.5"
                                " where member_mid = $1"_s,
                                {company.mid}));
    ASSERT_TRUE(mailShown(u"C001"_s));
    const QString page = mail->page().join(u"\n"_s);
    EXPECT_TRUE(page.contains(u"<p>합계금액 : 일금 삼천삼백일원정  (￦3,301)</p>"_s))
        << qPrintable(page.left(600));
    EXPECT_TRUE(page.contains(u"<p>3,000|301|3,301|참고|"_s)) << qPrintable(page.left(600));
    EXPECT_EQ(sender(u"select emvat::text || '/' || emtkumk::text from estmast"
                     " where member_mid = $1"_s),
              u"300.5/3300.5"_s);
}

TEST_F(EstSend, FailingMailServerLeavesTheEstimateUnsent)
{
    writeTemplate(templateFile());
    // The same network with a mail server that does not answer.
    QTemporaryDir dir;
    const QString ini = MailSink::deadServerSettings(dir.path());
    ASSERT_FALSE(ini.isEmpty());
    qputenv("KORVO_SETTINGS", ini.toUtf8());
    ASSERT_TRUE(openDialog());
    ASSERT_TRUE(newMail().FormCreate());
    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    mail->btnSendClick();
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts()[1].startsWith(u"메일을 보내지 못했습니다."_s));
    EXPECT_FALSE(mail->laStatus->text().isEmpty());
    EXPECT_EQ(sender(u"select emchk from estmast where member_mid = $1"_s), u"3"_s);
    EXPECT_EQ(notices(), u"0"_s);
    EXPECT_EQ(base.value(u"select count(*) from suredata where reqname = $1"_s,
                         {company.ctx.signIn.gsCompanyName}),
              u"0"_s);
}

TEST_F(EstSend, EmailStopsBeforeTheWindowWhenSomethingIsMissing)
{
    // Without the member's own address the window does not open; the shipped template is put in
    // the work folder all the same, since the member had none.
    ASSERT_TRUE(
        company.db.exec(u"update enter set eemail = null where member_mid = $1"_s, {company.mid}));
    ASSERT_TRUE(openDialog());
    dialog->chkSMS->setChecked(false);
    const QString address =
        u"보내는 사람 E-Mail주소가 없습니다.\r\r보조기능-회원정보수정에서 담당자의 메일 주소를 입력 하십시오!"_s;
    {
        MsgBoxScript script;
        dialog->btnMailClick();
        EXPECT_EQ(script.texts(), QStringList{address});
    }
    QFile shipped(kDefaultEstimateTemplate.toString());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileBytes(TfrmInpEstChk::templatePath()), shipped.readAll());
    {
        // The shipped template fills every value, one block per estimate line.
        MsgBoxScript script;
        ASSERT_TRUE(newMail().FormCreate());
        EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u"|"_s));
        EXPECT_EQ(mail->page().size(), 201 + 2 * 34 + 10);
        const QString page = mail->page().join(u"\n"_s);
        for (const QChar mark : u"ⓐⓑⓒⓓⓔⓕⓖⓗⓘⓙⓚⓜⓝⓞⓟⓠⓡⓢⓣⓥⓧⓨ①②③④⑤⑥⑦⑧⑨⑩⑪⑫㉠㉡㉢"_s)
            EXPECT_FALSE(page.contains(mark)) << QString(mark).toStdString();
        EXPECT_TRUE(page.contains(u"<b>대한건설</b> 귀하"_s));
        EXPECT_TRUE(page.contains(u"견적제목 : 자재 &amp; 견적"_s));
        EXPECT_TRUE(page.contains(u"<b>합계금액 : 일금 삼천삼백원정  (￦3,300)</b>"_s));
        EXPECT_EQ(page.count(u"<td class=\"r\">1,500</td>"_s), 4);   // price and amount, twice
        EXPECT_TRUE(page.endsWith(u"</html>"_s));
    }

    // A template of the member's own is never replaced; one ending inside the line block is
    // refused.
    QStringList lines;
    for (int k = 0; k < 220; ++k)
        lines << u"x"_s;
    const QByteArray own = lines.join(u"\n"_s).toUtf8();
    writeTemplate(own);
    {
        MsgBoxScript script;
        dialog->btnMailClick();
        EXPECT_EQ(script.texts(), QStringList{address});
    }
    EXPECT_EQ(fileBytes(TfrmInpEstChk::templatePath()), own);
    MsgBoxScript script;
    EXPECT_FALSE(newMail().FormCreate());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(u"견적서 기초화일의 형식이 올바르지 않습니다."_s));
}

// Through the estimate window: a send, or an e-mail followed by a cancel of the send dialog,
// shows the estimate anew with its new state.
TEST_F(EstSend, TheWindowShowsTheEstimateAnewAfterASendOrAnEmail)
{
    const auto yesToAll = [] {
        auto script = std::make_unique<MsgBoxScript>();
        script->setResponder([](const ShownBox &) { return int(IDYES); });
        return script;
    };
    test::whenModal<TfrmInpEstChk>(w, [&](TfrmInpEstChk &d) {
        const auto script = yesToAll();
        d.chkSMS->setChecked(false);
        d.btnTrans->click();
    });
    w->btnTnsEstClick();
    EXPECT_EQ(test::entry(*w).edtNo->text(), u"0001"_s);
    EXPECT_EQ(test::entry(*w).cdstMast.fieldByName(u"emchk"_s).asString(), u"1"_s);

    // The e-mail, sent from the mail window, then the send dialog cancelled.
    ASSERT_TRUE(
        company.db.exec(u"update estmast set emchk = '3' where member_mid = $1"_s, {company.mid}));
    w->pMastOpen();
    ASSERT_EQ(test::entry(*w).cdstMast.fieldByName(u"emchk"_s).asString(), u"3"_s);
    writeTemplate(templateFile());
    QStringList mailed;
    test::whenModal<TfrmInpEstChk>(w, [&](TfrmInpEstChk &d) {
        d.chkSMS->setChecked(false);
        test::whenModal<TfrmmailE>(w, [&](TfrmmailE &m) {
            const auto script = yesToAll();
            m.btnSendClick();
            mailed = script->texts();
            m.btnClose->click();
        });
        d.btnMail->click();
        d.btnCancel->click();
    });
    w->btnTnsEstClick();
    EXPECT_EQ(mailed.value(1), u"견적서 발송을 완료하였습니다."_s);
    EXPECT_EQ(test::entry(*w).cdstMast.fieldByName(u"emchk"_s).asString(), u"4"_s);
}

// The e-mail's lines show their figures as the print does, whole won, the amounts adding up to
// the supply amount beside them: a price of 905,001.25 shows 905,001 and its amount of
// 1,810,002.5 its share 1,810,003 of the supply 4,900,003.
TEST_F(EstSend, EmailLineAmountsAddUpToTheSupplyAmount)
{
    ASSERT_TRUE(
        company.db.exec(u"update estdetail set edqty = case edsno when 1 then 2 else 1 end, "
                        "edupr = case edsno when 1 then 905001.25 else 3090000 end, "
                        "edkumk = case edsno when 1 then 1810002.5 else 3090000 end "
                        "where estmast_member_mid = $1"_s,
                        {company.mid}));
    ASSERT_TRUE(company.db.exec(u"update estmast set emkumk = 4900002.5, emvat = 490000.25, "
                                "emtkumk = 5390002.75 where member_mid = $1"_s,
                                {company.mid}));
    ASSERT_TRUE(mailShown(u"C001"_s));
    const QString page = mail->page().join(u"\n"_s);
    EXPECT_TRUE(page.contains(u"<p>4,900,003|490,000|5,390,003|"_s)) << qPrintable(page.left(600));
    EXPECT_EQ(test::tableColumn(mail->page(), 5), (QStringList{u"905,001"_s, u"3,090,000"_s}));
    // 1,810,003 + 3,090,000 = 4,900,003, the supply amount above.
    EXPECT_EQ(test::tableColumn(mail->page(), 6), (QStringList{u"1,810,003"_s, u"3,090,000"_s}));
}

// The page names the estimate's writer as its person in charge (not the company's contact of
// record), and a customer without a mail address, here one the window's list does not know
// yet, is named in the message.
TEST_F(EstSend, EmailNamesTheWriterAndTheCustomerWithoutAddress)
{
    ASSERT_TRUE(company.db.exec(u"insert into customer (member_mid, ccode, cname) "
                                "values ($1, 'C077', '늦게온건설')"_s,
                                {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"update estmast set emccode = 'C077', emman = '이작성' where member_mid = $1"_s,
        {company.mid}));
    MsgBoxScript script;
    ASSERT_TRUE(mailShown(u"C077"_s));
    EXPECT_EQ(script.texts(),
              QStringList{u"늦게온건설 의  메일 주소가 없습니다! 확인후 직접 입력 하십시오!"_s});
    EXPECT_EQ(mail->edname->text(), u"이작성"_s);
    const QString page = mail->page().join(u"\n"_s);
    EXPECT_TRUE(page.contains(u"<p>늦게온건설|"_s)) << qPrintable(page.left(600));
    EXPECT_TRUE(page.contains(u"|이작성|02-123-4567|"_s)) << qPrintable(page.left(600));
}

// The mail that leaves names as its person in charge, and as its sender's name, the writer the
// window shows at the send: the estimate's as it opened, one typed over it before sending (a
// name with a comma and parentheses), and the company's contact of record for an estimate that
// names none. Read back from the mail sink as a mail reader does.
TEST_F(EstSend, EmailNamesTheWriterTheWindowShowsWhenSent)
{
    struct Case
    {
        const char *what;
        QString stored;   // the estimate's writer; null: none
        QString typed;    // typed into the window before sending; null: left as it opened
        QString opened, named;
    };
    const QList<Case> cases = {
        {"as opened", u"이작성"_s, {}, u"이작성"_s, u"이작성"_s},
        {"changed", u"이작성"_s, u"Kim, Young-eop (Purchasing)"_s, u"이작성"_s,
         u"Kim, Young-eop (Purchasing)"_s},
        {"without writer", {}, {}, u"김담당"_s, u"김담당"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(
            company.db.exec(u"update estmast set emman = $2, emchk = '3' where member_mid = $1"_s,
                            {company.mid,
                             c.stored.isNull() ? std::nullopt : std::optional(c.stored)}));
        ASSERT_TRUE(mailShown(u"C001"_s));
        EXPECT_EQ(mail->edname->text(), c.opened);
        if (!c.typed.isNull())
            mail->edname->setText(c.typed);
        const QString to = test::uniqueId(u"ew"_s) + u"@site.test"_s;
        mail->lbname->setText(to);
        const auto parts =
            test::sentMailParts([this] { mail->btnSendClick(); }, to,
                                u"견적서 발송을 완료하였습니다."_s, c.named, u"sales@korvo.test"_s);
        ASSERT_FALSE(parts.isEmpty());
        const QString page = cp949::decode(parts[0].body);
        EXPECT_TRUE(page.contains(u"|"_s + c.named + u"|02-123-4567|"_s))
            << qPrintable(page.left(600));
        mail.reset();
        dialog.reset();
    }
}

}   // namespace
}   // namespace korvo

namespace korvo {
namespace {

// The estimate window's actions on an estimate another PC sent meanwhile.
using EstStale = test::StaleTable<EstSend>;

TEST_P(EstStale, IsRefusedAndShowsTheEstimateAsSent)
{
    test::StaleDoc doc{PartnerDocKind::Estimate,
                       {u"20261210"_s, u"0001"_s},
                       {},
                       u"emchk"_s,
                       u"edqty"_s,
                       u"2"_s,
                       u"select string_agg(edsno::text || ':' || edqty::text || ':' || "
                       "edkumk::text, ',' order by edsno) from estdetail "
                       "where estmast_member_mid = $1"_s};
    doc.choice.site = u"B-SITE"_s;
    doc.headerBox = u"edtMan"_s;   // the estimate's contact: it has no customer's contact box
    // The send from the window's button, as the window opens its dialog.
    run(*w, doc, [this] {
        test::whenModal<TfrmInpEstChk>(w, [](TfrmInpEstChk &d) {
            d.chkSMS->setChecked(false);
            d.btnTrans->click();
            if (d.isVisible())
                d.reject();
        });
        w->btnTnsEstClick();
        return QStringList();   // the table's own script sees the dialog's boxes
    });
}

INSTANTIATE_TEST_SUITE_P(
    StaleWindow, EstStale,
    ::testing::ValuesIn(test::staleCases(u"발송된 견적서는 고칠 수 없습니다."_s,
                                         u"발송된 견적서는 삭제할 수 없습니다."_s)),
    test::staleCaseName);

}   // namespace
}   // namespace korvo
