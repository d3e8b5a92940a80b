#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo {

// What the title dialog asks for: a free title, the code of one of the member's customers or
// warehouses (offered by the picker "..."), or a new customer code that none of the member's
// customers has yet.
enum class TitleKind { Free, Customer, Warehouse, NewCustomer };

struct TitleQuestion
{
    QString caption;      // the window's title
    QString question;     // the line above the box
    QString boxCaption;   // the box's caption ("제목", "코드")
    TitleKind kind = TitleKind::Free;
};

// The title dialog "전표제목 입력": asks for the one value a new document still lacks. Its
// answer is the box's text after "확  인" (fHlpTitle).
class TfrmHlpTitle final : public DialogForm
{
public:
    TfrmHlpTitle(AppContext &ctx, FormHost &host, TitleKind kind, QWidget *parent = nullptr);

    QLabel *lblTitle = nullptr;
    QLabel *lblCaption = nullptr;
    QLineEdit *edtTitle = nullptr;
    QPushButton *sbtnCust = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;
    QPushButton *AdvGlowButton2 = nullptr;
    ClientDataSet cdstHelpFind;

    void AdvGlowButton1Click();
    void AdvGlowButton2Click();
    void sbtnCustClick();

    // Closing the window cancels as "취  소" does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    bool loadCodes();
    void backToBox();

    const TitleKind m_kind;
};

// Runs the title dialog over `parent`: the entry after "확  인", nothing after a cancel. A
// second call while one is open answers nothing at once. The host opens the customer window of
// the customer lookup's add button.
std::optional<QString> fHlpTitle(AppContext &ctx, FormHost &host, const TitleQuestion &ask,
                                 QWidget *parent);

// Most characters the box takes for a kind of entry: 4 for customer codes, 10 for warehouse
// codes, no limit (0) for a free title.
int titleBoxMaxLength(TitleKind kind);

// Codes consist of Latin letters and digits only.
bool isLetterDigitCode(const QString &text);

}   // namespace korvo
