// The three stock movement windows on a company of the local network: pages and lists, the
// reload rule, red rows, status bar, the detail view's warehouse mode and stock box, the yearly
// view's refusals, export names.
#include "app/kit/periodpicker.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"
#include "platform/os/workfolder.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/workbookexport.h"
#include "stock/forms.h"
#include "stock/viwitemio.h"
#include "stock/viwitemio2.h"
#include "stock/viwitemyio.h"

#include "tests/platform/ui/workbook_reader.h"
#include "tests/stock/stockviews_fixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using test::num;

class StockWindows : public test::StockViewsFixture
{
protected:
    void SetUp() override
    {
        StockViewsFixture::SetUp();
        registerStockForms(host.forms());
        host.show();
        // 시멘트: 10 received last month, 3 delivered this month; 모래: 9 against a target of 10.
        line(13, u"$$$$"_s, u"20261105"_s, u"0001"_s, u"000000000001"_s, u"10"_s);
        line(12, u"$$$$"_s, u"20261205"_s, u"0001"_s, u"000000000001"_s, u"3"_s);
        line(13, u"W2"_s, u"20261102"_s, u"0001"_s, u"000000000002"_s, u"9"_s);
        jaego(u"000000000002"_s, u"W2"_s, u"0001"_s, u"0"_s, u"10"_s);
    }
    template <class W> W *open(const QString &name, const QString &caption)
    {
        return qobject_cast<W *>(host.openForm(name, caption));
    }
    static QString cell(DataGrid *grid, int row, const QString &field)
    {
        return grid->model()->index(row, grid->columnIndex(field)).data().toString();
    }
    static int rowOf(ClientDataSet &rows, const QString &stcode)
    {
        const int f = rows.fieldIndex(u"stcode"_s);
        for (int r = 0; r < rows.recordCount(); ++r)
            if (rows.textAt(r, f) == stcode)
                return r;
        return -1;
    }
};

TEST_F(StockWindows, MovementViewPagesReloadAndRedRows)
{
    auto *w = open<TfrmViwItemIO>(u"frmViwItemIO"_s, u"자재수불현황"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"자재수불현황"_s);
    EXPECT_EQ(w->period()->from8(), u"20261201"_s);
    ASSERT_TRUE(w->cdstSlip.isActive());
    const int cement = rowOf(w->cdstSlip, u"000000000001"_s);
    ASSERT_GE(cement, 0);
    EXPECT_EQ(cell(w->DBGrid1, cement, u"q0"_s), u"10"_s);
    EXPECT_EQ(cell(w->DBGrid1, cement, u"q12"_s), u"3"_s);
    EXPECT_EQ(cell(w->DBGrid1, cement, u"q20"_s), u"7"_s);
    EXPECT_EQ(cell(w->DBGrid1, cement, u"q13"_s), QString()) << "zero shows blank";
    const int sand = rowOf(w->cdstSlip, u"000000000002"_s);
    ASSERT_GE(sand, 0);
    const auto red = [](DataGrid *g, int row) {
        return g->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>()
               == QColor(Qt::red);
    };
    EXPECT_TRUE(red(w->DBGrid1, sand));
    EXPECT_FALSE(red(w->DBGrid1, cement));
    EXPECT_TRUE(w->StatusBar1->panelText(0).startsWith(u"※자재갯수 : "_s));

    // The same query again reads nothing.
    int page0Opens = 0, page1Opens = 0;
    QObject::connect(&w->cdstSlip, &ClientDataSet::afterOpen, w, [&] { ++page0Opens; });
    QObject::connect(&w->cdstSlip1, &ClientDataSet::afterOpen, w, [&] { ++page1Opens; });
    w->reload();
    EXPECT_EQ(page0Opens, 0);

    // The customer page lists the customers and loads for the first one.
    w->pc1->setCurrentIndex(1);
    ASSERT_TRUE(w->cdstCustMast.isActive());
    EXPECT_EQ(w->cdstCustMast.fieldByName(u"cname"_s).asString(), u"대한건설"_s);
    EXPECT_EQ(w->edtCno->text(), u"111-11-11111"_s);
    EXPECT_EQ(page1Opens, 1);
    EXPECT_EQ(num(w->cdstSlip1.fieldByName(u"q12"_s).asString()), u"3"_s);
    // A new period while page 1 shows reloads page 1 only; page 0 follows when shown.
    w->period()->dtpkFdate->setYmd(u"20261101"_s);
    EXPECT_EQ(page1Opens, 2);
    EXPECT_EQ(page0Opens, 0);
    w->edtSearch->setText(u"한"_s);
    Q_EMIT w->edtSearch->textEdited(u"한"_s);
    EXPECT_EQ(w->cdstCustMast.fieldByName(u"ccode"_s).asString(), u"C002"_s);
    EXPECT_TRUE(w->cdstSlip1.isEmpty());
    EXPECT_EQ(w->exportName(1), u"자재수불현황(2026.11.01-2026.12.13)거래처별-C002"_s);
    w->pc1->setCurrentIndex(0);
    EXPECT_EQ(page0Opens, 1);
    EXPECT_EQ(cell(w->DBGrid1, rowOf(w->cdstSlip, u"000000000001"_s), u"q13"_s), u"10"_s);

    // The warehouse page: W2 is the first warehouse by name? 본사창고 sorts before 제2창고.
    w->pc1->setCurrentIndex(2);
    ASSERT_TRUE(w->cdstSiteMast.isActive());
    EXPECT_EQ(w->cdstSiteMast.fieldByName(u"scode"_s).asString(), u"$$$$"_s);
    EXPECT_LT(rowOf(w->cdstSlip2, u"000000000002"_s), 0);
    w->edtSearch1->setText(u"제"_s);
    Q_EMIT w->edtSearch1->textEdited(u"제"_s);
    const int sandW2 = rowOf(w->cdstSlip2, u"000000000002"_s);
    ASSERT_GE(sandW2, 0);
    EXPECT_TRUE(red(w->DBAdvGrid3, sandW2));
    EXPECT_EQ(w->exportName(2), u"자재수불현황(2026.11.01-2026.12.13)창고별-W2"_s);
    EXPECT_EQ(w->exportName(0), u"자재수불현황(2026.11.01-2026.12.13)일자별"_s);
}

