// The cross table's query, its columns and the start of the price change.
#include "master/inpcustupr1.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/kit/formopen.h"
#include "master/custuprshared.h"
#include "master/pricescale.h"
#include "master/updcupr.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/busyindicator.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kViewPriceFormat = u"###,###,###,##0"_s;
const QColor kChosen(Qt::yellow);
const QColor kOther(Qt::white);

}   // namespace

// The box counts from 0 and the price columns from 1, so index 2 gives 3 (upr3). An empty box has
// index -1, which gives 0 and is raised to 1; a ninth name or later is held at 8.
int TfrmInpCustupr1::memberPrice() const
{
    return std::clamp(cmbUpr->currentIndex() + 1, 1, 8);
}

// The result is put into the SQL text as a column name, so it must come from these fixed names and
// not from input. 납품단가 is the fallback when neither other button is checked.
QString TfrmInpCustupr1::customerPriceColumn() const
{
    if (rbtnOupr->isChecked())
        return u"cuupr3"_s;
    if (rbtnWupr->isChecked())
        return u"cuupr4"_s;
    return u"cuupr7"_s;
}

// Rebuilds the whole column set: three material columns, the selected member price, then one
// column per kept customer. The field names must match the aliases in btnQueryClick: customer
// index i reads cupr(i+1), so index 0 is cupr1.
void TfrmInpCustupr1::buildColumns()
{
    QList<GridColumn> columns{GridColumn(u"stname"_s, u"자재명칭"_s, 200),
                              GridColumn(u"stsize"_s, u"규격"_s, 170),
                              GridColumn(u"stunit"_s, u"단위"_s, 40)};
    const int k = memberPrice();
    columns.append(GridColumn(u"upr"_s + QString::number(k), cmbUpr->currentText(), 70,
                              Qt::AlignRight | Qt::AlignVCenter, kViewPriceFormat));
    for (int i = 0; i < m_customers.size(); ++i) {
        GridColumn c(u"cupr"_s + QString::number(i + 1), m_customers.at(i).name, 70,
                     Qt::AlignRight | Qt::AlignVCenter, kViewPriceFormat);
        // With m_chosen at -1 no column is yellow.
        c.color = i == m_chosen ? kChosen : kOther;
        columns.append(c);
    }
    for (GridColumn &c : columns)
        c.readOnly = true;
    grdCustupr->setColumns(columns);
}

// The open list already carries upr1 to upr8, so another member price needs new columns but no new
// query. The check skips calls made before FormCreate attaches the data set.
void TfrmInpCustupr1::showMemberPrice()
{
    if (grdCustupr->dataSet())
        buildColumns();
}

void TfrmInpCustupr1::chooseCustomer(int index)
{
    // The test for the same index also ends a loop: restoring the current cell below can signal
    // gridCurrentChanged, which calls back here with the index just stored. For that reason
    // m_chosen is set before the cell is restored.
    if (index < 0 || index >= m_customers.size() || index == m_chosen)
        return;
    m_chosen = index;
    const QModelIndex current = grdCustupr->currentIndex();
    buildColumns();
    if (current.isValid())
        grdCustupr->setCurrentIndex(current);
}

void TfrmInpCustupr1::gridCurrentChanged()
{
    const QModelIndex current = grdCustupr->currentIndex();
    if (!current.isValid())
        return;
    // Turns the column into a customer index: "cupr12" gives 12 and then index 11. The member
    // price field begins with "upr" and the material fields with "st", so clicking those keeps the
    // customer already chosen.
    const QString field = grdCustupr->columns().value(current.column()).field;
    if (field.startsWith(u"cupr"_s))
        chooseCustomer(field.mid(4).toInt() - 1);
}

