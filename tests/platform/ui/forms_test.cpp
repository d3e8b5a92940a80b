#include "platform/data/clientdataset.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/searchbox.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/loadmsg.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/stringgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

namespace {

TfrmLoadMsg *visibleLoadWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *load = qobject_cast<TfrmLoadMsg *>(w); load && load->isVisible())
            return load;
    }
    return nullptr;
}

}   // namespace

TEST(OpenForm, OpensOnceByNameAndBringsTheOpenOneToTheFront)
{
    QMainWindow frame;
    auto *area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.show();

    int created = 0;
    QString loadingText;
    const auto makeSup = [&] {
        ++created;
        if (TfrmLoadMsg *load = visibleLoadWindow())
            loadingText = load->text();
        return new QWidget;
    };
    const auto openForm = [&](QMdiArea *a, const QString &name, const QString &caption) {
        return openMdiForm(
            a, name, caption,
            name.compare(u"frmInpSup"_s, Qt::CaseInsensitive) == 0
                ? std::function<QWidget *()>(makeSup)
                : [] { return new QWidget; });
    };

    QWidget *first = openForm(area, u"frmInpSup"_s, u"거래명세서"_s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), u"frmInpSup"_s);
    EXPECT_EQ(loadingText, u"거래명세서.. 실행중..."_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleLoadWindow(), nullptr);

    QWidget *other = openForm(area, u"frmOther"_s, u"x"_s);
    ASSERT_NE(other, nullptr);
    findForm(area, u"FRMINPSUP"_s)->showMinimized();
    area->setActiveSubWindow(findForm(area, u"frmOther"_s));
    EXPECT_EQ(area->activeSubWindow()->widget(), other);

    EXPECT_EQ(openForm(area, u"frmInpSup"_s, u"거래명세서"_s), first);
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(findForm(area, u"frmInpSup"_s)->isMinimized());
    EXPECT_EQ(area->activeSubWindow()->widget(), first);
    EXPECT_EQ(formIndex(area, u"frminpsup"_s), 0);
    EXPECT_EQ(formIndex(area, u"frmNone"_s), -1);

    // A closed window is created anew on the next call.
    findForm(area, u"frmInpSup"_s)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(findForm(area, u"frmInpSup"_s), nullptr);
    EXPECT_NE(openForm(area, u"frmInpSup"_s, u"거래명세서"_s), nullptr);
    EXPECT_EQ(created, 2);
}

TEST(OpenForm, FailedCreationClosesTheLoadingWindow)
{
    QMdiArea area;
    area.show();
    EXPECT_EQ(openMdiForm(&area, u"frmUnknown"_s, u"없음"_s, [] { return nullptr; }), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleLoadWindow(), nullptr);
}

// A maximised window that closes itself (not its frame) leaves no empty frame, and the next
// window opens maximised at the area's size, not laid out at its own size inside the frame.
TEST(MdiChild, AWindowClosingItselfTakesItsFrameAlong)
{
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(900, 600);
    main.show();
    const auto open = [area](const QString &name) {
        return openMdiForm(area, name, name, [] {
            auto *w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setFixedSize(300, 200);
            setupMdiChild(w, {true, fitAndCentre});
            return w;
        });
    };
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };

    QWidget *first = open(u"frmFirst"_s);
    ASSERT_NE(first, nullptr);
    QPointer<QMdiSubWindow> firstFrame = qobject_cast<QMdiSubWindow *>(mdiFrame(first));
    firstFrame->showMaximized();
    settle();
    first->close();   // the window's own "작업종료"
    settle();
    EXPECT_TRUE(firstFrame.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());

    // A deleted window takes its frame too.
    QWidget *second = open(u"frmSecond"_s);
    QPointer<QMdiSubWindow> secondFrame = qobject_cast<QMdiSubWindow *>(mdiFrame(second));
    delete second;
    settle();
    EXPECT_TRUE(secondFrame.isNull());

    // A minimised window keeps its frame.
    QWidget *third = open(u"frmThird"_s);
    QPointer<QMdiSubWindow> thirdFrame = qobject_cast<QMdiSubWindow *>(mdiFrame(third));
    thirdFrame->showMinimized();
    settle();
    EXPECT_FALSE(thirdFrame.isNull());
    thirdFrame->showNormal();
    settle();

    // Opened while another is maximised: maximised over the whole area.
    thirdFrame->showMaximized();
    settle();
    QWidget *fourth = open(u"frmFourth"_s);
    settle();
    auto *fourthFrame = qobject_cast<QMdiSubWindow *>(mdiFrame(fourth));
    ASSERT_NE(fourthFrame, nullptr);
    EXPECT_TRUE(fourthFrame->isMaximized());
    EXPECT_EQ(fourthFrame->size(), area->viewport()->size());
}

