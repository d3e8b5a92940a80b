/*
 * Puts together a main window in which a test can open MDI windows. The constructor builds the MDI
 * area, status bar and progress bar inside m_frame and ties the host's own dataset to the
 * context's sckiTotal; windows then come from the registry the test fills and are handed this host
 * along with the context. The context must outlive the host, which keeps only a reference to it.
 */
#include "tests/support/fakehost.h"

#include "app/core/appcontext.h"
#include "app/lookups/ziplookup.h"
#include "tests/support/addresspage.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/ribbon.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace korvo::test {

FakeHost::FakeHost(AppContext &ctx)
    : m_ctx(ctx)
    , m_frame(std::make_unique<QMainWindow>())
{
    m_frame->setObjectName(u"frmMain"_s);
    m_frame->resize(1100, 700);
    m_mdi = new QMdiArea(m_frame.get());
    setupMdiArea(m_mdi);
    m_mdi->setObjectName(u"mdiArea"_s);
    m_frame->setCentralWidget(m_mdi);
    m_status = new StatusPanels(m_frame.get());
    m_status->setObjectName(u"stsbWork"_s);
    for (int width : {150, 150, 300, 50})
        m_status->addPanel(width);
    m_frame->setStatusBar(m_status);
    m_progress = new ProgressBar(m_frame.get());
    m_progress->setObjectName(u"prsbWork"_s);
    m_status->addPermanentWidget(m_progress, 1);
    // The bar is also the connection's context object, so the connection ends with it. Keeping the
    // maximum lets a test see how far the bar went even after it was set back.
    QObject::connect(m_progress, &QProgressBar::valueChanged, m_progress,
                     [this](int value) { m_progressPeak = std::max(m_progressPeak, value); });
    m_cdsSql.setObjectName(u"cdsSql"_s);
    m_cdsSql.setRemoteServer(&ctx.sckiTotal);
    m_cdsSql.setProviderName(u"dstpFind5"_s);
}

FakeHost::~FakeHost()
{
    // Child windows go before the datasets they may still point at.
    m_mdi->closeAllSubWindows();
    // Deleted here and not left to the members' own destruction: m_tags is declared after m_frame
    // and would go first, so a window asking for its Tag while it is destroyed would read a dead
    // hash.
    m_frame.reset();
}

Connection &FakeHost::SQLConnection()
{
    return m_member ? *m_member : m_ctx.SQLConnection;
}

ProviderConnection &FakeHost::sckiTotal()
{
    return m_ctx.sckiTotal;
}

ProviderConnection &FakeHost::sckiBase()
{
    return m_ctx.sckiBase;
}

ZipLookup *FakeHost::zipLookup()
{
    if (!m_zipLookup) {
        // Made before the lookup, which takes the page by reference.
        m_addressPage = new ScriptedAddressPage(m_frame.get());
        m_zipLookup = new ZipLookup(m_ctx, *this, *m_addressPage, m_frame.get());
        m_zipLookup->pageUrl = QUrl(u"https://juso.test/addrlink/"_s);
        m_zipLookup->showStatus = [this](const QString &text) { m_status->setPanelText(3, text); };
    }
    return m_zipLookup;
}

ScriptedAddressPage &FakeHost::addressPage()
{
    // m_addressPage is null until zipLookup() has run once.
    zipLookup();
    return *m_addressPage;
}

int FakeHost::menuTag(const QString &entryName) const
{
    return m_tags.value(entryName.toLower(), 0);
}

void FakeHost::setMenuTag(const QString &entryName, int tag)
{
    // Stored in lower case as menuTag() asks for it, so a Tag set for mitmCust also answers for
    // MITMCUST.
    m_tags.insert(entryName.toLower(), tag);
}

QWidget *FakeHost::openForm(const QString &formName, const QString &caption,
                            const HandOverStep &handOver)
{
    // Noted before the check below, so the list also holds names that could not be opened.
    opened.append(formName);
    if (!m_forms.contains(formName) && !korvo::findForm(m_mdi, formName))
        return nullptr;
    // handOver is captured by reference and may be the caller's temporary, so the factory has to
    // run before this call returns.
    return openMdiForm(m_mdi, formName, caption, [this, formName, &handOver] {
        return createForm(formName, nullptr, handOver);
    });
}

QWidget *FakeHost::findForm(const QString &formName) const
{
    QMdiSubWindow *sub = korvo::findForm(m_mdi, formName);
    return sub ? sub->widget() : nullptr;
}

QWidget *FakeHost::createForm(const QString &formName, QWidget *parent,
                              const HandOverStep &handOver)
{
    return m_forms.create(formName, m_ctx, *this, parent, handOver);
}

void FakeHost::show()
{
    m_frame->show();
}

}   // namespace korvo::test
