// The widgets of the tax-invoice transfer dialog and their wiring.
#include "tax/tnstax.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Makes a box that the user can neither type into nor reach by Tab or click. Code can still set
// its text, and textChanged is then emitted as usual.
QLineEdit *tnsReadOnly(QWidget *parent, const QString &name)
{
    auto *e = makeNamed<QLineEdit>(parent, name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}   // namespace

void TfrmTnsTax::buildUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *mode = new QGroupBox(u"전송방식"_s, this);
    auto *modeRow = new QHBoxLayout(mode);
    // Radio buttons with the same parent exclude each other, so these two form the mode choice
    // simply by both being children of the group box.
    rbNo = makeNamed<QRadioButton>(mode, u"rbNo"_s, u"전표별"_s);
    rbFromTo = makeNamed<QRadioButton>(mode, u"rbFromTo"_s, u"기간별"_s);
    rbNo->setChecked(true);
    modeRow->addWidget(rbNo);
    modeRow->addWidget(rbFromTo);
    // The two pickers sit in a widget of their own, held as a member, so the period can be shown
    // or hidden as a whole.
    m_periodRow = new QWidget(mode);
    auto *period = new QHBoxLayout(m_periodRow);
    period->setContentsMargins(0, 0, 0, 0);
    dtpkFrom = makeNamed<DatePicker>(m_periodRow, u"dtpkFrom"_s);
    dtpkTo = makeNamed<DatePicker>(m_periodRow, u"dtpkTo"_s);
    for (DatePicker *d : {dtpkFrom, dtpkTo})
        d->setDisplayFormat(u"yyyy.MM.dd"_s);
    period->addWidget(dtpkFrom);
    period->addWidget(new QLabel(u"~"_s, m_periodRow));
    period->addWidget(dtpkTo);
    modeRow->addWidget(m_periodRow, 1);
    // This row is more than layout: as a separate parent it gives the two scope buttons their own
    // exclusive group. Placed directly in the mode box, choosing a scope would uncheck the chosen
    // mode.
    m_scopeRow = new QWidget(mode);
    auto *scope = new QHBoxLayout(m_scopeRow);
    scope->setContentsMargins(0, 0, 0, 0);
    rbChkScode1 = makeNamed<QRadioButton>(m_scopeRow, u"rbChkScode1"_s, u"현장별"_s);
    rbChkScode = makeNamed<QRadioButton>(m_scopeRow, u"rbChkScode"_s, u"전  체"_s);
    rbChkScode->setChecked(true);
    scope->addWidget(rbChkScode1);
    scope->addWidget(rbChkScode);
    modeRow->addWidget(m_scopeRow);
    layout->addWidget(mode);

    auto *boxes = new QGridLayout;
    m_siteRow = new QWidget(this);
    auto *site = new QHBoxLayout(m_siteRow);
    site->setContentsMargins(0, 0, 0, 0);
    edtCcode = tnsReadOnly(m_siteRow, u"edtCcode"_s);
    edtCcode->setFixedWidth(90);
    btnSiteHelp = makeNamed<QPushButton>(m_siteRow, u"btnSiteHelp"_s, u"..."_s);
    btnSiteHelp->setFixedWidth(28);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit box
    // could then press this one. The buttons at the bottom are treated the same way.
    btnSiteHelp->setAutoDefault(false);
    edtCname = tnsReadOnly(m_siteRow, u"edtCname"_s);
    site->addWidget(new QLabel(u"현    장"_s, m_siteRow));
    site->addWidget(edtCcode);
    site->addWidget(btnSiteHelp);
    site->addWidget(edtCname, 1);
    // The grid has four columns. The site row spans all of them and keeps its own inner layout, so
    // its label and boxes don't line up with the columns below.
    boxes->addWidget(m_siteRow, 0, 0, 1, 4);

    edtCustCode = tnsReadOnly(this, u"edtCustCode"_s);
    edtCustCode->setFixedWidth(90);
    edtCustName = tnsReadOnly(this, u"edtCustName"_s);
    boxes->addWidget(new QLabel(u"거 래 처"_s, this), 1, 0);
    boxes->addWidget(edtCustCode, 1, 1);
    boxes->addWidget(edtCustName, 1, 2, 1, 2);

    dtpkDate = makeNamed<DatePicker>(this, u"dtpkDate"_s);
    dtpkDate->setDisplayFormat(u"yyyy.MM.dd"_s);
    // The whole date, points included, in both modes (the column is narrow in the first).
    dtpkDate->setMinimumWidth(dtpkDate->sizeHint().width());
    edtNo = tnsReadOnly(this, u"edtNo"_s);
    edtNo->setFixedWidth(60);
    edtMan = makeNamed<QLineEdit>(this, u"edtMan"_s);
    edtMan->setMaxLength(20);
    boxes->addWidget(new QLabel(u"계산서일자"_s, this), 2, 0);
    boxes->addWidget(dtpkDate, 2, 1);
    boxes->addWidget(new QLabel(u"번    호"_s, this), 2, 2);
    boxes->addWidget(edtNo, 2, 3);
    boxes->addWidget(new QLabel(u"담 당 자"_s, this), 3, 0);
    boxes->addWidget(edtMan, 3, 1, 1, 3);
    layout->addLayout(boxes);

    rgSanction = makeNamed<QGroupBox>(this, u"rgSanction"_s);
    rgSanction->setTitle(u"결제방식"_s);
    // The constructor installs the layout on the group box, so the pointer need not be kept.
    // showSanctionItems casts that layout to QGridLayout without a check, so it must be created
    // first and stay of this type.
    new QGridLayout(rgSanction);
    // Fills the box for the request held at this moment. takeHandOver calls the same method again
    // after storing its request, which replaces these buttons.
    showSanctionItems();
    layout->addWidget(rgSanction);

    auto *summary = new QHBoxLayout;
    edtSummary = makeNamed<QLineEdit>(this, u"edtSummary"_s);
    edtSummary->setMaxLength(40);   // tdname
    summary->addWidget(new QLabel(u"적    요"_s, this));
    summary->addWidget(edtSummary, 1);
    layout->addLayout(summary);

    auto *totals = new QWidget(this);
    auto *totalRow = new QHBoxLayout(totals);
    totalRow->setContentsMargins(0, 0, 0, 0);
    // The list holds the addresses of the member pointers, so the loop creates each box and stores
    // it in its member through *box.
    const QList<std::pair<QLineEdit **, std::pair<QString, QString>>> amounts = {
        {&edtKumk, {u"edtKumk"_s, u"공급가액"_s}},
        {&edtVat, {u"edtVat"_s, u"세    액"_s}},
        {&edtTkumk, {u"edtTkumk"_s, u"합계금액"_s}}};
    for (const auto &[box, names] : amounts) {
        *box = tnsReadOnly(totals, names.first);
        (*box)->setAlignment(Qt::AlignRight);
        totalRow->addWidget(new QLabel(names.second, totals));
        totalRow->addWidget(*box, 1);
    }
    // Disabling the container greys out the three amounts and their labels together.
    totals->setEnabled(false);
    layout->addWidget(totals);

    dbgFrom = makeNamed<DataGrid>(this, u"dbgFrom"_s);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The column is built ahead of the list because dateMask is set as a field afterwards, not
    // through the constructor.
    GridColumn date(u"mdate"_s, u"발행일자"_s, 80);
    date.dateMask = true;
    // The field names must match the column aliases of tnsPeriodSql, so a renamed alias has to be
    // changed here too. Extended selection gives the Ctrl and Shift choice that the tooltip of
    // AdvGlowButton3 describes.
    setupListGrid(dbgFrom,
                  {GridColumn(u"site_scode"_s, u"창고코드"_s, 70), date,
                   GridColumn(u"mno"_s, u"전표번호"_s, 60),
                   GridColumn(u"mkumk"_s, u"공급가액"_s, 90, right, u"###,###,###,##0"_s),
                   GridColumn(u"mvat"_s, u"세  액"_s, 80, right, u"###,###,###,##0"_s),
                   GridColumn(u"mtkumk"_s, u"합계금액"_s, 90, right, u"###,###,###,##0"_s),
                   GridColumn(u"gubn"_s, u"발행여부"_s, 60)},
                  &cdstList, ListSelection::Extended);
    // The grid is the only item with a stretch factor, so it takes the spare height when the
    // dialog grows.
    layout->addWidget(dbgFrom, 1);

    EllipsLabel2 = makeNamed<QLabel>(this, u"EllipsLabel2"_s);
    EllipsLabel2->setStyleSheet(u"color: maroon"_s);
    layout->addWidget(EllipsLabel2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    AdvGlowButton2 = makeNamed<QPushButton>(this, u"AdvGlowButton2"_s, u"전체전송"_s);
    AdvGlowButton3 = makeNamed<QPushButton>(this, u"AdvGlowButton3"_s, u"부분전송"_s);
    AdvGlowButton3->setToolTip(u"CTRL, SHIFT 를 이용하여 부분선택후 작업하십시오."_s);
    // This order sets the places from left to right: partial transfer, full transfer, close.
    for (QPushButton *b : {AdvGlowButton3, AdvGlowButton2, btnClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Only the width is fixed; the height can still change.
    setFixedWidth(640);
    installEnterAsTab(this);
}

void TfrmTnsTax::showSanctionItems()
{
    // Deleting a button also takes it out of the grid and the group box, so the new ones can start
    // again at column 0. The list must be cleared right after, as it would otherwise hold dangling
    // pointers.
    qDeleteAll(sanctionItems);
    sanctionItems.clear();
    auto *sanction = static_cast<QGridLayout *>(rgSanction->layout());
    // Receipts have four payment kinds and statements three, so an index means something different
    // on each side. Any slip kind other than 13 gets the statement items.
    const QStringList items =
        slipKind() == 13
            ? QStringList{u"1. 지  급"_s, u"2. 선급금"_s, u"3. 외상매입금"_s, u"4. 유보금"_s}
            : QStringList{u"5. 외상매출"_s, u"6. 수  금"_s, u"7. 선급금"_s};
    for (int i = 0; i < items.size(); ++i) {
        auto *item = new QRadioButton(items[i], rgSanction);
        item->setObjectName(u"rgSanction%1"_s.arg(i));
        sanction->addWidget(item, 0, i);
        sanctionItems.append(item);
    }
    // The default is credit on either side: index 2, "3. 외상매입금", for receipts and index 0, "5.
    // 외상매출", for statements. The indexes depend on the order of the lists above.
    sanctionItems[slipKind() == 13 ? 2 : 0]->setChecked(true);
}

void TfrmTnsTax::connectEvents()
{
    // Switching a pair emits toggled twice, once for the button going off and once for the one
    // going on. Reacting only to the latter runs pModeChange once per switch.
    for (QRadioButton *b : {rbNo, rbFromTo, rbChkScode1, rbChkScode})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                pModeChange();
        });
    // dateChanged is also emitted when code sets a different date, so setting both ends in turn
    // can run pModeChange twice, the first time with only one end updated.
    for (DatePicker *d : {dtpkFrom, dtpkTo})
        connect(d, &QDateEdit::dateChanged, this, &TfrmTnsTax::pModeChange);
    // The box is read-only, so its text changes through code alone. textChanged reports that,
    // whereas textEdited would stay silent.
    connect(edtCcode, &QLineEdit::textChanged, this, &TfrmTnsTax::pModeChange);
    connect(dtpkDate, &QDateEdit::dateChanged, this, &TfrmTnsTax::dtpkDateChange);
    connect(btnSiteHelp, &QPushButton::clicked, this, &TfrmTnsTax::siteLookup);
    // Closing this way ends the dialog with Rejected, which tells the opening window that it has
    // no new invoice to read.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmTnsTax::AdvGlowButton2Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmTnsTax::AdvGlowButton3Click);
}

}   // namespace korvo
