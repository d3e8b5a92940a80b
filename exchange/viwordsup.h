#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "exchange/orderstatement.h"
#include "platform/data/clientdataset.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo {

class AppContext;
class ButtonEdit;
class FormHost;
class SpinEdit;

// The delivery-statement dialog of the order-request inboxes, on the request or copy selected
// in the inbox that opens it. The user chooses the statement date and warehouse; "거래명세서
// 작성" then writes, in one unit, from a request (TfrmViwOrdSup1/2) the confirmed copy, the
// statement and the request's confirmation on both sides, or from a confirmed copy
// (TfrmViwOrdSupTemp1/2) the statement and the copy's carried marks; then it opens the
// statement window at the new statement and closes (the inbox closes too after a request, or
// shows its lists again after a copy). A closed date, a blank or unknown warehouse, a copy
// already carried whole (unless the user says yes) write nothing. The inbox hands it what it
// works on (TakesHandOver); its result (OrderStatementResult) tells the inbox what changed.
class OrderStatementDialog : public DialogForm, public TakesHandOver<OrderStatementRequest>
{
    Q_OBJECT
public:
    Result<void> FormCreate() override;
    void takeHandOver(const OrderStatementRequest &request) override { m_request = request; }
    // Closes with the outcome as its result, whatever closed it.
    void done(int result) override;

    bool fromRequest() const { return m_fromRequest; }
    // The statement date from the spin boxes, "yyyymmdd".
    QString statementDate() const;

    void bbtnWorkClick();
    void edtScodeClickBtn();
    void edtScodeExit();
    void edtScodeChange();
    void spedMMChange();

    ClientDataSet cdstSite;
    SpinEdit *spedYY = nullptr, *spedMM = nullptr, *spedDD = nullptr;
    ButtonEdit *edtScode = nullptr;
    QLineEdit *edtSname = nullptr;
    QLabel *lblNotice = nullptr;
    QPushButton *bbtnWork = nullptr, *bbtnExit = nullptr;

protected:
    OrderStatementDialog(AppContext &ctx, FormHost &host, bool fromRequest, const QString &name,
                         const QString &caption, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectEvents();
    bool siteKnown(const QString &code);
    void showStatement(const QString &scode, const QString &customer, const QString &date,
                       const QString &no);

    OrderStatementRequest m_request;
    bool m_fromRequest = false;
    int m_outcome = kStatementNotWritten;
};

class TfrmViwOrdSup1 final : public OrderStatementDialog
{
    Q_OBJECT
public:
    TfrmViwOrdSup1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

class TfrmViwOrdSup2 final : public OrderStatementDialog
{
    Q_OBJECT
public:
    TfrmViwOrdSup2(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

class TfrmViwOrdSupTemp1 final : public OrderStatementDialog
{
    Q_OBJECT
public:
    TfrmViwOrdSupTemp1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

class TfrmViwOrdSupTemp2 final : public OrderStatementDialog
{
    Q_OBJECT
public:
    TfrmViwOrdSupTemp2(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

}   // namespace korvo
