#pragma once

#include "aids/qcash.h"
#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"
#include "platform/data/decimal.h"

#include <QHash>
#include <QWidget>

class QLineEdit;
class QModelIndex;
class QPushButton;

namespace korvo {

class DataGrid;
class DatePicker;
class StatusPanels;

// "금전출납부": the member's cash bookings (table cash) of a period, with the balance carried
// forward from before it and the running balance; exported to a workbook and printed
// (TfrmQcash). Reading and printing are open to every user; editing only when the period's
// first day is open for entry and the user is not view-only (menu Tag 1). A new booking's day
// lies in the period; its sequence comes from the server's counter. Every post and delete is
// applied at once; a refused write is shown and stays pending.
class TfrmInpCash final : public WindowForm, public CashPrintSource
{
    Q_OBJECT
public:
    TfrmInpCash(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpCash() override;
    Result<void> FormCreate() override;

    CashPrintPeriod cashPrintPeriod() const override;

    // "조회": reads the carried-forward amount and the bookings of the period.
    bool btnViewClick();
    void btnExcelClick();
    void btnPrintClick();
    // Whether the grid takes edits now (the period was read and may be changed).
    bool editable() const { return m_editable; }

    DatePicker *dpDate1 = nullptr;
    DatePicker *dpDate2 = nullptr;
    QPushButton *btnView = nullptr;
    DataGrid *dgrdExcute = nullptr;
    QLineEdit *edtTotalJ = nullptr;     // "이월금액"
    QLineEdit *edtTotalIn = nullptr;    // "수입금액"
    QLineEdit *edtTotalOut = nullptr;   // "지출금액"
    QLineEdit *Edit2 = nullptr;         // "잔   액"
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExcel = nullptr;
    QPushButton *btnClose = nullptr;
    // The window's own status line: its second panel says when no account is registered, so the
    // main window's user panels stay as they are.
    StatusPanels *stsbCash = nullptr;
    ClientDataSet cdstCash;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectEvents();
    void dateChange();
    bool loadAccounts();
    bool settlePending();
    void cashNewRecord();
    bool cashBeforePost(ClientDataSet &ds);
    bool cashBeforeDelete(ClientDataSet &ds);
    void cashAfterChange();
    void showBalance();
    void codeLookup();
    // Leaving the code cell of a row without code opens the account lookup (once queued).
    void codeCellLeft(const QModelIndex &current, const QModelIndex &previous);
    void setEditable(bool on);

    QHash<QString, QString> m_accounts;   // kind + "|" + code -> name
    Decimal m_carried;
    QString m_from, m_to;   // the period last read
    QString m_editDate;     // the day of the row when its edit began
    bool m_read = false;
    bool m_editable = false;
    bool m_viewOnly = false;
    bool m_closing = false;
    bool m_lookupQueued = false;
    bool m_noticeQueued = false;
};

}   // namespace korvo
