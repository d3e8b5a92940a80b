/*
 * Shows the A/S cases of a range of months, by date on one tab and by customer on the other. A
 * change of month, status or tab runs pLoadPage, which reads the visible tab alone. On the
 * customer tab the current customer leads to loadCustomerCases, and on both tabs the current case
 * leads to showMemos. The flag m_loading keeps the signals raised during a load from starting
 * further loads. FormCreate sets the months from the server date and does the first read.
 */
#include "aids/viwas.h"

#include "aids/aids_data.h"
#include "aids/monthgrid.h"
#include "app/core/appcontext.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "app/kit/listframe.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Padding gives a fixed "yyyymm" form: 2024 and 3 become "202403".
QString viwAsMonth(const SpinEdit *year, const SpinEdit *month)
{
    return QString::number(year->value()).rightJustified(4, u'0')
           + QString::number(month->value()).rightJustified(2, u'0');
}

// Hands the memo and the person label back through the reference parameters; both are children of
// the block, which deletes them. The suffix makes the object names, so "S1" gives lblS1 and
// memoS1.
QWidget *viwAsMemoBlock(QWidget *parent, const QString &caption, QPlainTextEdit *&memo,
                        QLabel *&person, const QString &suffix)
{
    auto *block = new QWidget(parent);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(caption, block));
    person = makeNamed<QLabel>(block, u"lbl"_s + suffix);
    head->addWidget(person, 1);
    memo = makeNamed<QPlainTextEdit>(block, u"memo"_s + suffix);
    memo->setReadOnly(true);
    layout->addLayout(head);
    layout->addWidget(memo, 1);
    return block;
}

}   // namespace

// The widgets must exist before connectEvents connects to them. Values set while building also
// start no read, as nothing is connected yet.
TfrmViwAs::TfrmViwAs(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmViwAs"_s, u"A/S 조회"_s), parent)
{
    adoptDataSets({{&cdstDate, u"cdstDate"_s},
                   {&cdstCust, u"cdstCust"_s},
                   {&cdstCustCases, u"cdstCustCases"_s}});
    buildUi();
    connectEvents();
    installEnterAsTab(this);
}

// The data sets are members and are destroyed before the base class deletes the child grids.
// Detaching first keeps the grids from pointing at data sets that are gone.
TfrmViwAs::~TfrmViwAs()
{
    for (DataGrid *grid : {dgrdDate, dgrdCustList, dgrdCustCases})
        grid->setDataSet(nullptr);
}

void TfrmViwAs::buildUi()
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"조회기간"_s, this));
    // The count taken before a picker is added is the index of its first item, here 1 after the
    // label at 0. The loop below hides that item, so addMonthPicker has to add its caption first.
    const int firstPicker = top->count();
    addMonthPicker(top, this, spedYY, spedMM);
    top->addWidget(new QLabel(u"~"_s, this));
    const int secondPicker = top->count();
    addMonthPicker(top, this, spedYY1, spedMM1);
    // One caption, "조회기간", for both pickers.
    for (int index : {firstPicker, secondPicker}) {
        if (QWidget *caption = top->itemAt(index)->widget())
            caption->hide();
    }
    // The second pair needs names of its own to be told apart from the first.
    spedYY1->setObjectName(u"spedYY1"_s);
    spedMM1->setObjectName(u"spedMM1"_s);
    rbAll = makeNamed<QRadioButton>(this, u"rbAll"_s, u"전체"_s);
    rbOpen = makeNamed<QRadioButton>(this, u"rbOpen"_s, u"미처리"_s);
    rbDone = makeNamed<QRadioButton>(this, u"rbDone"_s, u"처리완료"_s);
    rbAll->setChecked(true);
    top->addWidget(rbAll);
    top->addWidget(rbOpen);
    top->addWidget(rbDone);
    top->addStretch(1);
    auto *close = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    connect(close, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    top->addWidget(close);

    // pLoadPage and FormCreate know the pages by index, 0 for dates and 1 for customers, so the
    // order of the addTab calls matters.
    pc1 = makeNamed<QTabWidget>(this, u"pc1"_s);
    pc1->addTab(buildDatePage(), u"   일자별   "_s);
    pc1->addTab(buildCustomerPage(), u"   거래처별   "_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pc1, 1);
    resize(1000, 620);
}

