/*
 * Checks a filled-in sign-up form and yields the first rule it breaks, as a message plus the name
 * of the box to focus. The submit check leaves at its first failure, so the order of its tests
 * decides which message the user sees. Both phone numbers go through one helper that turns a
 * numeric result into a text before the parts are tested for blanks.
 */
#include "master/inpmem_rules.h"

#include "app/core/commproc.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// `texts` must hold four entries, one for each code from 1 to 4 in that order; code 2, for
// example, takes texts.at(1). Any other code yields nothing, and the chain goes on.
std::optional<SignUpStop> phoneStop(const QString &number, const QStringList &texts,
                                    const QString &focus)
{
    const int rc = fCheckPhoneNo(number);
    if (rc < 1 || rc > 4)
        return std::nullopt;
    return SignUpStop{texts.at(rc - 1), QString(), true, focus, false};
}

// A list shorter than `count` counts as blank, so a form whose boxes were never filled in fails
// here. Spaces alone count as blank too.
bool anyBlank(const QStringList &boxes, qsizetype count)
{
    if (boxes.size() < count)
        return true;
    for (const QString &box : boxes) {
        if (box.trimmed().isEmpty())
            return true;
    }
    return false;
}

}   // namespace

std::optional<SignUpStop> signUpSubmitCheck(const SignUpForm &f)
{
    const QString input = u"입력오류"_s;
    const auto stop = [&input](const QString &text, const QString &focus) {
        return SignUpStop{text, input, false, focus, false};
    };
    if (f.mid.trimmed().isEmpty())
        return stop(u"회원ID를 입력해 주세요."_s, u"edtMid"_s);
    if (f.mmsid.trimmed().isEmpty())
        return stop(u"관리자ID를 입력해 주세요."_s, u"edtMmsid"_s);
    // Case and outer spaces are ignored: "abc1" and "ABC1 " count as the same id. This is the only
    // stop that also empties its box.
    if (f.mmsid.trimmed().compare(f.mid.trimmed(), Qt::CaseInsensitive) == 0)
        return SignUpStop{u"보안상 관리자ID는 회원ID와 다르게 관리해야 합니다."_s, u"중복경고"_s,
                          false, u"edtMmsid"_s, true};
    if (auto s = phoneStop(f.ddd + f.tel,
                           {u"발신번호가 올바르지 않은 전화번호입니다.(연속된 숫자 오류)"_s,
                            u"발신번호가 올바르지 않은 전화번호입니다.(숫자이외의 문자 오류)"_s,
                            u"발신번호가 올바르지 않은 전화번호입니다.(전화번호 길이 오류)"_s,
                            u"전화번호가 비어 있습니다. 입력하세요.\r(전화번호 공백 오류)"_s},
                           u"edtTel"_s))
        return s;
    if (auto s =
            phoneStop(f.ctelDdd + f.ctel,
                      {u"발신번호가 올바르지 않은 담당자전화번호입니다.(연속된 숫자 오류)"_s,
                       u"발신번호가 올바르지 않은 담당자전화번호입니다.(숫자이외의 문자 오류)"_s,
                       u"발신번호가 올바르지 않은 담당자전화번호입니다.(전화번호 길이 오류)"_s,
                       u"전화번호가 비어 있습니다. 담당자입력하세요.\r(전화번호 공백 오류)"_s},
                      u"edtCtel"_s))
        return s;
    // The phone test above saw both parts joined, so a blank part could hide behind a filled one;
    // here each must be filled by itself.
    if (f.ddd.trimmed().isEmpty() || f.tel.trimmed().isEmpty())
        return stop(u"국번이나 전화번호를입력하세요"_s, u"edtTel"_s);
    if (f.ctelDdd.trimmed().isEmpty() || f.ctel.trimmed().isEmpty())
        return stop(u"국번이나 담당자전화를입력하세요"_s, u"edtCtel"_s);
    if (f.business) {
        if (anyBlank(f.bizNo, 3))
            return stop(u"사업자등록번호를 확인해 주세요."_s, u"edtJno1"_s);
        if (f.name.trimmed().isEmpty())
            return stop(u"상호명을 입력해 주세요."_s, u"edtName"_s);
    } else {
        if (anyBlank(f.residentNo, 2))
            return stop(u"주민등록번호를 확인해 주세요."_s, u"edtPno1"_s);
        if (f.name.trimmed().isEmpty())
            return stop(u"성명을 입력해 주세요."_s, u"edtName"_s);
    }
    if (f.owner.trimmed().isEmpty())
        return stop(u"대표자명을 입력해 주세요."_s, u"edtOwner"_s);
    if (f.zipcode.trimmed().isEmpty())
        return stop(u"우편번호를 입력해 주세요."_s, u"edtZipcode"_s);
    if (f.addr2.trimmed().isEmpty())
        return stop(u"하위주소를 입력해 주세요."_s, u"edtAddr2"_s);
    if (f.man.trimmed().isEmpty())
        return stop(u"담당자명을 입력해 주세요."_s, u"edtMan"_s);
    if (f.email.trimmed().isEmpty())
        return stop(u"E-mail을 입력해 주세요."_s, u"edtEmail"_s);
    if (f.tman.trimmed().isEmpty())
        return stop(u"계산서 담당자를 입력해 주세요."_s, u"edtTman"_s);
    if (f.temail.trimmed().isEmpty())
        return stop(u"계산서 담당자 E-mail 를 입력해 주세요."_s, u"edtTemail"_s);
    if (f.thp.trimmed().isEmpty())
        return stop(u"계산서 담당자 전화번호를 입력해 주세요."_s, u"edtThp"_s);
    return std::nullopt;
}

}   // namespace korvo
