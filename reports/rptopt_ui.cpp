// The widgets of the report output centre and their connections.
#include "reports/rptopt.h"
#include "reports/rptopt_sketch.h"

#include "platform/ui/buttonedit.h"
#include "platform/ui/named.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace korvo {

// Gives each button its position in items as its id, which is what lets itemIndex and setItemIndex
// work on plain positions. The first item is chosen from the start.
RptRadioGroup::RptRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent)
{
    buttons = new QButtonGroup(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        b->setObjectName(u"item%1"_s.arg(i));
        buttons->addButton(b, i);
        layout->addWidget(b);
    }
    layout->addStretch();
    setItemIndex(0);
}

// -1 when no button is checked, as in a group built without items.
int RptRadioGroup::itemIndex() const
{
    return buttons->checkedId();
}

// An index without a button is ignored and the old choice stays. Checking a button from code does
// not send idClicked, so the handlers of connectEvents do not run: the caller must itself bring
// gsNameCode or the visibility up to date.
void RptRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *b = buttons->button(index))
        b->setChecked(true);
}

namespace {

// setRange also pulls the starting value 0 into the range, so a box from 1 to 9999 starts at 1.
QSpinBox *rptSpin(QWidget *parent, const QString &name, int min, int max)
{
    auto *s = makeNamed<QSpinBox>(parent, name);
    s->setRange(min, max);
    s->setMinimumWidth(60);
    return s;
}

// Up and Down in a search box move its list.
class RptSearchKeys final : public QObject
{
public:
    // The filter belongs to its parent, the search box, and merely points to the list, so the list
    // must be there as long as keys arrive.
    RptSearchKeys(QListWidget *list, QObject *parent)
        : QObject(parent)
        , m_list(list)
    { }

protected:
    // A key that moved the list is swallowed, so the search box keeps its cursor and text. At
    // either end it is passed on: with three entries and row 2 current, Down finds 2 + 1 < 3
    // false. With nothing current, row is -1 and Down picks the first entry.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const int row = m_list->currentRow();
            if (key == Qt::Key_Up && row > 0) {
                m_list->setCurrentRow(row - 1);
                return true;
            }
            if (key == Qt::Key_Down && row + 1 < m_list->count()) {
                m_list->setCurrentRow(row + 1);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget *m_list;
};

// A press on the entry already chosen in a list (before the list handles it).
class RptPressOnChosen final : public QObject
{
public:
    // Parented to the list it watches, so it goes away together with the list its pointer refers
    // to.
    RptPressOnChosen(QListWidget *list, std::function<void()> pressed)
        : QObject(list)
        , m_list(list)
        , m_pressed(std::move(pressed))
    { }

protected:
    // Choosing the current entry again sends no currentRowChanged, so this filter reports it. It
    // sees the press before the list does, when currentRow is still the old one. A press on
    // another entry thus does not match and is left to the list's own signal.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            // The event comes from the viewport, whose coordinates are the ones itemAt expects. A
            // press on empty space gives null.
            const QListWidgetItem *item =
                m_list->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (item && m_list->row(item) == m_list->currentRow())
                m_pressed();
        }
        // The press is handed on in either case, so the list still selects and focuses as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget *m_list;
    std::function<void()> m_pressed;
};

QListWidget *rptList(QWidget *parent, const QString &name, const QString &title)
{
    auto *list = makeNamed<QListWidget>(parent, name);
    list->setToolTip(title);
    // With this policy a right click sends customContextMenuRequested, which connectEvents answers
    // with the shared menu.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setSpacing(1);
    return list;
}

}   // namespace

