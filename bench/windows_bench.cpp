// Opening windows, as a user does all day: signs in as the demo user KIM1 of DEMO1 on the demo
// data (./run bench loads it before this program), then opens every registered window and
// dialog once, offscreen, each from the open call to the first frame painted into it, a window
// the menu hands a kind with its menu's kind. Windows that need a caller (a document handed over
// by the window that opens them) refuse or say so; they are listed apart. Then the ten windows that took the most memory open
// together, and the process memory is read.
// Targets: every window's first frame under 300 ms; the process with ten windows under 150 MB.
#include "aids/forms.h"
#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/core/slipkind.h"
#include "app/frame/forms.h"
#include "app/frame/frmmain_menu.h"
#include "app/host/formhandover.h"
#include "app/host/formregistry.h"
#include "app/signin/signin.h"
#include "exchange/forms.h"
#include "master/forms.h"
#include "platform/data/connection.h"
#include "platform/data/serversettings.h"
#include "platform/os/workfolder.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "purchase/forms.h"
#include "reports/forms.h"
#include "sales/forms.h"
#include "stock/forms.h"
#include "tax/forms.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <unistd.h>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr double kTargetMs = 300;
constexpr long kTargetKb = 150 * 1024;
constexpr int kOpenLimitMs = 20000;   // a window not painted by then is reported as such

// CPU time of the whole process so far: on a loaded machine the wall time of an opening
// includes waiting for a core, its CPU time does not.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long residentKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Watches one opening: the window the factory made, its first paint, and any modal window it
// brought up on its own (closed, and named in the report).
class OpenProbe final : public QObject
{
public:
    QPointer<QWidget> target;
    QElapsedTimer clock;
    double paintedMs = -1;
    double cpuAtStart = 0;
    double paintedCpuMs = -1;
    QStringList strayDialogs;

    void start()
    {
        target = nullptr;
        paintedMs = -1;
        paintedCpuMs = -1;
        strayDialogs.clear();
        cpuAtStart = processCpuMs();
        clock.start();
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && target && paintedMs < 0 && object->isWidgetType()) {
            auto *w = static_cast<QWidget *>(object);
            if (w == target || target->isAncestorOf(w)) {
                paintedMs = clock.nsecsElapsed() / 1e6;
                paintedCpuMs = processCpuMs() - cpuAtStart;
                // A dialog runs modally inside the open call: close it once it has painted.
                if (auto *dialog = qobject_cast<QDialog *>(target.data()))
                    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
            }
        }
        return false;
    }

    // Run every few milliseconds while an open call is under way.
    void watch()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != target) {
            strayDialogs.append(modal->objectName().isEmpty()
                                    ? QString::fromLatin1(modal->metaObject()->className())
                                    : modal->objectName());
            modal->close();
        } else if (modal && clock.elapsed() > kOpenLimitMs) {
            modal->close();
        }
    }
};

struct Opening
{
    QString name;
    double ms = -1;      // open call to first paint; -1 when never painted
    double cpuMs = -1;   // CPU time of the process over the same span
    long grownKb = 0;    // resident memory the open window added
    bool dialog = false;
    bool opened = false;   // false: the factory refused (the window needs a caller)
    QStringList boxes;     // message boxes shown while opening
    QStringList strays;    // modal windows it brought up on its own
};

// Answers every box with its "no" side: Cancel, No, else OK.
int cautiousAnswer(const korvo::ShownBox &box)
{
    switch (box.flags & 0xF) {
    case korvo::MB_OKCANCEL:
    case korvo::MB_YESNOCANCEL:
        return korvo::IDCANCEL;
    case korvo::MB_YESNO:
        return korvo::IDNO;
    default:
        return korvo::IDOK;
    }
}

