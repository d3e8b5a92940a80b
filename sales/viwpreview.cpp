#include "sales/viwpreview.h"

#include "app/appcontext.h"
#include "platform/web/htmlfileview.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmViwpreview::TfrmViwpreview(AppContext &ctx, FormHost &host, QWidget *parent) : QDialog(parent)
{
    Q_UNUSED(host)
    setObjectName(u"frmviwpreview"_s);
    setWindowTitle(u" 미리보기"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *view = createHtmlFileView(ctx.handOver.gsPrtCaller, this);
    view->setObjectName(u"WebBrowser1"_s);
    layout->addWidget(view);
    resize(900, 700);
}

} // namespace korvo
