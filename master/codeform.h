#pragma once

#include "app/host/formbase.h"
#include "master/codetable.h"

#include <QWidget>

class QAction;
class QMenu;
class QPushButton;

namespace korvo {

class AppContext;
class ClientDataSet;
class DataGrid;
class FormHost;

// The code window design: one editable grid of code and name over the member's rows of one code
// table, described by a CodeTableDesc. Every post and delete is applied to the server at once;
// a refused apply is shown and stays pending until the row is corrected or removed. A stored
// code cannot be overtyped; a code that other rows still name is not deleted; a view-only right
// on the window's menu entry makes the grid read-only. Its popup exports the grid to a workbook.
// Closing applies what is pending first. The window frees itself when closed.
class CodeForm : public WindowForm
{
    Q_OBJECT
public:
    CodeForm(const CodeTableDesc &desc, AppContext &ctx, FormHost &host, QWidget *parent);
    ~CodeForm() override;

    const CodeTableDesc &description() const { return m_desc; }
    ClientDataSet &rows() { return *m_rows; }
    DataGrid *grid() const { return m_grid; }
    bool viewOnly() const { return m_viewOnly; }

    // Opens the member's rows (again).
    Result<void> FormCreate() override;
    // "엑셀로 저장하기": the grid into the window's workbook.
    void exportToExcel();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void connectEvents();
    void rowsNewRecord();
    bool rowsBeforeDelete(ClientDataSet &ds);
    bool rowsBeforePost(ClientDataSet &ds);
    bool blankNewRow();
    void applyPending();
    bool gridEditGuard(int row, const QString &field);
    void gridColumnChanged();

    const CodeTableDesc &m_desc;
    ClientDataSet *m_rows = nullptr;
    DataGrid *m_grid = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_excel = nullptr;
    QPushButton *bbtnClose = nullptr;
    bool m_viewOnly = false;
    bool m_closing = false;
};

}   // namespace korvo
