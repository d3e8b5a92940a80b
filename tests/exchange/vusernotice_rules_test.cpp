/*
 * Checks, on plain strings, how a notice's fields become display text and how its remark is cut
 * into a document link.
 */
#include "exchange/vusernotice_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(VusernoticeRules, ShownTexts)
{
    EXPECT_EQ(korvo::noticeViewName(u"0"_s), u"확인X"_s);
    EXPECT_EQ(korvo::noticeViewName(u"1"_s), u"확인O"_s);

    // The first two ids decide: if they differ, the sender is the partner company; if equal, the
    // sending user u9.
    const auto partner = korvo::noticeSender(u"M1"_s, u"M2"_s, u"한빛건설"_s, u"u9"_s, u"김"_s);
    EXPECT_EQ(partner.id, u"M2"_s);
    EXPECT_EQ(partner.name, u"한빛건설"_s);
    const auto own = korvo::noticeSender(u"M1"_s, u"M1"_s, u"우리회사"_s, u"u9"_s, u"김"_s);
    EXPECT_EQ(own.id, u"u9"_s);
    EXPECT_EQ(own.name, u"김"_s);

    // The doubled carriage return comes out as one line feed.
    EXPECT_EQ(korvo::noticeMemoText(u"20261213"_s, u"첫 문단\r\r둘째 문단"_s),
              u"\n ▶ 2026년 12월 13일 \n\n첫 문단\n둘째 문단"_s);
}

TEST(VusernoticeRules, DocumentLinks)
{
    struct Case
    {
        QString remark;
        QChar kind;
        QString date, number, site, hint;
    };
    // Cut by position: O, 20261213, 0007, then S01 without its padding. A short remark keeps what
    // it has: X2026 gives date 2026 and no number.
    const QList<Case> cases = {
        {u"O202612130007S01       "_s, u'O', u"20261213"_s, u"0007"_s, u"S01"_s,
         u"더블 클릭하면 발주요청조회로 연결합니다."_s},
        {u"F202611300012SITE000001"_s, u'F', u"20261130"_s, u"0012"_s, u"SITE000001"_s,
         u"더블 클릭하면 견적의뢰요청으로 연결합니다."_s},
        {u"X2026"_s, u'X', u"2026"_s, QString(), QString(), QString()},
        {QString(), QChar(), QString(), QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remark.toStdString());
        const auto link = korvo::noticeLink(c.remark);
        EXPECT_EQ(link.kind, c.kind);
        EXPECT_EQ(link.date, c.date);
        EXPECT_EQ(link.number, c.number);
        EXPECT_EQ(link.siteCode, c.site);
        EXPECT_EQ(korvo::noticeLinkHint(link), c.hint);
        // Kind X is still parsed, but without a hint the link is not valid.
        EXPECT_EQ(link.valid(), !c.hint.isEmpty());
    }
}
