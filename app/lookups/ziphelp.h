#pragma once

#include <QWidget>

namespace korvo {

// The address-search popup ("우편번호 검색"): hosts the browser of the address page's popup,
// 570 × 460, always on top, centred on the main window, modeless. It owns the browser and frees
// itself when closed.
class TfrmZipHelp final : public QWidget
{
    Q_OBJECT
public:
    TfrmZipHelp(QWidget *browser, QWidget *over);

    QWidget *WebBrowser1 = nullptr;
};

} // namespace korvo
