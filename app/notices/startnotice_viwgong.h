#pragma once

#include <QByteArray>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace korvo {

// The maker's general notice: its picture (JPEG or PNG from the database), a box to hide it
// for the rest of the day and a closing button. A click on the window closes it as well.
// The window frees itself when closed.
class TfrmViwGong final : public QWidget
{
public:
    // `recordChoice` stores the day's choice (true: hidden for today).
    TfrmViwGong(const QByteArray &picture, std::function<void(bool hidden)> recordChoice,
        QWidget *parent = nullptr);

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
    std::function<void(bool)> m_recordChoice;
};

} // namespace korvo
