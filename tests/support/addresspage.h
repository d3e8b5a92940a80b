#pragma once

#include "platform/ui/hiddenpage.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace korvo::test {

// The address page as window tests see it, without the web engine: load() opens a popup (a
// plain widget named "WebBrowser1") on the event loop; the popup answers with the address set
// by answerNext(), or, when none is set, waits for answer() or for the user to close it.
//
//     host.addressPage().answerNext({{u"zipNo"_s, u"06236"_s}, {u"roadAddrPart1"_s, u"..."_s}});
//     QSignalSpy done(host.zipLookup(), &korvo::ZipLookup::finished);
//     window->dedtZipcodeClickBtn();
//     ASSERT_TRUE(done.wait());
class ScriptedAddressPage final : public HiddenPage
{
    Q_OBJECT
public:
    explicit ScriptedAddressPage(QObject *parent = nullptr)
        : HiddenPage(parent)
    { }

    Result<void> load(const QUrl &url) override;
    void readInputs(const QStringList &names, std::function<void(Inputs)> done) override;
    void closePopup() override;

    // The next popup answers at once with these inputs (an empty set: closed without a choice).
    void answerNext(const Inputs &inputs) { m_next = inputs; }
    // The open popup answers now.
    void answer(const Inputs &inputs);

    // The pages loaded, in order; the open popup (nullptr when none).
    QList<QUrl> loaded;
    QWidget *popup() const { return m_popup; }

private:
    std::optional<Inputs> m_next;
    Inputs m_inputs;
    QPointer<QWidget> m_popup;
};

}   // namespace korvo::test