// Creates the widgets and fills the member pointers, and must run before connectEvents, which uses
// them unchecked. Signals sent while the tabs and boxes are being set up reach no handler yet.
// Starting states set here are therefore plain widget states without any follow-up.
void TfrmRptOpt::buildUi()
{
    // The size is fixed, and the search panel relies on it: its place is given in window pixels.
    setFixedSize(800, 520);
    QFont f = font();
    // The families are tried in this order, the later ones standing in where the first is not
    // installed.
    f.setFamilies({u"굴림체"_s, u"NanumGothicCoding"_s, u"NanumGothic"_s});
    setFont(f);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *body = new QHBoxLayout;
    root->addLayout(body, 1);

    // left column
    auto *left = makeNamed<QWidget>(this, u"pnlLeft"_s);
    left->setFixedWidth(230);
    auto *leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    pgeForms = makeNamed<QTabWidget>(left, u"pgeForms"_s);
    const QString names[2] = {u"tabForms1"_s, u"tabForms2"_s};
    const QString captions[2] = {u"  사용양식  "_s, u"  미사용양식  "_s};
    // Page 0 holds the forms in use and page 1 those not in use. Both are built alike, each with
    // its own search box and list, and stored in the member pair at the end of the loop.
    for (int page = 0; page < 2; ++page) {
        auto *tab = makeNamed<QWidget>(pgeForms, names[page]);
        auto *box = new QVBoxLayout(tab);
        box->setContentsMargins(2, 2, 2, 2);
        QLineEdit *search = makeNamed<QLineEdit>(tab, page ? u"edtSearch2"_s : u"edtSearch1"_s);
        QListWidget *list =
            rptList(tab, page ? u"dgrdRptInfo2x"_s : u"dgrdRptInfo2"_s, u"양식이름"_s);
        auto *title = new QLabel(u"양식이름"_s, tab);
        search->installEventFilter(new RptSearchKeys(list, search));
        box->addWidget(search);
        box->addWidget(title);
        box->addWidget(list, 1);
        pgeForms->addTab(tab, captions[page]);
        (page ? edtSearch2 : edtSearch1) = search;
        (page ? dgrdRptInfo2x : dgrdRptInfo2) = list;
    }
    leftBox->addWidget(pgeForms, 1);
    auto *categories = new QGridLayout;
    const QString categoryNames[5] = {u"기초"_s, u"매출"_s, u"매입"_s, u"수불"_s, u"계산서"_s};
    for (int i = 0; i < 5; ++i) {
        chkForm[i] = makeNamed<QCheckBox>(left, u"chkForm%1"_s.arg(i + 1), categoryNames[i]);
        chkForm[i]->setChecked(true);
        // Five boxes in rows of three fill row 0 and the first two places of row 1. The invert
        // button takes the place left over at row 1, column 2.
        categories->addWidget(chkForm[i], i / 3, i % 3);
    }
    spninvert = makeNamed<QPushButton>(left, u"spninvert"_s, u"INVERT"_s);
    categories->addWidget(spninvert, 1, 2);
    leftBox->addLayout(categories);
    body->addWidget(left);

    pmnuRptOpt = makeNamed<QMenu>(this, u"pmnuRptOpt"_s);
    // Only a first caption: it is set anew each time the menu opens.
    N2 = pmnuRptOpt->addAction(u"미사용"_s);
    N2->setObjectName(u"N2"_s);

    // right part
    auto *right = makeNamed<QWidget>(this, u"pnlRight"_s);
    auto *rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    dedtTitle = makeNamed<QLineEdit>(right, u"dedtTitle"_s);
    QFont bold = dedtTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    dedtTitle->setFont(bold);
    dedtTitle->setMaxLength(60);
    rightBox->addWidget(dedtTitle);
    pgePrint = makeNamed<QTabWidget>(right, u"pgePrint"_s);
    rightBox->addWidget(pgePrint, 1);
    body->addWidget(right, 1);

    auto *tab1 = makeNamed<QWidget>(pgePrint, u"tabPrint1"_s);
    auto *tab1Box = new QHBoxLayout(tab1);
    tab1Box->setContentsMargins(2, 2, 2, 2);
    auto *listsBox = new QVBoxLayout;
    listsBox->addWidget(new QLabel(u"세부양식"_s, tab1));
    dgrdRptInfo3 = rptList(tab1, u"dgrdRptInfo3"_s, u"세부양식"_s);
    listsBox->addWidget(dgrdRptInfo3, 1);
    listsBox->addWidget(new QLabel(u"합계종류"_s, tab1));
    dgrdRptInfo4 = rptList(tab1, u"dgrdRptInfo4"_s, u"합계종류"_s);
    listsBox->addWidget(dgrdRptInfo4, 1);
    grpButtons = makeNamed<QGroupBox>(tab1, u"grpButtons"_s);
    grpButtons->setToolTip(u"선택사항을 축소 선택하시면 출력소요시간을 줄일수 있습니다."_s);
    auto *buttons = new QGridLayout(grpButtons);
    // The four buttons stand in the order of rptFilterFlags, which is also the order of the
    // numbers 1 to 4 that connectEvents passes to filterButton.
    sbtnSite = makeNamed<QPushButton>(grpButtons, u"sbtnSite"_s, u"창고"_s);
    sbtnCustomer = makeNamed<QPushButton>(grpButtons, u"sbtnCustomer"_s, u"거래처"_s);
    sbtnItem = makeNamed<QPushButton>(grpButtons, u"sbtnItem"_s, u"자재구분"_s);
    sbtnStitem = makeNamed<QPushButton>(grpButtons, u"sbtnStitem"_s, u"취급자재"_s);
    buttons->addWidget(sbtnSite, 0, 0);
    buttons->addWidget(sbtnCustomer, 0, 1);
    buttons->addWidget(sbtnItem, 1, 0);
    buttons->addWidget(sbtnStitem, 1, 1);
    listsBox->addWidget(grpButtons);
    tab1Box->addLayout(listsBox, 1);

    auto *optionsBox = new QVBoxLayout;
    grpTerm1 = makeNamed<QGroupBox>(tab1, u"grpTerm1"_s, u" 작업기간 "_s);
    auto *term = new QGridLayout(grpTerm1);
    term->setHorizontalSpacing(2);
    // Named in the order of RptPeriod::Box, so an index here is also the box number there.
    const QString boxNames[8] = {u"spnFromYYYY1"_s, u"spnFromMM1"_s, u"spnFromDD1"_s,
                                 u"spnFromNo1"_s,   u"spnToYYYY1"_s, u"spnToMM1"_s,
                                 u"spnToDD1"_s,     u"spnToNo1"_s};
    const int mins[4] = {1900, 1, 1, 1};
    // The limits keep years at four digits and numbers within four, so the padded period keys have
    // equal lengths and can be compared as text. A day may reach 31 in any month here; the cut to
    // the month's length is the work of pCheckPeriod.
    const int maxs[4] = {3000, 12, 31, 9999};
    const QString units[4] = {u" 년"_s, u" 월"_s, u" 일"_s, u"번"_s};
    // i % 4 picks the unit and i / 4 the row, from above to. Box 6, for example, is spnToDD1: unit
    // 2, so 1 to 31 with " 일", in row 1, column 2.
    for (int i = 0; i < 8; ++i) {
        spnPeriod[i] = rptSpin(grpTerm1, boxNames[i], mins[i % 4], maxs[i % 4]);
        spnPeriod[i]->setSuffix(units[i % 4]);
        // Replaces the general minimum of rptSpin, since year and number need more room than month
        // and day.
        spnPeriod[i]->setMinimumWidth(i % 4 == 0 ? 78 : i % 4 == 3 ? 72 : 56);
        term->addWidget(spnPeriod[i], i / 4, i % 4);
    }
    lblFrom1 = makeNamed<QLabel>(grpTerm1, u"lblFrom1"_s, u"부터"_s);
    lblTo1 = makeNamed<QLabel>(grpTerm1, u"lblTo1"_s, u"까지"_s);
    term->addWidget(lblFrom1, 0, 4);
    term->addWidget(lblTo1, 1, 4);
    optionsBox->addWidget(grpTerm1);

    // The group is taken by reference to the member pointer, so the call fills the member itself.
    // The new group is added below the earlier ones.
    auto radio = [&](RptRadioGroup *&group, const QString &name, const QString &caption,
                     const QStringList &items) {
        group = new RptRadioGroup(caption, items, tab1);
        group->setObjectName(name);
        optionsBox->addWidget(group);
    };
    // The order of the items in these groups is part of their meaning, as other code reads bare
    // indexes. Index 0 is "미출력" for rgrpKumk0 but "출력" for rgrpTaxgubn1 and rgrpSup1, so swapping
    // two captions would turn a choice round.
    radio(rgrpNameCode, u"rgrpNameCode"_s, u"출력기준 "_s, {u"명칭순"_s, u"코드순"_s});
    radio(rgrpKumk0, u"rgrpKumk0"_s, u"0 일때"_s, {u"미출력"_s, u"출력"_s});
    radio(rgrpItem, u"rgrpItem"_s, u"자재선택"_s, {u"전체"_s, u"선택자재"_s});
    radio(rgrpTaxgubn, u"rgrpTaxgubn"_s, u"세금계산서 구분"_s, {u"매출"_s, u"매입"_s});
    radio(rgrpTaxgubn1, u"rgrpTaxgubn1"_s, u"비고에 현장명 출력"_s, {u"출력"_s, u"미출력"_s});
    radio(rgrpSup, u"rgrpSup"_s, u"연결 거래명세서 양식"_s, {u"A4"_s, u"A4 1/2"_s});
    radio(rgrpSup1, u"rgrpSup1"_s, u"연결 거래명세서 출력"_s, {u"출력"_s, u"미출력"_s});
    // The one group with three items; its index is handed on unchanged as zeroBalance, 0 to 2.
    radio(rgrpadj, u"rgrpadj"_s, u"미지급액 0 일 때"_s, {u"미출력"_s, u"출력"_s, u"당월결제"_s});
    radio(rgrpgubn2, u"rgrpgubn2"_s, u"거래명세서 구분"_s, {u"공급받는자용"_s, u"공급자용"_s});
    radio(rgrpSupGubn, u"rgrpSupGubn"_s, u"출력순서"_s, {u"자재우선"_s, u"날짜우선"_s});
    rgrpSup->setToolTip(u"계산서에 연결된 남품전표를 이어서 출력합니다."_s);
    rgrpSup1->setToolTip(rgrpSup->toolTip());
    // Hidden groups take no room in the layout, so the shown ones close up at the top and the
    // stretch takes the rest.
    optionsBox->addStretch();
    tab1Box->addLayout(optionsBox, 1);
    pgePrint->addTab(tab1, u"  양식종류/작업옵션  "_s);
    pgePrint->addTab(buildOptionsPage(), u"  확장옵션  "_s);

    // bottom bar
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    tbtnExcel = makeNamed<QPushButton>(this, u"tbtnExcel"_s, u"엑셀저장"_s);
    tbtnPreview = makeNamed<QPushButton>(this, u"tbtnPreview"_s, u"미리보기"_s);
    tbtnPrint = makeNamed<QPushButton>(this, u"tbtnPrint"_s, u"출  력"_s);
    tbtnExit = makeNamed<QPushButton>(this, u"tbtnExit"_s, u"작업종료"_s);
    for (QPushButton *b : {tbtnExcel, tbtnPreview, tbtnPrint, tbtnExit}) {
        b->setMinimumWidth(90);
        bar->addWidget(b);
    }
    // Starts hidden, as only some reports offer the export; its visibility is one of the flags in
    // RptVisibility.
    tbtnExcel->hide();
    root->addLayout(bar);

    // the material search panel, over the window while it is shown
    pnlSel = makeNamed<QFrame>(this, u"pnlSel"_s);
    pnlSel->setFrameShape(QFrame::Panel);
    pnlSel->setFrameShadow(QFrame::Raised);
    // The panel lies over other widgets outside the layout, and without a filled background they
    // would show through.
    pnlSel->setAutoFillBackground(true);
    auto *sel = new QGridLayout(pnlSel);
    auto *selTitle = new QLabel(u"취급자재 범위지정"_s, pnlSel);
    QFont selFont = selTitle->font();
    selFont.setBold(true);
    selTitle->setFont(selFont);
    sel->addWidget(selTitle, 0, 0, 1, 2);
    auto *selClose = makeNamed<QPushButton>(pnlSel, u"btnSelClose"_s, u"X"_s);
    selClose->setFixedWidth(24);
    selClose->setToolTip(u"닫기"_s);
    sel->addWidget(selClose, 0, 2, Qt::AlignRight);
    // Connected here and not in connectEvents because this button is kept in no member.
    connect(selClose, &QPushButton::clicked, this, [this] { hideSearchPanel(); });
    sel->addWidget(new QLabel(u"※ 예 : 철, 각형맨홀.., 공백 -> 전체"_s, pnlSel), 1, 0, 1, 3);
    sel->addWidget(new QLabel(u"검색"_s, pnlSel), 2, 0);
    edtSearch = makeNamed<QLineEdit>(pnlSel, u"edtSearch"_s);
    sel->addWidget(edtSearch, 2, 1, 1, 2);
    // showSearchPanel replaces this caption by the one for the mode, and runFromPanel reads it
    // back.
    AdvGlowButton5 = makeNamed<QPushButton>(pnlSel, u"AdvGlowButton5"_s, u"미리보기"_s);
    AdvGlowButton6 = makeNamed<QPushButton>(pnlSel, u"AdvGlowButton6"_s, u"종  료"_s);
    sel->addWidget(AdvGlowButton5, 3, 1);
    sel->addWidget(AdvGlowButton6, 3, 2);
    // The x of 233 is about the right edge of the left column, which is the margin of 4 plus its
    // width of 230. showSearchPanel moves the panel to the same spot.
    pnlSel->setGeometry(233, 200, 340, 130);
    pnlSel->hide();

    // Stays hidden: it is the work table that exportDeliveryLines fills, exports and empties.
    m_excelGrid = makeNamed<QTableWidget>(this, u"grdExcel"_s);
    m_excelGrid->hide();
}

