/*
 * Lists the supplier statements waiting for the member in an upper grid, shows the lines of the
 * selected one below it, and starts the dialog that turns that statement into a goods receipt.
 * openStatements fills cdstSupMast; its change and scroll signals reach dsrcSupMastDataChange,
 * which loads cdstSupDetail by the current key. m_linesKey remembers whose lines are loaded, so
 * repeated signals do not query again. A search only moves the current record, and the lines
 * follow by the same path. The dialog's result decides whether the window closes, reads its list
 * again or stays as it is.
 */
#include "exchange/viwsup1.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/kit/formopen.h"
#include "app/kit/writeright.h"
#include "exchange/viwsup1_rules.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/searchbox.h"

#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The statements addressed to the member and waiting to be received, with the supplier's
// company name (one record) and the terms' names, from one server statement (see
// docs/list-queries.md): the columns the window shows or uses and the key, so that a long
// list costs no more per row than it needs.
const QString kViwSup1List = uR"(
select site_member_mid, site_scode, smdate, smno, smscode, ename, smcman, orddate, stdename,
       stsename, smrefer1
  from korvo_statement_inbox(:p_first)
 order by smdate desc, site_member_mid, site_scode, smno desc)"_s;

// The lines of one statement as the supplier's rows name them; incomplete lines included.
// sdwon is each amount as the supplier's print shows it: its whole-won share of the statement
// (every line of it is read).
QString viwSup1LinesSql()
{
    // The text is joined from pieces because the sdwon expression is generated. The four
    // parameters are bound by dsrcSupMastDataChange. The two case expressions turn a null flag
    // into 'N' as well, so a line whose state is undetermined counts as incomplete.
    return uR"(
select seq as sdseq, stname, stsize, stunit, qty as sdqty, upr as sdupr, kumk as sdkumk, )"_s
           + wholeWonShareSql(u"kumk"_s, {}, u"sno"_s) + uR"( as sdwon,
       remark as sdremark, sno as sdsno, icode as sdicode, iname, stitem_stcode,
       case when stknown then 'Y' else 'N' end as stknown,
       case when iknown then 'Y' else 'N' end as iknown
  from korvo_received_lines('statement', :p_mid, :p_scode, :p_date, :p_no)
 order by sno)"_s;
}

}   // namespace

