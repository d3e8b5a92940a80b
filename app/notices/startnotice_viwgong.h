#pragma once

#include "app/host/formbase.h"

#include <QByteArray>
#include <QPixmap>

class QCheckBox;
class QLabel;
class QPushButton;

namespace korvo {

// The maker's general notice: its picture (JPEG or PNG from the database), a box to hide it
// for the rest of the day and a closing button. A click on the window closes it as well.
// The box records the day's choice for the signed-in user on the base server. The window
// frees itself when closed.
class TfrmViwGong final : public WindowForm
{
    Q_OBJECT
public:
    TfrmViwGong(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    // The picture, shown when the window first shows (a bad one is named then).
    void setPicture(const QByteArray &picture);
    void cbChkClick();
    bool hasPicture() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadPicture();
    void showPicture();
    void closeWindow();

    QCheckBox *cbChk = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *imgGong = nullptr;
    QByteArray m_data;
    QPixmap m_picture;
};

}   // namespace korvo
