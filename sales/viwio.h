#pragma once

#include "app/linefollower.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace korvo {

class AppContext;
class DataGrid;
class DatePicker;
class FormHost;

// "수불조회": the stock movement of the entry window's current material by slip kind, for a
// period ("금  회") and up to its end ("누  계"), from the daily movement totals. It stays on
// top and follows the opener's current line.
class TfrmViwIo final : public QWidget, public LineFollower
{
    Q_OBJECT
public:
    TfrmViwIo(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // Recomputes the grid for the material, the period and the warehouse choice.
    void pMastShow();

    bool following() const override { return !m_closedOk; }
    void followLine(const FollowedLine &line) override;

    QLineEdit *edtName = nullptr, *edtSize = nullptr, *edtUnit = nullptr;
    DatePicker *dtpkFrom = nullptr, *dtpkTo = nullptr;
    QCheckBox *chkAll = nullptr;
    DataGrid *dgrdIo = nullptr;
    QPushButton *btnClose = nullptr;
    ClientDataSet cdstIo;

private:
    AppContext &m_ctx;
    FormHost &m_host;
    QString m_scode, m_stcode;
    bool m_closedOk = false;
};

// The movement query: per kind (08 estimates to 18 losses) the period's and the cumulative
// quantity and amount of one material; parameters :p_mid, :p_stcode, :p_from, :p_to, :p_all,
// :p_scode. A member without any totals gets no rows.
extern const QString kViwIoSql;

} // namespace korvo
