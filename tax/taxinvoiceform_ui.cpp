// The tax-invoice windows' widgets and layout: the paper invoice with its blocks mirrored by side.
#include "tax/taxinvoiceform.h"

#include "app/kit/entrywidgets.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/edits.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A maxLength of 0 or less leaves the box at the widget's own limit. The box gets just its name
// and length here, no data field.
DBEdit *taxUiDbEdit(QWidget *parent, const QString &name, int maxLength)
{
    auto *box = makeNamed<DBEdit>(parent, name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

// NoFocus leaves the keyboard in the field being typed when the button is clicked, and it also
// makes setEntryTabOrder pass the button over, since that method collects only widgets that accept
// Tab. With auto-default off, Enter does not press it in a dialog.
QPushButton *taxUiNavButton(QWidget *parent, const QString &name, const QString &text,
                            const QString &tip)
{
    auto *b = makeNamed<QPushButton>(parent, name, text);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(28);
    return b;
}

}   // namespace

// Builds the window from top to bottom, but in an order of its own: the grid and the bottom row
// are made before the main layout that takes them in, and the person, invoice and totals panels
// are made by the calls inside that layout's addWidget lines. The tab order comes last because it
// walks through all of these panels.
void TaxInvoiceForm::buildUi()
{
    // Header: day, number, new invoice, navigator, status.
    pnlHeader = makeNamed<QWidget>(this, u"pnlHeader"_s);
    auto *head = new QHBoxLayout(pnlHeader);
    head->setContentsMargins(0, 0, 0, 0);
    head->addLayout(dayChooser(this, u"작성일자"_s));
    head->addWidget(new QLabel(u"번호"_s, pnlHeader));
    edtNo = makeNamed<QLineEdit>(pnlHeader, u"edtNo"_s);
    edtNo->setMaxLength(4);
    // The pattern also accepts an empty box, so the number can be cleared, while letters and signs
    // are refused as they are typed. The validator is a child of edtNo and is deleted with it.
    edtNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,4}"_s), edtNo));
    edtNo->setFixedWidth(60);
    head->addWidget(edtNo);
    spedMastInsert = makeNamed<QPushButton>(pnlHeader, u"spedMastInsert"_s, u"계산서추가"_s);
    spedMastInsert->setAutoDefault(false);
    head->addWidget(spedMastInsert);
    dnavMaster = makeNamed<QWidget>(pnlHeader, u"dnavMaster"_s);
    auto *nav = new QHBoxLayout(dnavMaster);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    for (auto [name, text, tip] :
         {std::tuple{u"btnFirst"_s, u"|◀"_s, u"처음"_s},
          std::tuple{u"btnPrior"_s, u"◀"_s, u"이전"_s}, std::tuple{u"btnNext"_s, u"▶"_s, u"다음"_s},
          std::tuple{u"btnLast"_s, u"▶|"_s, u"마지막"_s}})
        nav->addWidget(taxUiNavButton(dnavMaster, name, text, tip));
    head->addWidget(dnavMaster);
    lblMsg = makeNamed<QLabel>(pnlHeader, u"lblMsg"_s);
    lblMsg->setStyleSheet(u"color: red; font-weight: bold;"_s);
    // Stretch factor 1 gives the label the spare width while it is visible. The spacer added after
    // it has factor 0 and so gains width only once the label is hidden.
    head->addWidget(lblMsg, 1);
    // Takes the row's free width where the lock text is hidden (the purchase side).
    head->addStretch();

    // Sets dgrdOut, which must exist before the main layout and setEntryTabOrder use it.
    buildLineGrid();
    statusBar1 = makeNamed<QStatusBar>(this, u"statusBar1"_s);
    statusBar1->setSizeGripEnabled(false);
    statusBar1->showMessage(m_texts.statusText);

    auto *bottom = new QWidget(this);
    // addButton reads both this layout and its parent widget, so the two must exist before the
    // first button. The stretch goes in first, at index 0, and pushes the buttons to the right;
    // addButton counts on it being there.
    m_buttons = new QHBoxLayout(bottom);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->addStretch();
    // While BitBtn3 is null each button goes to the end, so these calls give the order from left
    // to right. BitBtn3 must be assigned last: once it is set, a button added without a position
    // lands before it.
    BitBtn1 = addButton(u"BitBtn1"_s, u"계산서삭제"_s);
    BitBtn6 = addButton(u"BitBtn6"_s, u"세금계산서"_s);
    btnViwRSlip = addButton(u"btnViwRSlip"_s, u"관련전표"_s);
    btnViwRSlip->setToolTip(m_texts.relatedHint);
    AdvGlowButton1 = addButton(u"AdvGlowButton1"_s, u"폐기처리"_s);
    BitBtn3 = addButton(u"BitBtn3"_s, u"작업종료"_s);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 0);
    main->addWidget(pnlHeader);
    main->addWidget(buildPersonPanel());
    main->addWidget(buildInvoicePanel());
    // The only widget here with a stretch factor, so extra window height goes to the lines and the
    // panels keep theirs.
    main->addWidget(dgrdOut, 1);
    main->addWidget(buildTotalsPanel());
    main->addWidget(bottom);
    main->addWidget(statusBar1);
    // Must follow the panel calls above: it reads AdvPanel21, pnlOutMain and AdvPanel2, which
    // those calls set.
    setEntryTabOrder();
}