TEST_F(StockWindows, DetailViewStockAndWarehouseMode)
{
    jaego(u"000000000001"_s, u"$$$$"_s, u"0001"_s, u"5"_s, u"20"_s);
    auto *w = open<TfrmViwItemIO2>(u"frmViwItemIO2"_s, u"자재수불현황(상세)"_s);
    ASSERT_NE(w, nullptr);
    // 모래 1㎥ sorts before 시멘트 and 철근; move to 시멘트 by the search.
    w->edtSearch->setText(u"시"_s);
    w->edtSearchChange(u"시"_s);
    EXPECT_EQ(w->cdstMast.fieldByName(u"stitem_stcode"_s).asString(), u"000000000001"_s);
    EXPECT_TRUE(w->StatusBar1->panelText(1).contains(u"[ 000000000001 ]"_s));
    // Opening 5 + 10 carried - 3 delivered: the movement view's current stock.
    ASSERT_EQ(w->cdstSlip.recordCount(), 3);
    EXPECT_EQ(w->cdstSlip.fieldByName(u"jjdate"_s).asString(), u"기초재고"_s);
    EXPECT_EQ(w->edtStock->text(), u"12"_s);
    EXPECT_EQ(w->edtJae->text(), u"20"_s);
    // Warehouse mode without a code: a reload keeps the rows of the last load;
    // a typed code loads that warehouse.
    w->rbSort2->click();
    EXPECT_TRUE(w->pnlScode->isVisibleTo(w));
    w->dtpkFdateChange();
    ASSERT_TRUE(w->cdstSlip.isActive());
    EXPECT_EQ(w->cdstSlip.recordCount(), 3);
    EXPECT_EQ(w->edtStock->text(), u"12"_s);
    w->edtScode->setText(u"W2"_s);
    EXPECT_TRUE(w->cdstSlip.isActive());
    EXPECT_EQ(w->cdstSlip.recordCount(), 0);
    EXPECT_EQ(w->edtJae->text(), QString());
    // Clearing the code keeps W2's (empty) rows rather than loading every warehouse.
    w->edtScode->setText(QString());
    EXPECT_EQ(w->cdstSlip.recordCount(), 0);
    w->edtScode->setText(u"$$$$"_s);
    EXPECT_EQ(w->cdstSlip.recordCount(), 3);
    EXPECT_EQ(w->edtJae->text(), u"20"_s);
    w->rbSort1->click();
    EXPECT_FALSE(w->pnlScode->isVisibleTo(w));
}

