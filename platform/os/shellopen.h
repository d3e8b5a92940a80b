#pragma once

#include <QString>

namespace korvo {

// Opens addresses outside the program: web pages in the default browser and "mailto:"
// addresses in the mail program, through the desktop's opener (xdg-open). Only http, https and
// mailto addresses are opened; anything else (files, programs, other schemes) is refused, so a
// stored address can never start a program.
class ShellOpen
{
public:
    // True when the opener was started. False for a refused address or when no opener runs;
    // lastError() then tells why.
    static bool openUrl(const QString &address);
    // "mailto:" + address.
    static bool mailTo(const QString &address);
    static bool isAllowed(const QString &address);
    static QString lastError();

    // The program that opens addresses (default "xdg-open"); tests put a recorder here.
    static void setOpener(const QString &program);
};

}   // namespace korvo
