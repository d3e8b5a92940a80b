/*
 * Plays the address page in steps on the event loop, so a caller can still connect its signals
 * after load() returns. An answer stores the inputs before popupClosed is emitted, because
 * readInputs() serves from them; names without a value are left out of its result.
 */
#include "tests/support/addresspage.h"

#include <QTimer>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace korvo::test {

Result<void> ScriptedAddressPage::load(const QUrl &url)
{
    if (!allowedPageUrl(url))
        return DbError::client(u"not an https page: "_s + url.toString());
    closePopup();
    loaded.append(url);
    m_inputs.clear();
    // Taken out here, so a prepared reply serves one load and the next one waits for answer().
    std::optional<Inputs> reply = std::exchange(m_next, std::nullopt);
    QTimer::singleShot(0, this, [this, reply] {
        auto *browser = new QWidget;
        browser->setObjectName(u"WebBrowser1"_s);
        m_popup = browser;
        Q_EMIT popupOpened(browser);
        if (reply)
            QTimer::singleShot(0, this, [this, reply] { answer(*reply); });
    });
    return {};
}

void ScriptedAddressPage::readInputs(const QStringList &names, std::function<void(Inputs)> done)
{
    Inputs found;
    for (const QString &name : names)
        if (m_inputs.contains(name))
            found.insert(name, m_inputs.value(name));
    QTimer::singleShot(0, this, [done = std::move(done), found] { done(found); });
}

void ScriptedAddressPage::closePopup()
{
    m_popup = nullptr;
}

void ScriptedAddressPage::answer(const Inputs &inputs)
{
    // An answer after the popup has closed changes nothing and emits no signal.
    if (!m_popup)
        return;
    m_inputs = inputs;
    m_popup = nullptr;
    Q_EMIT popupClosed();
}

}   // namespace korvo::test
