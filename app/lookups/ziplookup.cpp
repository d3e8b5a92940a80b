/*
 * Runs an address search from the hidden page to the caller's boxes and dataset. start() registers
 * the targets and loads the page, popupOpened() puts the page's popup in a window, and the popup's
 * closing leads to an asynchronous read that ends in writeZipAnswer() and the finished signal.
 * m_targets has to last until that write is done, while m_reading and m_generation decide which
 * closing events may clear it.
 */
#include "app/lookups/ziplookup.h"

#include "app/lookups/ziphelp.h"
#include "platform/data/clientdataset.h"
#include "platform/os/inifile.h"
#include "platform/os/settings.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/msgbox.h"

#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

Q_LOGGING_CATEGORY(lcZip, "korvo.zip")

namespace {

// The page field that each of the six targets receives.
constexpr std::array<int, 6> kTargetField = {0, 1, 2, 3, 4, 2};

// Width of the place a box writes to: its field's declared length and its own limit.
int targetWidth(QLineEdit *box, Field field)
{
    // 32767 is QLineEdit's default limit and counts as no limit. A box limit of 10 with a field
    // size of 6 gives 6; when neither sets a limit the result is 0, and the value is not cut.
    int width = box->maxLength() < 32767 ? box->maxLength() : 0;
    if (field.isValid() && field.size() > 0)
        width = width > 0 ? std::min(width, field.size()) : field.size();
    return width;
}

}   // namespace

bool zipAnswerChosen(const HiddenPage::Inputs &answer)
{
    const QString zip = answer.value(kZipFields.at(0)).trimmed();
    return !zip.isEmpty() && zip != u"zipNo"_s;
}

ZipWriteResult writeZipAnswer(const HiddenPage::Inputs &answer, const ZipTargets &targets)
{
    ZipWriteResult result;
    if (!zipAnswerChosen(answer))
        return result;
    // A closed dataset is treated as absent, so its boxes are filled as plain ones.
    ClientDataSet *ds = targets.goZipDataSet;
    if (ds && !ds->isActive())
        ds = nullptr;
    // Entering edit state comes before any box is touched, so a refusal leaves them all unchanged.
    // An aborted edit is not reported as an error, but written stays false.
    if (ds && ds->state() == ClientDataSet::State::Browse && !ds->edit()) {
        if (!ds->lastError().aborted)
            result.error = ds->lastError();
        return result;
    }
    for (size_t i = 0; i < targets.goZipEdits.size(); ++i) {
        QLineEdit *box = targets.goZipEdits.at(i);
        if (!box)
            continue;
        // The sixth box (index 5) maps to field 2, so it receives addrDetail just as the third
        // does.
        const QString name = kZipFields.at(kTargetField.at(i));
        QString value = answer.value(name);
        auto *dbBox = dynamic_cast<DBEdit *>(box);
        Field field;
        // A box bound to some other dataset gets no field here and is filled through setText.
        if (ds && dbBox && dbBox->link()->dataSet() == ds)
            field = ds->findField(dbBox->link()->fieldName());
        const int width = targetWidth(box, field);
        if (width > 0 && value.size() > width) {
            value.truncate(width);
            // addrDetail goes to two boxes, and may be cut in both, but is listed once.
            if (!result.cut.contains(name))
                result.cut.append(name);
        }
        if (field.isValid()) {
            if (!field.setValue(value))
                qCWarning(lcZip) << "address field refused:" << field.name()
                                 << ds->lastError().text();
        } else {
            box->setText(value);
        }
    }
    // Set before the post, so a result can hold both written and an error when the dataset refuses
    // the row.
    result.written = true;
    if (ds && ds->state() != ClientDataSet::State::Browse) {
        const Result<void> posted = ds->post();
        if (!posted.ok() && !posted.error().aborted)
            result.error = posted.error();
    }
    if (targets.focusAfter) {
        targets.focusAfter->activateWindow();
        targets.focusAfter->setFocus();
    }
    return result;
}

