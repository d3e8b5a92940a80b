#pragma once

#include "app/host/formbase.h"
#include "app/kit/linefollower.h"

#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace korvo {

class AppContext;
class FormHost;

// The frame of the companion views of one material (its customer prices, its stock movement):
// a tool window that stays on top with the material's name, size and unit ("edtName",
// "edtSize", "edtUnit"), the view's own part and "작업종료" ("btnClose"). It starts on the
// material and warehouse of the line the opener hands over (openFollower) and follows the
// opener's current line until "작업종료" closes it.
class MaterialView : public WindowForm, public LineFollower
{
    Q_OBJECT
public:
    bool following() const override { return !m_closedOk; }
    // The first line: its material and warehouse, before the first load.
    void takeHandOver(const FollowedLine &line) override;
    // The first load.
    Result<void> FormCreate() override;
    // Takes the line's material (and its warehouse, when it names one) and reads again.
    void followLine(const FollowedLine &line) override;

    QLineEdit *edtName = nullptr, *edtSize = nullptr, *edtUnit = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    MaterialView(AppContext &ctx, FormHost &host, const QString &formName, const QString &caption,
                 QWidget *parent);
    // The header's grid: rows 0 and 1 hold the material; a view adds its rows from row 2.
    QGridLayout *headerGrid() const { return m_header; }
    // Puts the view's list under the header and "작업종료" under it, at the view's first size.
    void addList(QWidget *list, int width, int height);
    // Reads the view's rows again for the current material and warehouse.
    virtual void refresh() = 0;

    QString m_scode, m_stcode;

private:
    // Takes the line's material and shows it in the header.
    void showMaterial(const FollowedLine &line);

    QGridLayout *m_header = nullptr;
    QVBoxLayout *m_main = nullptr;
    bool m_closedOk = false;
};

}   // namespace korvo
