#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace korvo {

class AppContext;
class ButtonEdit;
class DataGrid;
class DBEdit;
class FormHost;
class StatusPanels;

// "취급자재-기초재고 및  동의어관리": the member's materials on the left and, for the current
// one, its opening and target stock per warehouse and location, its synonyms and its makers on
// the right. Changes need the administrator check; the window neither adds nor deletes
// materials. Stock rows whose warehouse or location was deleted are shown and marked (they
// still count in stock). Every post and delete is applied at once; refusals are shown.
class TfrmInpMeitemJ final : public WindowForm
{
    Q_OBJECT
public:
    TfrmInpMeitemJ(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);
    ~TfrmInpMeitemJ() override;

    Result<void> FormCreate() override;

    ClientDataSet cdstMeItem;   // the materials
    ClientDataSet cdsMJaego;    // stock rows of the current material
    ClientDataSet cdstmaker;    // its makers

    DataGrid *dgrdMeitem = nullptr;
    DataGrid *dgrdJaego = nullptr;
    DataGrid *dgrdMaker = nullptr;
    QLineEdit *edtSearch = nullptr;
    QPushButton *bbtnAllOpen = nullptr;
    QPushButton *bbtnEdit = nullptr;
    QPushButton *bbtnExcel = nullptr;
    QPushButton *bbtnClose = nullptr;
    QWidget *pnlDetail = nullptr;
    ButtonEdit *edtScode = nullptr;
    QLineEdit *edtSname = nullptr;
    ButtonEdit *edtWcode = nullptr;
    QLineEdit *edtWname = nullptr;
    QPushButton *btnJaegoAdd = nullptr;
    DBEdit *edtMtname = nullptr;
    DBEdit *edtMtsize = nullptr;
    DBEdit *edtMtunit = nullptr;
    DBEdit *edtMtbigo = nullptr;
    StatusPanels *stsbMeitemJ = nullptr;

    bool editMode() const { return m_editMode; }

    void bbtnAllOpenClick();
    void edtSearchEnter();
    void edtSearchChange(const QString &text);
    void bbtnEditClick();
    void setEditMode();
    // Reloads the makers and stock rows of the current material.
    void pDetailOpen();
    // "추가": a stock row of the current material for the warehouse and location in the boxes.
    void btnJaegoAddClick();
    void edtScodeButtonClick();
    void edtWcodeButtonClick();
    // The class picker of the current material.
    void pickClass();
    void exportToExcel();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    QWidget *buildDetail();
    void connectEvents();
    bool openMaterials(const QString &nameFilter);
    void materialsScrolled();
    void applyOf(ClientDataSet &ds);
    bool flush(ClientDataSet &ds);
    void setDefaultWarehouse();

    bool m_viewOnly = false;
    bool m_editMode = false;
    bool m_allLoaded = false;
    bool m_adding = false;
    bool m_closing = false;
};

}   // namespace korvo
