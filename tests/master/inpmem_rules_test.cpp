// The sign-up's submit chain: each rule in its order, with its message, caption, kind of box and
// the box that takes the focus.
#include "master/inpmem_rules.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using korvo::SignUpForm;

namespace {

// A filled form that passes the whole chain, so a case has to spoil only what its own rule looks
// at. business is true, which is why the empty residentNo does not stop it.
SignUpForm complete()
{
    SignUpForm f;
    f.mid = u"NEWCO1"_s;
    f.mmsid = u"CHIEF1"_s;
    f.ddd = u"02"_s;
    f.tel = u"5551234"_s;
    f.ctelDdd = u"031"_s;
    f.ctel = u"7771234"_s;
    f.business = true;
    f.bizNo = {u"220"_s, u"81"_s, u"05122"_s};
    f.residentNo = {QString(), QString()};
    f.name = u"새건자재"_s;
    f.owner = u"김대표"_s;
    f.zipcode = u"06236"_s;
    f.addr2 = u"2층"_s;
    f.man = u"이담당"_s;
    f.email = u"a@b.kr"_s;
    f.tman = u"박계산"_s;
    f.temail = u"t@b.kr"_s;
    f.thp = u"010-1234-5678"_s;
    return f;
}

}   // namespace

TEST(SignUpChain, EachRuleInItsOrder)
{
    struct Case
    {
        // Applied to a fresh copy of complete(). Several cases spoil a later box as well, which
        // proves the order: with both mid and mmsid empty, the message must be the one about the
        // member ID.
        std::function<void(SignUpForm &)> change;
        QString text, caption;
        bool info;
        QString focus;
        // Expected true only for the manager ID that equals the member ID. That case compares
        // newco1 with NEWCO1, so the rule must ignore upper and lower case.
        bool clear;
    };
    const QString input = u"입력오류"_s;
    const Case cases[] = {
        {[](SignUpForm &f) {
             f.mid.clear();
             f.mmsid.clear();
         },
         u"회원ID를 입력해 주세요."_s, input, false, u"edtMid"_s, false},
        {[](SignUpForm &f) {
             // A single space counts as no entry. The empty tel shows that this rule runs before
             // the telephone rules.
             f.mmsid = u" "_s;
             f.tel.clear();
         },
         u"관리자ID를 입력해 주세요."_s, input, false, u"edtMmsid"_s, false},
        {[](SignUpForm &f) { f.mmsid = u"newco1"_s; },
         u"보안상 관리자ID는 회원ID와 다르게 관리해야 합니다."_s, u"중복경고"_s, false,
         u"edtMmsid"_s, true},
        {[](SignUpForm &f) {
             // Area code and number together are seven zeros, which is reported as repeated digits
             // and not as a wrong length.
             f.ddd = u"0"_s;
             f.tel = u"000000"_s;
         },
         u"발신번호가 올바르지 않은 전화번호입니다.(연속된 숫자 오류)"_s,
         {},
         true,
         u"edtTel"_s,
         false},
        {[](SignUpForm &f) { f.tel = u"555x234"_s; },
         u"발신번호가 올바르지 않은 전화번호입니다.(숫자이외의 문자 오류)"_s,
         {},
         true,
         u"edtTel"_s,
         false},
        {[](SignUpForm &f) {
             // Four digits without an area code fail on length, although the area code is missing
             // too: the check for a missing part comes later in the chain.
             f.ddd.clear();
             f.tel = u"5551"_s;
         },
         u"발신번호가 올바르지 않은 전화번호입니다.(전화번호 길이 오류)"_s,
         {},
         true,
         u"edtTel"_s,
         false},
        {[](SignUpForm &f) {
             // With both parts empty the message is the one for a blank number, not the length
             // error.
             f.ddd.clear();
             f.tel.clear();
         },
         u"전화번호가 비어 있습니다. 입력하세요.\r(전화번호 공백 오류)"_s,
         {},
         true,
         u"edtTel"_s,
         false},
        {[](SignUpForm &f) { f.ctel = u"77a1234"_s; },
         u"발신번호가 올바르지 않은 담당자전화번호입니다.(숫자이외의 문자 오류)"_s,
         {},
         true,
         u"edtCtel"_s,
         false},
        {[](SignUpForm &f) {
             // The company's own number stays valid here, so the chain gets past it and stops at
             // the contact's number.
             f.ctelDdd.clear();
             f.ctel.clear();
         },
         u"전화번호가 비어 있습니다. 담당자입력하세요.\r(전화번호 공백 오류)"_s,
         {},
         true,
         u"edtCtel"_s,
         false},
        {[](SignUpForm &f) {
             // The full number typed into one box, 025551234, passes the digit and length checks
             // and is stopped only because the area code box is empty. Unlike those checks, this
             // stop has the input caption and info is false.
             f.ddd.clear();
             f.tel = u"025551234"_s;
         },
         u"국번이나 전화번호를입력하세요"_s, input, false, u"edtTel"_s, false},
        {[](SignUpForm &f) {
             f.ctelDdd.clear();
             f.ctel = u"0317771234"_s;
         },
         u"국번이나 담당자전화를입력하세요"_s, input, false, u"edtCtel"_s, false},
        {[](SignUpForm &f) {
             // One empty part out of three is enough to refuse the number. The name is cleared as
             // well to show that the number is checked first.
             f.bizNo[1].clear();
             f.name.clear();
         },
         u"사업자등록번호를 확인해 주세요."_s, input, false, u"edtJno1"_s, false},
        {[](SignUpForm &f) { f.name.clear(); }, u"상호명을 입력해 주세요."_s, input, false,
         u"edtName"_s, false},
        {[](SignUpForm &f) { f.business = false; }, u"주민등록번호를 확인해 주세요."_s, input,
         false, u"edtPno1"_s, false},
        {[](SignUpForm &f) {
             // For a private person the resident number is checked instead of the business number,
             // and the missing name gets a different wording than for a business.
             f.business = false;
             f.residentNo = {u"800101"_s, u"1234560"_s};
             f.name.clear();
         },
         u"성명을 입력해 주세요."_s, input, false, u"edtName"_s, false},
        {[](SignUpForm &f) { f.owner.clear(); }, u"대표자명을 입력해 주세요."_s, input, false,
         u"edtOwner"_s, false},
        {[](SignUpForm &f) { f.zipcode.clear(); }, u"우편번호를 입력해 주세요."_s, input, false,
         u"edtZipcode"_s, false},
        {[](SignUpForm &f) { f.addr2.clear(); }, u"하위주소를 입력해 주세요."_s, input, false,
         u"edtAddr2"_s, false},
        {[](SignUpForm &f) { f.man.clear(); }, u"담당자명을 입력해 주세요."_s, input, false,
         u"edtMan"_s, false},
        {[](SignUpForm &f) { f.email.clear(); }, u"E-mail을 입력해 주세요."_s, input, false,
         u"edtEmail"_s, false},
        {[](SignUpForm &f) {
             // The telephone is empty too, but the name of the tax invoice contact is asked for
             // first.
             f.tman.clear();
             f.thp.clear();
         },
         u"계산서 담당자를 입력해 주세요."_s, input, false, u"edtTman"_s, false},
        {[](SignUpForm &f) { f.temail.clear(); }, u"계산서 담당자 E-mail 를 입력해 주세요."_s,
         input, false, u"edtTemail"_s, false},
        {[](SignUpForm &f) { f.thp.clear(); }, u"계산서 담당자 전화번호를 입력해 주세요."_s, input,
         false, u"edtThp"_s, false},
    };
    for (const Case &c : cases) {
        SignUpForm f = complete();
        c.change(f);
        const auto stop = korvo::signUpSubmitCheck(f);
        // Must be an ASSERT: the lines below read through stop, which may not be done when the
        // chain let the form pass.
        ASSERT_TRUE(stop.has_value()) << qPrintable(c.text);
        EXPECT_EQ(stop->text, c.text);
        EXPECT_EQ(stop->caption, c.caption) << qPrintable(c.text);
        EXPECT_EQ(stop->info, c.info) << qPrintable(c.text);
        EXPECT_EQ(stop->focus, c.focus) << qPrintable(c.text);
        EXPECT_EQ(stop->clear, c.clear) << qPrintable(c.text);
    }
    // The untouched form passes, so the stops above come from the changes and not from the
    // starting data.
    EXPECT_FALSE(korvo::signUpSubmitCheck(complete()).has_value());
}
