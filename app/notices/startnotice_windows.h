#pragma once

#include "app/host/formbase.h"

#include <QPoint>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace korvo {

// A start-up notice window: a read-only memo and a closing button, kept at a fixed place of
// the frame (it returns there when moved). When first shown it takes the size of its text, as
// far as the frame (or the screen) has room from that place on. The window frees itself when
// closed. The notices hand it its lines (setLines); it has nothing to load.
class NoticeMemoWindow : public WindowForm
{
    Q_OBJECT
public:
    void setLines(const QStringList &lines);
    QStringList lines() const;
    QPoint fixedPosition() const { return m_position; }
    // Closes the window (its frame's child window when it has one).
    void closeWindow();

protected:
    NoticeMemoWindow(AppContext &ctx, FormHost &host, const FormSpec &shape, QPoint position,
                     QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btnClose = nullptr;

private:
    void keepInPlace();
    QSize textSize() const;
    void fitToText();
    QPoint m_position;
    bool m_fitted = false;
};

// The maker's notices for this program.
class TfrmViwChk final : public NoticeMemoWindow
{
    Q_OBJECT
public:
    TfrmViwChk(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

// The maker's notice of the member's unpaid fees.
class TfrmZRMNotice final : public NoticeMemoWindow
{
    Q_OBJECT
public:
    TfrmZRMNotice(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
};

// Notices that partners sent to the member. Its red label opens the notices window.
class TfrmViwChkCust final : public NoticeMemoWindow
{
    Q_OBJECT
public:
    TfrmViwChkCust(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    // What the label does: open the notices window (nothing until set).
    void setShowNotices(std::function<void()> showNotices);
    void Label1Click();

private:
    QLabel *Label1 = nullptr;
    std::function<void()> m_showNotices;
};

}   // namespace korvo
