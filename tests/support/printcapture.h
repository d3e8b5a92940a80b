#pragma once

// Stands in for a print form: registers under a class name, keeps the request each run hands
// it and reports no rows, so the runner stops with its "nothing to print" message.
#include "app/print/handover.h"
#include "app/print/reportrun_form.h"
#include "platform/report/report.h"
#include "platform/ui/msgbox.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace korvo::test {

class PrintCapture
{
public:
    explicit PrintCapture(const QString &className)
        : m_className(className)
    {
        PrintFormRegistry::instance().add(className, className,
                                          [this](AppContext &, const PrintRequest &request,
                                                 QObject *) {
                                              requests.append(request);
                                              return std::make_unique<EmptyForm>();
                                          });
    }

    ~PrintCapture() { PrintFormRegistry::instance().add(m_className, m_className, {}); }
    PrintCapture(const PrintCapture &) = delete;
    PrintCapture &operator=(const PrintCapture &) = delete;

    QList<PrintRequest> requests;

private:
    QString m_className;

    class EmptyForm final : public PrintForm
    {
    public:
        report::Report *findReport(const QString &) override { return &m_report; }
        Data printData() const override { return {true, 0, {}}; }

    private:
        report::Report m_report;
    };
};

// The boxes shown besides the questions asked and the runner's word on a capture's empty report
// ("지정된 범위안에 출력할 내용이 없습니다."): a refusal or an error the test did not expect.
inline QStringList unexpectedBoxes(const QList<ShownBox> &shown)
{
    QStringList texts;
    for (const ShownBox &box : shown) {
        if (box.kind != ShownBox::Question
            && box.text != QStringLiteral("지정된 범위안에 출력할 내용이 없습니다."))
            texts << box.text;
    }
    return texts;
}

}   // namespace korvo::test
