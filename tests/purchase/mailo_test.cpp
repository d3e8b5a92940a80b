// E-mailing a purchase order to its supplier: the e-mail window with its template, against the
// local network and its mail sink.
#include "app/messages/mailtemplate.h"
#include "platform/os/cp949.h"
#include "platform/os/workfolder.h"
#include "platform/ui/msgbox.h"
#include "purchase/inpord.h"
#include "purchase/inpordchk.h"
#include "purchase/mailo.h"
#include "tests/purchase/ordsend_fixture.h"
#include "tests/support/handoverrecorder.h"
#include "tests/support/mailsink.h"
#include "tests/support/sentmail.h"
#include "platform/ui/edits.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using korvo::test::MailSink;

namespace korvo {
namespace {

// A 200-line template in the Korean code page: line 2 names every page placeholder, the block
// (lines 163-193) the line placeholders.
QByteArray templateFile()
{
    return cp949::encode(test::htmlTemplate(
        200,
        {{2, u"<p>ⓐ|ⓑ|ⓒ|ⓓ|ⓔ|ⓕ|ⓖ|ⓗ|ⓘ|ⓙ|ⓚ</p><p>㉠|㉡|ⓣ|ⓥ|ⓧ|ⓨ|①|②|③|④</p>"_s},
         {3, u"<p>⑤|⑥|⑦|⑧|⑨|⑩|⑪|⑫|㉢</p>"_s},
         {163,
          u"<tr><td>ⓜ</td><td>ⓝ</td><td>ⓞ</td><td>ⓟ</td><td>ⓠ</td><td>ⓡ</td><td>ⓢ</td></tr>"_s}}));
}

// The order of the send fixture with a material name that holds angle brackets, a line due date,
// the supplier's owner and address, and the work folder of the test's own.
class OrdMail : public test::OrdSend
{
protected:
    void SetUp() override
    {
        // A second supplier with a contact of record, in the order window's list.
        ASSERT_TRUE(company.db.exec(u"insert into customer (member_mid, ccode, cname, cman) "
                                    "values ($1, 'C003', '삼일자재', '최담당')"_s,
                                    {company.mid}));
        OrdSend::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(work.isValid());
        WorkFolder::setRoot(work.path());
        ASSERT_TRUE(company.db.exec(
            u"update meitem set stname = '철근 <D10>', stsize = '8m' where member_mid = $1 "
            "and stitem_stcode = '000000000001'"_s,
            {company.mid}));
        ASSERT_TRUE(company.db.exec(
            u"update orddetail set odndate = '20261224', odqty = 2.5, odkumk = 3750 "
            "where ordmast_site_member_mid = $1 and odsno = 2"_s,
            {company.mid}));
        ASSERT_TRUE(company.db.exec(
            u"update customer set cowner = '김사장', caddr1 = '부산시', caddr2 = '동구', "
            "caddr3 = '2' where member_mid = $1 and ccode = 'C001'"_s,
            {company.mid}));
        w->reloadLines();
    }
    void TearDown() override
    {
        mail.reset();
        dialog.reset();
        WorkFolder::setRoot({});
        OrdSend::TearDown();
    }

