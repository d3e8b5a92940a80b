#include "app/frame/startup.h"

#include "app/core/appcontext.h"
#include "app/core/dmbase1.h"
#include "app/frame/forms.h"
#include "app/frame/frmmain.h"
#include "app/signin/memlogin.h"
#include "app/signin/sessionrenewal.h"
#include "app/signin/updatecheck.h"
#include "platform/os/inifile.h"
#include "platform/os/instanceguard.h"
#include "platform/os/settings.h"
#include "platform/ui/icons.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTranslator>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The fixed hosts are deployment settings of the settings file.
void loadFixedHosts(SignInState &s)
{
    const IniFile settings(settingsFilePath());
    s.gsBaseBackupHost = settings.readString(u"hosts"_s, u"backup"_s);
    s.gsGroupBackupHost = settings.readString(u"hosts"_s, u"groupbackup"_s);
    s.gsNewMemberHost = settings.readString(u"hosts"_s, u"newmember"_s);
}

}   // namespace

UpdateCheckWindow updateCheckWindowOf(TfrmMain &frmMain)
{
    UpdateCheckWindow window;
    window.setCaption = [&frmMain](const QString &caption) { frmMain.setWindowTitle(caption); };
    window.setPanel = [&frmMain](int panel, const QString &text) {
        frmMain.stsbWork()->setPanelText(panel, text);
    };
    window.closeMainWindow = [&frmMain] { frmMain.close(); };
    return window;
}

namespace {

// Words of the toolkit's file dialogs that its Korean translation leaves in English (the kind
// column of the file list).
class ToolkitWords final : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char * = nullptr,
                      int = -1) const override
    {
        if (!context || !source || qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const std::pair<const char *, const char16_t *> words[] = {
            {"Folder", u"폴더"},    {"File Folder", u"파일 폴더"},
            {"Drive", u"드라이브"}, {"Shortcut", u"바로 가기"},
            {"Alias", u"별칭"},     {"Unknown", u"알 수 없음"}};
        for (const auto &[english, korean] : words) {
            if (qstrcmp(source, english) == 0)
                return QString::fromUtf16(korean);
        }
        return {};
    }
};

}   // namespace

QString screenDepthProblem(int depth)
{
    if (depth <= 0 || depth >= 16)
        return {};
    return u"화면의 색 깊이가 %1비트입니다. 이 프로그램은 16비트 이상(보통 24비트)의 화면에서만 "
           "창을 그릴 수 있습니다. 화면 설정(X 서버의 색 깊이)을 24비트로 바꾼 뒤 다시 "
           "실행하십시오."_s.arg(depth);
}

