#pragma once

#include "app/lookups/ziphelp.h"
#include "platform/data/clientdataset.h"
#include "platform/data/result.h"
#include "platform/ui/hiddenpage.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

class QLineEdit;

namespace korvo {

class AppContext;
class FormHost;

// The five fields of the address page that a lookup reads, in this order.
inline const QStringList kZipFields = {QStringLiteral("zipNo"), QStringLiteral("roadAddrPart1"),
                                       QStringLiteral("addrDetail"),
                                       QStringLiteral("roadAddrPart2"),
                                       QStringLiteral("jibunAddr")};

// Where one lookup writes its address: the caller's dataset (may be null: plain boxes) and six
// boxes, in this order: postal code, road address, address detail, second road part, parcel
// address, address detail again (old-address detail). A box bound to the dataset receives the
// value through its field. The pointers are guarded: a target that closes while the popup is
// open is skipped. `focusAfter` takes the focus once the address is written.
struct ZipTargets
{
    QPointer<ClientDataSet> goZipDataSet;
    std::array<QPointer<QLineEdit>, 6> goZipEdits;
    QPointer<QWidget> focusAfter;
};

// What writing an answer did.
struct ZipWriteResult
{
    bool written = false;           // the answer was a chosen address and reached the targets
    QStringList cut;                // fields whose value was cut to the width of its target
    std::optional<DbError> error;   // the dataset refused the row (not a before-hook refusal)
};

// A chosen address: a postal code that is not blank and not the page's initial "zipNo".
bool zipAnswerChosen(const HiddenPage::Inputs &answer);
// Writes a chosen address into the targets: the dataset into edit state unless it is editing
// or inserting already, the six boxes (each value cut to its field's or box's width), then the
// row posted. Nothing is written for an answer that is not chosen.
ZipWriteResult writeZipAnswer(const HiddenPage::Inputs &answer, const ZipTargets &targets);

// The operator's address page: [maker] addresspage of the settings, else the maker's home page
// followed by "/juso/"; empty when neither is set.
QUrl addressPageUrl();
// The certificate (PEM) the address page may present without a known authority: the file named
// by [maker] addresspagecert (the local network's page); empty when none is named.
QByteArray addressPageCertificate();

// The address lookup: a caller registers its targets and the hidden page loads the address
// page, which opens its search popup in a TfrmZipHelp window; when the popup closes itself the
// chosen address goes into the targets. A new lookup replaces the registration of the last.
// One instance per main window; it does not own the page.
class ZipLookup final : public QObject
{
    Q_OBJECT
public:
    // The popup windows hold `ctx` and `host` and are made over `frame`.
    ZipLookup(AppContext &ctx, FormHost &host, HiddenPage &page, QWidget *frame);
    ~ZipLookup() override;

    // Registers the targets and loads the page at `url` (pageUrl, else addressPageUrl(), when
    // empty). An error names a page that cannot be loaded.
    Result<void> start(const ZipTargets &targets, const QUrl &url = {});
    // The dataset the lookup is writing into, while it posts (callers' checks before posting
    // tell a post by the lookup this way).
    ClientDataSet *goZipDataSet() const { return m_targets.goZipDataSet; }
    // The popup window while it is open.
    TfrmZipHelp *window() const { return m_window; }

    // The frame's status line; told when an address was cut to fit.
    std::function<void(const QString &)> showStatus;
    // The address page a start() without a page loads; empty: addressPageUrl() at each start.
    QUrl pageUrl;

Q_SIGNALS:
    // A lookup ended (the popup closed, with or without an address).
    void finished(const korvo::ZipWriteResult &result);

private:
    void popupOpened(QWidget *browser);
    void WebBrowser1WindowClosing();
    void answerRead(const HiddenPage::Inputs &answer);
    void clear();

    AppContext &m_ctx;
    FormHost &m_host;
    HiddenPage &m_page;
    QPointer<QWidget> m_frame;
    ZipTargets m_targets;
    QPointer<TfrmZipHelp> m_window;
    bool m_reading = false;
    int m_generation = 0;   // counts the lookups started
};

}   // namespace korvo
