// The rules of the request-for-quotation inbox and tracker: the estimate title, the estimate
// date of the date panel and the recipients' state words.
#include "exchange/viwfav1_rules.h"
#include "exchange/viwfavslip_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A Korean title of n characters.
QString koreanTitle(int n)
{
    const QString syllables = u"철근콘크리트공사견적의뢰서"_s;
    QString t;
    for (int i = 0; i < n; ++i)
        t += syllables.at(i % syllables.size());
    return t;
}

TEST(ViwFav1Rules, EstimateTitle)
{
    struct Case
    {
        int length;
        bool registeredNow;
        int expectedLength;
        int keptOfRequest;
    };
    const Case cases[] = {
        {10, false, 14, 10}, {35, false, 39, 35},   // 35 characters give 39, ending in "의 견적"
        {36, false, 39, 35},                        // 36 or more are cut to 35 first
        {40, false, 39, 35}, {0, false, 4, 0},    {10, true, 23, 10},
        {27, true, 40, 27},  {30, true, 40, 27},   // a registered title fits the 40 characters of emtitle
        {45, true, 40, 27},
    };
    for (const Case &c : cases) {
        const QString request = koreanTitle(c.length);
        const QString title = korvo::favEstimateTitle(request, c.registeredNow);
        EXPECT_EQ(title.size(), c.expectedLength) << c.length << " " << c.registeredNow;
        const QString kept = request.left(c.keptOfRequest);
        if (c.registeredNow)
            EXPECT_EQ(title, u"'"_s + kept + u"' 에 대한 견적입니다"_s) << c.length;
        else
            EXPECT_EQ(title, kept + u"의 견적"_s) << c.length;
    }
}

TEST(ViwFav1Rules, ACutNeverSplitsACharacter)
{
    // Characters outside the basic plane count once and stay whole.
    const QString request = QString(34, u'가') + QString::fromUcs4(U"\U00020000\U00020001");
    const QString title = korvo::favEstimateTitle(request, false);
    EXPECT_EQ(title, QString(34, u'가') + QString::fromUcs4(U"\U00020000") + u"의 견적"_s);
}

TEST(ViwFav1Rules, EstimateDate)
{
    EXPECT_EQ(korvo::favEstimateDate(2026, 12, 14), u"20261214"_s);
    EXPECT_EQ(korvo::favEstimateDate(2027, 1, 5), u"20270105"_s);
    EXPECT_EQ(korvo::favEstimateDate(2026, 2, 31), u"20260228"_s);
    EXPECT_EQ(korvo::favEstimateDate(2028, 2, 30), u"20280229"_s);
}

TEST(ViwFavSlipRules, StateWords)
{
    const std::pair<QString, QString> recipient[] = {{u"0"_s, u"확인"_s}, {u"1"_s, u"미확인"_s},
                                                     {u"3"_s, u"작성"_s}, {u"2"_s, u"삭제"_s},
                                                     {u""_s, u""_s},      {u"9"_s, u""_s}};
    for (const auto &[state, word] : recipient)
        EXPECT_EQ(korvo::favSlipRecipientWord(state), word) << qPrintable(state);
    const std::pair<QString, QString> estimate[] = {{QString(), u"미작성"_s}, {u""_s, u"미작성"_s},
                                                    {u"1"_s, u"발송"_s},      {u"0"_s, u"확인"_s},
                                                    {u"3"_s, u"작성"_s},      {u"5"_s, u""_s}};
    for (const auto &[state, word] : estimate)
        EXPECT_EQ(korvo::favSlipEstimateWord(state), word) << qPrintable(state);
}

}   // namespace
