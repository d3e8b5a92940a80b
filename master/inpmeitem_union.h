#pragma once

#include "app/host/formbase.h"
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace korvo {

class AppContext;
class ButtonEdit;
class FormHost;

// The merge panel of the handled-materials window ("pnlUnion"): the materials to merge (added
// by the window's grid, removed by a double click), the representative picked from the
// member's materials, and "작업", which merges them all in one work unit. Typing in the
// representative's name forgets the pick, so a merge always goes to a picked material.
// The owning window shows the panel, adds rows to it and learns of its closing.
class MeitemUnion final : public WindowForm
{
    Q_OBJECT
public:
    MeitemUnion(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    // Runs open().
    Result<void> FormCreate() override;

    // Clears the merge-ran flag (the window calls it when it shows the panel).
    void open();
    // Adds a material to the list unless it is listed already; answers whether it was added.
    bool addMaterial(const QString &code, const QString &name, const QString &size,
                     const QString &unit);
    void removeAt(int row);
    const QStringList &codes() const { return m_codes; }
    bool mergeRan() const { return m_mergeRan; }

    void pickRepresentative();
    void btnWorkClick();    // "작업"
    void btnCloseClick();   // "닫기"

    QListWidget *lstUnion = nullptr;
    ButtonEdit *edtStname = nullptr;
    QLineEdit *edtStsize = nullptr;
    QLineEdit *edtStunit = nullptr;
    QLineEdit *edtStcode = nullptr;
    QLineEdit *edtIcode = nullptr;
    QCheckBox *chkDelete = nullptr;
    QLabel *lblState = nullptr;
    QProgressBar *pgbUnion = nullptr;
    QPushButton *btnWork = nullptr;
    QPushButton *btnClose = nullptr;

Q_SIGNALS:
    // The panel closed; the window enables its buttons and, after a merge, reads its list again.
    void closed(bool mergeRan);

private:
    void buildUi();
    void clearLists();

    QStringList m_codes;
    bool m_mergeRan = false;
};

}   // namespace korvo
