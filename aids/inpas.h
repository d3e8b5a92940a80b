#pragma once

#include "aids/aids_data.h"
#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace korvo {

class DataGrid;
class DataNavigator;
class MaskDateEdit;
class SpinEdit;

// "A/S 접수/처리 관리": the member's after-service cases of one month (asmgnt) with their
// reception and processing memos (asmgntmemo). A case is written with its memos in one work
// unit when it is saved, never when it is shown; a case without a customer or with an invalid
// processing date is not saved. A new case takes the next number of its month from the server's
// counter. Saving copies the case's site from the central database (korvo_as_site_copy), so
// that the lists can name it. A view-only user (menu Tag 1) browses only.
class TfrmInpAS final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpAS(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpAS() override;
    Result<void> FormCreate() override;

    // Reads the cases of the shown month (filter and order as chosen).
    bool pLoadMonth();
    void btnNewClick();
    // "저장": answers whether the case was written. `tell` shows "저장완료".
    bool btnSaveClick(bool tell = true);
    void btnDeleteClick();
    void btnSmsClick();
    void btnCustClick();
    void btnSiteClick();
    void btnManClick();
    void btnRelaClick();
    QString month() const;
    bool entering() const { return m_new; }

    ClientDataSet cdstAs;
    SpinEdit *spedYY = nullptr;
    SpinEdit *spedMM = nullptr;
    QComboBox *cmbxSearch = nullptr;
    DataGrid *dgrdCust = nullptr;
    DataNavigator *DBNavigator1 = nullptr;
    QRadioButton *rbAll = nullptr, *rbOpen = nullptr, *rbDone = nullptr;
    QWidget *pnlRight = nullptr;
    SpinEdit *spedDay = nullptr;
    QLineEdit *edtMan = nullptr;
    QPushButton *btnMan = nullptr;
    QComboBox *cmbGubn = nullptr;
    QLineEdit *edtRela = nullptr;
    QPushButton *btnRela = nullptr;
    QLineEdit *edtCcode = nullptr;
    QPushButton *btnCust = nullptr;
    QLabel *lblCname = nullptr;
    QLineEdit *edtScode = nullptr;
    QPushButton *btnSite = nullptr;
    QLabel *lblSname = nullptr;
    QLineEdit *edtCtel = nullptr;
    QLineEdit *edtCman = nullptr;
    QComboBox *cbHp = nullptr;
    QLineEdit *edtHp2 = nullptr, *edtHp3 = nullptr;
    QPlainTextEdit *memoS = nullptr;
    QLineEdit *edtEman = nullptr;
    MaskDateEdit *edtEdate = nullptr;
    QPlainTextEdit *memoE = nullptr;
    QCheckBox *chkEnd = nullptr;
    QPushButton *btnSms = nullptr;
    QPushButton *btnNew = nullptr, *btnSave = nullptr, *btnDelete = nullptr, *btnClose = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildPanel();
    void connectEvents();
    void showCase();
    void clearPanel();
    AsCase panelCase() const;
    AsFilter filter() const;
    void setCustomer(const QString &code, const QString &name, const QString &contact,
                     const QString &areaCode, const QString &tel, const QString &mobile);
    void prefixLeft();
    bool panelChanged() const;
    // Whether the panel shows a case to work on (a listed one or a new one being entered).
    bool hasCase() const;
    // Focus that enters the panel without a case goes to "신규작성", with a word why.
    void panelEntered(QWidget *now);
    // Writes the case of the panel (checks, number, case and memos, site copy); the list is
    // not reloaded.
    bool writeCase();

    QString m_cname;       // name of the panel's customer
    AsKey m_key;           // the shown case; seq 0 while a new one is entered
    int m_storedDay = 0;   // its day on the server
    QString m_shownMemoS, m_shownMemoE;
    AsCase m_shownCase;
    bool m_new = false;
    bool m_viewOnly = false;
    bool m_loading = false;
    bool m_writing = false;
    bool m_noticeQueued = false;
};

}   // namespace korvo
