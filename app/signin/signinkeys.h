#pragma once

#include <QString>

namespace korvo {

class AppContext;
class Connection;

// The login-key file of this computer ("C:\korvo\Temp\KORVO_AUTH.INI" in the work folder):
// section "USER" maps a user id to the key this computer holds for it, section "ADMIN" the
// master id to its key.
QString loginKeyFilePath();
inline constexpr char16_t kKeyUserSection[] = u"USER";
inline constexpr char16_t kKeyAdminSection[] = u"ADMIN";

// Keeps the key file to its owner (the system hid it; here only the user may read it); a missing
// file is created empty and owner-only, so no key is ever in it readable by others.
void protectLoginKeyFile();

// Gives up this sign-in's key on the member's server and in the key file. After a user sign-in
// the user's key is cleared (and pustate set "1") only while it is still this sign-in's key when
// `onlyOwnKey` is set, always otherwise; the file entry goes in either case. After a master
// sign-in the master's key is cleared whatever it holds. Errors are swallowed: false tells that
// something was left.
bool clearSignInKey(const AppContext &ctx, Connection &member, bool onlyOwnKey);

}   // namespace korvo
