/*
 * Checks the ribbon and some small desktop helpers against live Qt objects. Pages hold groups and
 * groups hold buttons; a button is a QAction with a QToolButton of the same object name, so a
 * window can look up either one by type and name. State set on the action reaches the tool button,
 * and a click on the tool button comes back as the action's triggered signal. The layout test must
 * show its window and let events run before it measures anything. The remaining tests cover status
 * panels, the progress range and input method hints.
 */
#include "platform/ui/desktop.h"
#include "platform/ui/ribbon.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QFrame>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

TEST(Ribbon, PagesGroupsAndActionsFoundByName)
{
    QMainWindow frame;
    auto *ribbon = new Ribbon(&frame);
    // The frame takes ownership of the ribbon here, so it is deleted together with the stack
    // object.
    frame.setCentralWidget(ribbon);
    RibbonPage *base = ribbon->addPage(u"pgBase"_s, u"  기초관리  "_s);
    RibbonPage *sales = ribbon->addPage(u"pgOut"_s, u"  매출관리  "_s);
    base->addGroup(u"기초"_s)->addButton(u"agbCustomer"_s, u"거래처정보"_s);
    RibbonGroup *slips = sales->addGroup(u"전표"_s);
    QAction *agbSup = slips->addButton(u"agbSup"_s, u"거래명세서작성"_s);
    QAction *help = ribbon->addCornerButton(u"agbHelp"_s, u"도움말(F1)"_s);

    // The menu entry is its own action with the same Tag convention.
    QMenu *menu = frame.menuBar()->addMenu(u"  매출관리  "_s);
    QAction *mitmSup = menu->addAction(u"거래명세서작성"_s);
    mitmSup->setObjectName(u"mitmSup"_s);

    EXPECT_EQ(frame.findChild<QAction *>(u"agbSup"_s), agbSup);
    EXPECT_EQ(frame.findChild<QAction *>(u"agbHelp"_s), help);
    // The same name as the action above; the template type decides which of the two is found.
    auto *button = frame.findChild<QToolButton *>(u"agbSup"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u"거래명세서작성"_s);

    // An action that was not given a tag reads as 0.
    EXPECT_EQ(tagOf(mitmSup), 0);
    setTag(mitmSup, 2);
    // Tag 2 makes the condition false and disables the menu action. The next line copies that
    // state to the ribbon action, and the tool button follows without being touched itself.
    mitmSup->setEnabled(tagOf(mitmSup) != 2);
    agbSup->setEnabled(mitmSup->isEnabled());
    EXPECT_EQ(tagOf(frame.findChild<QAction *>(u"mitmSup"_s)), 2);
    EXPECT_FALSE(button->isEnabled());

    int clicks = 0;
    QObject::connect(agbSup, &QAction::triggered, &frame, [&] { ++clicks; });
    // click() does nothing on a disabled button, so without this the count would stay at 0.
    agbSup->setEnabled(true);
    button->click();
    EXPECT_EQ(clicks, 1);

    EXPECT_TRUE(ribbon->selectPage(u"  매출관리  "_s));
    EXPECT_EQ(ribbon->currentWidget(), sales);
    EXPECT_FALSE(ribbon->selectPage(u"매출관리"_s));   // blanks are part of the caption
    EXPECT_EQ(slips->caption(), u"전표"_s);
}

// Every button shows its whole caption, and the group's caption sits under a rule below the
// buttons, so it does not read as a second line of the button above it.
TEST(Ribbon, ButtonCaptionsStayOnTheirButtonsAboveTheGroupCaption)
{
    QMainWindow frame;
    auto *ribbon = new Ribbon(&frame);
    frame.setMenuWidget(ribbon);
    frame.setCentralWidget(new QWidget(&frame));
    RibbonGroup *group = ribbon->addPage(u"pgOut"_s, u"  매출관리  "_s)->addGroup(u"매출관리"_s);
    for (const QString &caption :
         {u"발주요청조회"_s, u"견적의뢰조회"_s, u"거래명세서현장별 조회"_s})
        group->addButton(caption, caption, QIcon::fromTheme(u"edit-find"_s));
    frame.resize(1280, 600);
    frame.show();
    // Runs the pending show and layout events; before that the geometries read below are not
    // settled.
    QCoreApplication::processEvents();
    auto *label = group->findChild<QLabel *>(u"caption"_s);
    auto *rule = group->findChild<QFrame *>(u"captionRule"_s);
    ASSERT_TRUE(label);
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->isVisible());
    for (QToolButton *button : group->findChildren<QToolButton *>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
        // geometry() is in the parent's coordinates with y growing downwards, so the button must
        // end no lower than where the rule begins.
        EXPECT_LE(button->geometry().bottom(), rule->geometry().top());
    }
    EXPECT_LE(rule->geometry().bottom(), label->geometry().top());
}

TEST(StatusPanels, FixedPanelsWithTexts)
{
    StatusPanels bar;
    for (int width : {150, 150, 300, 50})
        bar.addPanel(width);
    bar.setPanelText(0, u"회원ID : m1"_s);
    bar.setPanelText(2, u"사용자명 : 관리자"_s);
    // Index 9 lies past the four panels: the call is dropped and does not grow the bar.
    bar.setPanelText(9, u"ignored"_s);
    EXPECT_EQ(bar.panelCount(), 4);
    EXPECT_EQ(bar.panelText(0), u"회원ID : m1"_s);
    EXPECT_EQ(bar.panelText(1), QString());
    EXPECT_EQ(bar.panelText(2), u"사용자명 : 관리자"_s);
}

TEST(ProgressBar, PositionStaysInRange)
{
    ProgressBar bar;
    bar.setMaximum(20);
    bar.setPosition(5);
    EXPECT_EQ(bar.position(), 5);
    // Above the maximum of 20, so the position is held at 20 and not refused, which would have
    // left it at 5.
    bar.setPosition(25);
    EXPECT_EQ(bar.position(), 20);
    bar.setPosition(0);
    EXPECT_EQ(bar.position(), 0);
}

TEST(Desktop, InputMethodHintFollowsTheField)
{
    QLineEdit code;
    code.setInputMethodHints(Qt::ImhNoAutoUppercase);
    EXPECT_TRUE(prefersHangulInput(&code));
    setHangulInput(&code, false);
    EXPECT_FALSE(prefersHangulInput(&code));
    EXPECT_TRUE(code.inputMethodHints() & Qt::ImhNoAutoUppercase);   // other hints kept
    setHangulInput(&code, true);
    EXPECT_TRUE(prefersHangulInput(&code));
    // Compares the whole value and not one bit: switching Hangul back on must take away whatever
    // switching it off added, leaving just the hint the field started with.
    EXPECT_EQ(code.inputMethodHints(), Qt::ImhNoAutoUppercase);
    alertWindow(&code);   // harmless on any platform
    alertWindow(nullptr);
}