// The data sets are prepared before buildUi because the grids are bound to them, and the signals
// are connected last, when every widget the handlers touch exists. Nothing is read here;
// FormCreate loads the list.
TfrmViwSup1::TfrmViwSup1(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmViwSup1"_s, u"납품요청/구매조회"_s), parent)
{
    adoptDataSets({{&cdstSupMast, u"cdstSupMast"_s}, {&cdstSupDetail, u"cdstSupDetail"_s}});
    // The name must stay the same as the :p_first parameter in kViwSup1List and in the parameter
    // list of openStatements.
    cdstSupMast.setFirstRows(u"p_first"_s, kListFirstRows);
    cdstSupDetail.addCalculatedField(u"mark"_s);
    // Fills the "확인" column: a line that lacks both gets "자재 없음, 비용항목 없음", a complete line gets an
    // empty text.
    cdstSupDetail.onCalcFields = [](ClientDataSet &ds) {
        QStringList missing;
        if (ds.fieldByName(u"stknown"_s).asString() == u"N"_s)
            missing << u"자재 없음"_s;
        if (ds.fieldByName(u"iknown"_s).asString() == u"N"_s)
            missing << u"비용항목 없음"_s;
        ds.fieldByName(u"mark"_s).setValue(missing.join(u", "_s));
    };
    buildUi();
    connectEvents();
}

void TfrmViwSup1::buildUi()
{
    resize(960, 620);
    auto *main = new QVBoxLayout(this);
    main->addWidget(new QLabel(u"⊙ 업체별 발주내역을 보실수 있습니다."_s, this));
    DBGrid1 = makeNamed<DataGrid>(this, u"DBGrid1"_s);
    GridColumn orderDate(u"orddate"_s, u"발주일자"_s, 90);
    orderDate.dateMask = true;
    GridColumn date(u"smdate"_s, u"납품일자"_s, 90);
    date.dateMask = true;
    // The field names here must match the columns selected by kViwSup1List, because the grid reads
    // straight from cdstSupMast.
    setupListGrid(DBGrid1,
                  {GridColumn(u"ename"_s, u"납품요청업체"_s, 180),
                   GridColumn(u"smcman"_s, u"담당자"_s, 90), orderDate, date,
                   GridColumn(u"smno"_s, u"전표번호"_s, 70),
                   GridColumn(u"stdename"_s, u"인도조건"_s, 110),
                   GridColumn(u"stsename"_s, u"결재조건"_s, 110)},
                  &cdstSupMast);
    main->addWidget(DBGrid1, 2);

    main->addWidget(new QLabel(u"⊙ 업체별 납품내역을 보실수 있습니다."_s, this));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString mask = u"###,###,###,###"_s;
    dgrdExcute = makeNamed<DataGrid>(this, u"dgrdExcute"_s);
    setupListGrid(
        dgrdExcute,
        {GridColumn(u"sdseq"_s, u"순서"_s, 40, right), GridColumn(u"stname"_s, u"품    명"_s, 170),
         GridColumn(u"stsize"_s, u"규    격"_s, 110), GridColumn(u"stunit"_s, u"단위"_s, 50),
         quantityColumn(u"sdqty"_s, u"수량"_s, 70),
         GridColumn(u"sdupr"_s, u"단가"_s, 80, right, mask),
         // Each amount as the prints show it: its whole-won share of the statement.
         GridColumn(u"sdwon"_s, u"금액"_s, 90, right, mask),
         GridColumn(u"sdremark"_s, u"비고"_s, 110), GridColumn(u"mark"_s, u"확인"_s, 120)},
        &cdstSupDetail);
    // A line the conversion cannot take stands out.
    dgrdExcute->setRowColor([this](int row) {
        // An index is negative when the data set has no such field; the guards below then leave
        // the row in its normal colours instead of reading a column that is not there.
        const int st = cdstSupDetail.fieldIndex(u"stknown"_s);
        const int it = cdstSupDetail.fieldIndex(u"iknown"_s);
        const bool incomplete = (st >= 0 && cdstSupDetail.textAt(row, st) == u"N"_s)
                                || (it >= 0 && cdstSupDetail.textAt(row, it) == u"N"_s);
        return incomplete ? RowColor{QColor(255, 220, 220), QColor(Qt::darkRed)} : RowColor{};
    });
    main->addWidget(dgrdExcute, 2);

    dmemRefer = makeNamed<QPlainTextEdit>(this, u"dmemRefer"_s);
    dmemRefer->setReadOnly(true);
    dmemRefer->setMaximumHeight(60);
    main->addWidget(dmemRefer);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"찾아보기"_s, this));
    cbxFind = makeNamed<QComboBox>(this, u"cbxFind"_s);
    // The order is a contract: the index goes to statementSearchField and statementSearchKey,
    // where 1 means the contact, 2 the date and anything else the supplier. A new entry needs a
    // case there too.
    cbxFind->addItems({u"납품요청업체"_s, u"담당자"_s, u"납품일자"_s});
    bottom->addWidget(cbxFind);
    Edit1 = makeNamed<QLineEdit>(this, u"Edit1"_s);
    bottom->addWidget(Edit1, 1);
    bottom->addStretch();
    bbtnWarGo = makeNamed<QPushButton>(this, u"bbtnWarGo"_s, u"입고전표로 전송"_s);
    bbtnExit = makeNamed<QPushButton>(this, u"bbtnExit"_s, u"작업종료"_s);
    for (QPushButton *b : {bbtnWarGo, bbtnExit}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    main->addLayout(bottom);
}

