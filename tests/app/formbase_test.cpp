// The window base and the creation contract: the registry runs FormCreate once, a refusal is
// shown (unless the window said why itself) and nothing opens; the base names, captions and
// sets up the window; a handed value arrives before the first load.
#include "app/core/appcontext.h"
#include "app/frame/frmmain.h"
#include "app/host/formbase.h"
#include "app/host/formregistry.h"
#include "app/kit/formopen.h"
#include "platform/data/clientdataset.h"
#include "platform/os/softassert.h"
#include "platform/ui/msgbox.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

namespace {

// How the test windows' FormCreate ends.
enum class Outcome { Opens, FailsWithMessage, Aborts };

struct Record
{
    int created = 0;   // FormCreate runs
    int destroyed = 0;
};
Record g_record;
Outcome g_outcome = Outcome::Opens;

Result<void> outcome()
{
    ++g_record.created;
    switch (g_outcome) {
    case Outcome::Opens:
        return {};
    case Outcome::FailsWithMessage:
        return DbError::client(u"목록을 읽을 수 없습니다."_s);
    case Outcome::Aborts:
        showMessage(u"창이 스스로 알렸습니다."_s);
        return DbError::abort();
    }
    return {};
}

class ChildWindow final : public WindowForm
{
public:
    ChildWindow(AppContext &ctx, FormHost &host, QWidget *parent)
        : WindowForm(ctx, host, FormSpec::mdi(u"frmTestChild"_s, u"시험 창"_s), parent)
    {
        adoptDataSets({{&cdsRows, u"cdsRows"_s}});
    }
    ~ChildWindow() override { ++g_record.destroyed; }
    Result<void> FormCreate() override { return outcome(); }

    ClientDataSet cdsRows;
};

class TestDialog final : public DialogForm
{
public:
    TestDialog(AppContext &ctx, FormHost &host, QWidget *parent)
        : DialogForm(ctx, host, FormSpec::dialog(u"frmTestDialog"_s, u"시험 대화상자"_s), parent)
    { }
    ~TestDialog() override { ++g_record.destroyed; }
    Result<void> FormCreate() override { return outcome(); }
};

// What an opener hands to the window below.
struct Handed
{
    QString document;
    int kind = 0;
};

// A dialog that takes a Handed before its first load; FormCreate notes what it had by then.
class HandedDialog final : public DialogForm, public TakesHandOver<Handed>
{
public:
    HandedDialog(AppContext &ctx, FormHost &host, QWidget *parent)
        : DialogForm(ctx, host, FormSpec::dialog(u"frmTestHanded"_s, u"시험 전달"_s), parent)
    { }
    ~HandedDialog() override { ++g_record.destroyed; }
    void takeHandOver(const Handed &value) override { m_value = value; }
    Result<void> FormCreate() override
    {
        s_atFirstLoad = m_value.document + u"/"_s + QString::number(m_value.kind);
        const Result<void> r = outcome();
        if (r.ok())
            QTimer::singleShot(0, this, [this] { done(m_value.kind); });
        return r;
    }

    Handed m_value;
    static inline QString s_atFirstLoad;
};

struct FormBaseTest : ::testing::Test
{
    FormBaseTest()
    {
        g_record = {};
        g_outcome = Outcome::Opens;
        main.forms().add(u"frmTestChild"_s, createdForm<ChildWindow>);
        main.forms().add(u"frmTestDialog"_s, createdForm<TestDialog>);
        main.forms().add(u"frmTestHanded"_s, createdForm<HandedDialog>);
        HandedDialog::s_atFirstLoad.clear();
    }
    int openChildren() const { return int(main.mdiArea()->subWindowList().size()); }

    AppContext ctx;
    TfrmMain main{ctx};
};

}   // namespace

