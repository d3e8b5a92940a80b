#include "app/notices/startnotice_windows.h"

#include "platform/ui/mdichild.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QtMath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A label that reports clicks.
class ClickLabel final : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (clicked)
            clicked();
    }
};

}   // namespace

NoticeMemoWindow::NoticeMemoWindow(AppContext &ctx, FormHost &host, const FormSpec &shape,
                                   QPoint position, QWidget *parent)
    : WindowForm(ctx, host, shape, parent)
    , m_position(position)
{
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(u"btnClose"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    connect(btnClose, &QPushButton::clicked, this, &NoticeMemoWindow::closeWindow);
    resize(560, 420);
}

void NoticeMemoWindow::setLines(const QStringList &lines)
{
    Memo1->setPlainText(lines.join(u'\n'));
}

QStringList NoticeMemoWindow::lines() const
{
    return Memo1->toPlainText().split(u'\n');
}

void NoticeMemoWindow::closeWindow()
{
    closeMdiChild(this);
}

void NoticeMemoWindow::keepInPlace()
{
    QWidget *frame = mdiFrame(this);
    if (frame->pos() != m_position)
        frame->move(m_position);
}

QSize NoticeMemoWindow::textSize() const
{
    const QFontMetrics metrics(Memo1->font());
    int width = 0;
    const QStringList all = lines();
    for (const QString &line : all)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int margin = qCeil(Memo1->document()->documentMargin());
    // A little slack for the cursor and rounding, so no scroll bar appears for the last pixel.
    return {width + 2 * margin + 4, int(all.size()) * metrics.lineSpacing() + 2 * margin + 4};
}

void NoticeMemoWindow::fitToText()
{
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QSize room;
    if (frame) {
        auto *area = qobject_cast<QMdiArea *>(
            frame->parentWidget() ? frame->parentWidget()->parentWidget() : nullptr);
        if (!area)
            return;
        room = area->viewport()->size() - QSize(m_position.x(), m_position.y());
    } else {
        frame = this;
        if (const QScreen *s = screen())
            room = s->availableGeometry().size() - QSize(m_position.x(), m_position.y()) * 2;
    }
    // What the window needs beyond the memo's text area stays as laid out now.
    const QSize grow = textSize() - Memo1->viewport()->size();
    QSize wanted = (frame->size() + grow).expandedTo(frame->minimumSizeHint());
    if (room.isValid())
        wanted = wanted.boundedTo(room);
    frame->resize(wanted);
}

void NoticeMemoWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->installEventFilter(this);
    if (!m_fitted) {
        m_fitted = true;
        fitToText();
    }
    keepInPlace();
}

bool NoticeMemoWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move && watched == parentWidget())
        keepInPlace();
    return QWidget::eventFilter(watched, event);
}

TfrmViwChk::TfrmViwChk(AppContext &ctx, FormHost &host, QWidget *parent)
    : NoticeMemoWindow(ctx, host, FormSpec::window(u"frmViwChk"_s, u"공지사항"_s), QPoint(10, 10),
                       parent)
{
    QFont font(u"NanumGothicCoding"_s);
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    Memo1->setFont(font);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnClose->setText(u"확 인(ESC)"_s);
    btnClose->setShortcut(QKeySequence(Qt::Key_Escape));
}

// Escape closes it as a child window of the frame; its place is its own (no first placement).
TfrmZRMNotice::TfrmZRMNotice(AppContext &ctx, FormHost &host, QWidget *parent)
    : NoticeMemoWindow(ctx, host,
                       FormSpec::mdi(u"frmZRMNotice"_s, u"미납금 공지사항"_s, MdiChildSetup{}),
                       QPoint(30, 30), parent)
{
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnClose->setText(u"확 인(ESC)"_s);
}

TfrmViwChkCust::TfrmViwChkCust(AppContext &ctx, FormHost &host, QWidget *parent)
    : NoticeMemoWindow(ctx, host,
                       FormSpec::window(u"frmViwChkCust"_s, u"거래처에서 보낸 공지사항입니다."_s),
                       QPoint(200, 10), parent)
{
    auto *label = new ClickLabel(u"확인처리는 공지사항관리에서 작업하세요."_s, this);
    label->setObjectName(u"Label1"_s);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(u"color: red"_s);
    label->setCursor(Qt::PointingHandCursor);
    label->clicked = [this] { Label1Click(); };
    Label1 = label;
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, Label1);
    btnClose->setText(u"닫기"_s);
}

void TfrmViwChkCust::setShowNotices(std::function<void()> showNotices)
{
    m_showNotices = std::move(showNotices);
}

void TfrmViwChkCust::Label1Click()
{
    if (m_showNotices)
        m_showNotices();
}

}   // namespace korvo
