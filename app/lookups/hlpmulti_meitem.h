#pragma once

#include "app/host/formbase.h"
#include "platform/data/clientdataset.h"
#include "platform/data/result.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QStatusBar;

namespace korvo {

class DataGrid;

// The material picker "자재 선택" of the print selections: all of the member's handled materials
// on the left ("전체자재 LIST"), the user's materials to print on the right ("출력할 자재").
// Moves change only the window's lists; "선택" writes them to tm_meitem, "취소" drops them.
class TfrmHlpMeitem final : public DialogForm
{
public:
    TfrmHlpMeitem(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

    ClientDataSet cdsMeitemfrom;
    ClientDataSet cdsMeitemto;
    DataGrid *dgrdFrom = nullptr;
    DataGrid *dgrdTo = nullptr;
    QLineEdit *edtSearch = nullptr;
    QLineEdit *edtSearch2 = nullptr;
    QPushButton *btnROne = nullptr;
    QPushButton *btnLOne = nullptr;
    QPushButton *sbSelect = nullptr;
    QPushButton *sbExit = nullptr;
    QStatusBar *stBar1 = nullptr;

    // Opens both lists; an error is returned (the window stays empty).
    Result<void> FormCreate() override;
    // Adds the rows (record numbers of the left list) to the right list, skipping materials
    // already there; removes rows (record numbers) of the right list.
    void addRows(const QList<int> &recNos);
    void removeRows(const QList<int> &recNos);

    void btnROneClick();
    void btnLOneClick();
    void sbSelectClick();

private:
    void buildUi();
    void connectEvents();
    void showPosition();
};

// Runs the material picker modally; a list that cannot be read is reported and the window opens
// empty. True when it ended with "선택" (the choice written); false for "취소", which leaves the
// user's materials to print as they were.
bool pHlpMeitem(AppContext &ctx, FormHost &host, QWidget *parent = nullptr);

}   // namespace korvo