void TfrmViwSup1::connectEvents()
{
    // Both signals are needed: one tells of new contents, the other of a move to another record.
    // When both arrive for the same statement, the key test in the handler stops the second query.
    connect(&cdstSupMast, &ClientDataSet::dataChanged, this, &TfrmViwSup1::dsrcSupMastDataChange);
    connect(&cdstSupMast, &ClientDataSet::afterScroll, this, &TfrmViwSup1::dsrcSupMastDataChange);
    connect(Edit1, &QLineEdit::textChanged, this, &TfrmViwSup1::Edit1Change);
    connect(cbxFind, &QComboBox::currentIndexChanged, this, &TfrmViwSup1::cbxFindChange);
    connect(bbtnWarGo, &QPushButton::clicked, this, &TfrmViwSup1::bbtnWarGoClick);
    connect(bbtnExit, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    attachSearchKeys(Edit1, cdstSupMast);
    installEnterAsTab(this);
}

Result<void> TfrmViwSup1::FormCreate()
{
    // Two conditions must both hold: the menu entry is not view-only and the user may write goods
    // receipts. The dialog checks the write right once more before it writes.
    bbtnWarGo->setEnabled(m_host.menuTag(u"mitmSendSup"_s) != 1
                          && mayWrite(m_host, madeGoodsReceipt()));
    return openStatements();
}

// Has no caller to pass an error to, unlike FormCreate, so it shows the message itself.
void TfrmViwSup1::reloadStatements()
{
    if (auto opened = openStatements(); !opened)
        showError(opened.error().message);
}

Result<void> TfrmViwSup1::openStatements()
{
    auto opened = openDataSet(cdstSupMast, m_host.sckiTotal(), u"dstpFind3"_s, kViwSup1List,
                              {{u"p_first"_s, {}}});
    if (!opened)
        return opened.error();
    // Called directly so that the remark and lines also match the list when opening sent no
    // signal. If a signal was already handled, the key is unchanged and nothing is read twice.
    dsrcSupMastDataChange();
    return {};
}

// The values are filled in by position: sender, supplier code, date, number. An empty sender is
// what bbtnWarGoClick takes as "no current statement".
SupplierStatementKey TfrmViwSup1::currentStatement()
{
    if (!cdstSupMast.isActive() || cdstSupMast.isEmpty())
        return {};
    return {currentText(u"site_member_mid"_s), currentText(u"site_scode"_s),
            currentText(u"smdate"_s), currentText(u"smno"_s)};
}

// Gives an empty text when the list is closed or has no rows, so callers need no check of their
// own.
QString TfrmViwSup1::currentText(const QString &field)
{
    if (!cdstSupMast.isActive() || cdstSupMast.isEmpty())
        return {};
    return cdstSupMast.fieldByName(field).asString();
}

void TfrmViwSup1::dsrcSupMastDataChange()
{
    const SupplierStatementKey key = currentStatement();
    // Set before the key test, so the remark is refreshed even when the lines are not read again.
    dmemRefer->setPlainText(currentText(u"smrefer1"_s));
    // The separator keeps different keys apart: without it the parts "1", "23" and "12", "3" would
    // both become "123" and the second statement would keep the lines of the first.
    const QString joined = key.list().join(u'\x1f');
    // The same key is skipped only while the lines are open; with the data set inactive, the same
    // statement is loaded again.
    if (joined == m_linesKey && cdstSupDetail.isActive())
        return;
    m_linesKey = joined;
    auto opened = openDataSet(cdstSupDetail, m_host.sckiTotal(), u"dstpFind2"_s, viwSup1LinesSql(),
                              {{u"p_mid"_s, key.sender},
                               {u"p_scode"_s, key.scode},
                               {u"p_date"_s, key.date},
                               {u"p_no"_s, key.no}});
    if (!opened)
        showError(opened.error().message);
}

void TfrmViwSup1::cbxFindChange()
{
    // Every choice keeps its box: the date is searched as typed digits.
    Edit1->setVisible(true);
    // Runs the search again because the text already typed now applies to another field.
    Edit1Change();
}

void TfrmViwSup1::Edit1Change()
{
    // An empty search text must leave the current record alone; nearestRow would find every value
    // at or after it and jump to the first row in sort order.
    if (!cdstSupMast.isActive() || cdstSupMast.isEmpty() || Edit1->text().isEmpty())
        return;
    const int choice = cbxFind->currentIndex();
    const int field = cdstSupMast.fieldIndex(statementSearchField(choice));
    if (field < 0)
        return;
    // The values are collected in record order, so a position in this list is also a row number of
    // cdstSupMast. Only the records loaded there are searched.
    QStringList values;
    for (int row = 0; row < cdstSupMast.recordCount(); ++row)
        values << cdstSupMast.textAt(row, field);
    const int row = nearestRow(values, statementSearchKey(choice, Edit1->text()));
    // Rows count from 0 but record numbers from 1, so row 4 becomes record 5.
    if (row >= 0)
        cdstSupMast.setRecNo(row + 1);
}

void TfrmViwSup1::bbtnWarGoClick()
{
    // A statement without any lines is refused just like a missing selection, before the dialog
    // opens.
    if (currentStatement().sender.isEmpty() || !cdstSupDetail.isActive()
        || cdstSupDetail.isEmpty()) {
        showMessage(u"작업할 입고관리 내역이 없습니다"_s);
        return;
    }
    // Uses the same test as the row colour, so the lines named in the refusal are the ones that
    // stand out in the grid. One incomplete line blocks the whole statement.
    QList<ReceivedLineMark> marks;
    const int seq = cdstSupDetail.fieldIndex(u"sdseq"_s);
    const int st = cdstSupDetail.fieldIndex(u"stknown"_s);
    const int it = cdstSupDetail.fieldIndex(u"iknown"_s);
    for (int row = 0; row < cdstSupDetail.recordCount(); ++row)
        marks.append({cdstSupDetail.textAt(row, seq), cdstSupDetail.textAt(row, st) != u"N"_s,
                      cdstSupDetail.textAt(row, it) != u"N"_s});
    if (const QString missing = missingLinesText(marks); !missing.isEmpty()) {
        showMessage(missing);
        return;
    }
    // Hands over the key and smscode, which the dialog reads as the receiving warehouse; when it
    // is blank the dialog asks for one.
    const std::optional<int> result =
        runDialog(m_host, this, u"frmViwSupWar1"_s, u"입고관리"_s,
                  handing(StatementToReceive{currentStatement(), currentText(u"smscode"_s)}));
    // An empty result or a cancelled dialog matches neither branch, so the window stays open on
    // the same statement.
    if (result == QDialog::Accepted) {
        // The statement became a goods receipt: this list is done with.
        closeMdiChild(this);
    } else if (result == kStatementReceivedElsewhere) {
        reloadStatements();
    }
}

}   // namespace korvo
