#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"
#include "platform/data/result.h"

namespace korvo {

class DataGrid;

// The area-code picker ("지역전화번호"): the telephone area codes (table ddd) in a small list,
// 220 × 280, always on top. A double click on a row chooses it.
class TfrmTelHelp final : public DialogForm
{
    Q_OBJECT

public:
    TfrmTelHelp(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // Opens the list on the member's connection, in the order of the region names. An SQL
    // error is returned.
    Result<void> FormCreate() override;
    // Puts the cursor on that code (the nearest code at or after it when it is not listed).
    void showCode(const QString &ddno);
    // The code of the current row; empty when the list is empty.
    QString chosenCode();

    ClientDataSet cdstDdd;
    DataGrid *dgrdDdd = nullptr;

private:
    void dgrdDddDblClick();
};

// Runs the picker modally on the area code `code`: true, with `code` replaced by the chosen
// code, when the user picks one; false, with `code` unchanged, otherwise (also when the list
// cannot be read: the registry shows the error).
bool pDddHelp(FormHost &host, QString &code, QWidget *over = nullptr);

}   // namespace korvo
