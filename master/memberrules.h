#pragma once

#include <QString>

#include <optional>

// The rules of member ids, master ids, passwords and user rows that the sign-up, the member
// details and the users window share, without widgets.

namespace korvo {

// A refusal: the text and caption of its message box, and whether the box is emptied.
struct Refusal
{
    QString text;
    QString caption;
    bool clear = false;
};

enum class IdKind { Member, Master };

// An id typed into the member-id or master-id box (upper case, at most 10): letters and digits
// only, not the other id, at least 4 characters after trimming. A blank id is no refusal here
// (the submit asks for it).
std::optional<Refusal> idRefusal(IdKind kind, const QString &id, const QString &otherId);

// A password of the member or the master id: not blank, at least 4 characters after trimming.
std::optional<Refusal> passwordRefusal(IdKind kind, const QString &password);
// Its confirmation must be the same text.
std::optional<Refusal> confirmationRefusal(IdKind kind, const QString &password,
                                           const QString &confirmation);

// Saving a user row, in this order: an id, not the member id, not the master id, a password
// (stored or typed). Ids are compared in upper case.
std::optional<QString> userSaveRefusal(const QString &puid, const QString &memberId,
                                       const QString &masterId, bool hasPassword);

}   // namespace korvo
