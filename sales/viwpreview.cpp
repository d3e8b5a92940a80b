#include "sales/viwpreview.h"

#include "app/core/appcontext.h"
#include "platform/web/htmlfileview.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmViwpreview::TfrmViwpreview(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmviwpreview"_s, u" 미리보기"_s), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *view = createHtmlFileView(ctx.handOver.gsPrtCaller, this);
    view->setObjectName(u"WebBrowser1"_s);
    layout->addWidget(view);
    // The browser keeps the keys it gets; Escape closes the window all the same.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QDialog::reject);
    escape->setContext(Qt::WindowShortcut);
    resize(900, 700);
}

} // namespace korvo