// Enter (as Tab) goes from field to field as the window reads: the header and its buttons, the
// person, the invoice, the lines and the totals, then round to the header again. The buttons at
// the bottom follow the header, so that the lines' last cell never hands the keys to
// "계산서삭제".
void TaxInvoiceForm::setEntryTabOrder()
{
    // The day boxes are put in by hand so that the chain starts with year, month and day, whatever
    // the header's child list holds.
    QList<QWidget *> order{spedYY, spedMM, spedDD};
    // Tests the Tab bit of the policy, so a widget that takes focus by click only, or not at all,
    // is left out.
    auto takes = [](QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; };
    // The grid counts as one stop. Collecting its children like a panel's would put its inner
    // widgets into the chain.
    auto add = [&](QWidget *panel) {
        if (panel == dgrdOut) {
            order << dgrdOut;
            return;
        }
        // The widgets come in the order of the panel's child list, which is the order they were
        // created in, not their place in the layout. Moving a creation line in a build method
        // therefore moves the field in the tab order: dedtKun, for example, is made before
        // dedtCcode and comes first.
        for (QWidget *w : panel->findChildren<QWidget *>())
            if (takes(w))
                order << w;
    };
    // The cast gives the braced list a single element type; a DataGrid pointer among QWidget
    // pointers would not compile.
    for (QWidget *panel : {pnlHeader, m_buttons->parentWidget(), AdvPanel21, pnlOutMain,
                           static_cast<QWidget *>(dgrdOut), AdvPanel2})
        add(panel);
    // Links neighbours pairwise: A, B, C gives A to B, then B to C. Starting at 1 means a list of
    // one widget makes no call.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Makes a button in the bottom row and places it by position: at counts buttons from the left,
// starting at 0, and a negative value means the default place.
QPushButton *TaxInvoiceForm::addButton(const QString &name, const QString &caption, int at)
{
    auto *b = makeNamed<QPushButton>(m_buttons->parentWidget(), name, caption);
    b->setAutoDefault(false);
    // Before "작업종료" unless told otherwise; the stretch stays first.
    const int last = m_buttons->count();
    // Index 0 of the layout is the stretch, hence at + 1: at 0 puts the button first. Without a
    // position, and with the stretch and five buttons in place, count is 6 and the new button goes
    // in at 5, pushing BitBtn3 to 6.
    m_buttons->insertWidget(at >= 0 ? at + 1 : (BitBtn3 ? last - 1 : last), b);
    return b;
}

QWidget *TaxInvoiceForm::buildPersonPanel()
{
    AdvPanel21 = makeNamed<QWidget>(this, u"AdvPanel21"_s);
    auto *row = new QHBoxLayout(AdvPanel21);
    row->setContentsMargins(0, 0, 0, 0);
    // The fields are created in the order in which they should be tabbed through; the captions
    // made later take no part in that.
    dedtMan = taxUiDbEdit(AdvPanel21, u"dedtMan"_s, 20);
    btnManHelp = helpButton(AdvPanel21, u"btnManHelp"_s);
    dedtHp = taxUiDbEdit(AdvPanel21, u"dedtHp"_s, 13);
    dedtMail = taxUiDbEdit(AdvPanel21, u"dedtMail"_s, 40);
    meditHdate = makeNamed<DatePicker>(AdvPanel21, u"meditHdate"_s);
    row->addWidget(new QLabel(u"담당자"_s, AdvPanel21));
    row->addWidget(dedtMan);
    row->addWidget(btnManHelp);
    row->addWidget(new QLabel(u"핸드폰"_s, AdvPanel21));
    row->addWidget(dedtHp);
    row->addWidget(new QLabel(u"담당E-MAIL"_s, AdvPanel21));
    row->addWidget(dedtMail, 1);
    row->addWidget(new QLabel(u"발생일자"_s, AdvPanel21));
    row->addWidget(meditHdate);
    return AdvPanel21;
}

QWidget *TaxInvoiceForm::buildInvoicePanel()
{
    pnlOutMain = makeNamed<QFrame>(this, u"pnlOutMain"_s);
    // pnlOutMain is declared as a plain widget pointer, so the frame calls need the cast. It holds
    // because the object was made as a QFrame just above.
    static_cast<QFrame *>(pnlOutMain)->setFrameShape(QFrame::Box);
    auto *v = new QVBoxLayout(pnlOutMain);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(u"세 금 계 산 서"_s, pnlOutMain);
    // Works on a copy of the label's font, so the title grows relative to the window's font and
    // nothing changes until setFont.
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    lblCopyTitle = makeNamed<QLabel>(pnlOutMain, u"lblCopyTitle"_s, m_texts.copyTitle);
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addWidget(lblCopyTitle);
    titleRow->addStretch();
    dedtKun = taxUiDbEdit(pnlOutMain, u"dedtKun"_s, 10);
    dedtHo = taxUiDbEdit(pnlOutMain, u"dedtHo"_s, 10);
    dedtIno = taxUiDbEdit(pnlOutMain, u"dedtIno"_s, 10);
    dedtNum = taxUiDbEdit(pnlOutMain, u"dedtNum"_s, 10);
    for (DBEdit *box : {dedtKun, dedtHo, dedtIno, dedtNum})
        box->setFixedWidth(50);
    titleRow->addWidget(new QLabel(u"책번호"_s, pnlOutMain));
    titleRow->addWidget(dedtKun);
    titleRow->addWidget(new QLabel(u"권"_s, pnlOutMain));
    titleRow->addWidget(dedtHo);
    titleRow->addWidget(new QLabel(u"호"_s, pnlOutMain));
    titleRow->addWidget(new QLabel(u"일련번호"_s, pnlOutMain));
    titleRow->addWidget(dedtIno);
    titleRow->addWidget(dedtNum);
    titleRow->addWidget(new QLabel(u"매"_s, pnlOutMain));
    v->addLayout(titleRow);

    // The two company blocks side by side: the own company on the left as the supplier of a
    // sales invoice; a purchase invoice shows the supplier (a customer) on the left.
    m_invoiceGrid = new QGridLayout;
    edtEno = readOnlyBox(pnlOutMain, u"edtEno"_s);
    edtEname = readOnlyBox(pnlOutMain, u"edtEname"_s);
    edtEowner = readOnlyBox(pnlOutMain, u"edtEowner"_s);
    edtEaddr = readOnlyBox(pnlOutMain, u"edtEaddr"_s);
    edtEstatus = readOnlyBox(pnlOutMain, u"edtEstatus"_s);
    edtEitem = readOnlyBox(pnlOutMain, u"edtEitem"_s);
    edtCno = readOnlyBox(pnlOutMain, u"edtCno"_s);
    dedtCcode = taxUiDbEdit(pnlOutMain, u"dedtCcode"_s, 4);
    // The code cannot be typed here; the help button stands beside it in the same row.
    dedtCcode->setReadOnly(true);
    dedtCcode->setFixedWidth(60);
    btnCustHelp = helpButton(pnlOutMain, u"btnCustHelp"_s);
    edtCname = readOnlyBox(pnlOutMain, u"edtCname"_s);
    edtCowner = readOnlyBox(pnlOutMain, u"edtCowner"_s);
    edtCaddr = readOnlyBox(pnlOutMain, u"edtCaddr"_s);
    edtCstatus = readOnlyBox(pnlOutMain, u"edtCstatus"_s);
    edtCitem = readOnlyBox(pnlOutMain, u"edtCitem"_s);
    const bool sales = m_side == TradeSide::Sales;
    // Each block is three grid columns wide, the caption in the first and the box across the other
    // two. For sales the own company takes columns 0 to 2 and the customer 3 to 5; for purchases
    // they change places, and the code below works from these two offsets alone.
    const int ownCol = sales ? 0 : 3;
    const int custCol = sales ? 3 : 0;
    auto blockLabel = [this](const QString &text) {
        auto *l = new QLabel(text, pnlOutMain);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(u"font-weight: bold;"_s);
        return l;
    };
    m_invoiceGrid->addWidget(blockLabel(m_texts.ownBlock), 0, ownCol, 1, 3);
    m_invoiceGrid->addWidget(blockLabel(m_texts.partnerBlock), 0, custCol, 1, 3);
    int r = 1;
    for (auto [caption, box] :
         {std::pair{u"등록번호"_s, edtEno}, std::pair{u"상    호"_s, edtEname},
          std::pair{u"성    명"_s, edtEowner}, std::pair{u"주    소"_s, edtEaddr},
          std::pair{u"업    태"_s, edtEstatus}, std::pair{u"종    목"_s, edtEitem}}) {
        m_invoiceGrid->addWidget(new QLabel(caption, pnlOutMain), r, ownCol);
        m_invoiceGrid->addWidget(box, r++, ownCol + 1, 1, 2);
    }
    // The customer block starts again at row 1, so that both blocks line up. Its first row is laid
    // out by hand because it holds the number, the code and the help button; the loop then fills
    // rows 2 to 6 beside the own company's.
    r = 1;
    m_invoiceGrid->addWidget(new QLabel(u"등록번호"_s, pnlOutMain), r, custCol);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(edtCno, 1);
    codeRow->addWidget(dedtCcode);
    codeRow->addWidget(btnCustHelp);
    m_invoiceGrid->addLayout(codeRow, r++, custCol + 1, 1, 2);
    for (auto [caption, box] :
         {std::pair{u"상    호"_s, edtCname}, std::pair{u"성    명"_s, edtCowner},
          std::pair{u"주    소"_s, edtCaddr}, std::pair{u"업    태"_s, edtCstatus},
          std::pair{u"종    목"_s, edtCitem}}) {
        m_invoiceGrid->addWidget(new QLabel(caption, pnlOutMain), r, custCol);
        m_invoiceGrid->addWidget(box, r++, custCol + 1, 1, 2);
    }
    v->addLayout(m_invoiceGrid);

    auto *contact = new QHBoxLayout;
    dedtCman = taxUiDbEdit(pnlOutMain, u"dedtCman"_s, 20);
    dedtChp = taxUiDbEdit(pnlOutMain, u"dedtChp"_s, 13);
    dedtCmail = taxUiDbEdit(pnlOutMain, u"dedtCmail"_s, 40);
    contact->addWidget(new QLabel(sales ? u"공급받는자담당"_s : u"공급자담당"_s, pnlOutMain));
    contact->addWidget(dedtCman);
    contact->addWidget(new QLabel(u"핸드폰"_s, pnlOutMain));
    contact->addWidget(dedtChp);
    contact->addWidget(new QLabel(u"담당자 E-MAIL"_s, pnlOutMain));
    contact->addWidget(dedtCmail, 1);
    v->addLayout(contact);

    auto *refer = new QHBoxLayout;
    dmemRefer1 = makeNamed<DBMemo>(pnlOutMain, u"dmemRefer1"_s);
    dmemRefer1->setFixedHeight(44);
    cmbGubn = makeNamed<QComboBox>(pnlOutMain, u"cmbGubn"_s);
    // The order matters: lineFieldChange computes the tax only while index 0 is selected, so 과세
    // has to stay first.
    cmbGubn->addItems({u"과세"_s, u"면세"_s});
    chkTaxbill = makeNamed<QCheckBox>(pnlOutMain, u"chkTaxbill"_s, u"전자세금계산서 여부"_s);
    refer->addWidget(new QLabel(u"참고사항"_s, pnlOutMain));
    refer->addWidget(dmemRefer1, 1);
    refer->addWidget(new QLabel(u"과세구분"_s, pnlOutMain));
    refer->addWidget(cmbGubn);
    refer->addWidget(chkTaxbill);
    v->addLayout(refer);
    return pnlOutMain;
}

QWidget *TaxInvoiceForm::buildTotalsPanel()
{
    AdvPanel2 = makeNamed<QWidget>(this, u"AdvPanel2"_s);
    auto *row = new QHBoxLayout(AdvPanel2);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    // The tuples carry the addresses of the member pointers, so the loop can store each new box in
    // its member. showTotals writes to these three boxes and needs them built.
    for (auto [caption, box, name] : {std::tuple{u"공급가액"_s, &edtOutKumk, u"edtOutKumk"_s},
                                      std::tuple{u"세액"_s, &edtOutVat, u"edtOutVat"_s},
                                      std::tuple{u"합계금액"_s, &edtOutTkumk, u"edtOutTkumk"_s}}) {
        *box = totalBox(AdvPanel2, name);
        row->addWidget(new QLabel(caption, AdvPanel2));
        row->addWidget(*box);
    }
    cmbChk = makeNamed<QComboBox>(AdvPanel2, u"cmbChk"_s);
    cmbChk->addItems({u"청구"_s, u"영수"_s});
    row->addWidget(new QLabel(u"이 금액을"_s, AdvPanel2));
    row->addWidget(cmbChk);
    row->addWidget(new QLabel(u"합니다."_s, AdvPanel2));
    return AdvPanel2;
}

// A line's supply amount or tax shows as its whole-won share of the invoice's (lineShare).
GridColumn TaxInvoiceForm::lineShareColumn(const QString &field, const QString &caption, int width)
{
    GridColumn column(field, caption, width, Qt::AlignRight | Qt::AlignVCenter, u"#,###"_s);
    // The field name is captured by value because the parameter is gone when the grid asks for a
    // figure. Capturing this is sound as the grid is a child of the window.
    column.shownFigure = [this, field](int row) { return lineShare(row, field); };
    return column;
}

void TaxInvoiceForm::buildLineGrid()
{
    dgrdOut = makeNamed<DataGrid>(this, u"dgrdOut"_s);
    // Money shows whole won (zero blank); the stored amounts keep their decimals and the
    // editor shows them as stored.
    const QString money = u"#,###"_s;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn kind(u"tdgubn"_s, u"결재"_s, 40, Qt::AlignCenter);
    // lineAfterInsert, lineEditGuard and lineKindMenu find or check columns by field name, so
    // columns can be reordered freely, but renaming tdname or tdgubn here would break them. The
    // unit price is formatted directly and takes no share of the invoice total.
    dgrdOut->setColumns({GridColumn(u"tdname"_s, u"품목"_s, 200),
                         GridColumn(u"tdsize"_s, u"규격"_s, 120),
                         quantityColumn(u"tdqty"_s, u"수량"_s, 70),
                         GridColumn(u"tdupr"_s, u"단가"_s, 90, right, money),
                         lineShareColumn(u"tdkumk"_s, u"공급가액"_s, 100),
                         lineShareColumn(u"tdvat"_s, u"세액"_s, 90), kind,
                         GridColumn(u"tdremark"_s, u"비고"_s, 150)});
    dgrdOut->setDataSet(&cdstDetail);
    // Quantities and amounts run to 15 digits: their columns widen to show them whole.
    dgrdOut->setWidenToValues(true);
    dgrdOut->horizontalHeader()->setStretchLastSection(true);
    dgrdOut->setToolTip(m_texts.gridHint);
    // With this policy Qt emits customContextMenuRequested instead of opening a menu of its own.
    // The position is in viewport coordinates, the same that lineKindMenu expects.
    dgrdOut->setContextMenuPolicy(Qt::CustomContextMenu);
}

}   // namespace korvo
