#pragma once

#include "app/host/formbase.h"
#include "exchange/noticelinktarget.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace korvo {

class DataGrid;
class SpinEdit;

// "견적의뢰조회": the member's inbox of requests for quotation that other members addressed to
// it and that are still open, with their lines and remarks. A request is printed, declined
// (on both sides) or answered: the answer writes the member's own estimate of it, registering
// the requester as a customer when it is none, marks the request answered on both sides in the
// same unit and opens the estimate in the estimate window. View only ("mitmViwFav" 1) leaves
// printing only; without access the window does not open.
class TfrmViwFav1 final : public WindowForm, public NoticeLinkTarget
{
    Q_OBJECT
public:
    TfrmViwFav1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    Result<void> FormCreate() override;
    // Reads the open requests again, staying on the current one when it is still listed.
    void pListOpen();
    // Positions the list on the request a notice links to.
    void pShowNoticeDocument(const NoticeLink &link, const QString &senderId) override;

    void bbtnEstGoClick();
    void bbtnEstDelClick();
    void bbtnPrintClick();
    void bbtnEstMakeClick();
    void bbtnPnlCloseClick();

    ClientDataSet cdstViwFavA, cdstFavDA;
    QPushButton *bbtnClose = nullptr;
    QPushButton *bbtnEstGo = nullptr;
    QPushButton *bbtnEstDel = nullptr;
    QPushButton *bbtnPrint = nullptr;
    QTabWidget *tabsAest = nullptr;
    DataGrid *dgrdFavA = nullptr;
    DataGrid *dgrdFavDA = nullptr;
    QPlainTextEdit *memoRefer = nullptr;
    QFrame *pnlButton = nullptr;
    SpinEdit *spedYY = nullptr, *spedMM = nullptr, *spedDD = nullptr;
    QPushButton *bbtnEstMake = nullptr;
    QPushButton *bbtnPnlClose = nullptr;

private:
    void buildUi();
    void connectEvents();
    void cdstViwFavAAfterScroll();
    void showDatePanel(bool show);
    QString text(const QString &field);
    void openEstimate(const QString &ccode, const QString &date, const QString &number);

    bool m_viewOnly = false;
};

}   // namespace korvo
