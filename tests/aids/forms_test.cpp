// The main menu's business-aid entries open windows that the aids folder registers, and the
// calendar prints are known to the report runner.
#include "aids/forms.h"
#include "app/frame/frmmain_menu.h"
#include "app/host/formregistry.h"
#include "app/print/reportrun_form.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(AidsForms, MenuEntriesAndRibbonButtonsFindTheirWindows)
{
    // This registry is local and starts out empty, so a window found in it below was put there by
    // registerAidsForms.
    korvo::FormRegistry forms;
    korvo::registerAidsForms(forms);
    const struct
    {
        QString entry, button, formName;
    } expected[] = {
        {u"mitmViwTot"_s, u"agbViwTot"_s, u"frmViwTot"_s},
        {u"mitmViwSche"_s, u"agbViwSche"_s, u"frmViwSche"_s},
        {u"mitmViewYIO"_s, u"agbViewYIO"_s, u"frmViwYIO"_s},
        {u"mitmBusiCard"_s, u"agbBusiCard"_s, u"frminpBusiCard"_s},
        {u"mitmCashItem"_s, u"agbCashItem"_s, u"frmInpCashItem"_s},
        {u"mitmCash"_s, u"agbCash"_s, u"frmInpCash"_s},
        {u"mitmAS"_s, u"agbAS"_s, u"frmInpAS"_s},
        {u"mitmViwAs"_s, u"agbViwAs"_s, u"frmViwAs"_s},
    };
    for (const auto &e : expected) {
        // The checks in the loop run only for a matching menu item. Without this flag an entry
        // missing from the menu would pass unnoticed.
        bool found = false;
        for (const korvo::MenuItemDef &item : korvo::mainMenuItems()) {
            if (item.entry != e.entry)
                continue;
            found = true;
            EXPECT_EQ(item.button, e.button);
            EXPECT_EQ(item.formName, e.formName);
            // Menu and registry are joined by the form name alone, so renaming a window on one
            // side only fails here.
            EXPECT_TRUE(forms.contains(item.formName)) << qPrintable(item.formName);
        }
        EXPECT_TRUE(found) << qPrintable(e.entry);
    }
    // Print forms are looked up in a shared instance, not in the local registry above, so their
    // names are checked separately.
    for (const QString &print : {u"TfrmQTotIO"_s, u"TfrmQSche"_s, u"TfrmQcash"_s})
        EXPECT_TRUE(korvo::PrintFormRegistry::instance().contains(print)) << qPrintable(print);
}
