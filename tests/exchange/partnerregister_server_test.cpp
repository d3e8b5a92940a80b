// The partner of a received document as the member's customer, its materials and cost items as
// the member's own, and its line photo on the member's copy: the server functions a converter
// calls in its work unit, as member c on the sender a's server.
#include "tests/exchange/received_fixture.h"

#include <future>

using korvo::test::memberLogin;
using korvo::test::net;
using korvo::test::PgSession;
using korvo::test::ReceivedFixture;
using korvo::test::uniqueId;

namespace {

class PartnerRegister : public ReceivedFixture
{
protected:
    QString customersOfC()
    {
        return m1.value(u"select string_agg(ccode || ':' || coalesce(cno, ''), ',' order by ccode) "
                        "from customer where member_mid = $1"_s,
                        {c});
    }
};

TEST_F(PartnerRegister, RegistersFromTheCompanyRecordAndAnswersTheCodeAgain)
{
    EXPECT_EQ(asCRows(u"select korvo_partner_customer($1)"_s, {a}), u"-"_s);
    EXPECT_EQ(asCRows(u"select korvo_partner_register($1, 'A7', '2', '20261214')"_s, {a}), u"A7"_s);
    // The company record's columns, the kind and date given; texts as they stand.
    EXPECT_EQ(m1.value(u"select concat_ws('|', cno, cname, caddr1, cchk, cdate) from customer "
                       "where member_mid = $1 and ccode = 'A7'"_s,
                       {c}),
              u"%1-no|새한건자재 %1|서울시 O'Neil로 1|2|20261214"_s.arg(a));
    EXPECT_EQ(asCRows(u"select korvo_partner_customer($1)"_s, {a}), u"A7"_s);
    // A repeat, with another code, answers the code the partner has and writes nothing.
    EXPECT_EQ(asCRows(u"select korvo_partner_register($1, 'B8', '2', '20261215')"_s, {a}), u"A7"_s);
    EXPECT_EQ(customersOfC(), u"A7:%1-no,C1:b-no"_s.arg(a));
}

TEST_F(PartnerRegister, RefusesAndWritesNothing)
{
    const QString blank = uniqueId(u"pe"_s);
    ASSERT_TRUE(
        m1.exec(u"insert into enter(member_mid, ecode, eno, ename) values ($1, '00', ' ', 'x')"_s,
                {blank}));
    const struct
    {
        QString partner, code, state;
    } cases[] = {
        {u"nobody"_s, u"N1"_s, u"KR021"_s},   // no company record here
        {blank, u"N1"_s, u"KR021"_s},         // a record without a business number
        {a, u""_s, u"KR022"_s},
        {a, u"A-1"_s, u"KR022"_s},
        {a, u"가1"_s, u"KR022"_s},
        {a, u"ABCDE"_s, u"KR022"_s},
        {a, u"C1"_s, u"KR023"_s},   // c's customer for b
    };
    for (const auto &t : cases) {
        EXPECT_EQ(asCRows(u"select korvo_partner_register($1, $2, '2', '20261214')"_s,
                          {t.partner, t.code}),
                  u"error "_s + t.state)
            << qPrintable(t.partner + u" "_s + t.code);
    }
    EXPECT_EQ(customersOfC(), u"C1:b-no"_s);
}

TEST_F(PartnerRegister, TheLowestCodeWhenSeveralCustomersCarryTheNumber)
{
    ASSERT_TRUE(m1.exec(u"insert into customer(member_mid, ccode, cno) values ($1, 'X2', $2), "
                        "($1, 'X1', $2), ($1, 'X0', '')"_s,
                        {c, a + u"-no"_s}));
    EXPECT_EQ(asCRows(u"select korvo_partner_customer($1)"_s, {a}), u"X1"_s);
    // A partner whose record carries no number is nobody's customer, not the blank one's.
    const QString blank = uniqueId(u"pe"_s);
    ASSERT_TRUE(
        m1.exec(u"insert into enter(member_mid, ecode, eno) values ($1, '00', '')"_s, {blank}));
    EXPECT_EQ(asCRows(u"select korvo_partner_customer($1)"_s, {blank}), u"-"_s);
}

TEST_F(PartnerRegister, MaterialsAreFoundByNameSizeAndUnitWithEmptyAsNone)
{
    const QString material = u"select korvo_partner_material($1, $2, $3)"_s;
    const QString first = asCRows(material, {u"철근 \"HD\" O'Neil"_s, u""_s, u"EA"_s});
    EXPECT_EQ(first, u"000000000001"_s);
    // Found again with the size empty or missing; stored as none, the texts as they came.
    EXPECT_EQ(asCRows(material, {u"철근 \"HD\" O'Neil"_s, QVariant(), u"EA"_s}), first);
    EXPECT_EQ(asCRows(material, {u"철근 \"HD\" O'Neil"_s, u""_s, u"EA"_s}), first);
    EXPECT_EQ(m1.value(u"select concat_ws('|', stname, coalesce(stsize, 'none'), stunit, meicode) "
                       "from meitem where member_mid = $1 and stitem_stcode = $2"_s,
                       {c, first}),
              u"철근 \"HD\" O'Neil|none|EA|000"_s);
    // Another size or unit is another material; codes follow each other.
    EXPECT_EQ(asCRows(material, {u"철근 \"HD\" O'Neil"_s, u"D10"_s, u"EA"_s}), u"000000000002"_s);
    EXPECT_EQ(asCRows(material, {u"철근 \"HD\" O'Neil"_s, u""_s, u""_s}), u"000000000003"_s);
    // A material the member entered itself with an empty size is found too.
    ASSERT_TRUE(m1.exec(u"insert into meitem(member_mid, stitem_stcode, stname, stsize, stunit) "
                        "values ($1, '000000000009', '모래', '', 'M3')"_s,
                        {c}));
    EXPECT_EQ(asCRows(material, {u"모래"_s, QVariant(), u"M3"_s}), u"000000000009"_s);
    EXPECT_EQ(asCRows(material, {u""_s, u""_s, u""_s}).left(5), u"error"_s);
}

// Two computers of one member converting at once: each material once, every code drawn once.
TEST_F(PartnerRegister, TwoSessionsDrawingCodesAtOnce)
{
    const auto login = memberLogin(c, net().member1);
    auto convert = [&](const QString &own) {
        PgSession s(net().member1, login);
        QStringList codes;
        if (!s.exec(u"begin"_s))
            return codes;
        for (const QString &name : {u"공통자재"_s, own, u"공통자재2"_s}) {
            codes << s.value(u"select korvo_partner_material($1, 'S', 'EA')"_s, {name});
            s.exec(u"select pg_sleep(0.05)"_s);
        }
        s.exec(u"commit"_s);
        return codes;
    };
    auto one = std::async(std::launch::async, convert, u"자재A"_s);
    auto two = std::async(std::launch::async, convert, u"자재B"_s);
    const QStringList x = one.get(), y = two.get();
    ASSERT_EQ(x.size(), 3);
    ASSERT_EQ(y.size(), 3);
    EXPECT_EQ(x[0], y[0]);
    EXPECT_EQ(x[2], y[2]);
    EXPECT_NE(x[1], y[1]);
    EXPECT_EQ(m1.value(u"select count(*) || '/' || count(distinct stitem_stcode) || '/' || "
                       "count(distinct (stname, stsize, stunit)) from meitem where member_mid = $1 "
                       "and stitem_stcode ~ '^[0-9]{12}$'"_s,
                       {c}),
              u"4/4/4"_s);
}

TEST_F(PartnerRegister, CostItemsAreAddedOnce)
{
    EXPECT_EQ(asCRows(u"select korvo_partner_item('I7', '장비비')"_s), u"t"_s);
    EXPECT_EQ(asCRows(u"select korvo_partner_item('I7', '다른 이름')"_s), u"f"_s);
    EXPECT_EQ(asCRows(u"select korvo_partner_item('I1', '운반')"_s), u"f"_s);   // c's own I1
    EXPECT_EQ(asCRows(u"select korvo_partner_item(' ', 'x')"_s), u"f"_s);
    EXPECT_EQ(m1.value(u"select string_agg(icode || ':' || iname, ',' order by icode) from item "
                       "where member_mid = $1"_s,
                       {c}),
              u"I1:자재비,I2:운반비,I7:장비비"_s);
}

TEST_F(PartnerRegister, ThePhotoOfAnOrderLineGoesOntoTheCopyLine)
{
    writeOrder(c);
    const QString copy = u"select korvo_partner_photo_copy($1, 'S2', '20261210', '0001', $2, "
                         "'$$$$', '20261214', '0003', $3)"_s;
    const QString photos = u"select string_agg(concat_ws('|', ipgubn, ipscode, ipdate, ipno, "
                           "ipsno, ipseq, encode(ipphoto, 'hex')), ',') from itemphoto "
                           "where member_mid = $1"_s;
    EXPECT_EQ(asCRows(copy, {a, 1, 1}), u"t"_s);
    EXPECT_EQ(m1.value(photos, {c}), u"11|$$$$|20261214|0003|1|1|ffd8ff01"_s);
    // Again after the sender changed it: replaced, not added.
    writePhoto(u"11"_s, u"ffd8ff02"_s);
    EXPECT_EQ(asCRows(copy, {a, 1, 1}), u"t"_s);
    EXPECT_EQ(m1.value(photos, {c}), u"11|$$$$|20261214|0003|1|1|ffd8ff02"_s);
    // A line without a photo, or a null picture: nothing.
    EXPECT_EQ(asCRows(copy, {a, 2, 7}), u"f"_s);
    ASSERT_TRUE(m1.exec(u"update itemphoto set ipphoto = null where member_mid = $1"_s, {a}));
    EXPECT_EQ(asCRows(copy, {a, 1, 5}), u"f"_s);
    EXPECT_EQ(m1.value(u"select count(*) from itemphoto where member_mid = $1"_s, {c}), u"1"_s);
}

TEST_F(PartnerRegister, NoPhotoOfAnOrderNotAddressedToTheMember)
{
    writeOrder(b);
    EXPECT_EQ(asCRows(u"select korvo_partner_photo_copy($1, 'S2', '20261210', '0001', 1, "
                      "'$$$$', '20261214', '0003', 1)"_s,
                      {a}),
              u"f"_s);
    // A draft is no received order either.
    ASSERT_TRUE(m1.exec(u"update ordmast set ommid = $2, omchk = '3' where site_member_mid = $1"_s,
                        {a, c}));
    EXPECT_EQ(asCRows(u"select korvo_partner_photo_copy($1, 'S2', '20261210', '0001', 1, "
                      "'$$$$', '20261214', '0003', 1)"_s,
                      {a}),
              u"f"_s);
    EXPECT_EQ(m1.value(u"select count(*) from itemphoto where member_mid = $1"_s, {c}), u"0"_s);
}

}   // namespace