    void writeTemplate(const QByteArray &bytes)
    {
        ASSERT_TRUE(test::writeFileMakingFolder(TfrmInpOrdChk::templatePath(), bytes));
    }
    int queued()
    {
        return base
            .value(u"select count(*) from suredata where reqname = $1"_s,
                   {company.ctx.signIn.gsCompanyName})
            .toInt();
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The send dialog as the order window makes it, and the e-mail window it hands its request
    // to, opened (FormCreate's result in `opened`).
    TfrmmailO &newMail(bool *opened)
    {
        dialog = std::make_unique<TfrmInpOrdChk>(company.ctx, host, w);
        dialog->takeHandOver(w->sendRequest());
        EXPECT_TRUE(dialog->FormCreate());
        mail = std::make_unique<TfrmmailO>(company.ctx, host, dialog.get());
        mail->takeHandOver(dialog->mailRequest());
        *opened = bool(mail->FormCreate());
        return *mail;
    }

    QTemporaryDir work;
    std::unique_ptr<TfrmInpOrdChk> dialog;
    std::unique_ptr<TfrmmailO> mail;
};

TEST_F(OrdMail, OrderReachesTheSupplierByMail)
{
    writeTemplate(templateFile());
    TfrmInpOrdChk dialog(company.ctx, host, w);
    dialog.takeHandOver(w->sendRequest());
    ASSERT_TRUE(dialog.FormCreate());
    TfrmmailO mail(company.ctx, host, &dialog);
    mail.takeHandOver(dialog.mailRequest());
    ASSERT_TRUE(mail.FormCreate());
    EXPECT_EQ(mail.windowTitle(), u"메일 발송"_s);
    EXPECT_EQ(mail.edmail->text(), u"sales@korvo.test"_s);
    EXPECT_TRUE(mail.edmail->isReadOnly());
    EXPECT_EQ(mail.lbname->text(), buyerMail);
    EXPECT_EQ(mail.edname->text(), u"김담당"_s);
    EXPECT_EQ(mail.edtitle->text(), u"발주서"_s);
    ASSERT_EQ(mail.page().size(), 162 + 2 * 31 + 7);

    // The preview shows the page as written.
    test::HandOverRecorder<PreviewPage> preview(host.forms(), u"frmviwpreview"_s);
    mail.btnPreviewClick();
    ASSERT_EQ(preview.taken().size(), 1);
    const QString previewed = preview.last().path;
    EXPECT_EQ(previewed, TfrmInpOrdChk::outputPath());
    EXPECT_TRUE(QFileInfo::exists(previewed));

    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    mail.btnSendClick();
    ASSERT_EQ(script.texts().size(), 2) << qPrintable(script.texts().join(u"|"_s));
    EXPECT_EQ(script.texts()[0], u"E-Mail 발송을 하시겠습니까??"_s);
    EXPECT_EQ(script.texts()[1], u"발주서 발송을 완료하였습니다."_s);

    const auto got = MailSink::fromNetwork().mailTo(buyerMail);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->from, u"<sales@korvo.test>"_s);
    EXPECT_TRUE(got->session.startsWith(u"tls=1"_s));
    EXPECT_EQ(test::mimeHeader(got->message, "Subject"), u"발주서"_s);
    const auto parts = test::mimeParts(got->message);
    ASSERT_EQ(parts.size(), 1);   // the page is the body
    EXPECT_TRUE(parts[0].headers.contains("charset=KS_C_5601-1987"));
    const QString page = cp949::decode(parts[0].body);
    for (const QChar mark : u"ⓐⓑⓒⓓⓔⓕⓖⓗⓘⓙⓚⓜⓝⓞⓟⓠⓡⓢⓣⓥⓧⓨ①②③④⑤⑥⑦⑧⑨⑩⑪⑫㉠㉡㉢"_s)
        EXPECT_FALSE(page.contains(mark)) << QString(mark).toStdString();
    EXPECT_TRUE(page.contains(u"<p>본사창고     [$$$$]|2026.12.10|0001|김담당|"_s))
        << qPrintable(page.left(300));
    EXPECT_TRUE(page.contains(u"|대한건설|2026.12.20|"_s));
    EXPECT_TRUE(page.contains(u"|서울시 중구 1 &lt;본관&gt;|"_s));
    EXPECT_TRUE(page.contains(u"|02-123-4567|02-765-4321</p>"_s));
    EXPECT_TRUE(page.contains(u"<p>김담당|부산시 동구 2|대한건설|김사장|"_s));
    EXPECT_TRUE(page.contains(u"<tr><td>철근 <&nbsp;D10&nbsp;> / 8m</td>"_s));
    EXPECT_TRUE(page.contains(u"<td>2.5</td><td>1,500</td><td>3,750</td><td>2026.12.24</td>"_s));
    // A line without a due date leaves the column empty.
    EXPECT_TRUE(page.contains(u"<td>1</td><td>1,500</td><td>1,500</td><td></td>"_s));
    EXPECT_EQ(page.count(u"<tr><td>"_s), 2);

