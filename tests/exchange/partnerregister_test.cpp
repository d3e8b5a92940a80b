// The one registration flow of the converters: the partner's code when it is a customer; else
// the question, the code dialog with its checks, and the registration in the caller's unit.
#include "app/core/appcontext.h"
#include "app/kit/titledlg.h"
#include "app/print/printchoice.h"
#include "exchange/partnerregister.h"
#include "platform/data/workunit.h"
#include "platform/ui/msgbox.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::uniqueId;

namespace korvo {
namespace {

const QString kQuestion =
    u"지정하신 업체가 거래처로 지정되어 있지 않습니다.\r\r거래처로 등록하시겠습니까?"_s;

// Runs `act` on the code dialog once it shows (from inside its modal loop).
void whenDialogOpen(std::function<void(TfrmHlpTitle *)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        if (auto *d = dynamic_cast<TfrmHlpTitle *>(findOpenDialog(u"frmHlpTitle"_s)))
            act(d);
        else
            whenDialogOpen(act);
    });
}

// Member `mid` with customer C1 signed in on member server 1; partner `partner`, a company
// of the network whose record lies on that server and which is no customer of mid yet.
class PartnerRegisterFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m1.exec(u"insert into customer(member_mid, ccode, cno, cname) "
                            "values ($1, 'C1', 'other-no', '다른회사')"_s,
                            {mid}));
        ASSERT_TRUE(
            m1.exec(u"insert into enter(member_mid, ecode, eno, ename, eremark) "
                    "values ($1::text, '00', $1::text || '-no', '협력건설', '비고 \"1\"')"_s,
                    {partner}));
        ASSERT_TRUE(korvo::test::openAsMember(ctx.SQLConnection, mid, net().member1));
        ctx.signIn.gsMemberId = mid;
        form.setObjectName(u"frmViwSupWar1"_s);
        form.show();
    }

    QString customers()
    {
        return m1.value(u"select string_agg(ccode || ':' || coalesce(cname, '') || ':' || "
                        "coalesce(cchk, '') || ':' || coalesce(cdate, ''), ',' order by ccode) "
                        "from customer where member_mid = $1"_s,
                        {mid});
    }

    PgSession m1{net().member1};
    QString mid = uniqueId(u"rf"_s), partner = uniqueId(u"rp"_s);
    AppContext ctx{ServerSettings::load(net().settingsFile)};
    korvo::test::FakeHost host{ctx};
    QWidget form;
};

TEST_F(PartnerRegisterFlow, ANewCodeIsCheckedThenRegisteredInTheCallersUnit)
{
    MsgBoxScript script;
    script.answer(IDYES);
    int maxLength = 0;
    whenDialogOpen([&](TfrmHlpTitle *d) {
        d->edtTitle->setFocus();
        QApplication::processEvents();
        maxLength = d->edtTitle->maxLength();
        for (const QString &refused : {u""_s, u"C1"_s, u"N-1"_s}) {
            d->edtTitle->setText(refused);
            d->AdvGlowButton1->click();
        }
        d->edtTitle->setText(u"N1"_s);
        d->AdvGlowButton1->click();
    });
    const auto asked = askPartnerCustomer(ctx, host, &form, partner);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->code, u"N1"_s);
    EXPECT_TRUE(asked->registerNew);
    EXPECT_EQ(maxLength, 4);
    ASSERT_EQ(script.shown().size(), 4);
    EXPECT_EQ(script.shown()[0].text, kQuestion);
    EXPECT_EQ(script.shown()[0].caption, u"견적서 작성 오류"_s);
    EXPECT_EQ(script.texts().mid(1),
              (QStringList{u"코드을 입력해 주십시오."_s,
                           u"같은 번호가 존재합니다. 다시 입력해 주심시오."_s,
                           u"거래처코드는 영문과 숫자 조합으로 구성합니다."_s}));
    // Nothing written yet; a unit rolled back leaves nothing either.
    EXPECT_EQ(customers(), u"C1:다른회사::"_s);
    {
        WorkUnit unit(ctx.SQLConnection);
        auto code =
            registerPartnerCustomer(ctx.SQLConnection, partner, *asked, u"2"_s, u"20261214"_s);
        ASSERT_TRUE(code.ok()) << qPrintable(code.error().text());
        EXPECT_EQ(code.value(), u"N1"_s);
    }
    EXPECT_EQ(customers(), u"C1:다른회사::"_s);
    {
        WorkUnit unit(ctx.SQLConnection);
        ASSERT_TRUE(
            registerPartnerCustomer(ctx.SQLConnection, partner, *asked, u"2"_s, u"20261214"_s)
                .ok());
        ASSERT_TRUE(unit.commit().ok());
    }
    EXPECT_EQ(customers(), u"C1:다른회사::,N1:협력건설:2:20261214"_s);
    EXPECT_EQ(m1.value(u"select cremark from customer where member_mid = $1 and ccode = 'N1'"_s,
                       {mid}),
              u"비고 \"1\""_s);

    // From now on the partner is a customer: its code, no question.
    MsgBoxScript quiet;
    const auto again = askPartnerCustomer(ctx, host, &form, partner);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->code, u"N1"_s);
    EXPECT_FALSE(again->registerNew);
    EXPECT_TRUE(quiet.shown().isEmpty());
}

TEST_F(PartnerRegisterFlow, NoOrCancelEndsWithoutWriting)
{
    {
        MsgBoxScript script;
        script.answer(IDNO);
        EXPECT_FALSE(askPartnerCustomer(ctx, host, &form, partner).has_value());
        EXPECT_EQ(script.texts(), QStringList{kQuestion});
    }
    {
        MsgBoxScript script;
        script.answer(IDYES);
        whenDialogOpen([](TfrmHlpTitle *d) {
            d->edtTitle->setText(u"N2"_s);
            d->AdvGlowButton2->click();
        });
        EXPECT_FALSE(askPartnerCustomer(ctx, host, &form, partner).has_value());
        EXPECT_EQ(script.texts(), (QStringList{kQuestion, u"사용자가 작업을 취소하였습니다."_s}));
    }
    EXPECT_EQ(customers(), u"C1:다른회사::"_s);
}

// The server refuses what the dialog would not let through, and a partner without a record.
TEST_F(PartnerRegisterFlow, TheServerRefusesBadRegistrations)
{
    const struct
    {
        QString partner, code, state;
    } cases[] = {
        {u"nobody"_s, u"N3"_s, u"KR021"_s},
        {partner, u"C1"_s, u"KR023"_s},
        {partner, u"N 3"_s, u"KR022"_s},
    };
    for (const auto &c : cases) {
        WorkUnit unit(ctx.SQLConnection);
        auto code = registerPartnerCustomer(ctx.SQLConnection, c.partner, {c.code, true}, u"2"_s,
                                            u"20261214"_s);
        ASSERT_FALSE(code.ok()) << qPrintable(c.code);
        EXPECT_EQ(code.error().sqlState, c.state) << qPrintable(c.code);
    }
    EXPECT_EQ(customers(), u"C1:다른회사::"_s);
}

}   // namespace
}   // namespace korvo
