#pragma once

#include "platform/data/clientdataset.h"
#include "sales/materialview.h"

class QCheckBox;

namespace korvo {

class DataGrid;
class DatePicker;

// "수불조회": the stock movement of the entry window's current material by slip kind, for a
// period ("금  회") and up to its end ("누  계"), from the daily movement totals. It stays on
// top and follows the opener's current line.
class TfrmViwIo final : public MaterialView
{
    Q_OBJECT
public:
    TfrmViwIo(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // Recomputes the grid for the material, the period and the warehouse choice.
    void pMastShow();

    DatePicker *dtpkFrom = nullptr, *dtpkTo = nullptr;
    QCheckBox *chkAll = nullptr;
    DataGrid *dgrdIo = nullptr;
    ClientDataSet cdstIo;

protected:
    void refresh() override { pMastShow(); }
};

// The movement query: per kind (08 estimates to 18 losses) the period's and the cumulative
// quantity and amount of one material; parameters :p_mid, :p_stcode, :p_from, :p_to, :p_all,
// :p_scode. A member without any totals gets no rows.
extern const QString kViwIoSql;

}   // namespace korvo
