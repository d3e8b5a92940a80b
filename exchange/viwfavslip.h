#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QPushButton;

namespace korvo {

class DataGrid;
class DatePicker;

// "견적발송조회": the member's requests for quotation of a period and, for the current one,
// every recipient with two states in words: whether it took the request up and whether its
// estimate came back. Read only. The list is read again only when a date of the period changed.
class TfrmViwFavSlip final : public WindowForm
{
    Q_OBJECT
public:
    TfrmViwFavSlip(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    Result<void> FormCreate() override;
    // Reads the requests of the period, unless the list is open and the period is the one of
    // the last load.
    void pMastOpen();

    ClientDataSet cdstFavMast, cdstAssest;
    DatePicker *dtpkFdate = nullptr;
    DatePicker *dtpkTdate = nullptr;
    QPushButton *bbtnClose = nullptr;
    DataGrid *dgrdFavMast = nullptr;
    DataGrid *dgrdAssest = nullptr;

private:
    void buildUi();
    void cdstFavMastAfterScroll();
    void cdstAssestCalcFields(ClientDataSet &ds);

    QString m_loadedFrom, m_loadedTo;
};

}   // namespace korvo