// A window that opens by itself (the notice poll) while a cell is being typed in: it shows on
// top, yet the cell's editor stays open with the keyboard, the keys typed after it go on into
// the cell, and the window worked in stays the active one, also when it is maximised.
TEST(MdiChild, AWindowOpeningQuietlyLeavesTheCellBeingTyped)
{
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        QMainWindow main;
        auto *area = new QMdiArea(&main);
        setupMdiArea(area);
        main.setCentralWidget(area);
        main.resize(900, 600);
        main.show();
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

        QStandardItemModel model(3, 2);
        QWidget *working = openMdiForm(area, u"frmWork"_s, u"작업"_s, [&model] {
            auto *w = new QWidget;
            auto *layout = new QVBoxLayout(w);
            auto *view = new QTableView(w);
            view->setObjectName(u"grid"_s);
            view->setModel(&model);
            view->setEditTriggers(QAbstractItemView::AnyKeyPressed);
            layout->addWidget(view);
            w->resize(400, 300);
            return w;
        });
        ASSERT_NE(working, nullptr);
        auto *workingFrame = qobject_cast<QMdiSubWindow *>(mdiFrame(working));
        if (maximised)
            workingFrame->showMaximized();
        // The loading window came and went: the main window is the active one again.
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        auto *view = working->findChild<QTableView *>(u"grid"_s);
        view->setFocus();
        view->setCurrentIndex(model.index(1, 1));
        QTest::keyClicks(view, u"a"_s);
        QPointer<QWidget> editor = QApplication::focusWidget();
        QTest::keyClicks(editor, u"b"_s);
        ASSERT_TRUE(qobject_cast<QLineEdit *>(editor.data()));
        ASSERT_EQ(view->indexWidget(model.index(1, 1)), editor.data());

        auto *notice = new QWidget;
        auto *noticeLayout = new QVBoxLayout(notice);
        noticeLayout->addWidget(new QLineEdit(notice));
        notice->setFixedSize(300, 300);
        setupMdiChild(notice, {true, fitAndCentre});
        QMdiSubWindow *noticeFrame = showMdiChildQuietly(area, notice, u"frmNotice"_s);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();

        ASSERT_TRUE(noticeFrame->isVisible());
        EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).constLast(), noticeFrame);
        EXPECT_EQ(area->activeSubWindow(), workingFrame);
        ASSERT_FALSE(editor.isNull());
        EXPECT_EQ(view->indexWidget(model.index(1, 1)), editor.data());
        EXPECT_EQ(QApplication::focusWidget(), editor.data());
        QTest::keyClicks(QApplication::focusWidget(), u"cd"_s);
        EXPECT_EQ(qobject_cast<QLineEdit *>(editor.data())->text(), u"abcd"_s);
        QTest::keyClick(editor.data(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(model.data(model.index(1, 1)).toString(), u"abcd"_s);

        // Put back behind or minimised, it comes to the top again the same quiet way.
        for (const bool minimised : {false, true}) {
            if (minimised)
                noticeFrame->showMinimized();
            workingFrame->raise();
            area->setActiveSubWindow(workingFrame);
            view->setFocus();
            raiseMdiChildQuietly(noticeFrame);
            QCoreApplication::processEvents();
            EXPECT_FALSE(noticeFrame->isMinimized());
            EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).constLast(), noticeFrame);
            EXPECT_EQ(area->activeSubWindow(), workingFrame);
            EXPECT_EQ(QApplication::focusWidget(), view);
        }
    }
}
TEST(MdiChild, EscapeClosesWithTheFrameAndThePlacementRunsOnce)
{
    QMainWindow frame;
    auto *area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.resize(800, 600);
    frame.show();

    int placed = 0;
    auto *window = new QWidget;
    window->setFixedSize(200, 100);
    auto *box = new QLineEdit(window);
    setupMdiChild(window, {true, [&placed](QWidget *f) {
                               ++placed;
                               fitAndCentre(f);
                           }});
    QPointer<QMdiSubWindow> sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    EXPECT_EQ(placed, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(200, 100));
    const QRect viewport = area->viewport()->rect();
    EXPECT_LE(std::abs(sub->geometry().center().x() - viewport.center().x()), 1);
    sub->hide();
    sub->show();
    EXPECT_EQ(placed, 1);

    // A window with a layout keeps the size it asked for, not its layout's smaller hint.
    auto *sized = new QWidget;
    auto *sizedLayout = new QVBoxLayout(sized);
    sizedLayout->addWidget(new QLineEdit(sized));
    setupMdiChild(sized, {true, fitAndCentre});
    sized->resize(500, 300);
    QPointer<QMdiSubWindow> sizedSub = area->addSubWindow(sized);
    sized->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(sized->size(), QSize(500, 300));
    delete sizedSub;

    // A window larger than the area keeps its title bar and left side inside it.
    auto *big = new QWidget;
    big->setFixedSize(1200, 900);
    setupMdiChild(big, {true, fitAndCentre});
    QPointer<QMdiSubWindow> bigSub = area->addSubWindow(big);
    big->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bigSub->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(big->size(), QSize(1200, 900));
    delete bigSub;
    EXPECT_EQ(mdiFrame(window), sub.data());

    // Escape that the box does not take closes the sub-window, not only the inner widget.
    QTest::keyClick(box, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(findForm(area, u"anything"_s), nullptr);

    // Without the Escape choice the key does nothing.
    auto *quiet = new QWidget;
    setupMdiChild(quiet, {false, {}});
    QPointer<QMdiSubWindow> quietSub = area->addSubWindow(quiet);
    quiet->show();
    QTest::keyClick(quiet, Qt::Key_Escape);
    EXPECT_TRUE(quietSub->isVisible());
    EXPECT_TRUE(closeMdiChild(quiet));
    EXPECT_FALSE(quietSub->isVisible());
}

TEST(EnterAsTab, EnterMovesToTheNextFieldExceptInMemos)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *a = new QLineEdit(&window);
    auto *disabled = new QLineEdit(&window);
    disabled->setEnabled(false);
    auto *b = new QLineEdit(&window);
    auto *memo = new QPlainTextEdit(&window);
    auto *c = new QLineEdit(&window);
    for (QWidget *w :
         {static_cast<QWidget *>(a), static_cast<QWidget *>(disabled), static_cast<QWidget *>(b),
          static_cast<QWidget *>(memo), static_cast<QWidget *>(c)})
        layout->addWidget(w);
    installEnterAsTab(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(memo->hasFocus());
    memo->insertPlainText(u"참고"_s);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, u"ab"_s);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), u"참고\nab"_s);

    // A box with an Enter handler: taken while the handler says so, else it moves on.
    int asked = 0;
    setEnterHandler(a, [&] { return ++asked == 1; });
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(a->hasFocus());
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(asked, 2);

    // A search box over a list keeps Enter for its choice.
    korvo::ClientDataSet list;
    int chosen = 0;
    korvo::attachSearchKeys(c, list, [&chosen] { ++chosen; });
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_TRUE(c->hasFocus());
    EXPECT_EQ(chosen, 1);

    // A window without the filter keeps Enter as it is.
    QWidget plain;
    auto *p1 = new QLineEdit(&plain);
    auto *p2 = new QLineEdit(&plain);
    new QVBoxLayout(&plain);
    plain.layout()->addWidget(p1);
    plain.layout()->addWidget(p2);
    plain.show();
    QApplication::setActiveWindow(&plain);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plain));
    p1->setFocus();
    QTest::keyClick(p1, Qt::Key_Return);
    EXPECT_TRUE(p1->hasFocus());
}