    // Marked e-mailed, not sent; the supplier is told that an e-mail went to it.
    EXPECT_EQ(order(u"omchk || '/' || ommid || '/' || coalesce(senddate, '-')"_s),
              u"4/"_s + buyer + u"/-"_s);
    EXPECT_EQ(
        m2.value(u"select userdesc from usernotice where mid = $1 and tmid = $2"_s,
                 {company.mid, buyer}),
        company.ctx.signIn.gsCompanyName
            + u" 에서 대한건설(으)로 발주서(2026.12.10)를 메일로 보냈습니다!\r\n받은 메일함에서 내용을 확인하세요."_s);
    EXPECT_EQ(
        base.value(u"select kind || templatecode || '/' || msg from suredata where reqname = $1"_s,
                   {company.ctx.signIn.gsCompanyName}),
        u"SZERIM_S01/"_s + company.ctx.signIn.gsCompanyName
            + u" 에서 자재납품서가 도착했습니다! 확인요망"_s);
    // Closed, the window tells the send dialog, and so the order window, that the order changed.
    mail.btnClose->click();
    EXPECT_EQ(mail.result(), QDialog::Accepted);
    // Nothing was copied: the order is not in the supplier's inbox.
    EXPECT_EQ(receiver(u"select count(*) from ordmast where site_member_mid = $1"_s), u"0"_s);
}

TEST_F(OrdMail, WithoutPricesThePageHoldsNoAmount)
{
    writeTemplate(templateFile());
    TfrmInpOrdChk dialog(company.ctx, host, w);
    dialog.takeHandOver(w->sendRequest());
    ASSERT_TRUE(dialog.FormCreate());
    dialog.rbNoPrice->setChecked(true);
    TfrmmailO mail(company.ctx, host, &dialog);
    mail.takeHandOver(dialog.mailRequest());
    ASSERT_TRUE(mail.FormCreate());
    const QString page = mail.page().join(u"\n"_s);
    EXPECT_TRUE(page.contains(u"<p>본사창고     [$$$$]|2026.12.10|0001|김담당||"_s));
    EXPECT_TRUE(page.contains(u"<p>|||"_s));   // supply amount and tax
    EXPECT_TRUE(page.contains(u"<td>2.5</td><td></td><td></td>"_s));
    EXPECT_FALSE(page.contains(u"1,500"_s));
}

TEST_F(OrdMail, FailingMailServerLeavesTheOrderAsItWas)
{
    writeTemplate(templateFile());
    // The same network with a mail server that does not answer.
    QTemporaryDir dir;
    const QString ini = MailSink::deadServerSettings(dir.path());
    ASSERT_FALSE(ini.isEmpty());
    qputenv("KORVO_SETTINGS", ini.toUtf8());
    TfrmInpOrdChk dialog(company.ctx, host, w);
    dialog.takeHandOver(w->sendRequest());
    ASSERT_TRUE(dialog.FormCreate());
    TfrmmailO mail(company.ctx, host, &dialog);
    mail.takeHandOver(dialog.mailRequest());
    ASSERT_TRUE(mail.FormCreate());
    MsgBoxScript script;
    script.setResponder([](const ShownBox &) { return int(IDYES); });
    mail.btnSendClick();
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts()[1].startsWith(u"메일을 보내지 못했습니다."_s));
    EXPECT_FALSE(mail.laStatus->text().isEmpty());
    EXPECT_EQ(order(u"omchk || coalesce(ommid, '-')"_s), u"3-"_s);
    EXPECT_EQ(notices(), u"0"_s);
    EXPECT_EQ(queued(), 0);
}

TEST_F(OrdMail, StopsBeforeTheWindowWhenSomethingIsMissing)
{
    // Without the member's own address the window does not open; the shipped template is put in
    // the work folder all the same, since the member had none.
    ASSERT_TRUE(
        company.db.exec(u"update enter set eemail = null where member_mid = $1"_s, {company.mid}));
    TfrmInpOrdChk dialog(company.ctx, host, w);
    dialog.takeHandOver(w->sendRequest());
    ASSERT_TRUE(dialog.FormCreate());
    dialog.chkSMS->setChecked(false);
    const QString address =
        u"보내는 사람 E-Mail주소가 없습니다.\r\r보조기능-회원정보수정에서 담당자의 메일 주소를 입력 하십시오!"_s;
    {
        MsgBoxScript script;
        dialog.AdvGlowButton3Click();
        EXPECT_EQ(script.texts(), QStringList{address});
    }
    QFile shipped(kDefaultOrderTemplate.toString());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileBytes(TfrmInpOrdChk::templatePath()), shipped.readAll());
    {
        // The shipped template fills every value, one block per order line.
        TfrmmailO mail(company.ctx, host, &dialog);
        mail.takeHandOver(dialog.mailRequest());
        MsgBoxScript script;
        ASSERT_TRUE(mail.FormCreate());
        EXPECT_TRUE(script.texts().isEmpty()) << qPrintable(script.texts().join(u"|"_s));
        EXPECT_EQ(mail.page().size(), 162 + 2 * 31 + 11);
        const QString page = mail.page().join(u"\n"_s);
        for (const QChar mark : u"ⓐⓑⓒⓓⓔⓕⓖⓗⓘⓙⓚⓜⓝⓞⓟⓠⓡⓢⓣⓥⓧⓨ①②③④⑤⑥⑦⑧⑨⑩⑪⑫㉠㉡㉢"_s)
            EXPECT_FALSE(page.contains(mark)) << QString(mark).toStdString();
        EXPECT_TRUE(page.contains(u"<b>대한건설</b> 귀중"_s));
        EXPECT_TRUE(page.contains(u"<tr><th>대 표 자</th><td>김사장</td>"_s));
        EXPECT_TRUE(page.contains(u"<td>철근 <&nbsp;D10&nbsp;> / 8m</td>"_s));
        EXPECT_TRUE(page.contains(u"<td class=\"c\">2026.12.24</td>"_s));
        EXPECT_TRUE(page.endsWith(u"</html>"_s));
    }