// The hand-over the main menu gives a window it opens (the kind of the first entry that opens
// it), so that the windows several entries share open as the program opens them, not bare; none
// for the others.
korvo::HandOverStep menuHandOver(const QString &name)
{
    for (const korvo::MenuItemDef &item : korvo::mainMenuItems()) {
        if (item.slipKind != 0 && item.formName.compare(name, Qt::CaseInsensitive) == 0)
            return korvo::handing(korvo::SlipKindChoice{item.slipKind});
    }
    return {};
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine's sandbox refuses to start for root (containers, CI), as in ./run.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QString dir = QProcessEnvironment::systemEnvironment().value(u"KORVO_NET_DIR"_s);
    if (dir.isEmpty()) {
        std::fprintf(stderr, "KORVO_NET_DIR is not set: run through ./run bench\n");
        return 1;
    }
    qputenv("KORVO_SETTINGS", (dir + u"/korvo.ini"_s).toLocal8Bit());
    QApplication app(argc, argv);
    QTemporaryDir work;
    korvo::WorkFolder::setRoot(work.path());
    korvo::MsgBoxScript boxes;   // the sign-in's questions take their first button (Yes)

    // The sign-in as the program does it: the dialog's base connection, the member's server
    // through the context, the data module on it.
    korvo::AppContext ctx(korvo::ServerSettings::load(dir + u"/korvo.ini"_s));
    korvo::Connection base(ctx.SQLConnection.settings());
    korvo::SignInHooks hooks;
    hooks.createDataModule = [&ctx] {
        if (!ctx.dmBase1())
            ctx.createDmBase1();
        return ctx.dmBase1() != nullptr;
    };
    hooks.serverDate = [&ctx] { return ctx.dmBase1()->fServerDate(); };
    hooks.serverTime = [&ctx] { return ctx.dmBase1()->fServerTime(); };
    korvo::SignInSettings signInSettings = korvo::SignInSettings::load();
    signInSettings.programFile = u"KORVO.EXE"_s;
    korvo::SignInFlow flow(ctx, base, ctx.SQLConnection, signInSettings, hooks);
    const korvo::SignInOutcome outcome =
        flow.attempt({u"DEMO1"_s, u"Demo1!"_s, u"KIM1"_s, u"kim1"_s});
    if (outcome.result != korvo::SignInOutcome::SignedIn) {
        std::fprintf(stderr, "sign-in of DEMO1 / KIM1 failed (is the demo data loaded?): %s\n",
                     qUtf8Printable(boxes.texts().join(u" / "_s)));
        return 1;
    }
    boxes.clear();
    boxes.setResponder(cautiousAnswer);

    // Every window the program registers, each wrapped so the probe learns which widget it is.
    korvo::FormRegistry all;
    korvo::registerAppForms(all);
    korvo::registerMasterForms(all);
    korvo::registerSalesForms(all);
    korvo::registerPurchaseForms(all);
    korvo::registerStockForms(all);
    korvo::registerExchangeForms(all);
    korvo::registerTaxForms(all);
    korvo::registerReportForms(all);
    korvo::registerAidsForms(all);
    QStringList names = all.names();
    names.sort(Qt::CaseInsensitive);
    // Window names on the command line: open only those (to time a slow one again alone).
    const QStringList only = app.arguments().mid(1);
    if (!only.isEmpty()) {
        names.removeIf(
            [&only](const QString &n) { return !only.contains(n, Qt::CaseInsensitive); });
        if (names.isEmpty()) {
            std::fprintf(stderr, "no registered window of these names: %s\n",
                         qUtf8Printable(only.join(u", "_s)));
            return 2;
        }
    }

    OpenProbe probe;
    korvo::test::FakeHost host(ctx);
    for (const QString &name : names) {
        host.forms().add(name,
                         [&all, &probe, name](korvo::AppContext &c, korvo::FormHost &h,
                                              QWidget *parent) -> QWidget * {
                             QWidget *w = all.create(name, c, h, parent);
                             if (!probe.target)
                                 probe.target = w;
                             return w;
                         });
    }
    host.frame()->resize(1280, 900);
    host.show();
    settle();
    app.installEventFilter(&probe);
    QTimer watchdog;
    watchdog.setInterval(50);
    QObject::connect(&watchdog, &QTimer::timeout, &probe, [&probe] { probe.watch(); });

    std::vector<Opening> openings;
    for (const QString &name : names) {
        Opening o;
        o.name = name;
        boxes.clear();
        settle();
        const long before = residentKb();
        probe.start();
        watchdog.start();
        QWidget *w = host.openForm(name, name, menuHandOver(name));
        QElapsedTimer wait;
        wait.start();
        while (w && probe.paintedMs < 0 && wait.elapsed() < kOpenLimitMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        watchdog.stop();
        o.opened = probe.target != nullptr || probe.paintedMs >= 0;
        o.dialog = !w && probe.paintedMs >= 0;
        o.ms = probe.paintedMs;
        o.cpuMs = probe.paintedCpuMs;
        o.grownKb = residentKb() - before;
        o.boxes = boxes.texts();
        o.strays = probe.strayDialogs;
        if (w)
            korvo::closeMdiChild(w);
        settle();
        openings.push_back(o);
    }

    std::vector<const Opening *> painted;
    QStringList refused;
    for (const Opening &o : openings) {
        if (o.ms >= 0)
            painted.push_back(&o);
        else
            refused.append(o.name
                           + (o.boxes.isEmpty() ? QString()
                                                : u" ("_s + o.boxes.first().simplified() + u")"_s));
    }
    std::sort(painted.begin(), painted.end(),
              [](const Opening *a, const Opening *b) { return a->ms > b->ms; });

    std::printf("windows opened as DEMO1 / KIM1 on the demo data: %zu of %lld registered\n",
                painted.size(), static_cast<long long>(names.size()));
    std::printf("  slowest ten, open call to first painted frame (target < %.0f ms), and the\n"
                "  process CPU time over it:\n",
                kTargetMs);
    for (size_t i = 0; i < painted.size() && i < 10; ++i) {
        const Opening &o = *painted[i];
        std::printf("    %-22s %8.1f ms  cpu %8.1f ms%s%s\n", qUtf8Printable(o.name), o.ms, o.cpuMs,
                    o.dialog ? "  (dialog)" : "", o.ms > kTargetMs ? "  OVER" : "");
    }
    int over = 0;
    for (const Opening *o : painted)
        over += o->ms > kTargetMs ? 1 : 0;
    std::printf("  over the target: %d\n", over);
    for (const Opening &o : openings) {
        if (!o.strays.isEmpty())
            std::printf("  %s opened a window of its own on opening: %s\n", qUtf8Printable(o.name),
                        qUtf8Printable(o.strays.join(u", "_s)));
    }
    if (!refused.isEmpty()) {
        std::printf("  not opened without a caller (%lld):\n",
                    static_cast<long long>(refused.size()));
        for (const QString &r : refused)
            std::printf("    %s\n", qUtf8Printable(r));
    }

    // The ten child windows that added the most memory, open together.
    std::vector<const Opening *> largest;
    for (const Opening *o : painted) {
        if (!o->dialog)
            largest.push_back(o);
    }
    std::sort(largest.begin(), largest.end(),
              [](const Opening *a, const Opening *b) { return a->grownKb > b->grownKb; });
    if (largest.size() > 10)
        largest.resize(10);
    settle();
    const long alone = residentKb();
    QStringList together;
    boxes.clear();
    for (const Opening *o : largest) {
        probe.start();
        watchdog.start();
        if (host.openForm(o->name, o->name, menuHandOver(o->name)))
            together.append(o->name);
        watchdog.stop();
        settle();
    }
    settle();
    const long withTen = residentKb();
    std::printf("  process memory, every window opened and closed %8ld kB\n", alone);
    std::printf(
        "  process memory with ten windows open together    %8ld kB   (target < %ld kB)%s\n",
        withTen, kTargetKb, withTen > kTargetKb ? "  OVER" : "");
    std::printf("    the ten: %s\n", qUtf8Printable(together.join(u", "_s)));
    return 0;
}
