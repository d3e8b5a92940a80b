// The slip transfer dialog's widgets and layout.
#include "sales/tnsslip.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"
#include "sales/entryboxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// Creates the widgets, lays them out and binds the grid to cdstSource. No signal is connected yet,
// so the starting values set here trigger no lookups.
void TfrmTnsSlip::buildUi()
{
    lblTitle = makeNamed<QLabel>(this, u"lblTitle"_s);
    lblTitle->setStyleSheet(u"font-weight: bold; color: navy;"_s);

    dtpkDate = makeNamed<DatePicker>(this, u"dtpkDate"_s);
    edtNo = readOnlyBox(this, u"edtNo"_s);
    edtScode = makeNamed<QLineEdit>(this, u"edtScode"_s);
    // QLineEdit applies its maximum length to text set from code as well as to typing, so values
    // copied from the source slip are cut at the same limit.
    edtScode->setMaxLength(10);
    edtSname = readOnlyBox(this, u"edtSname"_s);
    edtCustCode = makeNamed<QLineEdit>(this, u"edtCustCode"_s);
    edtCustCode->setMaxLength(4);
    edtCustName = readOnlyBox(this, u"edtCustName"_s);
    edtCman = makeNamed<QLineEdit>(this, u"edtCman"_s);
    edtCman->setMaxLength(20);
    edtMan = makeNamed<QLineEdit>(this, u"edtMan"_s);
    edtMan->setMaxLength(20);
    rgRefer1 = makeNamed<QRadioButton>(this, u"rgRefer1"_s, u"포함"_s);
    rgRefer2 = makeNamed<QRadioButton>(this, u"rgRefer2"_s, u"비포함"_s);
    // Remarks are included by default; transfer() reads only this button of the pair.
    rgRefer1->setChecked(true);
    edtPlace = makeNamed<QLineEdit>(this, u"edtPlace"_s);
    edtPlace->setMaxLength(40);
    dtpkSdate = makeNamed<DatePicker>(this, u"dtpkSdate"_s);
    edtSetcon = makeNamed<QLineEdit>(this, u"edtSetcon"_s);
    // The terms codes come from the source slip or a lookup, never from typing, so no check for
    // unknown codes is needed when the user leaves the box.
    edtSetcon->setReadOnly(true);
    edtSetName = readOnlyBox(this, u"edtSetName"_s);
    edtDelicon = makeNamed<QLineEdit>(this, u"edtDelicon"_s);
    edtDelicon->setReadOnly(true);
    edtDeliName = readOnlyBox(this, u"edtDeliName"_s);
    btnScodeHelp = helpButton(this, u"btnScodeHelp"_s);
    btnCustHelp = helpButton(this, u"btnCustHelp"_s);
    btnManHelp = helpButton(this, u"btnManHelp"_s);
    btnSetconHelp = helpButton(this, u"btnSetconHelp"_s);
    btnDeliconHelp = helpButton(this, u"btnDeliconHelp"_s);

    auto *g = new QGridLayout;
    g->setVerticalSpacing(2);
    // Puts a caption in column c and its boxes in column c + 1, so the callers pass 0 or 2 for the
    // left and right halves. The name box b gets twice the stretch of the code box a, and the help
    // button between them keeps its own width.
    auto row = [this, g](int r, int c, const QString &caption, QWidget *a, QWidget *help = nullptr,
                         QWidget *b = nullptr, const QString &labelName = QString()) {
        auto *label = new QLabel(caption, this);
        // Most labels get an empty object name. Only lblPlace and lblSdate are named, because
        // setSource finds them by name to hide them together with their boxes.
        label->setObjectName(labelName);
        g->addWidget(label, r, c);
        auto *box = new QHBoxLayout;
        box->setSpacing(2);
        box->addWidget(a, 1);
        if (help)
            box->addWidget(help);
        if (b)
            box->addWidget(b, 2);
        g->addLayout(box, r, c + 1);
    };
    row(0, 0, u"전표날짜"_s, dtpkDate);
    row(0, 2, u"전표번호"_s, edtNo, nullptr,
        new QLabel(u"전표번호는 자동으로 증가합니다."_s, this));
    row(1, 0, u"창        고"_s, edtScode, btnScodeHelp, edtSname);
    row(1, 2, u"담  당  자"_s, edtMan, btnManHelp);
    row(2, 0, u"거  래  처"_s, edtCustCode, btnCustHelp, edtCustName);
    row(2, 2, u"업체담당자"_s, edtCman);
    // The two radio buttons share one container, so they fit the single box slot of the row helper
    // and, having the same parent, exclude each other.
    auto *refer = new QWidget(this);
    auto *rh = new QHBoxLayout(refer);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->addWidget(rgRefer1);
    rh->addWidget(rgRefer2);
    rh->addStretch();
    row(3, 0, u"참고사항"_s, refer);
    row(3, 2, u"납품장소"_s, edtPlace, nullptr, nullptr, u"lblPlace"_s);
    row(4, 2, u"납기일자"_s, dtpkSdate, nullptr, nullptr, u"lblSdate"_s);
    row(4, 0, u"결제조건"_s, edtSetcon, btnSetconHelp, edtSetName);
    row(5, 0, u"인도조건"_s, edtDelicon, btnDeliconHelp, edtDeliName);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
    QList<GridColumn> columns{GridColumn(u"stname"_s, u"품  명"_s, 170),
                              GridColumn(u"stsize"_s, u"규  격"_s, 120),
                              GridColumn(u"stunit"_s, u"단위"_s, 40, Qt::AlignCenter),
                              GridColumn(u"icode"_s, u"비목"_s, 40, Qt::AlignCenter),
                              quantityColumn(u"qty"_s, u"수량"_s, 80),
                              quantityColumn(u"intcqty"_s, u"전송수량"_s, 80)};
    // Only the transfer quantity can be typed; the other columns, including the quantity it is
    // compared with, are locked.
    for (GridColumn &c : columns)
        c.readOnly = c.field != u"intcqty"_s;
    dgrdExcute->setColumns(columns);
    dgrdExcute->setDataSet(&cdstSource);
    // A line carried before is drawn yellow with black text.
    dgrdExcute->setRowColor([this](int r) {
        // The field position is looked up on each call because the data set is opened after the
        // grid is built. Without the field, or for a line not yet carried, the empty RowColor is
        // returned.
        const int f = cdstSource.fieldIndex(u"chk"_s);
        if (f >= 0 && cdstSource.textAt(r, f) == u"1"_s)
            return RowColor{QColor(Qt::yellow), QColor(Qt::black)};
        return RowColor{};
    });

    auto *buttons = new QHBoxLayout;
    // The pointer is taken by reference so that the new button is stored in the class member
    // passed in. The buttons appear from left to right in the order of these calls.
    auto button = [this, buttons](QPushButton *&b, const QString &name, const QString &caption) {
        b = makeNamed<QPushButton>(this, name, caption);
        // Push buttons in a QDialog are auto-default, so Enter in an edit box could press one.
        // Turning this off keeps Enter free for moving between boxes.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    // This caption is also the starting state of range mode: btnRangeClick compares against
    // exactly this text.
    button(btnRange, u"btnRange"_s, u"범위지정"_s);
    button(btnQtyApply, u"btnQtyApply"_s, u"수량적용"_s);
    // Applying quantities needs selected rows, so the button is disabled until range mode is
    // switched on.
    btnQtyApply->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(new QLabel(u"선택이송 : 전송수량 전송\n전체이송 : 수량 전송"_s, this));
    button(btnSelTrans, u"btnSelTrans"_s, u"선택이송"_s);
    button(btnAllTrans, u"btnAllTrans"_s, u"전체이송"_s);
    button(btnClose, u"btnClose"_s, u"작업종료"_s);

    stsbTns = makeNamed<QStatusBar>(this, u"stsbTns"_s);
    stsbTns->setSizeGripEnabled(false);

    auto *main = new QVBoxLayout(this);
    main->addWidget(lblTitle);
    main->addLayout(g);
    // The list has the only stretch factor, so extra height goes to it and not to the header
    // boxes.
    main->addWidget(dgrdExcute, 1);
    main->addLayout(buttons);
    main->addWidget(stsbTns);
    resize(720, 520);
}

}   // namespace korvo