// The detail view's workbook holds its lines' days as dates shown as on screen; the carried row
// keeps its word.
TEST_F(StockWindows, DetailWorkbookHoldsTheDaysAsDates)
{
    auto *w = open<TfrmViwItemIO2>(u"frmViwItemIO2"_s, u"자재수불현황(상세)"_s);
    ASSERT_NE(w, nullptr);
    w->edtSearch->setText(u"시"_s);
    w->edtSearchChange(u"시"_s);
    ASSERT_EQ(w->cdstSlip.recordCount(), 2);
    EXPECT_EQ(cell(w->DBAdvGrid1, 0, u"jjdate"_s), u"이월"_s);
    EXPECT_EQ(cell(w->DBAdvGrid1, 1, u"jjdate"_s), u"2026.12.05"_s);
    QTemporaryDir work;
    WorkFolder::setRoot(work.path());
    MsgBoxScript boxes;
    const QString path = exportGridToExcel(w->DBAdvGrid1, u"자재수불상세"_s);
    WorkFolder::setRoot({});
    ASSERT_FALSE(path.isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    const QMap<QString, QString> sheet = test::readSheet(path);
    EXPECT_EQ(sheet.value(u"A1"_s), u"일자"_s);
    EXPECT_EQ(sheet.value(u"A2"_s), u"이월"_s);
    EXPECT_EQ(sheet.value(u"A3"_s),
              u"n:"_s + QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 5))));
    EXPECT_EQ(test::readSheetFormats(path).value(u"A3"_s), u"yyyy.mm.dd"_s);
}

// At the size it opens with, the detail view shows every column of both lists whole: no list
// needs its horizontal scroll bar.
TEST_F(StockWindows, DetailViewShowsEveryColumnAtItsFirstSize)
{
    auto *w = open<TfrmViwItemIO2>(u"frmViwItemIO2"_s, u"자재수불현황(상세)"_s);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    QCoreApplication::processEvents();
    for (DataGrid *grid : {w->DBAdvGrid1, w->DBAdvGrid2}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    }
    // The stock boxes beside the list stay inside the window.
    EXPECT_LE(w->edtJae->mapTo(w, QPoint(w->edtJae->width(), 0)).x(), w->width());
}

TEST_F(StockWindows, YearlyViewRefusesLossesPerCustomer)
{
    MsgBoxScript boxes;
    auto *w = open<TfrmViwItemYIO>(u"frmViwItemYIO"_s, u"자재 입/출고(년도별)"_s);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->spedYY->value(), 2026);
    EXPECT_TRUE(w->rb1->isChecked());
    const int cement = rowOf(w->cdstSlip, u"000000000001"_s);
    ASSERT_GE(cement, 0);
    EXPECT_EQ(cell(w->DBGrid1, cement, u"q12"_s), u"3"_s);
    EXPECT_EQ(cell(w->DBGrid1, cement, u"q13"_s), u"3"_s);
    w->rb3->click();
    EXPECT_EQ(cell(w->DBGrid1, rowOf(w->cdstSlip, u"000000000001"_s), u"q11"_s), u"10"_s);
    EXPECT_EQ(w->exportName(0), u"입고(2026년)일자별"_s);

    w->pc1->setCurrentIndex(1);
    const int rows = w->cdstSlip1.recordCount();
    w->rb7->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"거래처별 조회에서는 폐기/파손을 조회할 수 없습니다."_s});
    EXPECT_EQ(w->cdstSlip1.recordCount(), rows) << "the rows of the last load stay";
    EXPECT_EQ(w->exportName(1), u"폐기(2026년)거래처별-C001"_s);
    // A year of three digits loads nothing.
    w->pc1->setCurrentIndex(0);
    boxes.clear();
    w->rb1->click();
    const int before = w->cdstSlip.recordCount();
    w->spedYY->findChild<QLineEdit *>()->setText(u"202"_s);
    EXPECT_EQ(w->cdstSlip.recordCount(), before);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

}   // namespace
}   // namespace korvo
