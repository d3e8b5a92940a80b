#pragma once

#include "app/host/formbase.h"
#include "master/inpsign_rules.h"

#include <QWidget>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace korvo {

class AppContext;
class ClientDataSet;
class DataGrid;
class FormHost;

// The member's approval lines ("결재선정보"): a grid of lines on top, the boxes of the current
// line below. Job titles are dragged from the palette on the left into the next free box (at
// most eight, kept in sdseq order); a box's popup renames or deletes it. A line is switched in
// or out of use from the grid's popup; the prints draw the lines in use. Every change is
// applied to the server at once; a line and its boxes are deleted in one work unit. A view-only
// right leaves the window for looking only. It frees itself when closed.
class TfrmInpSign final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpSign(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpSign() override;

    Result<void> FormCreate() override;
    // A job title dropped on the box area (what the drag of a palette button ends in).
    void pnlRightDragDrop(const QString &title);
    // "수정" and "삭제" of box n (1 to 8).
    void N11Click(int n);
    void N12Click(int n);
    void EDIT1Exit(int n);
    void mnlUseYClick();
    void mnlUseNClick();
    // The sequences of the boxes shown, in order.
    QList<int> shownSeqs() const;

    ClientDataSet &cdstSign;
    ClientDataSet &cdstSignDetail;
    DataGrid *dgrdSign = nullptr;
    QWidget *pnlLeft = nullptr;
    QWidget *pnlRight = nullptr;
    QList<QPushButton *> titleButtons;   // the palette
    std::array<QPushButton *, kSignBoxes> UP{};
    std::array<QPushButton *, kSignBoxes> DN{};
    std::array<QLineEdit *, kSignBoxes> EDIT{};
    QAction *mnlUseY = nullptr;
    QAction *mnlUseN = nullptr;
    QPushButton *bbtnClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildPalette();
    QWidget *buildBoxArea();
    void connectEvents();
    bool lineStored();
    void setUse(const QString &sicuse);

    // data (inpsign_data.cpp)
    bool openLines();
    void cdstSignAfterScroll();
    void cdstSignNewRecord();
    void cdstSignCalcFields(ClientDataSet &ds);
    bool cdstSignBeforePost(ClientDataSet &ds);
    bool cdstSignBeforeDelete(ClientDataSet &ds);
    void cdstSignAfterPost();
    void cdstSignAfterDelete();
    void cdstSignDetailAfterPost();
    void cdstSignDetailAfterOpen();
    bool dgrdSignEditGuard(int row, const QString &field);
    bool applyLines();
    void applyBoxes();
    bool boxRow(int n);
    bool flushPending();

    QMenu *m_usePopup = nullptr;
    std::array<QMenu *, kSignBoxes> m_boxPopups{};
    QPoint m_dragStart;
    QString m_deletingCode;
    bool m_viewOnly = false;
    bool m_closing = false;
};

}   // namespace korvo
