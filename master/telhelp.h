#pragma once

#include "platform/data/clientdataset.h"
#include "platform/data/result.h"

#include <QDialog>

namespace korvo {

class DataGrid;
class ProviderConnection;

// The area-code picker ("지역전화번호"): the telephone area codes (table ddd) in a small list,
// 220 × 280, always on top. A double click on a row chooses it.
class TfrmTelHelp final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTelHelp(QWidget *parent = nullptr);

    // Opens the list on the member's connection and positions it on the area code `ddno` (the
    // nearest code when it is not listed). An SQL error is returned.
    Result<void> prepare(ProviderConnection &sckiTotal, const QString &ddno);
    // The area code of the current row.
    QString chosenCode();

    ClientDataSet cdstDdd;
    DataGrid *dgrdDdd = nullptr;

private:
    void dgrdDddDblClick();
};

// Runs the picker modally on the area code `code`: true, with `code` replaced by the chosen
// code, when the user picks one; false, with `code` unchanged, otherwise (also when the list
// cannot be read: the error is shown).
bool pDddHelp(ProviderConnection &sckiTotal, QString &code, QWidget *over = nullptr);

} // namespace korvo
