/*
 * Shows one pixmap stretched to fill a dialog below a caption strip. QLabel has no double click
 * signal, so the dialog installs itself as the picture's event filter and ends from there.
 */
#include "exchange/photoview.h"

#include "platform/ui/named.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmPhotoView::TfrmPhotoView(AppContext &ctx, FormHost &host, const QPixmap &picture,
                             QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmPhotoView"_s, u"사진크게보기"_s), parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    Panel1 =
        makeNamed<QLabel>(this, u"Panel1"_s, u"확 대 사 진(이미지를 더블클릭하면 닫힘니다.)"_s);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet(u"QLabel { background: #800000; color: white; font-weight: bold; "
                          "padding: 6px; }"_s);
    v->addWidget(Panel1);
    Image1 = makeNamed<QLabel>(this, u"Image1"_s);
    Image1->setScaledContents(true);
    Image1->setPixmap(picture);
    // Ignored keeps the pixmap's own size out of the layout, so a photo larger than the window is
    // scaled into the space left.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image1->installEventFilter(this);
    v->addWidget(Image1, 1);
    setFixedSize(640, 480);
    if (parent) {
        // move() takes the top left corner, hence half the size off the centre: a parent centred
        // at (1000, 600) puts the dialog at (680, 360).
        const QPoint centre = parent->mapToGlobal(parent->rect().center());
        move(centre - QPoint(320, 240));
    }
}

bool TfrmPhotoView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        accept();
        return true;
    }
    return DialogForm::eventFilter(watched, event);
}

}   // namespace korvo
