// The customers window's checks and conversions: registration numbers typed any way, the kind
// filter, the kind of a company added online, the in-use message, home pages and the mobile
// number of a company record.
#include "master/inpcust_rules.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::CustNumberKind;

TEST(CustNumber, TypedWithOrWithoutDashes)
{
    struct Case
    {
        CustNumberKind kind;
        QString typed;
        bool valid;
        QString stored;
    };
    const Case cases[] = {
        {CustNumberKind::Business, u"220-81-05122"_s, true, u"220-81-05122"_s},
        {CustNumberKind::Business, u"2208105122"_s, true, u"220-81-05122"_s},
        {CustNumberKind::Business, u" 220 81 05122 "_s, true, u"220-81-05122"_s},
        {CustNumberKind::Business, u"220-81-05123"_s, false, u"220-81-05123"_s},
        {CustNumberKind::Business, u"220810512"_s, false, u"220810512"_s},
        {CustNumberKind::Business, u"####"_s, false, u"####"_s},
        {CustNumberKind::Person, u"800101-1234560"_s, true, u"800101-1234560"_s},
        {CustNumberKind::Person, u"8001011234560"_s, true, u"800101-1234560"_s},
        {CustNumberKind::Person, u"800101-1234561"_s, false, u"800101-1234561"_s},
        // A business number is no resident number and the other way round.
        {CustNumberKind::Person, u"2208105122"_s, false, u"2208105122"_s},
        {CustNumberKind::Business, u"8001011234560"_s, false, u"8001011234560"_s},
    };
    for (const Case &c : cases) {
        const korvo::CustNumber n = korvo::checkCustNumber(c.kind, c.typed);
        EXPECT_EQ(n.valid, c.valid) << qPrintable(c.typed);
        EXPECT_EQ(n.stored, c.stored) << qPrintable(c.typed);
    }
}

TEST(CustKind, FilterAndOnlineAddition)
{
    EXPECT_EQ(korvo::custKindFilterValue(0), QString());
    EXPECT_EQ(korvo::custKindFilterValue(1), u"0"_s);
    EXPECT_EQ(korvo::custKindFilterValue(2), u"1"_s);
    EXPECT_EQ(korvo::custKindFilterValue(3), u"2"_s);
    // A construction company is a buyer, a seller a supplier; no kind: a supplier.
    EXPECT_EQ(korvo::custKindOfMember(u"1"_s), u"2"_s);
    EXPECT_EQ(korvo::custKindOfMember(u"0"_s), u"1"_s);
    EXPECT_EQ(korvo::custKindOfMember(QString()), u"1"_s);
}

TEST(CustDelete, InUseMessageNamesThePlacesInOrder)
{
    EXPECT_EQ(korvo::custInUseMessage({u"견적"_s, u"반입"_s}),
              u" 해당 거래처로 연결된 데이터가 있습니다. \r\r 작업된 내용 : 견적,반입\r\r"
              u" 연결된 데이터를 삭제후 다시 작업하십시오."_s);
}

TEST(CustHomePage, OnlyWebAddressesGetAScheme)
{
    EXPECT_EQ(korvo::homePageAddress(u" www.example.co.kr "_s), u"http://www.example.co.kr"_s);
    EXPECT_EQ(korvo::homePageAddress(u"https://example.co.kr"_s), u"https://example.co.kr"_s);
    // A scheme the user typed is kept, so that the opener can refuse it.
    EXPECT_EQ(korvo::homePageAddress(u"file:///etc/passwd"_s), u"file:///etc/passwd"_s);
    EXPECT_EQ(korvo::homePageAddress(u"  "_s), QString());
}

TEST(CustMobile, FirstMobileNumberOfTheCompany)
{
    struct Case
    {
        QStringList candidates;
        QString mobile;
    };
    const Case cases[] = {
        {{u"010-1234-5678"_s, u"0101112222"_s}, u"010-1234-5678"_s},
        // The contact's landline is passed over for the tax contact's mobile.
        {{QString(),
          u"02"
          u"5551234"_s,
          u"011-234-5678"_s},
         u"011-234-5678"_s},
        {{QString(), u"0105551234"_s, QString()}, u"010-555-1234"_s},
        {{u"02-555-1234"_s, u"031-555-1234"_s}, QString()},
        {{u"010-12-3456"_s}, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(korvo::mobileOfCompany(c.candidates), c.mobile)
            << qPrintable(c.candidates.join(u'|'));
}
