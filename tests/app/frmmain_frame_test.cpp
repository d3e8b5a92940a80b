// The main window as it first looks: ribbon buttons with their icons, one closing button per
// page, the progress bar while idle.
#include "app/core/appcontext.h"
#include "app/frame/frmmain.h"
#include "platform/ui/icons.h"
#include "platform/ui/ribbon.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FrmMainFrame, RibbonPagesHaveIconsAndOneClosingButton)
{
    korvo::AppContext ctx;
    korvo::TfrmMain main(ctx);
    korvo::Ribbon *ribbon = main.AdvToolBarPager1;
    ASSERT_EQ(ribbon->count(), 8);
    for (int i = 0; i < ribbon->count(); ++i) {
        SCOPED_TRACE(ribbon->tabText(i).toStdString());
        QWidget *page = ribbon->widget(i);
        int closing = 0;
        const QList<QToolButton *> buttons = page->findChildren<QToolButton *>();
        EXPECT_FALSE(buttons.isEmpty());
        for (QToolButton *button : buttons) {
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_FALSE(button->icon().isNull());
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            closing += button->text() == u"종료"_s;
        }
        int captions = 0;
        for (QLabel *label : page->findChildren<QLabel *>())
            captions += label->text() == u"종료"_s;
        // The word shows once on each page: the button, not also a group caption.
        EXPECT_EQ(closing, 1);
        EXPECT_EQ(captions, 0);
    }
    EXPECT_FALSE(korvo::programIcon().isNull());
}

TEST(FrmMainFrame, IdleProgressBarIsNotDrawn)
{
    korvo::AppContext ctx;
    korvo::TfrmMain main(ctx);
    main.show();
    EXPECT_FALSE(main.prsbWork()->isVisible());
    main.prsbWork()->setPosition(5);
    EXPECT_TRUE(main.prsbWork()->isVisible());
    main.prsbWork()->setValue(0);
    EXPECT_FALSE(main.prsbWork()->isVisible());
}