QWidget *TfrmViwAs::buildDatePage()
{
    ts1 = makeNamed<QWidget>(this, u"ts1"_s);
    dgrdDate = makeNamed<DataGrid>(ts1, u"dgrdDate"_s);
    // The first text of each column is a field name that the result of asRangeSql must supply.
    setupListGrid(dgrdDate,
                  {{u"asdate"_s, u"일 자"_s, 75},
                   {u"asseq"_s, u"번호"_s, 35},
                   {u"guname"_s, u"구분"_s, 45},
                   {u"cname"_s, u"건설사명(업체)"_s, 120},
                   {u"asccode"_s, u"코드"_s, 40},
                   {u"sname"_s, u"현장명"_s, 120},
                   {u"ascman"_s, u"업체담당자"_s, 70},
                   {u"asctel"_s, u"연락처"_s, 90},
                   {u"aschp"_s, u"핸드폰"_s, 95},
                   {u"endname"_s, u"처리"_s, 35},
                   {u"asrela"_s, u"관련발주서"_s, 90}},
                  &cdstDate);
    auto *memos = new QHBoxLayout;
    memos->addWidget(viwAsMemoBlock(ts1, u"접수내용/담당자"_s, memoS1, lblMan1, u"S1"_s));
    memos->addWidget(viwAsMemoBlock(ts1, u"처리내용/담당자"_s, memoE1, lblEman1, u"E1"_s));
    auto *layout = new QVBoxLayout(ts1);
    layout->addWidget(dgrdDate, 3);
    layout->addLayout(memos, 1);
    return ts1;
}

// The customer list with its search and navigator stands on the left, the chosen customer's cases
// with their memos on the right. The right side is filled by loadCustomerCases.
QWidget *TfrmViwAs::buildCustomerPage()
{
    ts2 = makeNamed<QWidget>(this, u"ts2"_s);
    edtFind = makeNamed<QLineEdit>(ts2, u"edtFind"_s);
    dgrdCustList = makeNamed<DataGrid>(ts2, u"dgrdCustList"_s);
    setupListGrid(dgrdCustList, {{u"cname"_s, u"건설사(업체)"_s, 130}, {u"ccode"_s, u"코드"_s, 45}},
                  &cdstCust);
    auto *navigator = new DataNavigator(cdstCust, ts2);
    navigator->setObjectName(u"DBNavigator1"_s);
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(u"찾아보기"_s, ts2));
    find->addWidget(edtFind, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(find);
    left->addWidget(dgrdCustList, 1);
    left->addWidget(navigator);

    // Radio buttons exclude one another within the same parent. This pair belongs to ts2 and the
    // status buttons to the window, so choosing an order leaves the status alone.
    rbSite = makeNamed<QRadioButton>(ts2, u"rbSite"_s, u"현장순"_s);
    rbAsDate = makeNamed<QRadioButton>(ts2, u"rbAsDate"_s, u"접수일자순"_s);
    rbSite->setChecked(true);
    auto *order = new QHBoxLayout;
    order->addWidget(rbSite);
    order->addWidget(rbAsDate);
    order->addStretch(1);
    dgrdCustCases = makeNamed<DataGrid>(ts2, u"dgrdCustCases"_s);
    setupListGrid(dgrdCustCases,
                  {{u"sname"_s, u"현장명"_s, 120},
                   {u"asdate"_s, u"일 자"_s, 75},
                   {u"asseq"_s, u"번호"_s, 35},
                   {u"guname"_s, u"구분"_s, 45},
                   {u"ascman"_s, u"업체담당자"_s, 70},
                   {u"asctel"_s, u"연락처"_s, 90},
                   {u"aschp"_s, u"핸드폰"_s, 95},
                   {u"endname"_s, u"처리"_s, 35},
                   {u"asrela"_s, u"관련발주서"_s, 90}},
                  &cdstCustCases);
    auto *memos = new QHBoxLayout;
    memos->addWidget(viwAsMemoBlock(ts2, u"접수내용/담당자"_s, memoS2, lblMan2, u"S2"_s));
    memos->addWidget(viwAsMemoBlock(ts2, u"처리내용/담당자"_s, memoE2, lblEman2, u"E2"_s));
    auto *right = new QVBoxLayout;
    right->addLayout(order);
    right->addWidget(dgrdCustCases, 3);
    right->addLayout(memos, 1);

    auto *layout = new QHBoxLayout(ts2);
    layout->addLayout(left, 1);
    layout->addLayout(right, 3);
    return ts2;
}

