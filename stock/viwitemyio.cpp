/*
 * Builds the yearly stock movement view on the shared stock pages and supplies what those pages
 * ask for: the query and the export name of a page. A change of the year box or a click on a
 * movement button ends in reload(). The SQL text and values come from stockYearQuery, and the
 * buttons themselves hold the chosen movement. One table ties button order, captions, export words
 * and movements together.
 */
#include "stock/viwitemyio.h"

#include "app/core/appcontext.h"
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QList<GridColumn> viwItemYIOColumns()
{
    const auto qty = [](const QString &field, const QString &caption) {
        return quantityColumn(field, caption, 62);
    };
    QList<GridColumn> c{GridColumn(u"stname"_s, u"명칭"_s, 160),
                        GridColumn(u"stsize"_s, u"규격"_s, 100),
                        GridColumn(u"stunit"_s, u"단위"_s, 40), qty(u"q0"_s, u"전년"_s)};
    // The field names must match the columns of stockYearQuery: month 3 gives field "q3" under
    // "3월", between q0 (earlier years) and q13 (total).
    for (int m = 1; m <= 12; ++m)
        c << qty(u"q"_s + QString::number(m), QString::number(m) + u"월"_s);
    c << qty(u"q13"_s, u"총계"_s);
    return c;
}

// The movements in button order, with the word that starts an export's name.
struct ViwItemYIOChoice
{
    // The word ends in an open parenthesis, which exportName closes after the year.
    const char16_t *name, *caption, *word;
    YearMovement movement;
};

// The row order is a rule: the constructor and movement() both pair row i with button rb(i+1), so
// a new row needs its place in both button arrays.
const ViwItemYIOChoice kViwItemYIOChoices[] = {
    {u"rb1", u"납품+반출+폐기+파손(出)", u"납품+반출+폐기+파손(", YearMovement::Out},
    {u"rb2", u"입고+반입(入)", u"입고+반입(", YearMovement::In},
    {u"rb3", u"입고", u"입고(", YearMovement::Receipts},
    {u"rb4", u"반입", u"반입(", YearMovement::ReturnsIn},
    {u"rb5", u"납품", u"납품(", YearMovement::Deliveries},
    {u"rb6", u"반출", u"반출(", YearMovement::ReturnsOut},
    {u"rb7", u"폐기+파손", u"폐기(", YearMovement::Losses}};

}   // namespace

TfrmViwItemYIO::TfrmViwItemYIO(AppContext &ctx, FormHost &host, QWidget *parent)
    : StockIoPages(ctx, host, FormSpec::mdi(u"frmViwItemYIO"_s, u"자재 입/출고(년도별)"_s), parent)
{
    // A year instead of a period.
    period()->hide();
    topBar()->insertWidget(0, new QLabel(u"조회년도"_s, this));
    spedYY = makeNamed<SpinEdit>(this, u"spedYY"_s, 0, 9999);
    spedYY->setFixedWidth(70);
    topBar()->insertWidget(1, spedYY);
    topBar()->insertWidget(2, new QLabel(u" 년"_s, this));
    auto *kind = makeNamed<QGroupBox>(this, u"grpKind"_s, u"작업구분"_s);
    auto *row = new QHBoxLayout(kind);
    QRadioButton **buttons[] = {&rb1, &rb2, &rb3, &rb4, &rb5, &rb6, &rb7};
    int i = 0;
    for (const ViwItemYIOChoice &c : kViwItemYIOChoices) {
        QRadioButton *b = makeNamed<QRadioButton>(kind, QString::fromUtf16(c.name),
                                                  QString::fromUtf16(c.caption));
        *buttons[i++] = b;
        row->addWidget(b);
        // clicked comes from the user only, so the setChecked below starts no query, and changing
        // buttons reloads once, not twice as toggled would.
        connect(b, &QRadioButton::clicked, this, &TfrmViwItemYIO::spedYYChange);
    }
    rb1->setChecked(true);
    topBar()->insertWidget(3, kind);
    const QList<GridColumn> columns = viwItemYIOColumns();
    buildPages(columns, columns, columns);
    connect(spedYY, &QSpinBox::textChanged, this, &TfrmViwItemYIO::spedYYChange);
    resize(1250, 680);
    installEnterAsTab(this);
}

Result<void> TfrmViwItemYIO::FormCreate()
{
    // Without the blocker, setting the year would fire textChanged and reload before
    // showFirstPage.
    const QSignalBlocker quiet(spedYY);
    spedYY->setValue(m_ctx.signIn.gsServerDate.left(4).toInt());
    showFirstPage();
    return {};
}

void TfrmViwItemYIO::spedYYChange()
{
    reload();
}

QString TfrmViwItemYIO::year() const
{
    // The text as typed, so a half-typed year such as "202" stays short and queryFor can turn it
    // down.
    return spedYY->cleanText().trimmed();
}

YearMovement TfrmViwItemYIO::movement() const
{
    const QRadioButton *buttons[] = {rb1, rb2, rb3, rb4, rb5, rb6, rb7};
    for (int i = 0; i < 7; ++i)
        if (buttons[i]->isChecked())
            return kViwItemYIOChoices[i].movement;
    return YearMovement::Out;
}

StockQuery TfrmViwItemYIO::queryFor(int page)
{
    // An empty query stands for "nothing to ask" while the year does not have four digits.
    if (year().size() != 4)
        return {};
    if (page == 1 && movement() == YearMovement::Losses) {
        showMessage(u"거래처별 조회에서는 폐기/파손을 조회할 수 없습니다."_s);
        return {};
    }
    return stockYearQuery(page, movement(), m_ctx.signIn.gsMemberId, year(),
                          page == 1   ? customerCode()
                          : page == 2 ? warehouseCode()
                                      : QString());
}

QString TfrmViwItemYIO::exportName(int page)
{
    QString word;
    // Button rb3, year 2024 and warehouse 01 on page 2 give "입고(2024년)창고별-01".
    for (const ViwItemYIOChoice &c : kViwItemYIOChoices)
        if (c.movement == movement())
            word = QString::fromUtf16(c.word);
    const QString base = word + year() + u"년)"_s;
    if (page == 1)
        return base + u"거래처별-"_s + customerCode();
    if (page == 2)
        return base + u"창고별-"_s + warehouseCode();
    return base + u"일자별"_s;
}

}   // namespace korvo