    // A template of the member's own is never replaced; one ending inside the line block is
    // refused.
    QStringList lines;
    for (int k = 0; k < 170; ++k)
        lines << u"x"_s;
    const QByteArray own = lines.join(u"\n"_s).toUtf8();
    writeTemplate(own);
    {
        MsgBoxScript script;
        dialog.AdvGlowButton3Click();
        EXPECT_EQ(script.texts(), QStringList{address});
    }
    EXPECT_EQ(fileBytes(TfrmInpOrdChk::templatePath()), own);
    TfrmmailO mail(company.ctx, host, &dialog);
    mail.takeHandOver(dialog.mailRequest());
    MsgBoxScript script;
    EXPECT_FALSE(mail.FormCreate());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(u"발주서 기초화일의 형식이 올바르지 않습니다."_s));
    EXPECT_EQ(order(u"omchk"_s), u"3"_s);
}

// The figures of the mail's lines (the unit price and the amount) are those of the order's print,
// whole won, the amounts adding up to the supply amount beside them: a price of 905,001.25 shows
// 905,001 and its amount of 1,810,002.5 its share 1,810,003 of the supply 4,900,003.
TEST_F(OrdMail, LineAmountsAddUpToTheSupplyAmountInWholeWon)
{
    ASSERT_TRUE(
        company.db.exec(u"update orddetail set odqty = case odsno when 1 then 2 else 1 end, "
                        "odupr = case odsno when 1 then 905001.25 else 3090000 end, "
                        "odkumk = case odsno when 1 then 1810002.5 else 3090000 end "
                        "where ordmast_site_member_mid = $1"_s,
                        {company.mid}));
    ASSERT_TRUE(company.db.exec(u"update ordmast set omkumk = 4900002.5, omvat = 490000.25, "
                                "omtkumk = 5390002.75 where site_member_mid = $1"_s,
                                {company.mid}));
    w->openAt(u"$$$$"_s, u"C001"_s, u"20261210"_s, u"0001"_s);
    writeTemplate(templateFile());
    bool opened = false;
    const TfrmmailO &mail = newMail(&opened);
    ASSERT_TRUE(opened);
    const QString page = mail.page().join(u"\n"_s);
    EXPECT_TRUE(page.contains(u"<p>4,900,003|490,000|"_s)) << qPrintable(page.left(600));
    EXPECT_TRUE(page.contains(u"|5,390,003||대한건설|"_s)) << qPrintable(page.left(600));
    EXPECT_EQ(test::tableColumn(mail.page(), 3), (QStringList{u"905,001"_s, u"3,090,000"_s}));
    // 1,810,003 + 3,090,000 = 4,900,003, the supply amount above.
    EXPECT_EQ(test::tableColumn(mail.page(), 4), (QStringList{u"1,810,003"_s, u"3,090,000"_s}));
}

