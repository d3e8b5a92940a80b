/*
 * Checks ids, passwords and user rows as plain functions of their text. Each function returns the
 * first rule broken, as the message to show, or nothing when the input passes, so the order of the
 * tests decides which message the user sees.
 */
#include "master/memberrules.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace korvo {

std::optional<Refusal> idRefusal(IdKind kind, const QString &id, const QString &otherId)
{
    // Leaving here also keeps two blank ids from being reported as equal below.
    if (id.trimmed().isEmpty())
        return std::nullopt;
    static const QRegularExpression alnum(u"^[A-Za-z0-9]*$"_s);
    // The untrimmed text is tested, so a space anywhere is refused: "AB 12" stops here.
    if (!alnum.match(id).hasMatch())
        return Refusal{u"ID는 영문과 숫자만 가능합니다."_s, u"입력오류"_s, true};
    const bool member = kind == IdKind::Member;
    if (id.compare(otherId, Qt::CaseInsensitive) == 0)
        return Refusal{member ? u"보안상 회원ID는 관리자ID와 다르게 관리해야 합니다."_s
                              : u"보안상 관리자ID는 회원ID와 다르게 관리해야 합니다."_s,
                       u"중복경고"_s, true};
    // The only refusal that does not ask for the box to be emptied, so a short id can be
    // completed.
    if (id.trimmed().size() < 4)
        return Refusal{member ? u"회원ID는 4자리이상 입력해야 합니다."_s
                              : u"관리자ID는 4자리이상 입력해야 합니다."_s,
                       u"자릿수 오류"_s, false};
    return std::nullopt;
}

std::optional<Refusal> passwordRefusal(IdKind kind, const QString &password)
{
    const bool member = kind == IdKind::Member;
    if (password.isEmpty())
        return Refusal{member ? u"회원 비밀번호를 입력해 주세요."_s
                              : u"관리자 비밀번호를 입력해 주세요."_s,
                       u"입력오류"_s, true};
    // A password of blanks alone passes the test above and is refused here, because its trimmed
    // length is 0.
    if (password.trimmed().size() < 4)
        return Refusal{member ? u"회원 비밀번호는 4자리이상 입력해야 합니다."_s
                              : u"관리자 비밀번호는 4자리이상 입력해야 합니다."_s,
                       u"자릿수 오류"_s, true};
    return std::nullopt;
}

std::optional<Refusal> confirmationRefusal(IdKind kind, const QString &password,
                                           const QString &confirmation)
{
    // Neither text is trimmed, so a trailing blank or a different case counts as a mismatch.
    if (password == confirmation)
        return std::nullopt;
    return Refusal{kind == IdKind::Member ? u"회원 비밀번호가 맞지않습니다."_s
                                          : u"관리자 비밀번호가 맞지않습니다."_s,
                   u"비밀번호 오류"_s, true};
}

std::optional<QString> userSaveRefusal(const QString &puid, const QString &memberId,
                                       const QString &masterId, bool hasPassword)
{
    // All three ids are trimmed and upper-cased before comparing, so " abc" equals "ABC".
    const QString id = puid.trimmed().toUpper();
    if (id.isEmpty())
        return u"사용자 ID를 입력해 주세요"_s;
    if (id == memberId.trimmed().toUpper())
        return u"사용자 ID 는 회원ID 와 같을 수 없습니다. "_s;
    if (!masterId.isEmpty() && id == masterId.trimmed().toUpper())
        return u"사용자 ID 는 관리자 ID 와 같을 수 없습니다. "_s;
    if (!hasPassword)
        return u"비밀번호를 입력해 주세요"_s;
    return std::nullopt;
}

}   // namespace korvo