// What Enter does in a window with Enter-as-Tab, by the kind of control that has the focus.
TEST(EnterAsTab, EnterByKindOfControl)
{
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QLineEdit(&window);
    auto *check = new QCheckBox(u"저장"_s, &window);
    auto *box2 = new QLineEdit(&window);
    auto *button = new QPushButton(u"접속"_s, &window);
    button->setAutoDefault(false);
    auto *tool = new QToolButton(&window);
    auto *memo = new QPlainTextEdit(&window);
    auto *grid = new StringGrid(&window);
    grid->setColumns({GridColumn(u"a"_s, u"A"_s), GridColumn(u"b"_s, u"B"_s)});
    grid->setCell(1, 0, u"x"_s);
    auto *last = new QLineEdit(&window);
    for (QWidget *w :
         std::initializer_list<QWidget *>{box, check, box2, button, tool, memo, grid, last})
        layout->addWidget(w);
    int pressed = 0, toolPressed = 0;
    QObject::connect(button, &QPushButton::clicked, &window, [&] { ++pressed; });
    QObject::connect(tool, &QToolButton::clicked, &window, [&] { ++toolPressed; });
    installEnterAsTab(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Case
    {
        const char *what;
        QWidget *from;
        std::function<void()> prepare;
        QWidget *focusAfter;
        std::function<bool()> check;
    };
    const QList<Case> cases = {
        {"box moves on", box, {}, check, [&] { return box->text().isEmpty(); }},
        {"check box moves on, unchanged", check, {}, box2, [&] { return !check->isChecked(); }},
        {"push button is pressed", button, {}, button, [&] { return pressed == 1; }},
        {"tool button is pressed", tool, {}, tool, [&] { return toolPressed == 1; }},
        {"memo takes a line break", memo, [&] { memo->setPlainText(u"참고"_s); }, memo,
         [&] { return memo->toPlainText() == u"참고\n"_s; }},
        {"grid moves to the next cell", grid, [&] { grid->setCurrentCell(0, 0); }, grid,
         [&] { return grid->currentColumn() == 1; }},
        {"grid's last cell moves on", grid, [&] { grid->setCurrentCell(0, 1); }, last,
         [] { return true; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.from->setFocus();
        if (c.prepare)
            c.prepare();
        if (auto *m = qobject_cast<QPlainTextEdit *>(c.from))
            m->moveCursor(QTextCursor::End);
        window.setAttribute(Qt::WA_KeyboardFocusChange, false);
        QTest::keyClick(c.from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter);
        EXPECT_TRUE(c.check());
        // Moving on by Enter is a keyboard move: the focus ring shows where the focus went.
        if (c.focusAfter != c.from) {
            EXPECT_TRUE(window.testAttribute(Qt::WA_KeyboardFocusChange));
        }
    }
    EXPECT_TRUE(window.isVisible());   // Enter never closed the dialog
}

namespace {

// Shows a real Yes/No box over the active window and types `keys` into it; returns the answer.
// A box that is still open afterwards is closed (the answer is then "No").
int answerByKeys(const QList<int> &keys)
{
    MsgBoxScript::showRealBoxes(true);
    QTimer::singleShot(50, qApp, [keys] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        for (int key : keys) {
            QWidget *target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, Qt::Key(key));
        }
        QTimer::singleShot(200, qApp, [] {
            if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                open->reject();
        });
    });
    const int answer = fMsgBox(u"저장하시겠습니까?"_s, u"안내"_s, MB_YESNO);
    MsgBoxScript::showRealBoxes(false);
    return answer;
}

}   // namespace

// A message box over a window with Enter-as-Tab takes Enter itself: its default button, or the
// button the user moved to.
TEST(EnterAsTab, MessageBoxOverTheWindowTakesEnter)
{
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(new QLineEdit(&window));
    installEnterAsTab(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();

    EXPECT_EQ(answerByKeys({Qt::Key_Return}), IDYES);
    EXPECT_EQ(answerByKeys({Qt::Key_Tab, Qt::Key_Return}), IDNO);
    EXPECT_EQ(answerByKeys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Enter}), IDYES);
}

// A modal window that shows while the loading window stands (a preview, a message box) closes
// the loading window, which would otherwise stay on top of it; the scope then ends cleanly.
TEST(LoadingScope, AModalWindowClosesTheLoadingWindowInFrontOfIt)
{
    QWidget owner;
    owner.show();
    {
        LoadingScope loading(&owner, u"목록_미리보기."_s);
        ASSERT_NE(visibleLoadWindow(), nullptr);
        QWidget plain;   // a window that is not modal leaves it standing
        plain.show();
        EXPECT_NE(visibleLoadWindow(), nullptr);
        QDialog preview(&owner);
        preview.setModal(true);
        preview.show();
        EXPECT_EQ(visibleLoadWindow(), nullptr);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(visibleLoadWindow(), nullptr);
}
