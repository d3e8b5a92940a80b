#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"
#include "platform/data/result.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace korvo {

class DataGrid;
class DatePicker;
class DBMemo;

// "공지사항 관리 (거래처에 공지보내기)": the member's user writes a notice with a first and a last
// day and sends it to the users of chosen customers that are companies of the network; the
// window also lists the notices the user sent and received. A child window of the frame.
class Tfrmhalvnotice final : public WindowForm
{
public:
    Tfrmhalvnotice(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // Sets both dates to today and loads the sent list. A list that cannot be read is said
    // once; the window still opens for writing.
    Result<void> FormCreate() override;

    DatePicker *dpCustDate1 = nullptr;   // "공지일자"
    DatePicker *dpCustDate2 = nullptr;   // "공지마감일"
    DataGrid *dgrdCust = nullptr;        // chosen recipients
    QLabel *lblCustCount = nullptr;
    QPushButton *btnCustSelect = nullptr;   // "거래처선택"
    QPlainTextEdit *MemCust = nullptr;
    QLabel *lblLength = nullptr;       // length of the text
    QPushButton *btnSend = nullptr;    // "공지사항발송"
    QTabWidget *pgcNotice = nullptr;   // "보낸 공지", "받은 공지"
    DataGrid *dgrdSent = nullptr;
    DataGrid *dgrdRecv = nullptr;
    DBMemo *memNotice = nullptr;   // text of the current notice
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClose = nullptr;   // "작업종료"
    QStatusBar *stsbWork = nullptr;

    ClientDataSet cdsTmCust;       // recipients (tm_cust)
    ClientDataSet cdsUserNotice;   // sent notices, one line per notice and receiving company
    ClientDataSet cdsN2;           // received notices

    void btnCustSelectClick();
    void btnSendClick();
    void btnDeleteClick();
    Result<void> loadRecipients();

private:
    void buildUi();
    void connectEvents();
    void pgcNoticeChange();
    void MemCustChange();
    Result<void> loadSent();
    Result<void> loadReceived();
    void report(const Result<void> &done);
};

}   // namespace korvo
