/*
 * Shows message boxes described by MB_ flags and returns the ID of the chosen button. The public
 * functions fill a ShownBox and hand it to showBox(), which asks the active MsgBoxScript first,
 * then answers by default on the offscreen platform, and otherwise runs a Qt dialog. Scripts nest:
 * each remembers the one before it and puts it back when destroyed.
 */
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The innermost living script, not owned; null when boxes are not scripted.
MsgBoxScript *g_script = nullptr;
QString g_title;
bool g_realOffscreen = false;

// The answer of the default button: the first one, or the second with MB_DEFBUTTON2.
int firstButton(int flags)
{
    const bool second = flags & MB_DEFBUTTON2;
    // The low four bits pick the button set, so icon and default flags do not disturb the match:
    // MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 gives IDNO. An unlisted set gives IDOK, matching
    // the single button showBox() makes for it.
    switch (flags & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return second ? IDNO : IDYES;
    case MB_OKCANCEL:
        return second ? IDCANCEL : IDOK;
    default:
        return IDOK;
    }
}

// Used when the dialog ends without reporting one of its buttons; MB_YESNO has no cancel, so it
// counts as no.
int escapeAnswer(int flags)
{
    switch (flags & 0xF) {
    case MB_YESNO:
        return IDNO;
    case MB_YESNOCANCEL:
    case MB_OKCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

QString lineBreaks(QString text)
{
    // The pair goes first: replacing single returns before it would turn one Windows line break
    // into two.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

QMessageBox::Icon iconOf(int flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int showBox(ShownBox box)
{
    if (MsgBoxScript *script = MsgBoxScript::active())
        return script->respond(box);
    // Nobody can click offscreen, so exec() would wait forever.
    if (QGuiApplication::platformName() == u"offscreen"_s && !g_realOffscreen) {
        qWarning("message box answered by default (no script): %s", qUtf8Printable(box.text));
        return firstButton(box.flags);
    }

    QMessageBox dialog(iconOf(box.flags), box.caption, lineBreaks(box.text), QMessageBox::NoButton,
                       QApplication::activeWindow());
    dialog.setObjectName(u"korvoMsgBox"_s);
    // Keeps Qt from taking a text with tags in it for rich text.
    dialog.setTextFormat(Qt::PlainText);
    struct Button
    {
        int answer;
        QString text;
        QMessageBox::ButtonRole role;
    };
    // The order matters twice: a button's position here finds its answer after the click, and the
    // second entry is the one MB_DEFBUTTON2 selects.
    QList<Button> buttons;
    switch (box.flags & 0xF) {
    case MB_OKCANCEL:
        buttons = {{IDOK, u"확인"_s, QMessageBox::AcceptRole},
                   {IDCANCEL, u"취소"_s, QMessageBox::RejectRole}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{IDYES, u"예(&Y)"_s, QMessageBox::YesRole},
                   {IDNO, u"아니요(&N)"_s, QMessageBox::NoRole},
                   {IDCANCEL, u"취소"_s, QMessageBox::RejectRole}};
        break;
    case MB_YESNO:
        buttons = {{IDYES, u"예(&Y)"_s, QMessageBox::YesRole},
                   {IDNO, u"아니요(&N)"_s, QMessageBox::NoRole}};
        break;
    default:
        buttons = {{IDOK, u"확인"_s, QMessageBox::AcceptRole}};
        break;
    }
    QList<QAbstractButton *> made;
    for (const Button &b : std::as_const(buttons))
        made.append(dialog.addButton(b.text, b.role));
    // As wide as the caption, so that the title bar shows it whole: a short text under the
    // program's long title would otherwise leave it cut (the bar's icon and buttons take about
    // 120 pixels; a very long caption is still cut at 640).
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        // A caption 300 pixels wide gives 420; one of 600 stops at 640.
        const int width = std::min(dialog.fontMetrics().horizontalAdvance(box.caption) + 120, 640);
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // A box with one button ignores MB_DEFBUTTON2, as there is no second entry to take.
    const bool second = (box.flags & MB_DEFBUTTON2) && made.size() > 1;
    dialog.setDefaultButton(static_cast<QPushButton *>(second ? made.at(1) : made.first()));
    dialog.exec();
    // The index is -1 when no button was clicked.
    const qsizetype pressed = made.indexOf(dialog.clickedButton());
    return pressed >= 0 ? buttons.at(pressed).answer : escapeAnswer(box.flags);
}

}   // namespace

void setApplicationTitle(const QString &title)
{
    g_title = title;
}

QString applicationTitle()
{
    return g_title.isEmpty() ? QCoreApplication::applicationName() : g_title;
}

int fMsgBox(const QString &text, const QString &caption, int flags)
{
    ShownBox box;
    box.kind = ShownBox::Question;
    box.text = text;
    box.caption = caption;
    box.flags = flags;
    return showBox(box);
}

void showMessage(const QString &text)
{
    ShownBox box;
    box.kind = ShownBox::Information;
    box.text = text;
    box.caption = applicationTitle();
    showBox(box);
}

void showError(const QString &text)
{
    ShownBox box;
    box.kind = ShownBox::Error;
    box.text = text;
    box.caption = applicationTitle();
    box.flags = MB_OK | MB_ICONERROR;
    showBox(box);
}

MsgBoxScript::MsgBoxScript()
    : m_outer(g_script)
{
    g_script = this;
}

MsgBoxScript::~MsgBoxScript()
{
    // Scripts must end in the reverse order of their creation, or this would bring back a pointer
    // to one already destroyed.
    g_script = m_outer;
}

void MsgBoxScript::showRealBoxes(bool on)
{
    g_realOffscreen = on;
}

MsgBoxScript *MsgBoxScript::active()
{
    return g_script;
}

MsgBoxScript &MsgBoxScript::answer(int button)
{
    m_answers.append(button);
    return *this;
}

void MsgBoxScript::setResponder(std::function<int(const ShownBox &)> responder)
{
    m_responder = std::move(responder);
}

QStringList MsgBoxScript::texts() const
{
    QStringList list;
    for (const ShownBox &box : m_shown)
        list.append(box.text);
    return list;
}

void MsgBoxScript::clear()
{
    m_shown.clear();
    // Unused answers go as well, but the responder stays.
    m_answers.clear();
}

int MsgBoxScript::respond(ShownBox &box)
{
    // Queued answers are used up first, in the order they were given; then the responder is asked
    // for each box. With neither, the default button answers and scripted stays false, so a test
    // can tell that the box was not expected.
    if (!m_answers.isEmpty()) {
        box.answer = m_answers.takeFirst();
        box.scripted = true;
    } else if (m_responder) {
        box.answer = m_responder(box);
        box.scripted = true;
    } else {
        box.answer = firstButton(box.flags);
        box.scripted = false;
    }
    // Recorded after answering, so that the stored copy includes the answer.
    m_shown.append(box);
    return box.answer;
}

}   // namespace korvo