// Works in two steps: it first reads the customers that fit the choices, then builds one statement
// with a summed price column for each customer kept. m_customers links both, as its order fixes
// the column numbers.
void TfrmInpCustupr1::btnQueryClick()
{
    if (edtScode->text().trimmed().isEmpty()) {
        fMsgBox(u"검색할 창고를 입력해주십시오."_s, u"창고입력오류"_s, MB_OK);
        edtScode->setFocus();
        return;
    }
    setRange(false);
    aniSearch->show();
    StatusPanels *status = stsbWork;
    status->setPanelText(1, u" 자료를 검색중입니다. 잠시만 기다려주세요..."_s);
    // Paints the busy indicator and the message before the blocking queries start. User input is
    // held back so that a second click cannot enter this method again.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_customers.clear();
    m_chosen = -1;
    cdstCustupr.close();

    // An empty kind stands for 전체; the statement then gets no cchk condition and, further down, no
    // cchk value.
    QString kind;
    if (rbtnSale->isChecked())
        kind = u"2"_s;
    else if (rbtnBuy->isChecked())
        kind = u"1"_s;
    else if (rbtnBoth->isChecked())
        kind = u"0"_s;
    const QString customers =
        u"select c.ccode, c.cname from customer c where c.member_mid = :mid"_s
        + (kind.isEmpty() ? QString() : u" and c.cchk = :cchk"_s)
        + (rbtnByName->isChecked() ? u" order by c.cname, c.ccode"_s : u" order by c.ccode"_s);
    SqlValues custValues{{u"mid"_s, m_ctx.signIn.gsMemberId}};
    if (!kind.isEmpty())
        custValues.append({u"cchk"_s, kind});
    auto found = openDataSet(cdsSql, m_host.sckiTotal(), u"dstpFind1"_s, customers, custValues);
    if (!found.ok() || cdsSql.isEmpty()) {
        aniSearch->hide();
        status->setPanelText(1, u" 검색이 완료되었습니다. "_s);
        // m_customers is empty here, so this removes the customer columns of the previous query.
        buildColumns();
        if (!found.ok())
            showError(found.error().message);
        else
            showMessage(u"검색할 거래처가 없습니다. "_s);
        return;
    }
    // Counted before closing because the notice at the end needs the full number: with 130
    // customers found, the first 100 become columns and the notice names both figures.
    const int total = cdsSql.recordCount();
    for (cdsSql.first(); !cdsSql.eof() && m_customers.size() < kMaxCustomers; cdsSql.next())
        m_customers.append(
            {cdsSql.fieldByName(u"ccode"_s).asString(), cdsSql.fieldByName(u"cname"_s).asString()});
    // mainitemLine uses cdsSql as well whenever the list scrolls, so the customers are copied out
    // and the set is released before cdstCustupr opens.
    cdsSql.close();

    // One summed column per kept customer; codes travel as values, the price column comes
    // from the fixed list of "단가보기". Values are named in the order the text uses them.
    const QString price = customerPriceColumn();
    // The aliases shift the numbering: upr1 and upr2 are mesupr and mepupr, so meupr1 arrives as
    // upr3 and meupr6 as upr8.
    QString sql = u"select m.stname, m.stsize, m.stunit, m.stitem_stcode stcode, m.macode, "
                  "m.mesupr upr1, m.mepupr upr2, m.meupr1 upr3, m.meupr2 upr4, m.meupr3 upr5, "
                  "m.meupr4 upr6, m.meupr5 upr7, m.meupr6 upr8"_s;
    SqlValues values;
    for (int i = 0; i < m_customers.size(); ++i) {
        const QString n = QString::number(i + 1);
        // Turns price rows into columns. For the third customer and cuupr4 it adds a sum of
        // d.cuupr4 over rows whose customer is :c3, named cupr3; other customers' rows and missing
        // prices count as 0.
        sql += u", sum(case d.customer_ccode when :c%1 then coalesce(d.%2, 0) else 0 end) cupr%1"_s
                   .arg(n, price);
        values.append({u"c"_s + n, m_customers.at(i).code});
    }
    // The warehouse test belongs to the join, not to a where clause. That way a material without
    // any price at this warehouse stays in the list with zeros instead of disappearing.
    sql +=
        u" from (select mm.* from meitem mm where mm.member_mid = :mid and mm.stname is not null) m"
        " left outer join custupr d on m.member_mid = d.customer_member_mid"
        " and m.stitem_stcode = d.stitem_stcode and d.cuscode = :scode"
        " group by m.stname, m.stsize, m.stunit, m.stitem_stcode, m.macode, m.mesupr, m.mepupr,"
        " m.meupr1, m.meupr2, m.meupr3, m.meupr4, m.meupr5, m.meupr6"
        " order by m.stname, m.stsize, m.stunit"_s;
    values.append({u"mid"_s, m_ctx.signIn.gsMemberId});
    values.append({u"scode"_s, edtScode->text().trimmed()});
    // At least one customer is kept at this point, so the first can be chosen before the columns
    // are built.
    m_chosen = 0;
    const auto opened = openDataSet(cdstCustupr, m_host.sckiTotal(), u"dstpCust"_s, sql, values);
    aniSearch->hide();
    buildColumns();
    if (!opened.ok()) {
        status->setPanelText(1, QString());
        showError(opened.error().message);
        return;
    }
    status->setPanelText(1, u" 검색이 완료되었습니다. "_s);
    // Reached after success alone: a failed query leaves the button enabled for another try, while
    // a good one waits for choicesChanged.
    btnQuery->setEnabled(false);
    cdstCustupr.first();
    // Replaces the completion text just written to panel 1 with the material of the first row and
    // sets the count.
    cdstCustuprDataChange();
    if (total > kMaxCustomers)
        fMsgBox(u"조회된 거래처 %1곳 중 앞의 %2곳만 표시합니다.\r나머지 거래처는 거래구분을 "
                "나누어 조회하십시오."_s.arg(total)
                    .arg(kMaxCustomers),
                u"안내"_s, MB_OK);
}

