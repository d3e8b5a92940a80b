#pragma once

#include "app/kit/listframe.h"
#include "app/kit/periodpicker.h"
#include "platform/data/clientdataset.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QVBoxLayout;

namespace korvo {

// The frame of the status views by customer (sales: TfrmViwSlipT, purchase: TfrmViwSlipT1): the
// customers of one side in a list with the search box, a navigator and the "거래처정보" pane;
// the documents of the current customer in the view's own lists. A load runs when the customer
// moves, or when the period differs from the one last loaded.
class CustSlipView : public ListForm
{
    Q_OBJECT
public:
    // One row of the "거래처정보" pane: its caption and the customer fields it shows.
    struct InfoRow
    {
        QString caption;
        QStringList fields;
    };
    // The customers a view lists and how it shows them.
    struct Customers
    {
        QString nameCaption;   // the heading of the name column
        QString provider;
        QString sql;   // :p_mid
        QList<InfoRow> info;
    };

    // Starts the period and opens the customers; the move to the first loads its documents.
    Result<void> FormCreate() override;

    ClientDataSet cdstCustMast;
    DataGrid *dgrdKind = nullptr;
    QLineEdit *edtSearch = nullptr;

protected:
    CustSlipView(AppContext &ctx, FormHost &host, const FormSpec &shape, Customers customers,
                 QWidget *parent);
    // The customer column (search box, list, navigator, pane) for the view's body.
    QVBoxLayout *customerColumn();
    // Loads the view's lists for the current customer: :p_mid, :p_from, :p_to, :p_ccode.
    virtual void loadLists(const SqlValues &values) = 0;

private:
    void customerMoved();
    void load();

    Customers m_customers;
    LoadedPeriod m_loaded;
    bool m_custMoved = false;
};

}   // namespace korvo