void setUpApplication()
{
    QCoreApplication::setApplicationName(u"korvo"_s);
    // The title captions the standard boxes; no display name is set, since window systems append
    // it to every window's caption.
    setApplicationTitle(u"(주)제림 dud arudoz KorvoPro"_s);
    QApplication::setWindowIcon(programIcon());
    // Korean whatever the machine's locale: the toolkit's own dialogs (file dialog, overwrite
    // question, standard buttons) in Qt's Korean translation, month and day names in Korean.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    static QPointer<QTranslator> translator;   // once per application object
    if (!translator) {
        translator = new QTranslator(qApp);
        if (translator->load(u"qtbase_ko"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        QCoreApplication::installTranslator(new ToolkitWords(translator));
    }
    // One Korean font for all text: with the system's Latin font, the Korean letters of a line
    // come from a fallback font of other metrics, and the codes and sizes beside them change
    // font in the middle of a word.
    if (QFontDatabase::hasFamily(u"NanumGothic"_s)) {
        QFont font = QApplication::font();
        font.setFamilies({u"NanumGothic"_s});
        QApplication::setFont(font);
    }
}

int pLogo(AppContext &ctx, TfrmMain &frmMain)
{
    frmMain.showMaximized();
    QCoreApplication::processEvents();

    SignInHooks hooks;
    hooks.createDataModule = [&ctx, &frmMain] {
        // The data module works on the context's member connection: open it to the server the
        // sign-in reached, when the main window keeps a connection of its own.
        Connection &member = frmMain.SQLConnection();
        if (&member != &ctx.SQLConnection && !ctx.SQLConnection.connected()) {
            ctx.SQLConnection.params() = member.params();
            if (!ctx.SQLConnection.openAddress(member.address()).ok())
                return false;
        }
        if (!ctx.dmBase1())
            ctx.createDmBase1();
        return ctx.dmBase1() != nullptr;
    };
    hooks.serverDate = [&ctx] { return ctx.dmBase1()->fServerDate(); };
    hooks.serverTime = [&ctx] { return ctx.dmBase1()->fServerTime(); };
    hooks.applyMenuRights = [&frmMain](const QList<MenuLimitRow> &rows) {
        frmMain.pMenuLimit(rows);
    };
    hooks.showNotices = [&frmMain](Connection &base) { frmMain.showStartNotices(base); };
    hooks.startNoticeTimer = [&frmMain] { frmMain.startNoticeTimer(); };
    hooks.openSettings = [&frmMain] { frmMain.openSettingsWindow(); };

    int answer = TfrmMemLogin::Cancel;
    {
        TfrmMemLogin frmMemLogin(ctx, frmMain, &frmMain);
        frmMemLogin.setHooks(hooks);
        answer = frmMemLogin.exec();
    }
    // The sign-up button: the sign-up window runs modally, then the program ends (the new
    // member signs in at the next start).
    if (answer == TfrmMemLogin::Yes) {
        if (auto *signUp = qobject_cast<QDialog *>(frmMain.createForm(u"frmInpMem"_s, &frmMain))) {
            signUp->exec();
            delete signUp;
        } else {
            showMessage(u"회원가입 화면을 열 수 없습니다."_s);
        }
    }
    if (answer != TfrmMemLogin::OK) {
        pAppTerminate(ctx);
        return 0;
    }

    switch (fUpdateCheck(ctx, frmMain.SQLConnection(), updateCheckWindowOf(frmMain))) {
    case 0: {
        SessionRenewal renewal(frmMain.SQLConnection());
        return QCoreApplication::exec();
    }
    case 1:
        // The version check gave up this sign-in's key; its login ends too.
        closeSessionLogin(frmMain.SQLConnection());
        frmMain.SQLConnection().close();
        pAppTerminate(ctx);
        // Only the file the version check put into the exe folder is started.
        if (!QProcess::startDetached(ctx.signIn.gsUpdaterPath, {}))
            qWarning("the updater %s did not start", qUtf8Printable(ctx.signIn.gsUpdaterPath));
        return 0;
    default:
        pAppTerminate(ctx);
        return 0;
    }
}

int runApplication(int argc, char *argv[], const FormRegistration &registerForms,
                   const HiddenPageMaker &makeWebBrowser)
{
    // The web engine of the hidden page shares the application's GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // On such a screen every window, the message boxes too, stays black: say why on the
    // terminal and end rather than wait behind a sign-in window nobody can see.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        if (const QString problem = screenDepthProblem(screen->depth()); !problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(problem));
            return 1;
        }
    }
    setUpApplication();

    // Before any window: one copy per user. The guard lives as long as the process.
    InstanceGuard guard;
    if (!guard.acquire()) {
        fMsgBox(u"duz idaz Ida 가 이미 실행중입니다!!"_s, u"확인후 작업바랍니다!!"_s, MB_OK);
        return 1;
    }

    // Without its settings file the client cannot reach any server: name the file and end.
    const ServerSettings settings = ServerSettings::load();
    if (const QString problem = settings.problem(); !problem.isEmpty()) {
        fMsgBox(problem, u"경고"_s, MB_OK);
        return 1;
    }
    AppContext ctx(settings);
    loadFixedHosts(ctx.signIn);
    ctx.signIn.gsServerIP = serverIpFrom(app.arguments());

    TfrmMain frmMain(ctx);
    registerAppForms(frmMain.forms());
    if (registerForms)
        registerForms(frmMain.forms());
    frmMain.refreshMenu();
    if (makeWebBrowser)
        frmMain.setWebBrowser(makeWebBrowser(&frmMain));
    frmMain.setCloseHandler([&ctx, &frmMain] { FormClose(ctx, frmMain.SQLConnection()); });
    return pLogo(ctx, frmMain);
}

}   // namespace korvo
