#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo {

// The text of the title dialog's box at its last close; the inbox windows read the new code
// from it after an OK.
extern QString gsHlpTitleText;

// The title dialog "전표제목 입력": asks for the one value a new document still lacks (a free
// title, or a customer or warehouse code that must exist) and writes it straight into a field of
// the caller's dataset or into an edit box of the caller (nothing when no target is named).
class TfrmHlpTitle final : public DialogForm
{
public:
    TfrmHlpTitle(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    QString vsResultObject;     // target component on the caller's window ("cdstMast")
    QString vsResultField;      // its field ("emTitle", "SmCcode")
    QString vsHelpKind;         // "CUST", "SITE" or empty for a free title
    QString vsScode;            // warehouse code, kept for the caller
    QPointer<QWidget> voForm;   // the caller's window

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

    void done(int result) override;
    // Closing the window cancels as "취  소" does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    // Without a kind, an entry for the field "ccode" is a new customer code: letters and
    // digits, at most four, none of the member's customers has it.
    bool isNewCustomerCode() const;
    bool loadCodes();
    void writeTarget(const QString &text);
    ClientDataSet *targetDataSet() const;
    void backToBox();
};

// Runs the title dialog; true when it closed with OK. A second call while one is open answers
// false at once. The host opens the customer window of the customer lookup's add button.
bool fHlpTitle(AppContext &ctx, FormHost &host, const QString &caption, const QString &question,
               const QString &boxCaption, const QString &resultObject, const QString &resultField,
               const QString &helpKind, const QString &scode, QWidget *callerForm);

// Most characters the box takes for a kind of code: 4 for customer codes, 10 for warehouse or
// site codes, no limit (0) for a free title.
int titleBoxMaxLength(const QString &helpKind);

// Codes consist of Latin letters and digits only.
bool isLetterDigitCode(const QString &text);

}   // namespace korvo