// Builds the second page and returns it for buildUi to add as a tab. Like buildUi it sets starting
// states and connects nothing.
QWidget *TfrmRptOpt::buildOptionsPage()
{
    auto *page = makeNamed<QWidget>(pgePrint, u"tabPrint2"_s);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);

    auto *lines = makeNamed<QTabWidget>(page, u"pgeSign"_s);
    for (int line = 0; line < 2; ++line) {
        auto *tab = makeNamed<QWidget>(lines, u"tabSign%1"_s.arg(line + 1));
        auto *box = new QGridLayout(tab);
        box->setContentsMargins(2, 2, 2, 2);
        dedtSignCode[line] = makeNamed<ButtonEdit>(tab, u"dedtSignCode%1"_s.arg(line + 1));
        dedtSignCode[line]->setMaxLength(3);
        dedtSignCode[line]->setFixedWidth(70);
        lblSignName[line] = makeNamed<QLabel>(tab, u"lblSignName%1"_s.arg(line + 1));
        SpeedButton[line] =
            makeNamed<QPushButton>(tab, u"SpeedButton%1"_s.arg(line + 1), u"clear"_s);
        SpeedButton[line]->setToolTip(u"결재선삭제"_s);
        box->addWidget(dedtSignCode[line], 0, 0, 1, 2);
        box->addWidget(lblSignName[line], 0, 2, 1, 5);
        box->addWidget(SpeedButton[line], 0, 7, 1, 2);
        box->addWidget(new QLabel(u"결\n재"_s, tab), 1, 0);
        for (int i = 0; i < 8; ++i) {
            QLabel *name = makeNamed<QLabel>(tab, u"stxtSign%1%2"_s.arg(line + 1).arg(i + 1));
            name->setFrameShape(QFrame::Box);
            name->setAlignment(Qt::AlignCenter);
            name->setMinimumSize(44, 24);
            stxtSign[line][i] = name;
            box->addWidget(name, 1, i + 1);
        }
        lines->addTab(tab, line ? u"  결재선2  "_s : u"  결재선1  "_s);
    }
    grid->addWidget(lines, 0, 0, 1, 4);
    chkSignOne = makeNamed<QCheckBox>(page, u"chkSignOne"_s, u"첫 장만 결재선 표시"_s);
    grid->addWidget(chkSignOne, 1, 0, 1, 2);

    auto *range = makeNamed<QGroupBox>(page, u"grpPrintRange"_s, u"인쇄범위"_s);
    auto *rangeBox = new QGridLayout(range);
    rdPrintAll = makeNamed<QRadioButton>(range, u"rdPrintAll"_s, u"전체"_s);
    rdPrintSel = makeNamed<QRadioButton>(range, u"rdPrintSel"_s, u"선택"_s);
    rdPrintAll->setChecked(true);
    spnFromPrt = rptSpin(range, u"spnFromPrt"_s, 1, 9999);
    spnToPrt = rptSpin(range, u"spnToPrt"_s, 1, 9999);
    // Matches "전체" being checked above. The two page boxes mean something only with "선택", so the
    // check and these states have to be changed together.
    spnFromPrt->setEnabled(false);
    spnToPrt->setEnabled(false);
    spnCount = rptSpin(range, u"spnCount"_s, 1, 9999);
    rangeBox->addWidget(rdPrintAll, 0, 0);
    rangeBox->addWidget(rdPrintSel, 0, 1);
    rangeBox->addWidget(spnFromPrt, 1, 0);
    rangeBox->addWidget(new QLabel(u"쪽부터"_s, range), 1, 1);
    rangeBox->addWidget(spnToPrt, 1, 2);
    rangeBox->addWidget(new QLabel(u"쪽까지"_s, range), 1, 3);
    rangeBox->addWidget(new QLabel(u"인쇄 매수"_s, range), 2, 0);
    rangeBox->addWidget(spnCount, 2, 1);
    rangeBox->addWidget(new QLabel(u"매"_s, range), 2, 2);
    grid->addWidget(range, 2, 0, 2, 2);

    auto *margins = makeNamed<QGroupBox>(page, u"grpMargin"_s, u"여백(mm)"_s);
    auto *marginBox = new QHBoxLayout(margins);
    marginBox->setContentsMargins(6, 2, 6, 2);
    // The same 0 to 50 that rptClampMargin keeps, so a clamped value always fits its box.
    spnMarginT = rptSpin(margins, u"spnMarginT"_s, 0, 50);
    spnMarginB = rptSpin(margins, u"spnMarginB"_s, 0, 50);
    spnMarginL = rptSpin(margins, u"spnMarginL"_s, 0, 50);
    const std::pair<QString, QSpinBox *> marginRows[] = {{u"위"_s, spnMarginT},
                                                         {u"아래"_s, spnMarginB},
                                                         {u"왼쪽"_s, spnMarginL}};
    for (const auto &[caption, box] : marginRows) {
        box->setMinimumWidth(50);
        marginBox->addWidget(new QLabel(caption, margins));
        marginBox->addWidget(box);
    }
    grid->addWidget(margins, 4, 0, 1, 2);

    auto *texts = new QGridLayout;
    dedtISO = makeNamed<QLineEdit>(page, u"dedtISO"_s);
    dedtISO->setMaxLength(60);
    dedtPaper = makeNamed<QLineEdit>(page, u"dedtPaper"_s);
    dedtPaper->setMaxLength(30);
    edtElogo = makeNamed<ButtonEdit>(page, u"edtElogo"_s);
    chkElogo = makeNamed<QCheckBox>(page, u"chkElogo"_s);
    chkElogo->setChecked(true);
    imgElogo = makeNamed<QLabel>(page, u"imgElogo"_s);
    imgElogo->setFixedSize(48, 26);
    imgElogo->setFrameShape(QFrame::Box);
    // The picture is stretched to the 48 by 26 label, whatever its own proportions.
    imgElogo->setScaledContents(true);
    texts->addWidget(new QLabel(u"ISO"_s, page), 0, 0);
    texts->addWidget(dedtISO, 0, 1, 1, 3);
    texts->addWidget(new QLabel(u"용지"_s, page), 1, 0);
    texts->addWidget(dedtPaper, 1, 1, 1, 3);
    texts->addWidget(new QLabel(u"로고"_s, page), 2, 0);
    texts->addWidget(edtElogo, 2, 1);
    texts->addWidget(chkElogo, 2, 2);
    texts->addWidget(imgElogo, 2, 3);
    grid->addLayout(texts, 5, 0, 1, 2);

    // the page sketch with its switches: approvals on top, print date and page number, footer
    auto *sketchBox = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    chkSign1 = makeNamed<QCheckBox>(page, u"chkSign1"_s, u"결재선1"_s);
    chkSign2 = makeNamed<QCheckBox>(page, u"chkSign2"_s, u"결재선2"_s);
    chkSign1->setChecked(true);
    chkSign2->setChecked(true);
    top->addWidget(chkSign1);
    top->addWidget(chkSign2);
    sketchBox->addLayout(top);
    auto *dates = new QHBoxLayout;
    chkPrintDate = makeNamed<QCheckBox>(page, u"chkPrintDate"_s, u"출력일자"_s);
    chkPrintDate->setChecked(true);
    medtPrintDate = makeNamed<QLineEdit>(page, u"medtPrintDate"_s);
    // In the mask a 0 allows a digit and a 9 demands one, so month and day need just their first
    // digit. The "_" marks an empty place. text() leaves out the blanks but keeps the dots, so an
    // empty box reads ".." and not "".
    medtPrintDate->setInputMask(u"0000.90.90;_"_s);
    medtPrintDate->setFixedWidth(90);
    chkPageNo = makeNamed<QCheckBox>(page, u"chkPageNo"_s, u"쪽 번호"_s);
    chkPageNo->setChecked(true);
    dates->addWidget(chkPrintDate);
    dates->addWidget(medtPrintDate);
    dates->addWidget(chkPageNo);
    sketchBox->addLayout(dates);
    pnlReport = new RptPageSketch(page);
    pnlReport->setObjectName(u"pnlReport"_s);
    sketchBox->addWidget(pnlReport, 1);
    auto *foot = new QHBoxLayout;
    // L, C and R are the footer places 0, 1 and 2 of RptFooterItems.
    const QString placeNames[3] = {u"L"_s, u"C"_s, u"R"_s};
    for (int place = 0; place < 3; ++place) {
        chkIso[place] = makeNamed<QCheckBox>(page, u"chkIso"_s + placeNames[place]);
        chkIso[place]->setChecked(true);
        cmbIso[place] = makeNamed<QComboBox>(page, u"cmbIso"_s + placeNames[place]);
        // The entries stand in the order of the item numbers, so a combo's index is the item shown
        // at that place.
        cmbIso[place]->addItems({u"ISO"_s, u"회사"_s, u"용지"_s});
        // Place and item start out equal, which gives three different items, the state that
        // rptFooterChoose preserves by swapping.
        cmbIso[place]->setCurrentIndex(place);
        foot->addWidget(chkIso[place]);
        foot->addWidget(cmbIso[place], 1);
    }
    sketchBox->addLayout(foot);
    // Spans the five rows beside the check box, print range, margins and texts, so the sketch gets
    // the full height next to them.
    grid->addLayout(sketchBox, 1, 2, 5, 2);
    grid->setRowStretch(5, 1);
    return page;
}

