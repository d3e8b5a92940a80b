#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/loadmsg.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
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

} // namespace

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
        return openMdiForm(a, name, caption,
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
    for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(disabled),
                       static_cast<QWidget *>(b), static_cast<QWidget *>(memo),
                       static_cast<QWidget *>(c)})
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
