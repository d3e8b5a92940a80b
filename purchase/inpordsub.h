#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "purchase/inpordsub_data.h"
#include "purchase/inpordsub_rules.h"

#include <QDialog>

#include <array>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvo {

class AppContext;
class BandedHeader;
class FormHost;
class StatusPanels;
class StringGrid;

// "견적 비교": the estimates that suppliers sent in answer to one request for quotation, side
// by side line by line (one slot per supplier, from its latest estimate, at most five, in the
// order of the member's customer codes), and the purchase order from the chosen supplier's
// prices. Modal; the request window hands it the request it shows.
struct QuotationRequestKey
{
    QString scode, date, no;   // the request's warehouse, date "yyyymmdd" and number
};

class TfrmInpOrdSub final : public DialogForm, public TakesHandOver<QuotationRequestKey>
{
    Q_OBJECT
public:
    TfrmInpOrdSub(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    void takeHandOver(const QuotationRequestKey &key) override { m_key = key; }
    // Compares the request handed over; without one says so and the window does not open.
    Result<void> FormCreate() override;
    // Builds the comparison of the member's request with that key; false when the request or
    // the answers cannot be read (shown).
    bool openRequest(const QString &scode, const QString &date, const QString &no);

    const QuotationRequest &request() const { return m_request; }
    const QList<QuoteSupplier> &slots() const { return m_slots; }
    const QList<CompareRow> &rows() const { return m_rows; }
    // The chosen slot (0 to 4), -1 when none is chosen.
    int chosenSlot() const;

    // "발주서작성": the order from the chosen supplier's quotation; the window closes when the
    // order was written.
    void btnOrderClick();

    StringGrid *DBAdvGrid1 = nullptr;
    BandedHeader *gridHeader = nullptr;
    std::array<QRadioButton *, kQuoteSlots> rbSlot{};   // rb1 .. rb5
    std::array<QLineEdit *, kQuoteSlots> edtTkumk{};    // edtTkumk1 .. edtTkumk5
    QRadioButton *rb6 = nullptr, *rb7 = nullptr;   // "기준자재 연결", "회원자재 연결"
    QPushButton *btnOrder = nullptr, *btnClose = nullptr;
    StatusPanels *StatusBar1 = nullptr;

private:
    void buildUi();
    bool pCreate();
    void showSlots();
    void showRows();
    void showQuantities();
    void showStatus();
    void linkChanged();

    QButtonGroup *m_slotGroup = nullptr;
    QuotationRequest m_request;
    QuotationRequestKey m_key;
    QList<QuoteSupplier> m_slots;
    QList<CompareRow> m_rows;
    int m_answered = 0;
    bool m_told = false;   // the user was told about the answers once
};

}   // namespace korvo
