#pragma once

#include "app/host/formbase.h"
#include "app/print/handover.h"
#include "exchange/ordconvert.h"
#include "exchange/orderstatement.h"
#include "exchange/noticelinktarget.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace korvo {

class AppContext;
class DataGrid;
class DatePicker;
class FormHost;
class StatusPanels;

// The inbox of order requests that partners sent the member. Tab 1 ("발주요청미확인") lists the
// unconfirmed requests with the lines, remark and line photo of the selected one; tab 2
// ("발주요청확인") the member's confirmed copies of a date range (by the request's own date)
// with the statements made from each, the copy's lines (carried ones yellow), remark and photo.
// The member prints a request, prints and confirms it (its copy and the confirmation on both
// sides in one unit), confirms one without lines, deletes a copy into the history, and opens
// the statement dialogs. The order entry's view-only right (mitmOrder) bars every writing
// action; the statement dialogs also need the statement window's write right (mitmSup).
//
// TfrmViwOrd1 shows every partner; TfrmViwOrd2 one ordering company (tab 1) or customer (tab 2)
// at a time, chosen in a list at the left with a nearest-name search. The two are never open
// together: their factories (createOrderInbox) refuse.
class OrderInbox : public WindowForm, public NoticeLinkTarget
{
    Q_OBJECT
public:
    ~OrderInbox() override;

    Result<void> FormCreate() override;
    // Tab 1 at the request (date, number, sender, site) a notice links to.
    void pShowNoticeDocument(const NoticeLink &link, const QString &senderId) override;

    bool byCompany() const { return m_byCompany; }
    bool viewOnly() const { return m_viewOnly; }
    // Reloads the current tab (its page change, "새로고침").
    void PgOrdChange();
    // The request or copy under the cursor (empty keys when there is none).
    OrderRequestKey currentRequest();
    OrderCopyKey currentCopy();

    void bbtnSupGoClick();
    void bbtnPrintClick();
    void bt1Click();          // print only
    void bt2Click();          // print and confirm
    void bt3Click();          // cancel the print panel
    void pmnConfirmClick();   // "확인처리": a request without lines
    void pmnDeleteClick();    // "1줄 삭제": the current copy into the history
    void DBGrid2DblClick();   // the statement in the statement window
    // The enlarged photo of a photo box (nothing when it holds none).
    void photoDblClick(QLabel *box);
    // What the statement dialog gets: the request (`fromRequest`) or the confirmed copy under
    // the cursor.
    OrderStatementRequest statementRequest(bool fromRequest);

    // The lists of the tabs.
    ClientDataSet cdstOrdMast, cdstOrdDetail, cdstMast, cdstDetail, cdstSupSee;
    ClientDataSet cdstOrdMastList, cdstCustMast;

    QTabWidget *PgOrd = nullptr;
    DataGrid *DBGrid1 = nullptr, *dgrdExcute = nullptr;
    DataGrid *DBAdvGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr;
    DataGrid *DBGrid4 = nullptr, *DBGrid5 = nullptr;   // the left lists of TfrmViwOrd2
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QRadioButton *rbSort1 = nullptr, *rbSort2 = nullptr, *rbSort3 = nullptr, *rbSort4 = nullptr;
    DatePicker *meditHdate = nullptr, *meditHdate2 = nullptr;
    QPlainTextEdit *dmemRefer = nullptr, *dmemRefer1 = nullptr;
    QLabel *imgphoto = nullptr, *Image1 = nullptr, *lblText = nullptr;
    QPushButton *AdvGlowButton1 = nullptr, *bbtnSupGo = nullptr, *bbtnPrint = nullptr,
                *bbtnExit = nullptr;
    QFrame *PrintOpt = nullptr;
    QRadioButton *rbNow = nullptr, *rbOrd = nullptr;
    QPushButton *bt1 = nullptr, *bt2 = nullptr, *bt3 = nullptr;
    QAction *pmnConfirm = nullptr, *pmnDelete = nullptr;
    StatusPanels *StatusBar1 = nullptr;

protected:
    OrderInbox(AppContext &ctx, FormHost &host, bool byCompany, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildUnconfirmedTab();
    QWidget *buildConfirmedTab();
    void buildPrintPanel();
    void connectEvents();
    // data (viword_data.cpp)
    void loadUnconfirmed();
    void loadConfirmed();
    void loadRequestLines();
    void loadCopyLines();
    void loadCompanyLists();
    void showPhoto(QLabel *box, const QString &base64);
    void showLinePhoto(bool confirmedTab);
    void showLineCount(ClientDataSet &lines);
    void dateRangeChanged();
    // actions (viword_actions.cpp)
    bool runPrint(const PrintRequest &request, const QString &title, const QString &code);
    void endPrint();
    QString printDate();
    PrintRequest requestPrint();
    bool writeAllowed() const;
    bool startWrite() const;
    void openStatementDialog(const QString &formName);

    bool m_byCompany = false;
    bool m_viewOnly = false;
    bool m_loading = false;
    QString m_unconfirmedSql, m_confirmedSql;   // the statements the lists hold
};

class TfrmViwOrd1 final : public OrderInbox
{
    Q_OBJECT
public:
    TfrmViwOrd1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

class TfrmViwOrd2 final : public OrderInbox
{
    Q_OBJECT
public:
    TfrmViwOrd2(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

// The factories of the two inboxes: each refuses, with the message the user sees, while the
// other inbox is open or when the user has no access to the inboxes (mitmViwOrd Tag 2).
QWidget *createViwOrd1(AppContext &ctx, FormHost &host, QWidget *parent);
QWidget *createViwOrd2(AppContext &ctx, FormHost &host, QWidget *parent);

}   // namespace korvo
