#include "app/signin/updatecheck.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/signin/signinkeys.h"
#include "app/signin/updatecheck_rules.h"
#include "platform/os/download.h"
#include "platform/os/inifile.h"
#include "platform/os/registrystore.h"
#include "platform/os/workfolder.h"
#include "platform/ui/msgbox.h"

#include <QFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Fetches an address the update may come from into a file; anything else is refused.
bool fetch(const QString &address, const QString &filePath)
{
    if (!isAllowedUpdateSource(address))
        return false;
    const QString url =
        address.startsWith(u'/') ? QUrl::fromLocalFile(address).toString() : address;
    return downloadToFile(url, filePath).ok;
}

}   // namespace

QString updateExeFolder()
{
    return WorkFolder::map(u"C:\\korvo\\exe\\"_s);
}

int fUpdateCheck(AppContext &ctx, Connection &member, const UpdateCheckWindow &window)
{
    const QString exeDir = updateExeFolder();
    WorkFolder::ensureFolder(u"C:\\korvo\\exe\\"_s);

    UpdateFacts facts;
    QString ver;
    RegistryStore registry;
    if (registry.openKey(u"\\Software\\korvo"_s)) {
        facts.keyOpened = true;
        ver = registry.readString(u"Ver"_s);
        const QString serverDir = registry.readString(u"ServerDir"_s);
        const QString infoName = registry.readString(u"InfoFName"_s);
        // A Ver that is no number counts as no version at all, so the updater can mend it.
        bool ok = false;
        const Decimal installed = fStrToAmount(ver, &ok);
        facts.installed = ok ? installed.toText().toDouble() : 0;
        // The version file lands in the exe folder under its own name: a plain file name only.
        if (isPlainFileName(infoName) && fetch(serverDir + infoName, exeDir + infoName)) {
            const IniFile info(exeDir + infoName);
            facts.fileRead = true;
            facts.published = info.readString(u"KORVO_INFO"_s, u"VER"_s).trimmed().toDouble();
            facts.serverDir = info.readString(u"KORVO_INFO"_s, u"ServerDir"_s);
            facts.exeDirUp = info.readString(u"KORVO_INFO_PC"_s, u"ExeDirUp"_s);
        }
    }
    facts.updaterPresent = QFile::exists(exeDir + u"korvoup.exe"_s);

    const SignInState &s = ctx.signIn;
    if (window.setCaption)
        window.setCaption(u"(주)제림 dud arudoz KorvoPro Ver "_s + ver);
    if (window.setPanel) {
        window.setPanel(0, u"회원ID : "_s + s.gsMemberId);
        window.setPanel(1, u"사용자ID : "_s + s.gsUserId);
        window.setPanel(2, u"사용자명 : "_s + s.gsUserName);
    }

    const UpdateDecision d = decideUpdate(facts);
    if (d.deleteLeftOverIni)
        QFile::remove(exeDir + u"newkorvo.ini"_s);
    if (!d.message.isEmpty() && d.outcome != UpdateOutcome::Update)
        fMsgBox(d.message, d.caption, MB_OK);

    switch (d.outcome) {
    case UpdateOutcome::RunOn:
        return 0;
    case UpdateOutcome::Stop:
        if (window.closeMainWindow)
            window.closeMainWindow();
        return -1;
    case UpdateOutcome::Update:
        break;
    }
    clearSignInKey(ctx, member, false);
    const QString updater = exeDir + d.updaterName;
    // A failed download of the updater is not reported: opening it fails later instead.
    if (!d.updaterUrl.isEmpty() && fetch(d.updaterUrl, updater))
        QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);
    ctx.signIn.gsUpdaterPath = updater;
    return 1;
}

}   // namespace korvo
