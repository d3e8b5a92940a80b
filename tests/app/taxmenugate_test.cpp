// The main menu's choice between the current and the older sales-invoice windows by the
// sign-in's server date, and the older list only for the members named in the settings.
#include "app/core/appcontext.h"
#include "app/frame/frmmain.h"
#include "platform/os/inifile.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QWidget *taxGatePlainWindow(korvo::AppContext &, korvo::FormHost &, QWidget *parent)
{
    auto *w = new QLabel(u"window"_s, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

QStringList taxGateOpenWindows(QMdiArea *area)
{
    QStringList names;
    for (QMdiSubWindow *sub : area->subWindowList())
        if (sub->widget())
            names << sub->widget()->objectName();
    names.sort();
    return names;
}

TEST(TaxMenuGate, ServerDateAndListedMembersChooseTheWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(u"korvo.ini"_s);
    ASSERT_TRUE(korvo::IniFile(ini).writeString(u"taxinvoice"_s, u"oldlistmembers"_s, u"M1,M7"_s));
    qputenv("KORVO_SETTINGS", ini.toLocal8Bit());

    struct Case
    {
        const char *date, *member;
        QStringList opened;   // after both entries
    };
    const Case cases[] = {
        {"20220115", "M1", {u"frmInpTaxOld"_s, u"frmViwTaxOOld"_s}},
        {"20211203", "M7", {u"frmInpTaxOld"_s, u"frmViwTaxOOld"_s}},
        // A member not in the list gets the older invoice window but the current list.
        {"20220115", "M2", {u"frmInpTaxOld"_s, u"frmViwTaxO"_s}},
        {"20220116", "M1", {u"frmInpTax"_s, u"frmViwTaxO"_s}},
        {"20230301", "M2", {u"frmInpTax"_s, u"frmViwTaxO"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        korvo::AppContext ctx;
        ctx.signIn.gsMemberId = QString::fromLatin1(c.member);
        ctx.signIn.gsOptionDone = u"1"_s;
        ctx.signIn.gsServerDate = QString::fromLatin1(c.date);
        korvo::TfrmMain main(ctx);
        for (const QString &name :
             {u"frmInpTax"_s, u"frmInpTaxOld"_s, u"frmViwTaxO"_s, u"frmViwTaxOOld"_s})
            main.forms().add(name, taxGatePlainWindow);
        main.refreshMenu();
        main.show();
        main.menuClick(u"mitmTaxM"_s);
        main.menuClick(u"mitmTaxViewO"_s);
        EXPECT_EQ(taxGateOpenWindows(main.mdiArea()), c.opened);
    }
    qunsetenv("KORVO_SETTINGS");
}

}   // namespace
