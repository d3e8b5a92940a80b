#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The sign-up's submit chain, without widgets: the boxes as typed, and the first rule they break.

namespace korvo {

struct SignUpForm
{
    QString mid, mmsid;
    QString ddd, tel;        // company telephone
    QString ctelDdd, ctel;   // contact person's telephone
    bool business = true;
    QStringList bizNo;        // three boxes
    QStringList residentNo;   // two boxes
    QString name, owner, zipcode, addr2, man, email, tman, temail, thp;
};

// Where a failed check stops: its message box (an information box when `info`), the box that
// takes the focus (by name) and whether that box is emptied.
struct SignUpStop
{
    QString text;
    QString caption;
    bool info = false;
    QString focus;
    bool clear = false;
};

// The checks of "회원가입  >>" before the server is asked, in their order; nothing when all pass.
std::optional<SignUpStop> signUpSubmitCheck(const SignUpForm &form);

}   // namespace korvo
