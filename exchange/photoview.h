#pragma once

#include "app/host/formbase.h"

#include <QPixmap>

class QLabel;

namespace korvo {

class AppContext;
class FormHost;

// "사진크게보기": a line photo enlarged, in a fixed 640 x 480 modal dialog centred on the
// window that shows it; a double click on the picture closes it. The opener runs it (exec)
// and owns it.
class TfrmPhotoView final : public DialogForm
{
    Q_OBJECT
public:
    TfrmPhotoView(AppContext &ctx, FormHost &host, const QPixmap &picture,
                  QWidget *parent = nullptr);

    QLabel *Panel1 = nullptr;
    QLabel *Image1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}   // namespace korvo
