#pragma once

#include "app/host/formbase.h"
#include "app/kit/linefollower.h"
#include "platform/data/clientdataset.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace korvo {

class AppContext;
class DataGrid;
class FormHost;

// "관련전표조회": for one document line (or one tax invoice) the documents before and after it
// in the chain, one list per document kind; a double click opens the document in its entry
// window. The three views differ only in their lists: TfrmViwRslip (estimates, statements,
// sales tax invoices), TfrmViwRslip1 (requests for quotation, orders, receipts, purchase tax
// invoices), TfrmViwRslipT (the slips gathered into a tax invoice).
//
// The view takes the opener's line (its kind, material, document and customer) before its
// first load and keeps its own copy. It is a window of its own: the opener creates it without
// a parent and shows it (openFollower; TfrmViwRslipT runs modally over its tax invoice).
class RelSlipView : public DialogForm, public LineFollower
{
    Q_OBJECT
public:
    // One list: its panel and grid, what it shows and which document a row opens.
    struct List
    {
        QWidget *panel = nullptr;
        DataGrid *grid = nullptr;
        ClientDataSet *rows = nullptr;
        QString sql;          // parameters :p_mid, :p_stcode, :p_date, :p_no, :p_scode, ...
        int targetKind = 0;   // 7, 8, 11, 12, 13; 121 sales, 131 purchase tax invoices
    };

    int slipKind() const { return m_kind; }
    const QList<List> &lists() const { return m_lists; }

    bool following() const override { return !m_closedOk; }
    // The opener's line: the kind chooses the lists, the rest is what they show.
    void takeHandOver(const FollowedLine &line) override;
    // Chooses the lists of the opener's kind and runs the first load.
    Result<void> FormCreate() override;
    void followLine(const FollowedLine &line) override;

    // Opens the document of the list's current row (nothing on an empty list); answers whether
    // it was opened.
    bool openRow(int list);

    QLineEdit *edtName = nullptr, *edtSize = nullptr, *edtUnit = nullptr;
    QPushButton *btnClose = nullptr;
    QStatusBar *stsbRslip = nullptr;
    ClientDataSet cdstRelslip, cdstRelslip1, cdstRelslip2, cdstRelslip3;

protected:
    RelSlipView(AppContext &ctx, FormHost &host, const QString &name, bool materialHeader,
                QWidget *parent);
    // Adds a list under the caption; columns are "field;caption;width" entries.
    void addList(const QString &panelName, const QString &caption, ClientDataSet &rows,
                 const QStringList &columns, int targetKind);
    void setListSql(int list, const QString &sql);
    void hideList(int list);
    // Hides the lists the opener's kind does not have and sets the SQL of the others.
    virtual void chooseLists() = 0;
    // Opens every list with the current values.
    void refresh();
    // Whether a double click closes the window the view was opened from first.
    bool m_closesOpener = true;
    QString m_cname;   // the opener's customer name, shown in the lists that name none

    int m_kind = 0;
    QString m_stcode, m_date, m_no, m_scode, m_ccode;

private:
    // Takes the line's material, date and number and shows the material (when the view has
    // the header).
    void showLine(const FollowedLine &line);

    QList<List> m_lists;
    bool m_closedOk = false;
};

class TfrmViwRslip final : public RelSlipView
{
    Q_OBJECT
public:
    TfrmViwRslip(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    QWidget *pnlEst = nullptr, *pnlSup = nullptr, *pnlTax = nullptr;

protected:
    void chooseLists() override;
};

class TfrmViwRslip1 final : public RelSlipView
{
    Q_OBJECT
public:
    TfrmViwRslip1(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    QWidget *pnlFav = nullptr, *pnlOrd = nullptr, *pnlWar = nullptr, *pnlTax = nullptr;

protected:
    void chooseLists() override;
};

class TfrmViwRslipT final : public RelSlipView
{
    Q_OBJECT
public:
    TfrmViwRslipT(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

protected:
    void chooseLists() override;
};

}   // namespace korvo