void TfrmViwAs::connectEvents()
{
    // Captures nothing but this, so the connections below can hold copies of it after
    // connectEvents has returned.
    auto reload = [this] {
        if (!m_loading)
            pLoadPage();
    };
    for (SpinEdit *spin : {spedYY, spedMM, spedYY1, spedMM1})
        connect(spin, &QSpinBox::valueChanged, this, reload);
    // Switching fires toggled twice, for the button going off and the one going on; reacting to
    // the latter gives one read per switch.
    for (QRadioButton *rb : {rbAll, rbOpen, rbDone})
        connect(rb, &QRadioButton::toggled, this, [reload](bool on) {
            if (on)
                reload();
        });
    // A tab is read again when it comes to the front, since months or status may have changed
    // while the other one was showing.
    connect(pc1, &QTabWidget::currentChanged, this, reload);
    connect(&cdstDate, &ClientDataSet::afterScroll, this,
            [this] { showMemos(cdstDate, memoS1, lblMan1, memoE1, lblEman1); });
    // Opening, sorting and positioning cdstCust can scroll it several times. pLoadPage reads the
    // cases itself at the end, so those scrolls are skipped and the user's own moves get through.
    connect(&cdstCust, &ClientDataSet::afterScroll, this, [this] {
        if (!m_loading)
            loadCustomerCases();
    });
    connect(&cdstCustCases, &ClientDataSet::afterScroll, this,
            [this] { showMemos(cdstCustCases, memoS2, lblMan2, memoE2, lblEman2); });
    attachNearestSearch(edtFind, cdstCust, u"cname"_s);
    // Listening to rbSite is enough, as its going off means rbAsDate went on. The loaded rows are
    // reordered without another read; a data set not yet open gets its order in loadCustomerCases.
    connect(rbSite, &QRadioButton::toggled, this, [this](bool on) {
        if (cdstCustCases.isActive())
            cdstCustCases.setIndexFieldNames(on ? u"sname;asdate;asseq"_s
                                                : u"asdate;asseq;sname"_s);
    });
}

Result<void> TfrmViwAs::FormCreate()
{
    const QString today = m_ctx.signIn.gsServerDate;
    {
        // The four edits and the tab would each start a read when changed. The guard ends with
        // this block, leaving a single read by pLoadPage below. A server date of "20240307" sets
        // 2024 and 3 in both pickers.
        QScopedValueRollback guard(m_loading, true);
        for (SpinEdit *year : {spedYY, spedYY1})
            year->setValue(today.left(4).toInt());
        for (SpinEdit *month : {spedMM, spedMM1})
            month->setValue(today.mid(4, 2).toInt());
        pc1->setCurrentIndex(0);
    }
    // pLoadPage has already shown the message, so the failure is just passed on to the caller.
    if (!pLoadPage())
        return DbError::abort();
    return {};
}

QString TfrmViwAs::fromMonth() const
{
    return viwAsMonth(spedYY, spedMM);
}

QString TfrmViwAs::toMonth() const
{
    return viwAsMonth(spedYY1, spedMM1);
}

AsFilter TfrmViwAs::filter() const
{
    return rbOpen->isChecked()   ? AsFilter::Open
           : rbDone->isChecked() ? AsFilter::Done
                                 : AsFilter::All;
}