// Opens the list again without building a new statement, so m_customers, the chosen customer and
// the columns stay valid. The material code is read before closing because the row may stand
// elsewhere afterwards.
void TfrmInpCustupr1::refreshList()
{
    if (!cdstCustupr.isActive())
        return;
    const QString code = cdstCustupr.fieldByName(u"stcode"_s).asString();
    const QModelIndex current = grdCustupr->currentIndex();
    cdstCustupr.close();
    const auto opened = cdstCustupr.open();
    if (!opened.ok()) {
        showError(opened.error().message);
        return;
    }
    cdstCustupr.locate(u"stcode"_s, {code});
    // recNo counts from 1 and model rows from 0. The column is kept too, so the same customer
    // remains chosen.
    if (current.isValid())
        grdCustupr->setCurrentIndex(
            grdCustupr->model()->index(cdstCustupr.recNo() - 1, current.column()));
}

void TfrmInpCustupr1::cdstCustuprDataChange()
{
    if (!cdstCustupr.isActive())
        return;
    StatusPanels *status = stsbWork;
    status->setPanelText(0, u"※자재갯수 : "_s + QString::number(cdstCustupr.recNo()) + u" / "_s
                                + QString::number(cdstCustupr.recordCount()));
    status->setPanelText(1, materialPanelText(cdstCustupr, u"stcode"_s));
}

void TfrmInpCustupr1::btnRan2Click()
{
    if (!btnRan2->isEnabled())
        return;
    QList<int> rows;
    for (const QModelIndex &index : grdCustupr->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection need not come back in list order; sorting hands the materials over from top to
    // bottom.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty()) {
        fMsgBox(u"단가를 변경할 자재를 선택하여야 합니다."_s, u"작업 오류"_s, MB_OK);
        return;
    }
    if (m_chosen < 0 || m_chosen >= m_customers.size()) {
        fMsgBox(u"단가를 변경할 거래처를 선택하십시오."_s, u"작업 오류"_s, MB_OK);
        return;
    }
    CustPriceChange change;
    change.scode = edtScode->text().trimmed();
    change.ccode = m_customers.at(m_chosen).code;
    change.cname = m_customers.at(m_chosen).name;
    // sourcePrice counts from 1 like the upr columns, whereas m.prices below counts from 0: price
    // 3 is stored in prices[2].
    change.sourcePrice = memberPrice();
    change.targetColumn = customerPriceColumn();
    const int codeField = cdstCustupr.fieldIndex(u"stcode"_s);
    for (int row : rows) {
        MarkedMaterial m;
        // Read by row number, since fieldByName would give the current row rather than the marked
        // one.
        m.code = cdstCustupr.valueAt(row, codeField).toString();
        for (int k = 1; k <= 8; ++k) {
            const QVariant v =
                cdstCustupr.valueAt(row, cdstCustupr.fieldIndex(u"upr"_s + QString::number(k)));
            // A value already held as Decimal is taken unchanged; any other type is converted
            // through its text.
            m.prices[k - 1] = v.metaType() == QMetaType::fromType<Decimal>()
                                  ? v.value<Decimal>()
                                  : Decimal::fromText(v.toString());
        }
        change.materials.append(m);
    }
    // The dialog writes the prices; after it made a run this table is read again.
    if (runDialog(m_host, this, u"frmUpdCupr"_s, u"거래처자재 단가변경"_s, handing(change))
        == QDialog::Accepted)
        refreshList();
}

}   // namespace korvo
