#pragma once

#include "app/host/formbase.h"
#include <QDialog>

namespace korvo {

class AppContext;
class FormHost;

// " 미리보기": shows the HTML page named by the hand-over's gsPrtCaller (the page of an e-mail
// before it is sent), with scripts switched off. Opened modally over the window that wrote it.
class TfrmViwpreview final : public DialogForm
{
    Q_OBJECT
public:
    TfrmViwpreview(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createView();

    QString m_page;
    bool m_viewAsked = false;
};

}   // namespace korvo
