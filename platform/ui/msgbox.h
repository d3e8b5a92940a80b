#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvo {

// Button sets and icons that windows pass to fMsgBox, and the answers it returns (the values the
// windows have always compared with).
enum MsgBoxFlag : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,   // the second button (No, Cancel) is the default
};
enum MsgBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// A box as it was shown (or answered by a script).
struct ShownBox
{
    enum Kind { Question, Information, Error };
    Kind kind = Question;
    QString text;   // as the caller gave it ("\r" not yet turned into line breaks)
    QString caption;
    int flags = MB_OK;
    int answer = IDOK;
    bool scripted = true;   // false when the box was answered by default, with no scripted answer
};

// The application's message box: text ("\r" shows as a line break), caption, button set and
// icon; returns the button pressed. Closing the box without a button gives Cancel, or No when
// there is no Cancel button, or OK.
int fMsgBox(const QString &text, const QString &caption, int flags);
// The application's title, the caption of the standard boxes. It is kept apart from the toolkit's
// display name, which window systems append to every window caption.
void setApplicationTitle(const QString &title);
QString applicationTitle();

// The standard information box: caption = the application's title, an OK button.
void showMessage(const QString &text);
// The standard error box for errors no handler caught: caption = the application's title.
void showError(const QString &text);

// While an object of this class lives, every box is answered by script instead of being shown:
// the queued answers in order, then the box's first button (OK or Yes), marked unscripted.
// Every box is recorded. Scripts nest; the innermost one answers. Without any script, on the
// offscreen platform boxes are answered the same way (with a warning) so no test can hang.
class MsgBoxScript
{
public:
    MsgBoxScript();
    ~MsgBoxScript();
    MsgBoxScript(const MsgBoxScript &) = delete;
    MsgBoxScript &operator=(const MsgBoxScript &) = delete;

    // Queues answers for the next boxes (information boxes take their answer too).
    MsgBoxScript &answer(int button);
    // Decides answers from the box itself; used when the queue is empty.
    void setResponder(std::function<int(const ShownBox &)> responder);

    const QList<ShownBox> &shown() const { return m_shown; }
    QStringList texts() const;
    int unusedAnswers() const { return int(m_answers.size()); }
    void clear();

    // Tests of the box itself: with no script, show the real modal box even on the offscreen
    // platform (the test must close it).
    static void showRealBoxes(bool on);

    // Used by the box functions.
    static MsgBoxScript *active();
    int respond(ShownBox &box);

private:
    QList<int> m_answers;
    std::function<int(const ShownBox &)> m_responder;
    QList<ShownBox> m_shown;
    MsgBoxScript *m_outer = nullptr;
};

}   // namespace korvo