TEST_F(FormBaseTest, AFailingFormCreateOpensNothingAndShowsWhy)
{
    struct Case
    {
        const char *name;
        Outcome outcome;
        QStringList boxes;
    };
    const Case cases[] = {
        {"failure with a message", Outcome::FailsWithMessage, {u"목록을 읽을 수 없습니다."_s}},
        // The window told the user itself: shown once, not twice.
        {"refused after saying why", Outcome::Aborts, {u"창이 스스로 알렸습니다."_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_record = {};
        g_outcome = c.outcome;
        for (const QString &form : {u"frmTestChild"_s, u"frmTestDialog"_s}) {
            SCOPED_TRACE(form.toStdString());
            MsgBoxScript script;
            const Record before = g_record;
            EXPECT_EQ(main.openForm(form, u"시험"_s), nullptr);
            EXPECT_EQ(script.texts(), c.boxes);
            EXPECT_EQ(g_record.created, before.created + 1);
            EXPECT_EQ(g_record.destroyed, before.destroyed + 1);   // deleted, not left hidden
            EXPECT_EQ(openChildren(), 0);
        }
        // Opened by name from another window: the refusal alone, no "not ready" message.
        MsgBoxScript script;
        EXPECT_EQ(openByName(main, nullptr, u"frmTestDialog"_s, u"시험 대화상자"_s), nullptr);
        EXPECT_EQ(script.texts(), c.boxes);
    }
}

TEST_F(FormBaseTest, TheBaseSetsUpTheWindowAndTheRegistryCreatesItOnce)
{
    MsgBoxScript script;
    QWidget *w = main.openForm(u"frmTestChild"_s, u"시험 창"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(g_record.created, 1);
    EXPECT_EQ(w->objectName(), u"frmTestChild"_s);
    EXPECT_EQ(w->windowTitle(), u"시험 창"_s);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    auto *child = static_cast<ChildWindow *>(w);
    EXPECT_EQ(child->cdsRows.parent(), w);
    EXPECT_EQ(child->cdsRows.objectName(), u"cdsRows"_s);
    EXPECT_EQ(&child->context(), &ctx);
    EXPECT_EQ(&child->host(), static_cast<FormHost *>(&main));

    // Opened again: the open window comes to the front, not a second one.
    EXPECT_EQ(main.openForm(u"frmTestChild"_s, u"시험 창"_s), w);
    EXPECT_EQ(g_record.created, 1);
    EXPECT_EQ(openChildren(), 1);

    // A dialog is freed by its opener: no delete-on-close of its own.
    std::unique_ptr<QWidget> dialog(main.createForm(u"frmTestDialog"_s));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(dialog->windowTitle(), u"시험 대화상자"_s);
}

TEST_F(FormBaseTest, AHandedValueArrivesBeforeTheFirstLoad)
{
    const Handed value{u"20261211/0001"_s, 3};
    std::unique_ptr<QWidget> w(main.createForm(u"frmTestHanded"_s, nullptr, handing(value)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(HandedDialog::s_atFirstLoad, u"20261211/0001/3"_s);
    EXPECT_EQ(g_record.created, 1);

    // Run by name: the dialog gets the value and its result comes back to the opener.
    HandedDialog::s_atFirstLoad.clear();
    MsgBoxScript script;
    EXPECT_EQ(runDialog(main, nullptr, u"frmTestHanded"_s, u"시험 전달"_s,
                        handing(Handed{u"x"_s, 7})),
              std::optional<int>(7));
    EXPECT_EQ(HandedDialog::s_atFirstLoad, u"x/7"_s);
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(FormBaseTest, AHandOverTheWindowDoesNotTakeOpensNothing)
{
    struct Case
    {
        const char *name;
        QString form;
        HandOverStep step;
    };
    const Case cases[] = {
        // A window that takes no value at all, and one that takes another kind of value.
        {"takes none", u"frmTestDialog"_s, handing(Handed{u"a"_s, 1})},
        {"takes another", u"frmTestHanded"_s, handing(QString(u"a"_s))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_record = {};
        const int asserts = softAssertCount();
        EXPECT_EQ(main.createForm(c.form, nullptr, c.step), nullptr);
        EXPECT_EQ(g_record.created, 0);     // its FormCreate never ran
        EXPECT_EQ(g_record.destroyed, 1);   // and it was deleted
        EXPECT_EQ(softAssertCount(), asserts + 1);
    }
    // A window the program does not have is named, as any window opened by name.
    MsgBoxScript script;
    EXPECT_EQ(runDialog(main, nullptr, u"frmNotThere"_s, u"없는 창"_s, handing(Handed{})),
              std::nullopt);
    EXPECT_EQ(script.texts(), QStringList{u"'없는 창' 화면은 아직 준비되지 않았습니다."_s});
}
