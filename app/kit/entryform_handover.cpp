#include "app/kit/entryform.h"

namespace korvo {

PrintRequest EntryForm::newPrintRequest(const QString &kind) const
{
    return printRequestFrom(*this, kind, dayText());
}

TransferRequest EntryForm::newTransferRequest() const
{
    return transferRequestFrom(*this, m_kind->code, dayText());
}

bool EntryForm::openSlipPrint(const PrintRequest &request, const QString &caption)
{
    m_handedPrint = request;
    return openWindow(QStringLiteral("frmQ307003"), caption);
}

bool EntryForm::openTransfer(const TransferRequest &request, const QString &formName,
                             const QString &caption)
{
    m_handedTransfer = request;
    return openWindow(formName, caption);
}

} // namespace korvo
