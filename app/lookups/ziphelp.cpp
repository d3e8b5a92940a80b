/*
 * Builds the frame of the address popup and fits the browser handed to it into a layout without
 * margins.
 */
#include "app/lookups/ziphelp.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmZipHelp::TfrmZipHelp(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::window(u"frmZipHelp"_s, u"우편번호 검색"_s), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(570, 460);
    // Must follow resize(), since rect() gives the new size: at 570 by 460 its centre is (284,
    // 229), which is subtracted from the parent window's centre.
    if (parent) {
        const QRect frame = parent->window()->frameGeometry();
        move(frame.center() - rect().center());
    }
}

void TfrmZipHelp::setBrowser(QWidget *browser)
{
    WebBrowser1 = browser;
    browser->setParent(this);
    layout()->addWidget(browser);
}

}   // namespace korvo
