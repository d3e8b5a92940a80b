#pragma once

#include "app/linefollower.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace korvo {

class AppContext;
class DataGrid;
class FormHost;

// "단가조회": the prices of the entry window's current material for every customer of the
// member (customers of both kinds and of the opener's side), for the opener's warehouse. It
// stays on top and follows the opener's current line.
class TfrmViwCupr final : public QWidget, public LineFollower
{
    Q_OBJECT
public:
    TfrmViwCupr(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    bool following() const override { return !m_closedOk; }
    void followLine(const FollowedLine &line) override;

    QLineEdit *edtName = nullptr, *edtSize = nullptr, *edtUnit = nullptr;
    DataGrid *dgrdCupr = nullptr;
    QPushButton *btnClose = nullptr;
    ClientDataSet cdstViwCupr;

private:
    void reopen();

    AppContext &m_ctx;
    FormHost &m_host;
    QString m_scode, m_stcode, m_side;
    bool m_closedOk = false;
};

} // namespace korvo
