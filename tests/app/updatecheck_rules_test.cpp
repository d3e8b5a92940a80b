/*
 * Hands decideUpdate hand-built facts about the installed and the published version and compares
 * the outcome, message, clean-up flags and updater address it answers. The facts start from a run
 * in which everything could be read, and single ones are changed before the table copies them, so
 * a failing row points at one cause. Two smaller tables check the rules for update addresses and
 * for file names by themselves. The tests open no key, file or connection of their own.
 */
#include "app/signin/updatecheck_rules.h"
#include "tests/support/qstringprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

namespace {

const QString kUnreachable =
    u"업데이트 서버에 연결할 수 없습니다!\r\r다시 한번 연결을 시도해 주십시오"_s;
// Lacks only the first word of the message above, so a mix-up of the two shows just there; this
// one goes with Stop, the other with RunOn.
const QString kStop = u"서버에 연결할 수 없습니다!\r\r다시 한번 연결을 시도해 주십시오"_s;

// Leaves updaterPresent at its default, which the rows expecting a download address rely on.
UpdateFacts read(double installed, double published)
{
    UpdateFacts f;
    f.keyOpened = true;
    f.installed = installed;
    f.fileRead = true;
    f.published = published;
    f.serverDir = u"https://update.example/korvo/"_s;
    f.exeDirUp = u"korvoup.exe"_s;
    return f;
}

struct Case
{
    const char *name;
    UpdateFacts facts;
    UpdateOutcome outcome;
    QString message;
    bool deleteIni;
    bool clearKey;
    // Empty where nothing is to be downloaded, also when an update goes ahead with an updater
    // already present.
    QString updaterUrl;
};

}   // namespace

TEST(UpdateDecision, EveryBranch)
{
    UpdateFacts present = read(1.0, 2.0);
    present.updaterPresent = true;
    UpdateFacts otherName = read(1.0, 2.0);
    otherName.exeDirUp = u"korvoup2.exe"_s;
    // The key was read but the file was not: published keeps its default, and the program must run
    // on with a message.
    UpdateFacts notRead;
    notRead.keyOpened = true;
    notRead.installed = 2;
    UpdateFacts noKey;
    // An update is due here (1.0 < 2.0), so only the scheme can keep it from happening.
    UpdateFacts httpDir = read(1.0, 2.0);
    httpDir.serverDir = u"http://update.example/"_s;
    UpdateFacts httpButPresent = httpDir;
    httpButPresent.updaterPresent = true;
    // The updater is marked present so that no address is needed and the refusal can come only
    // from the path in its name.
    UpdateFacts outside = read(1.0, 2.0);
    outside.exeDirUp = u"../bin/korvoup.exe"_s;
    outside.updaterPresent = true;
    UpdateFacts localDir = read(1.0, 2.0);
    localDir.serverDir = u"/srv/update/"_s;

    // The left-over ini goes only when no update is due (2.5 against 2.5, 3 against 2.5), the
    // sign-in key is cleared only for an update (2.4 against 2.5). Zero differs by side: installed
    // 0 is simply older, published 0 counts as unreachable. A negative number on either side
    // stops.
    const Case cases[] = {
        {"same version", read(2.5, 2.5), UpdateOutcome::RunOn, {}, true, false, {}},
        {"newer installed", read(3, 2.5), UpdateOutcome::RunOn, {}, true, false, {}},
        {"older installed",
         read(2.4, 2.5),
         UpdateOutcome::Update,
         {},
         false,
         true,
         u"https://update.example/korvo/korvoup.exe"_s},
        {"blank installed counts 0",
         read(0, 3),
         UpdateOutcome::Update,
         {},
         false,
         true,
         u"https://update.example/korvo/korvoup.exe"_s},
        {"updater present: no download", present, UpdateOutcome::Update, {}, false, true, {}},
        {"other updater name",
         otherName,
         UpdateOutcome::Update,
         {},
         false,
         true,
         u"https://update.example/korvo/korvoup2.exe"_s},
        {"local update folder",
         localDir,
         UpdateOutcome::Update,
         {},
         false,
         true,
         u"/srv/update/korvoup.exe"_s},
        {"published 0 in a read file",
         read(1, 0),
         UpdateOutcome::RunOn,
         kUnreachable,
         false,
         false,
         {}},
        {"negative published", read(1, -1), UpdateOutcome::Stop, kStop, false, false, {}},
        {"negative installed", read(-1, 2), UpdateOutcome::Stop, kStop, false, false, {}},
        {"download failed", notRead, UpdateOutcome::RunOn, kUnreachable, false, false, {}},
        {"no settings key", noKey, UpdateOutcome::RunOn, kUnreachable, false, false, {}},
        {"updater over plain http refused",
         httpDir,
         UpdateOutcome::RunOn,
         kUnreachable,
         false,
         false,
         {}},
        {"http does not matter when present",
         httpButPresent,
         UpdateOutcome::Update,
         {},
         false,
         true,
         {}},
        {"updater outside the exe folder",
         outside,
         UpdateOutcome::RunOn,
         kUnreachable,
         false,
         false,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateDecision d = decideUpdate(c.facts);
        EXPECT_EQ(d.outcome, c.outcome);
        EXPECT_EQ(d.message, c.message);
        EXPECT_EQ(d.deleteLeftOverIni, c.deleteIni);
        EXPECT_EQ(d.clearSignInKey, c.clearKey);
        EXPECT_EQ(d.updaterUrl, c.updaterUrl);
        if (c.outcome == UpdateOutcome::Update) {
            EXPECT_EQ(d.updaterName, c.facts.exeDirUp);
        }
        // The caption matters only with a message: Stop has its own, a run that goes on has the
        // update error's.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(d.caption, c.outcome == UpdateOutcome::Stop ? u"경고"_s : u"업데이트 에러"_s);
        }
    }
}

TEST(UpdateDecision, Sources)
{
    // The scheme is compared without regard to case, https needs a host, and a bare name without a
    // scheme is not taken for a local path.
    const std::pair<const char *, bool> cases[] = {
        {"https://update.example/korvo/korvo.ini", true},
        {"HTTPS://update.example/x", true},
        {"file:///srv/update/korvo.ini", true},
        {"/srv/update/korvo.ini", true},
        {"http://update.example/korvo.ini", false},
        {"ftp://update.example/korvo.ini", false},
        {"https:///nohost", false},
        {"update.example/korvo.ini", false},
        {"", false},
    };
    for (const auto &[address, ok] : cases)
        EXPECT_EQ(isAllowedUpdateSource(QString::fromUtf8(address)), ok) << address;
}

TEST(UpdateDecision, PlainFileNames)
{
    // Both kinds of slash, a drive prefix, the dot names and a line break are turned down; a space
    // inside the name is fine.
    const std::pair<const char *, bool> cases[] = {
        {"korvoup.exe", true},
        {"korvo info.ini", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../korvoup.exe", false},
        {"sub/korvoup.exe", false},
        {"..\\korvoup.exe", false},
        {"c:korvoup.exe", false},
        {"a\nb", false},
    };
    for (const auto &[name, ok] : cases)
        EXPECT_EQ(isPlainFileName(QString::fromUtf8(name)), ok) << name;
}
