#include "app/lookups/ziphelp.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmZipHelp::TfrmZipHelp(QWidget *browser, QWidget *over)
    : QWidget(over, Qt::Window | Qt::WindowStaysOnTopHint), WebBrowser1(browser)
{
    setObjectName(u"frmZipHelp"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"우편번호 검색"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser->setParent(this);
    layout->addWidget(browser);
    resize(570, 460);
    if (over) {
        const QRect frame = over->window()->frameGeometry();
        move(frame.center() - rect().center());
    }
}

} // namespace korvo
