// The rules of member ids, master ids, passwords and user rows shared by the sign-up, the member
// details and the users window.
#include "master/memberrules.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::IdKind;

TEST(MemberRules, Ids)
{
    struct Case
    {
        IdKind kind;
        QString id, other;
        QString text;   // empty: accepted
        QString caption;
        // True for wrong characters and for a clash with the other id, false for an id that is
        // only too short.
        bool clear;
    };
    // An empty id passes although it has fewer than four characters. The Korean id has two
    // characters and still gets the letters-and-digits message, so that check comes before the
    // length. BOSS against boss is a clash: case does not count.
    const Case cases[] = {
        {IdKind::Member, u"KORVO1"_s, u"BOSS"_s, {}, {}, false},
        {IdKind::Member, u""_s, u"BOSS"_s, {}, {}, false},
        {IdKind::Member, u"KOR-1"_s, u"BOSS"_s, u"ID는 영문과 숫자만 가능합니다."_s, u"입력오류"_s,
         true},
        {IdKind::Member, u"회원"_s, u"BOSS"_s, u"ID는 영문과 숫자만 가능합니다."_s, u"입력오류"_s,
         true},
        {IdKind::Member, u"BOSS"_s, u"boss"_s,
         u"보안상 회원ID는 관리자ID와 다르게 관리해야 합니다."_s, u"중복경고"_s, true},
        {IdKind::Member, u"ABC"_s, u"BOSS"_s, u"회원ID는 4자리이상 입력해야 합니다."_s,
         u"자릿수 오류"_s, false},
        {IdKind::Master, u"KORVO1"_s, u"KORVO1"_s,
         u"보안상 관리자ID는 회원ID와 다르게 관리해야 합니다."_s, u"중복경고"_s, true},
        {IdKind::Master, u"AB"_s, u"KORVO1"_s, u"관리자ID는 4자리이상 입력해야 합니다."_s,
         u"자릿수 오류"_s, false},
    };
    for (const Case &c : cases) {
        const auto r = korvo::idRefusal(c.kind, c.id, c.other);
        EXPECT_EQ(r ? r->text : QString(), c.text) << qPrintable(c.id);
        // An accepted id has no refusal to look into; the caption and flag in those rows are only
        // fillers.
        if (r) {
            EXPECT_EQ(r->caption, c.caption) << qPrintable(c.id);
            EXPECT_EQ(r->clear, c.clear) << qPrintable(c.id);
        }
    }
}

TEST(MemberRules, Passwords)
{
    EXPECT_FALSE(korvo::passwordRefusal(IdKind::Member, u"abcd"_s));
    EXPECT_EQ(korvo::passwordRefusal(IdKind::Member, QString())->text,
              u"회원 비밀번호를 입력해 주세요."_s);
    // Four characters with the spaces but two without them: spaces at the ends do not count
    // towards the minimum of four.
    EXPECT_EQ(korvo::passwordRefusal(IdKind::Master, u" ab "_s)->text,
              u"관리자 비밀번호는 4자리이상 입력해야 합니다."_s);
    EXPECT_FALSE(korvo::confirmationRefusal(IdKind::Master, u"abcd"_s, u"abcd"_s));
    EXPECT_EQ(korvo::confirmationRefusal(IdKind::Master, u"abcd"_s, u"abce"_s)->text,
              u"관리자 비밀번호가 맞지않습니다."_s);
}

TEST(MemberRules, UserRowsInOrder)
{
    struct Case
    {
        QString puid;
        bool hasPassword;
        QString refusal;
    };
    // The blank id and co1234 also lack a password, yet each gets the message about the id: the id
    // is judged before the password. Lower-case co1234 and boss clash with CO1234 and BOSS, so
    // case is ignored here too. The accepted u3 shows that two characters are enough for a user
    // id.
    const Case cases[] = {
        {u"u3"_s, true, {}},
        {u" "_s, false, u"사용자 ID를 입력해 주세요"_s},
        {u"co1234"_s, false, u"사용자 ID 는 회원ID 와 같을 수 없습니다. "_s},
        {u"boss"_s, true, u"사용자 ID 는 관리자 ID 와 같을 수 없습니다. "_s},
        {u"U3"_s, false, u"비밀번호를 입력해 주세요"_s},
    };
    for (const Case &c : cases) {
        const auto r = korvo::userSaveRefusal(c.puid, u"CO1234"_s, u"BOSS"_s, c.hasPassword);
        // No refusal is turned into an empty string, which is what the accepted row holds.
        EXPECT_EQ(r.value_or(QString()), c.refusal) << qPrintable(c.puid);
    }
}