QUrl addressPageUrl()
{
    const IniFile ini(settingsFilePath());
    const QString page = ini.readString(u"maker"_s, u"addresspage"_s).trimmed();
    if (!page.isEmpty())
        return QUrl::fromUserInput(page);
    QString home = ini.readString(u"maker"_s, u"homepage"_s).trimmed();
    if (home.isEmpty())
        return {};
    // A home page ending in "//" loses both slashes, so exactly one stands before "juso/".
    while (home.endsWith(u'/'))
        home.chop(1);
    return QUrl(home + u"/juso/"_s);
}

QByteArray addressPageCertificate()
{
    const QString path =
        IniFile(settingsFilePath()).readString(u"maker"_s, u"addresspagecert"_s).trimmed();
    if (path.isEmpty())
        return {};
    QFile file(path);
    // An unreadable file gives the same empty result as no setting; only the log tells them apart.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcZip) << "the address page's certificate cannot be read:" << path;
        return {};
    }
    return file.readAll();
}

ZipLookup::ZipLookup(AppContext &ctx, FormHost &host, HiddenPage &page, QWidget *frame)
    : QObject(frame)
    , m_ctx(ctx)
    , m_host(host)
    , m_page(page)
    , m_frame(frame)
{
    connect(&m_page, &HiddenPage::popupOpened, this, &ZipLookup::popupOpened);
    connect(&m_page, &HiddenPage::popupClosed, this, &ZipLookup::WebBrowser1WindowClosing);
}

ZipLookup::~ZipLookup()
{
    // The pointer is guarded, so it is already null if the frame destroyed the popup first.
    delete m_window;
}

Result<void> ZipLookup::start(const ZipTargets &targets, const QUrl &url)
{
    const QUrl page = !url.isEmpty() ? url : !pageUrl.isEmpty() ? pageUrl : addressPageUrl();
    // Both checks return before the earlier lookup is touched, so a bad address leaves its targets
    // and popup in place.
    if (page.isEmpty())
        return DbError::client(u"주소검색 페이지가 설정되지 않았습니다."_s);
    if (!allowedPageUrl(page))
        return DbError::client(u"주소검색 페이지는 https 주소만 사용할 수 있습니다.\r"_s
                               + page.toString());
    // The popup of an earlier lookup goes first; its window's end no longer clears anything.
    ++m_generation;
    m_page.closePopup();
    m_reading = false;
    m_targets = targets;
    // Read anew at each start and handed over before the load it applies to.
    m_page.trustCertificate(addressPageCertificate());
    return m_page.load(page);
}

void ZipLookup::popupOpened(QWidget *browser)
{
    delete m_window;
    m_window = new TfrmZipHelp(m_ctx, m_host, m_frame);
    m_window->setBrowser(browser);
    // Closed by the user without a choice: the registration ends with it.
    connect(m_window, &QObject::destroyed, this, [this, generation = m_generation] {
        // While an answer is being read the targets are still needed. A window made in generation
        // 1 that is destroyed in generation 2 must not clear the targets of the newer lookup.
        if (!m_reading && generation == m_generation)
            clear();
    });
    m_window->show();
    m_window->raise();
}

void ZipLookup::WebBrowser1WindowClosing()
{
    // A second closing signal during a read is ignored, so the answer is not requested twice.
    if (m_reading)
        return;
    m_reading = true;
    // The answer may arrive after this object is gone; the guarded pointer then drops it.
    QPointer<ZipLookup> self(this);
    m_page.readInputs(kZipFields, [self](const HiddenPage::Inputs &answer) {
        if (self)
            self->answerRead(answer);
    });
}

void ZipLookup::answerRead(const HiddenPage::Inputs &answer)
{
    // m_targets stays filled during the write, so goZipDataSet() names the dataset to checks that
    // run while it posts.
    const ZipWriteResult result = writeZipAnswer(answer, m_targets);
    if (result.error)
        showError(result.error->message);
    if (!result.cut.isEmpty() && showStatus)
        showStatus(u"주소가 입력란보다 길어 뒷부분을 잘라 넣었습니다."_s);
    clear();
    // m_reading is still true here, so a closing signal raised by close() starts no new read.
    if (m_window)
        m_window->close();
    m_reading = false;
    // Sent last, with the targets cleared and m_reading reset, so a receiver can start another
    // lookup at once.
    Q_EMIT finished(result);
}

void ZipLookup::clear()
{
    m_targets = ZipTargets();
}

}   // namespace korvo
