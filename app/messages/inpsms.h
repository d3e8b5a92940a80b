#pragma once

#include "app/host/formbase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace korvo {

// The text-message window "문자보내기": the user writes a short text to one receiver whose name
// and number the opener has put into AdvEdit7 and AdvEdit1..AdvEdit3; the sender is the signed-in
// user's mobile number. Each "보내기" queues one message and clears the text; the window stays
// open. It deletes itself when closed; openers show it modally. It has nothing to load: the
// sender comes from the sign-in state, the receiver from the opener.
class TfrmInpSms final : public DialogForm
{
    Q_OBJECT
public:
    TfrmInpSms(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    QLineEdit *AdvEdit7 = nullptr;   // receiver name
    QLineEdit *AdvEdit1 = nullptr;   // receiver number, three parts
    QLineEdit *AdvEdit2 = nullptr;
    QLineEdit *AdvEdit3 = nullptr;
    QPlainTextEdit *RichEdit1 = nullptr;     // the text
    QLabel *Label2 = nullptr;                // byte counter
    QPushButton *AdvGlowButton2 = nullptr;   // "새로쓰기"
    QLineEdit *AdvEdit4 = nullptr;           // sender number, three parts
    QLineEdit *AdvEdit5 = nullptr;
    QLineEdit *AdvEdit6 = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;   // "보내기"
    QPushButton *bbtnSave = nullptr;         // "종료"
    QStatusBar *StatusBar1 = nullptr;

    void AdvGlowButton1Click();
    // Puts the receiver into the boxes: the name, and the mobile number split into three parts
    // (splitMobile: at its dashes, else 3 + 3 + 4 digits for up to 10 digits, else 3 + 4 + 4).
    void setReceiver(const QString &name, const QString &mobile);

private:
    void buildUi();
    void connectEvents();
    // The signed-in user's mobile number as the sender; sending needs a valid one.
    void showSender();
    void RichEdit1Change();
};

}   // namespace korvo