// Returns false only after showing an error. An unfinished year counts as success and leaves the
// loaded rows as they are: typing 2024 may pass through 2, 20 and 202.
bool TfrmViwAs::pLoadPage()
{
    // A year being typed (not four digits yet) reads nothing.
    if (spedYY->value() < 1000 || spedYY1->value() < 1000)
        return true;
    // Holds until the function returns, so it covers the call to loadCustomerCases too.
    QScopedValueRollback guard(m_loading, true);
    const SqlValues range = {{u"mid"_s, m_ctx.signIn.gsMemberId},
                             {u"from"_s, fromMonth()},
                             {u"to"_s, toMonth()}};
    if (pc1->currentIndex() == 0) {
        auto opened =
            openDataSet(cdstDate, m_host.sckiTotal(), u"dstpFind5"_s, asRangeSql(filter()), range);
        if (!opened.ok()) {
            showError(opened.error().message);
            return false;
        }
        cdstDate.first();
        // Called directly so that an empty result clears the memos as well, without relying on a
        // scroll signal.
        showMemos(cdstDate, memoS1, lblMan1, memoE1, lblEman1);
        return true;
    }
    // The customer list takes no status filter while the cases do, so a listed customer may have
    // no cases under the chosen status.
    auto opened =
        openDataSet(cdstCust, m_host.sckiTotal(), u"dstpFind1"_s, asRangeCustomersSql(), range);
    if (!opened.ok()) {
        showError(opened.error().message);
        return false;
    }
    // Sorting comes before first(), because the order decides which customer is current and so
    // whose cases are read next.
    cdstCust.setIndexFieldNames(u"cname"_s);
    cdstCust.first();
    return loadCustomerCases();
}

// Runs from pLoadPage and whenever the user moves to another customer. Without a current customer
// the query still runs, with an empty code, so the previous customer's cases do not stay in the
// grid.
bool TfrmViwAs::loadCustomerCases()
{
    const QString ccode = cdstCust.isActive() && !cdstCust.isEmpty()
                              ? cdstCust.fieldByName(u"ccode"_s).asString()
                              : QString();
    auto opened = openDataSet(cdstCustCases, m_host.sckiTotal(), u"dstpFind2"_s,
                              asRangeCustomerCasesSql(filter()),
                              {{u"mid"_s, m_ctx.signIn.gsMemberId},
                               {u"from"_s, fromMonth()},
                               {u"to"_s, toMonth()},
                               {u"ccode"_s, ccode}});
    if (!opened.ok()) {
        showError(opened.error().message);
        return false;
    }
    // Applied at each opening, so the rows follow the chosen order even if it was picked before
    // the data set was open.
    cdstCustCases.setIndexFieldNames(rbSite->isChecked() ? u"sname;asdate;asseq"_s
                                                         : u"asdate;asseq;sname"_s);
    cdstCustCases.first();
    showMemos(cdstCustCases, memoS2, lblMan2, memoE2, lblEman2);
    return true;
}

// Fills the memo blocks of either tab from the current row of the given data set. The persons come
// from the row itself, the two memo texts from separate reads by the case's key, so a move to
// another case costs two reads.
void TfrmViwAs::showMemos(ClientDataSet &cases, QPlainTextEdit *s, QLabel *man, QPlainTextEdit *e,
                          QLabel *eman)
{
    // Cleared before anything can return, so neither an empty list nor a failed read leaves the
    // texts of another case standing.
    s->clear();
    e->clear();
    man->clear();
    eman->clear();
    if (!cases.isActive() || cases.isEmpty())
        return;
    // Year, day and sequence number identify the case together; the list's query must deliver all
    // three fields.
    const AsKey key{cases.fieldByName(u"assyyyy"_s).asString(),
                    cases.fieldByName(u"assday"_s).asInteger(),
                    cases.fieldByName(u"asseq"_s).asInteger()};
    man->setText(cases.fieldByName(u"asman"_s).asString());
    eman->setText(cases.fieldByName(u"aseman"_s).asString());
    Connection &conn = m_host.SQLConnection();
    auto reception = asMemo(conn, m_ctx.signIn.gsMemberId, key, u"S"_s);
    auto process = asMemo(conn, m_ctx.signIn.gsMemberId, key, u"E"_s);
    // If either read fails, both memos stay empty while the persons remain shown. One message
    // appears, that of the reception memo when both failed.
    if (!reception.ok() || !process.ok()) {
        showError(!reception.ok() ? reception.error().message : process.error().message);
        return;
    }
    s->setPlainText(reception.value());
    e->setPlainText(process.value());
}

}   // namespace korvo
