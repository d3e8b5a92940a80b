#pragma once

#include "app/host/formbase.h"

namespace korvo {

// The address-search popup ("우편번호 검색"): hosts the browser of the address page's popup,
// 570 × 460, always on top, centred on the window it is made over (the main window), modeless.
// It owns the browser it is given and frees itself when closed. Made by the address lookup,
// which hands it the browser when the page opens its popup.
class TfrmZipHelp final : public WindowForm
{
    Q_OBJECT
public:
    TfrmZipHelp(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // Takes the popup's browser into the window, filling it (once, right after the window is
    // made).
    void setBrowser(QWidget *browser);

    QWidget *WebBrowser1 = nullptr;
};

}   // namespace korvo
