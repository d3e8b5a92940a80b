#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "exchange/viwsupwar1_write.h"

class QPushButton;

namespace korvo {

class SpinEdit;

// "납품입고작성": makes the goods receipt of the statement that is current in the inbox
// frmViwSup1, which hands it over (TakesHandOver), on the chosen receipt date. Asks first; a statement without a
// receiving warehouse asks for one, a supplier that is no customer yet is registered under a
// typed code. Then everything is written in one work unit (writeStatementReceipt), the receipt
// shows in the goods-receipt window and the dialog closes with Accepted (the inbox then closes);
// a statement received elsewhere meanwhile closes it with kStatementReceivedElsewhere. Needs the
// right to write goods receipts (mitmWar); a closed date is refused.
class TfrmViwSupWar1 final : public DialogForm, public TakesHandOver<StatementToReceive>
{
    Q_OBJECT
public:
    TfrmViwSupWar1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const StatementToReceive &statement) override { m_request = statement; }
    Result<void> FormCreate() override;

    // The receipt date of the spin edits, "yyyymmdd".
    QString dayText() const;
    void bbtnWorkClick();

    SpinEdit *spedYY = nullptr;
    SpinEdit *spedMM = nullptr;
    SpinEdit *spedDD = nullptr;
    QPushButton *bbtnWork = nullptr;
    QPushButton *bbtnExit = nullptr;

private:
    void monthChanged();
    // The warehouse of the receipt: the statement's, else one the user names; empty when the
    // user declines.
    QString askWarehouse();
    void showReceipt(const QString &warehouse, const QString &customer, const QString &date,
                     const QString &number);

    StatementToReceive m_request;
    bool m_written = false;
};

}   // namespace korvo
