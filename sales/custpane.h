#pragma once

#include "platform/data/result.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace korvo {

class AppContext;
class ClientDataSet;
class Connection;

// The customer pane of the sales entry windows, under the day's list: "btnDetail" shows or hides
// "plDetail", which holds the customer's numbers ("edtCno", "edtCtel", "edtCfax", "edtChp"), the
// text-message button "AdvGlowButton2" and the receivables "edtKumk1".."edtKumk4".
class CustomerPane final : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerPane(QWidget *parent = nullptr);

    // Shows the customer of that code in the window's customer list (`cust`, indexed by ccode,
    // with cno, ctel, cfax, csmshp); an unknown code empties the boxes. Answers whether known.
    bool showCustomer(ClientDataSet &cust, const QString &code);
    // The receivables of a customer for a month "yyyymm" (empty boxes without a customer).
    Result<void> showReceivables(Connection &conn, const QString &mid, const QString &ccode,
                                 const QString &yyyymm);
    // "문자보내기": the text-message window for the customer's mobile number, or why not.
    void sendTextMessage(AppContext &ctx, const QString &ccode, const QString &cname);

    QPushButton *btnDetail = nullptr;
    QWidget *plDetail = nullptr;
    QLineEdit *edtCno = nullptr, *edtCtel = nullptr, *edtCfax = nullptr, *edtChp = nullptr;
    QPushButton *AdvGlowButton2 = nullptr;
    QLineEdit *edtKumk1 = nullptr, *edtKumk2 = nullptr, *edtKumk3 = nullptr, *edtKumk4 = nullptr;
};

} // namespace korvo
