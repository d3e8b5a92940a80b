#include "sales/viwpreview.h"

#include "app/core/appcontext.h"
#include "platform/web/htmlfileview.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmViwpreview::TfrmViwpreview(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmviwpreview"_s, u" 미리보기"_s), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The browser keeps the keys it gets; Escape closes the window all the same.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QDialog::reject);
    escape->setContext(Qt::WindowShortcut);
    resize(900, 700);
    setWindowState(windowState() | Qt::WindowMaximized);   // as every preview opens
}

// The browser is made once the window has painted its first frame: starting the web engine
// takes most of a second, and the window shows at once instead of after it.
void TfrmViwpreview::paintEvent(QPaintEvent *event)
{
    DialogForm::paintEvent(event);
    if (!m_viewAsked) {
        m_viewAsked = true;
        QTimer::singleShot(0, this, &TfrmViwpreview::createView);
    }
}

void TfrmViwpreview::createView()
{
    QWidget *view = createHtmlFileView(m_page, this);
    view->setObjectName(u"WebBrowser1"_s);
    layout()->addWidget(view);
    view->setFocus();
}

}   // namespace korvo
