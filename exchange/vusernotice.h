#pragma once

#include "app/host/formbase.h"
#include "app/notices/noticelist.h"
#include "exchange/noticelinktarget.h"
#include "exchange/vusernotice_rules.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace korvo {

class AppContext;
class FormHost;
class DataGrid;

// The notices between members: the notices addressed to the signed-in member and user, all of
// them or only the unread ones. A double click on a notice marks it read (also in the sender's
// database); a double click on the text opens the document the notice links to. In the
// all-notices mode a notice can be deleted (Ctrl+Delete). The main window opens it when its
// poll finds unread notices, and reloads it through pReloadNotices.
class TfrmVusernotice final : public WindowForm, public NoticeListWindow
{
public:
    TfrmVusernotice(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmVusernotice() override;

    void pReloadNotices() override;
    void rdgviewClick();
    void DBGrid1DblClick();
    void Memo1DblClick();
    void bbtnSaveClick();

    ClientDataSet cdsUserNotice;
    QRadioButton *rbAll = nullptr;
    QRadioButton *rbNew = nullptr;
    DataGrid *DBGrid1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *EllipsLabel1 = nullptr;
    QPushButton *bbtnSave = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectEvents();
    void cdsUserNoticeCalcFields(ClientDataSet &ds);
    bool cdsUserNoticeBeforeDelete(ClientDataSet &ds);
    void cdsUserNoticeAfterScroll();
    QString currentText(const QString &field);

    QStatusBar *m_status = nullptr;
};

}   // namespace korvo