// The mail is built from the order shown, whatever its boxes hold: a known supplier typed into
// the supplier box fills the empty contact box with its own contact, which never reaches the
// mail; nor do another day, due date or terms in the boxes.
TEST_F(OrdMail, TheMailCarriesTheShownOrderWhateverTheBoxesHold)
{
    ASSERT_TRUE(company.db.exec(
        u"update ordmast set omcman = null, stsetcon_stsecode = '002', "
        "stdelicon_stdecode = '003', omrefer1 = '참고' where site_member_mid = $1"_s,
        {company.mid}));
    w->openAt(u"$$$$"_s, u"C001"_s, u"20261210"_s, u"0001"_s);
    const test::EntryParts e = test::entry(*w);
    ASSERT_TRUE(e.edtCman->text().isEmpty());
    e.edtCustCode->setText(u"C003"_s);   // a supplier with a contact of record
    ASSERT_EQ(e.edtCman->text(), u"최담당"_s);
    e.edtSetName->setText(u"다른결제"_s);
    e.edtDeliname->setText(u"다른인도"_s);
    w->medtSdate->setYmd(u"20270101"_s);
    e.edtMan->setText(u"다른사람"_s);
    {
        const QSignalBlocker blocker(e.spedDD);
        e.spedDD->setValue(3);
    }
    const OrdSendRequest r = w->sendRequest();
    const OrdMailValues &v = r.mail.values;
    EXPECT_EQ((QStringList{r.doc.customerCode, r.doc.customerName, r.mail.customerName,
                           r.mail.address, v.supplier, v.supplierName}),
              (QStringList{u"C001"_s, u"대한건설"_s, u"대한건설"_s, buyerMail, u"대한건설"_s,
                           u"대한건설"_s}));
    EXPECT_EQ((QStringList{v.date, v.dueDate, v.payment, v.delivery, v.contact, v.manager,
                           r.mail.writer, v.remarks}),
              (QStringList{u"2026.12.10"_s, u"20261220"_s, u"어음"_s, u"공장도"_s, QString(),
                           u"김담당"_s, u"김담당"_s, u"참고"_s}));
}

// A supplier the window's list does not know yet (added after it opened) and that has no mail
// address is named in the message; the order's writer is the mail's.
TEST_F(OrdMail, AMissingAddressNamesTheSupplier)
{
    ASSERT_TRUE(company.db.exec(u"insert into customer (member_mid, ccode, cname) "
                                "values ($1, 'C077', '늦게온상사')"_s,
                                {company.mid}));
    ASSERT_TRUE(company.db.exec(
        u"update ordmast set omccode = 'C077', omman = '이작성' where site_member_mid = $1"_s,
        {company.mid}));
    w->openAt(u"$$$$"_s, u"C077"_s, u"20261210"_s, u"0001"_s);
    writeTemplate(templateFile());
    MsgBoxScript script;
    bool opened = false;
    const TfrmmailO &mail = newMail(&opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(script.texts(),
              QStringList{u"늦게온상사 의  메일 주소가 없습니다! 확인후 직접 입력 하십시오!"_s});
    EXPECT_TRUE(mail.lbname->text().isEmpty());
    EXPECT_EQ(mail.edname->text(), u"이작성"_s);
}

// The mail that leaves names as its person in charge, and as its sender's name, the writer the
// window shows at the send: the order's as it opened, one typed over it before sending (a name
// with a comma and parentheses), and the company's contact of record for an order that names
// none. Read back from the mail sink as a mail reader does.
TEST_F(OrdMail, TheMailNamesTheWriterTheWindowShowsWhenSent)
{
    struct Case
    {
        const char *what;
        std::optional<QString> stored;   // the order's writer
        QString typed;                   // typed into the window before sending; null: left
        QString opened, named;
    };
    const QList<Case> cases = {
        {"as opened", u"이작성"_s, {}, u"이작성"_s, u"이작성"_s},
        {"changed", u"이작성"_s, u"Kim, Young-eop (Purchasing)"_s, u"이작성"_s,
         u"Kim, Young-eop (Purchasing)"_s},
        {"without writer", std::nullopt, {}, u"김담당"_s, u"김담당"_s},
    };
    writeTemplate(templateFile());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(company.db.exec(
            u"update ordmast set omman = $2, omchk = '3' where site_member_mid = $1"_s,
            {company.mid, c.stored}));
        w->openAt(u"$$$$"_s, u"C001"_s, u"20261210"_s, u"0001"_s);
        bool opened = false;
        TfrmmailO &window = newMail(&opened);
        ASSERT_TRUE(opened);
        EXPECT_EQ(window.edname->text(), c.opened);
        if (!c.typed.isNull())
            window.edname->setText(c.typed);
        const QString to = test::uniqueId(u"ow"_s) + u"@site.test"_s;
        window.lbname->setText(to);
        const auto parts =
            test::sentMailParts([&window] { window.btnSendClick(); }, to,
                                u"발주서 발송을 완료하였습니다."_s, c.named, u"sales@korvo.test"_s);
        ASSERT_EQ(parts.size(), 1);
        const QString page = cp949::decode(parts[0].body);
        EXPECT_TRUE(page.contains(u"|0001|"_s + c.named + u"|"_s)) << qPrintable(page.left(600));
        EXPECT_TRUE(page.contains(u"<p>"_s + c.named + u"|부산시 동구 2|"_s))
            << qPrintable(page.left(600));
        mail.reset();
        dialog.reset();
    }
}

}   // namespace
}   // namespace korvo
