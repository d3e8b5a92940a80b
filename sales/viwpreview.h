#pragma once

#include "app/host/formbase.h"
#include "app/host/formhandover.h"
#include "app/messages/maildialog.h"

#include <QDialog>

namespace korvo {

class AppContext;
class FormHost;

// " 미리보기": shows the HTML page it is handed (the page of an e-mail before it is sent), with scripts switched off. Opened modally over the window that wrote it.
class TfrmViwpreview final : public DialogForm, public TakesHandOver<PreviewPage>
{
    Q_OBJECT
public:
    TfrmViwpreview(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    void takeHandOver(const PreviewPage &page) override { m_page = page.path; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createView();

    QString m_page;
    bool m_viewAsked = false;
};

}   // namespace korvo