// Ties the widgets to their handlers once buildUi has made them. It must run a single time, as a
// second call would connect the lambdas again and run each handler twice. The clicked and
// idClicked signals come from the user alone, whereas the row, tab and value signals also follow
// changes made by code.
void TfrmRptOpt::connectEvents()
{
    for (QCheckBox *box : chkForm)
        connect(box, &QCheckBox::clicked, this, [this] { categoryClick(); });
    connect(spninvert, &QPushButton::clicked, this, [this] { spninvertClick(); });
    connect(pgeForms, &QTabWidget::currentChanged, this, [this] { pgeFormsChange(); });
    for (QListWidget *list : {dgrdRptInfo2, dgrdRptInfo2x}) {
        // Both lists share one handler, which gets no hint of the sender and has to find the
        // current list itself.
        connect(list, &QListWidget::currentRowChanged, this, [this] { groupChange(); });
    }
    for (QLineEdit *search : {edtSearch1, edtSearch2}) {
        // Jumps to the first entry that begins with the typed text, with case taken into account.
        // An empty text or one without a match leaves the current entry alone. A jump to another
        // entry sends currentRowChanged and so has the same effect as choosing it by hand.
        connect(search, &QLineEdit::textChanged, this, [this, search](const QString &text) {
            QListWidget *list = search == edtSearch1 ? dgrdRptInfo2 : dgrdRptInfo2x;
            if (text.isEmpty())
                return;
            for (int i = 0; i < list->count(); ++i) {
                if (list->item(i)->text().startsWith(text, Qt::CaseSensitive)) {
                    list->setCurrentRow(i);
                    return;
                }
            }
        });
    }
    connect(dgrdRptInfo3, &QListWidget::currentRowChanged, this, [this] { subReportChange(); });
    // The total kinds are left out: pressing the chosen one again does nothing further.
    for (QListWidget *list : {dgrdRptInfo2, dgrdRptInfo2x, dgrdRptInfo3}) {
        // Installed on the viewport because that is the widget which receives a list's mouse
        // presses.
        list->viewport()->installEventFilter(
            new RptPressOnChosen(list, [this, list] { chooseAgain(list); }));
    }
    connect(dgrdRptInfo4, &QListWidget::currentRowChanged, this, [this] { totalKindChange(); });
    for (QListWidget *list : {dgrdRptInfo2, dgrdRptInfo2x, dgrdRptInfo3, dgrdRptInfo4}) {
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint &at) {
            // One menu serves the four lists, so its wording follows the list flag when it opens:
            // "미사용" while the flag is "0", otherwise "사  용".
            N2->setText(m_listFlag == u"0" ? u"미사용"_s : u"사  용"_s);
            // The position is given in viewport coordinates, so it has to be mapped through the
            // viewport and not through the list.
            pmnuRptOpt->popup(list->viewport()->mapToGlobal(at));
        });
    }
    // Acts on the current group whichever of the four lists opened the menu, since no list is
    // passed on.
    connect(N2, &QAction::triggered, this, [this] { moveCurrentGroup(); });
    for (int box = 0; box < 8; ++box) {
        // Also sent when code sets a value, so filling the boxes calls periodChange for each one
        // that changes. The handler must cope with a period that is only half filled in.
        connect(spnPeriod[box], &QSpinBox::valueChanged, this, [this, box] { periodChange(box); });
    }
    // Stores "0" for "명칭순" and "1" for "코드순", which reportCentreChoices compares with "0".
    connect(rgrpNameCode->buttons, &QButtonGroup::idClicked, this,
            [this](int id) { gsNameCode = QString::number(id); });
    // These three are the groups in RptRadios, the ones whose choice decides which other groups
    // show. A further group that affects visibility has to be added here as well.
    for (RptRadioGroup *g : {rgrpTaxgubn, rgrpSup1, rgrpSup}) {
        connect(g->buttons, &QButtonGroup::idClicked, this, [this] { setVisibility(); });
    }
    // Comes on Enter or when the title loses the focus. runReport and exportDeliveryLines store
    // the boxes themselves and do not depend on it.
    connect(dedtTitle, &QLineEdit::editingFinished, this, [this] { storeBoundBoxes(); });
    connect(sbtnSite, &QPushButton::clicked, this, [this] { filterButton(1); });
    connect(sbtnCustomer, &QPushButton::clicked, this, [this] { filterButton(2); });
    connect(sbtnItem, &QPushButton::clicked, this, [this] { filterButton(3); });
    connect(sbtnStitem, &QPushButton::clicked, this, [this] { filterButton(4); });
    // Mode 0 is the preview and 1 the print, the values runReport and the panel work with.
    connect(tbtnPreview, &QPushButton::clicked, this, [this] { runButton(0); });
    connect(tbtnPrint, &QPushButton::clicked, this, [this] { runButton(1); });
    connect(tbtnExcel, &QPushButton::clicked, this, [this] { exportDeliveryLines(); });
    connect(tbtnExit, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    // Passes no mode, so the default of runFromPanel applies.
    connect(AdvGlowButton5, &QPushButton::clicked, this, [this] { runFromPanel(); });
    connect(AdvGlowButton6, &QPushButton::clicked, this, [this] { hideSearchPanel(); });
    connectOptionEvents();
}

}   // namespace korvo
