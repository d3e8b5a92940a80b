// Lines that are always stored or undone, on the statement, estimate, order and receipt windows
// driven by keys: a line appended with Down, No to the statement's question about a line carried
// into a tax invoice, a total the header cannot hold; then each way out (Up, Escape, Ctrl+Delete,
// save, moving to another document, closing). Nothing stays stuck, nothing else is lost, and the
// screen shows what the database holds. And a document refused on its way in leaves no gap in
// the numbers.
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "purchase/forms.h"
#include "sales/forms.h"
#include "tests/purchase/purchase_fixture.h"
#include "tests/support/company.h"
#include "tests/support/entryaccess.h"
#include "tests/support/fakehost.h"
#include "tests/support/testnet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QtTest/QTest>

#include <tuple>

using namespace Qt::StringLiterals;

namespace korvo::test::entrylines {
namespace {

enum class LineWay { Up, Escape, CtrlDelete, Save, Move, Close };

const char *lineWayName(LineWay way)
{
    switch (way) {
    case LineWay::Up:
        return "up";
    case LineWay::Escape:
        return "escape";
    case LineWay::CtrlDelete:
        return "ctrl+delete";
    case LineWay::Save:
        return "save";
    case LineWay::Move:
        return "move";
    case LineWay::Close:
        return "close";
    }
    return "";
}

// A line of a test document: material, quantity, price, carried into a tax invoice.
struct DocLine
{
    QString stcode;
    QString qty;
    QString upr;
    bool carried = false;
};

// The company and a host with the sales and purchase windows, as the main window has them.
struct LinesFixture
{
    Company company;
    FakeHost host{company.ctx};

    LinesFixture()
    {
        company.ctx.signIn.gsBaseDbAddress = net().base;
        company.ctx.createDmBase1();
        registerSalesForms(host.forms());
        registerPurchaseForms(host.forms());
        host.show();
    }
};

class EntryLines : public ::testing::Test
{
protected:
    LinesFixture f;
    const QString day = u"20261210"_s;

    // A document of the kind (state 3, customer C001) with its lines and the header's totals.
    void document(int kind, const QString &no, const QList<DocLine> &lines)
    {
        const SlipKind &k = *slipKind(kind);
        const QString m = k.letter + u"m"_s;
        const bool warehouse = k.hasWarehouseKey();
        QStringList columns{k.headerKey[0], k.headerKey[2], k.headerKey[3], m + u"ccode"_s,
                            k.state};
        QList<std::optional<QString>> values{f.company.mid, day, no, u"C001"_s, u"3"_s};
        if (warehouse) {
            columns << k.headerKey[1] << k.subContract;
            values << u"$$$$"_s << u"##########"_s;
        }
        ASSERT_TRUE(f.company.db.exec(u"insert into %1(%2) values (%3)"_s.arg(k.headerTable,
                                                                              columns.join(u", "_s),
                                                                              places(columns)),
                                      values))
            << qPrintable(f.company.db.error());
        int sno = 0;
        for (const DocLine &line : lines) {
            ++sno;
            QStringList lineColumns{k.lineKey[0],   k.lineKey[2], k.lineKey[3], k.lineNo,
                                    k.displayOrder, k.material,   k.costItem,   k.carriedOn};
            QList<std::optional<QString>> lineValues{
                f.company.mid,        day,         no,       QString::number(sno),
                QString::number(sno), line.stcode, u"000"_s, line.carried ? u"1"_s : u"0"_s};
            if (warehouse) {
                lineColumns << k.lineKey[1];
                lineValues << u"$$$$"_s;
            }
            ASSERT_TRUE(f.company.db.exec(
                u"insert into %1(%2, %3, %4, %5) select %6, $%7::numeric, $%8::numeric,"
                " $%7::numeric * $%8::numeric"_s
                    .arg(k.lineTable, lineColumns.join(u", "_s), k.quantity, k.price, k.amount,
                         places(lineColumns))
                    .arg(lineColumns.size() + 1)
                    .arg(lineColumns.size() + 2),
                lineValues << line.qty << line.upr))
                << qPrintable(f.company.db.error());
        }
        ASSERT_TRUE(f.company.db.exec(
            u"update %1 h set %2kumk = s.kumk, %2vat = s.kumk * 0.1, %2tkumk = s.kumk * 1.1"
            " from (select sum(%3) kumk from %4 where %5 = $1 and %6 = $2 and %7 = $3) s"
            " where h.%8 = $1 and h.%9 = $2 and h.%10 = $3"_s.arg(
                k.headerTable, m, k.amount, k.lineTable, k.lineKey[0], k.lineKey[2], k.lineKey[3],
                k.headerKey[0], k.headerKey[2], k.headerKey[3]),
            {f.company.mid, day, no}))
            << qPrintable(f.company.db.error());
    }

    static QString places(const QStringList &columns)
    {
        QStringList all;
        for (qsizetype i = 1; i <= columns.size(); ++i)
            all << u"$%1"_s.arg(i);
        return all.join(u", "_s);
    }

    // The kind's window of the host, open at the document.
    EntryForm *openAt(int kind, const QString &no)
    {
        auto *w = dynamic_cast<EntryForm *>(f.host.openForm(slipKind(kind)->formName, u"시험"_s));
        if (!w)
            return nullptr;
        const bool warehouse = w->kind().hasWarehouseKey();
        w->openAt(warehouse ? u"$$$$"_s : QString(), u"C001"_s, day, no);
        return w;
    }

    // The lines as stored, "quantity/amount" in hundredths and line order, then the header's
    // supply amount.
    QString stored(int kind, const QString &no)
    {
        const SlipKind &k = *slipKind(kind);
        return f.company.db.value(
            u"select coalesce((select string_agg(round(%1 * 100)::text || '/' ||"
            " round(%2 * 100)::text, ',' order by %3) from %4 where %5 = $1 and %6 = $2 and"
            " %7 = $3), '-') || ' ' || (select round(%8kumk * 100)::text from %9 where %10 = $1"
            " and %11 = $2 and %12 = $3)"_s
                .arg(k.quantity, k.amount, k.lineNo, k.lineTable, k.lineKey[0], k.lineKey[2],
                     k.lineKey[3], k.letter + u"m"_s, k.headerTable)
                .arg(k.headerKey[0], k.headerKey[2], k.headerKey[3]),
            {f.company.mid, day, no});
    }

    // The same as the window shows it: its lines and the header record it shows.
    static QString shown(EntryForm &w)
    {
        const SlipKind &k = w.kind();
        ClientDataSet &lines = entry(w).cdstDetail;
        auto number = [](const QString &text) {
            return QString::number((Decimal::fromText(text) * Decimal(100)).round(0).toInt64());
        };
        QStringList rows;
        for (int r = 0; r < lines.recordCount(); ++r)
            rows << number(lines.textAt(r, lines.fieldIndex(k.quantity))) + u"/"_s
                        + number(lines.textAt(r, lines.fieldIndex(k.amount)));
        ClientDataSet &mast = entry(w).cdstMast;
        return (rows.isEmpty() ? u"-"_s : rows.join(u',')) + u" "_s
               + number(mast.fieldByName(k.letter + u"mkumk"_s).asString());
    }

    // The window's line grid holding the keyboard, its cursor on the quantity of line `row`.
    static DataGrid *keysOn(EntryForm &w, int row)
    {
        DataGrid *grid = entry(w).dgrdExcute;
        QApplication::setActiveWindow(grid->window());
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, grid->columnIndex(w.kind().quantity)));
        return grid;
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *keys = QApplication::focusWidget();
        ASSERT_TRUE(keys) << "no widget takes the keys";
        QTest::keyClick(keys, key, modifiers);
        // An editor commits on Enter once the key is through (queued by the item views).
        QCoreApplication::processEvents();
    }
    // Each key to the widget that has the keyboard then (the first opens the cell's editor).
    static void type(const QString &text)
    {
        for (QChar c : text) {
            QWidget *keys = QApplication::focusWidget();
            ASSERT_TRUE(keys) << "no widget takes the keys";
            QTest::keyClick(keys, c.toLatin1());
        }
    }
    // Lets queued work of the grid run (a refused move going back to its record).
    static void settle() { QCoreApplication::processEvents(); }

    // Closes the window as its frame's close button does; whether it closed (it is gone then).
    static bool closeWindow(EntryForm *w)
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        if (!sub || !sub->close())
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }
    // The document shown moves to the day's next (or previous) one; whether it did.
    static bool moveToOther(EntryForm &w)
    {
        ClientDataSet &mast = entry(w).cdstMast;
        const QString shownNo = w.shownDoc().number;
        if (mast.recNo() < mast.recordCount())
            mast.next();
        else
            mast.prior();
        return w.shownDoc().number != shownNo;
    }
};

// A server's own words (an unkept row, a bad number) never reach the user.
bool serverWordsShown(const QStringList &texts)
{
    for (const QString &t : texts) {
        if (t.contains(u"row-level security"_s) || t.contains(u"invalid input"_s)
            || t.contains(u"violates"_s))
            return true;
    }
    return false;
}

// Down on the last line appends an empty line. Left empty it is dropped by every way out;
// with a quantity typed and no material it is refused in Korean (it cannot be stored) and
// Escape or Ctrl+Delete removes it; either way the stored change made before stays, nothing is
// left unsaved and the screen shows the database.
TEST_F(EntryLines, ALineAppendedByDownIsDroppedOrRefusedAndRemovable)
{
    ASSERT_TRUE(f.company.ok());
    const QList<int> kinds{12, 8, 11, 13};
    const QList<LineWay> ways{LineWay::Up,   LineWay::Escape, LineWay::CtrlDelete,
                              LineWay::Save, LineWay::Move,   LineWay::Close};
    int n = 0;
    for (int kind : kinds) {
        for (bool typed : {false, true}) {
            for (LineWay way : ways) {
                const QString no = QString::number(++n).rightJustified(4, u'0');
                SCOPED_TRACE(testing::Message()
                             << kind << " " << qPrintable(no) << " "
                             << (typed ? "typed " : "empty ") << lineWayName(way));
                document(kind, no,
                         {{u"000000000001"_s, u"2"_s, u"5000"_s},
                          {u"000000000002"_s, u"1"_s, u"100"_s}});
                // A document after it, so that moving has somewhere to go.
                document(kind, QString::number(n + 500).rightJustified(4, u'0'), {});
                EntryForm *w = openAt(kind, no);
                ASSERT_TRUE(w);
                ASSERT_EQ(w->shownDoc().number, no);
                ClientDataSet &lines = entry(*w).cdstDetail;
                MsgBoxScript boxes;
                boxes.setResponder([](const ShownBox &box) {
                    return box.caption == u"저장확인"_s ? IDYES : IDOK;
                });

                // A change stored before: line 1's quantity 2 -> 3.
                DataGrid *grid = keysOn(*w, 0);
                type(u"3"_s);
                press(Qt::Key_Return);
                const QString before = stored(kind, no);
                ASSERT_TRUE(before.startsWith(u"300/1500000,"_s)) << qPrintable(before);
                ASSERT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));

                keysOn(*w, 1);
                press(Qt::Key_Down);
                ASSERT_EQ(grid->model()->rowCount(), 3);
                ASSERT_EQ(lines.state(), ClientDataSet::State::Insert);
                if (typed) {
                    type(u"2.5"_s);
                    press(Qt::Key_Return);
                    EXPECT_TRUE(w->hasUnsaved());
                }
                bool left = true;   // the way went on (saved, moved, closed)
                switch (way) {
                case LineWay::Up:
                    press(Qt::Key_Up);
                    settle();
                    left = lines.state() == ClientDataSet::State::Browse;
                    break;
                case LineWay::Escape:
                    press(Qt::Key_Escape);
                    break;
                case LineWay::CtrlDelete:
                    press(Qt::Key_Delete, Qt::ControlModifier);
                    break;
                case LineWay::Save:
                    left = w->leaveAllowed();
                    break;
                case LineWay::Move:
                    left = moveToOther(*w);
                    break;
                case LineWay::Close:
                    left = closeWindow(w);
                    break;
                }
                const bool undo = way == LineWay::Escape || way == LineWay::CtrlDelete;
                if (typed && !undo && way != LineWay::Close) {
                    // Refused, said why in Korean; the line and the document stay for the user.
                    EXPECT_FALSE(left);
                    ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
                    EXPECT_TRUE(
                        boxes.texts().at(0).contains(u"자재가 없는 줄은 저장할 수 없습니다"_s))
                        << qPrintable(boxes.texts().at(0));
                    EXPECT_EQ(w->shownDoc().number, no);
                    EXPECT_EQ(grid->model()->rowCount(), 3);
                    EXPECT_TRUE(w->hasUnsaved());
                    // Escape takes it away.
                    keysOn(*w, 2);
                    press(Qt::Key_Escape);
                    EXPECT_EQ(grid->model()->rowCount(), 2);
                    EXPECT_FALSE(w->hasUnsaved());
                    EXPECT_TRUE(way == LineWay::Save   ? w->leaveAllowed()
                                : way == LineWay::Move ? moveToOther(*w)
                                                       : true);
                } else if (typed && way == LineWay::Close) {
                    // Said why, asked whether to drop it; Yes closes and drops only that line.
                    EXPECT_TRUE(left);
                    EXPECT_TRUE(boxes.texts().join(u'|').contains(u"자재가 없는 줄"_s))
                        << qPrintable(boxes.texts().join(u'|'));
                } else {
                    EXPECT_TRUE(left);
                    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
                }
                EXPECT_FALSE(serverWordsShown(boxes.texts()))
                    << qPrintable(boxes.texts().join(u'|'));
                // Nothing stuck, the change made before still stored, the screen the database.
                EXPECT_EQ(stored(kind, no), before);
                if (way != LineWay::Close) {
                    EXPECT_FALSE(w->hasUnsaved());
                    if (w->shownDoc().number == no) {
                        EXPECT_EQ(shown(*w), before);
                        EXPECT_EQ(grid->model()->rowCount(), 2);
                    }
                    EXPECT_TRUE(closeWindow(w));
                }
            }
        }
    }
}

// No to the question about a line carried into a tax invoice puts the line back as stored: the
// screen shows what the database holds, the cursor stays on the cell and takes the next keys, and
// no way out asks again or finds anything unsaved. Yes stores the change.
TEST_F(EntryLines, NoToTheCarriedLineQuestionPutsTheLineBack)
{
    ASSERT_TRUE(f.company.ok());
    int n = 0;
    for (LineWay way : {LineWay::Escape, LineWay::Save, LineWay::Move, LineWay::Close}) {
        const QString no = QString::number(++n).rightJustified(4, u'0');
        SCOPED_TRACE(testing::Message() << qPrintable(no) << " " << lineWayName(way));
        document(12, no,
                 {{u"000000000001"_s, u"19"_s, u"2200"_s, true},
                  {u"000000000002"_s, u"1"_s, u"100"_s}});
        document(12, QString::number(n + 500).rightJustified(4, u'0'), {});
        EntryForm *w = openAt(12, no);
        ASSERT_TRUE(w);
        const QString before = stored(12, no);
        const QString totalBox = entry(*w).edtTkumk->text();
        MsgBoxScript boxes;
        boxes.setResponder(
            [](const ShownBox &box) { return box.caption == u"단가변경"_s ? IDNO : IDOK; });

        DataGrid *grid = keysOn(*w, 0);
        const QModelIndex quantity = grid->currentIndex();
        type(u"22"_s);
        press(Qt::Key_Return);
        settle();
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).contains(u"세금계산서로 전송된 자재입니다"_s));
        EXPECT_EQ(stored(12, no), before);
        EXPECT_EQ(shown(*w), before);
        EXPECT_EQ(entry(*w).edtTkumk->text(), totalBox);
        EXPECT_FALSE(w->hasUnsaved());
        // Enter goes on from the line as stored, in the same line.
        EXPECT_EQ(grid->currentIndex().row(), quantity.row());
        EXPECT_NE(grid->currentIndex(), quantity);

        boxes.clear();
        switch (way) {
        case LineWay::Save:
            EXPECT_TRUE(w->leaveAllowed());
            break;
        case LineWay::Move:
            EXPECT_TRUE(moveToOther(*w));
            break;
        case LineWay::Close:
            EXPECT_TRUE(closeWindow(w));
            break;
        default:
            press(Qt::Key_Escape);
            break;
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_EQ(stored(12, no), before);
        if (way == LineWay::Escape) {
            // The keys go on in the grid; Yes stores the quantity typed next.
            boxes.setResponder([](const ShownBox &) { return IDYES; });
            press(Qt::Key_Left);
            ASSERT_EQ(grid->currentIndex(), quantity);
            type(u"21"_s);
            press(Qt::Key_Return);
            EXPECT_TRUE(stored(12, no).startsWith(u"2100/4620000,"_s))
                << qPrintable(stored(12, no));
            EXPECT_EQ(shown(*w), stored(12, no));
            EXPECT_FALSE(w->hasUnsaved());
        }
        if (way != LineWay::Close) {
            EXPECT_TRUE(closeWindow(w));
        }
    }
}

// No to the carried-line question while leaving the line by Down or Up gives the change up and
// lets the move go on: the cursor is on the next line, nothing is unsaved, nothing more is asked.
TEST_F(EntryLines, NoToTheCarriedLineQuestionLetsTheMoveGoOn)
{
    ASSERT_TRUE(f.company.ok());
    int n = 0;
    for (const auto &[key, from, to] :
         {std::tuple{Qt::Key_Down, 0, 1}, std::tuple{Qt::Key_Up, 1, 0}}) {
        const QString no = QString::number(++n).rightJustified(4, u'0');
        SCOPED_TRACE(testing::Message()
                     << qPrintable(no) << (key == Qt::Key_Down ? " down" : " up"));
        document(12, no,
                 {{u"000000000001"_s, u"19"_s, u"2200"_s, true},
                  {u"000000000002"_s, u"1"_s, u"100"_s, true}});
        EntryForm *w = openAt(12, no);
        ASSERT_TRUE(w);
        const QString before = stored(12, no);
        MsgBoxScript boxes;
        boxes.setResponder(
            [](const ShownBox &box) { return box.caption == u"단가변경"_s ? IDNO : IDOK; });
        DataGrid *grid = keysOn(*w, from);
        type(u"22"_s);
        press(key);
        settle();
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_EQ(grid->currentIndex().row(), to);
        EXPECT_EQ(entry(*w).cdstDetail.recNo() - 1, to);
        EXPECT_EQ(stored(12, no), before);
        EXPECT_EQ(shown(*w), before);
        EXPECT_FALSE(w->hasUnsaved());
        EXPECT_TRUE(closeWindow(w));
    }
}

// The caption's mark of unsaved changes follows what is pending: a new line typed into without
// a material (refused) marks it; given up by Escape or Ctrl+Delete the mark goes, on this
// document and on the next one shown.
TEST_F(EntryLines, TheCaptionMarkGoesWhenNothingIsPending)
{
    ASSERT_TRUE(f.company.ok());
    const QString mark = u" - 저장되지 않은 변경 있음"_s;
    int n = 0;
    for (int kind : {12, 8, 11, 13}) {
        for (bool ctrlDelete : {false, true}) {
            const QString no = QString::number(++n).rightJustified(4, u'0');
            SCOPED_TRACE(testing::Message() << kind << " " << qPrintable(no)
                                            << (ctrlDelete ? " ctrl+delete" : " escape"));
            document(kind, no, {{u"000000000001"_s, u"2"_s, u"5000"_s}});
            document(kind, QString::number(n + 500).rightJustified(4, u'0'), {});
            EntryForm *w = openAt(kind, no);
            ASSERT_TRUE(w);
            ASSERT_FALSE(w->windowTitle().endsWith(mark));
            MsgBoxScript boxes;
            boxes.setResponder([](const ShownBox &) { return IDOK; });
            keysOn(*w, 0);
            press(Qt::Key_Down);
            type(u"2.5"_s);
            press(Qt::Key_Return);
            // Another document asked for: refused, the line is pending and marked.
            EXPECT_FALSE(moveToOther(*w));
            EXPECT_TRUE(w->windowTitle().endsWith(mark));
            keysOn(*w, 1);
            if (ctrlDelete)
                press(Qt::Key_Delete, Qt::ControlModifier);
            else
                press(Qt::Key_Escape);
            EXPECT_FALSE(w->hasUnsaved());
            EXPECT_FALSE(w->windowTitle().endsWith(mark)) << qPrintable(w->windowTitle());
            EXPECT_TRUE(moveToOther(*w));
            EXPECT_FALSE(w->windowTitle().endsWith(mark)) << qPrintable(w->windowTitle());
            EXPECT_TRUE(closeWindow(w));
        }
    }
}

// A quantity whose total the header cannot hold is refused with the reason; the line is back as
// stored, the cursor stays on the refused cell and the next keys go to it, and every way out
// finds nothing unsaved.
TEST_F(EntryLines, ARefusedTotalKeepsTheCursorOnTheRefusedCell)
{
    ASSERT_TRUE(f.company.ok());
    int n = 0;
    for (int kind : {12, 8, 11, 13}) {
        const QString no = QString::number(++n).rightJustified(4, u'0');
        SCOPED_TRACE(testing::Message() << kind);
        document(kind, no,
                 {{u"000000000001"_s, u"2"_s, u"5000"_s}, {u"000000000002"_s, u"1"_s, u"100"_s}});
        EntryForm *w = openAt(kind, no);
        ASSERT_TRUE(w);
        const QString before = stored(kind, no);
        MsgBoxScript boxes;
        boxes.setResponder([](const ShownBox &) { return IDOK; });

        DataGrid *grid = keysOn(*w, 0);
        const QModelIndex quantity = grid->currentIndex();
        type(u"199999999999"_s);   // x 5,000: a total of 16 digits with its tax
        press(Qt::Key_Return);
        settle();
        ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_TRUE(boxes.texts().at(0).contains(u"저장할 수 없습니다"_s))
            << qPrintable(boxes.texts().at(0));
        EXPECT_EQ(stored(kind, no), before);
        EXPECT_EQ(shown(*w), before);
        EXPECT_FALSE(w->hasUnsaved());
        EXPECT_EQ(grid->currentIndex(), quantity);
        EXPECT_TRUE(grid->hasFocus());

        boxes.clear();
        type(u"4"_s);
        press(Qt::Key_Return);
        EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
        EXPECT_EQ(stored(kind, no), u"400/2000000,100/10000 2010000"_s);
        EXPECT_EQ(shown(*w), stored(kind, no));
        EXPECT_TRUE(w->leaveAllowed());
        EXPECT_TRUE(closeWindow(w));
    }
}

// "전표추가" while a kept change of the shown document cannot be stored is refused, and it uses
// no number: the next document of the warehouse and day gets the number after the last stored
// one.
TEST_F(EntryLines, ARefusedNewDocumentLeavesNoGapInTheNumbers)
{
    ASSERT_TRUE(f.company.ok());
    for (int kind : {12, 8, 11}) {
        SCOPED_TRACE(testing::Message() << kind);
        const SlipKind &k = *slipKind(kind);
        document(kind, u"0001"_s, {{u"000000000001"_s, u"2"_s, u"5000"_s}});
        EntryForm *w = openAt(kind, u"0001"_s);
        ASSERT_TRUE(w);
        ClientDataSet &lines = entry(*w).cdstDetail;
        MsgBoxScript boxes;
        // The offer to read the document again is declined: the refused change stays shown.
        boxes.setResponder(
            [](const ShownBox &box) { return box.caption == u"다시 읽기"_s ? IDNO : IDYES; });
        // Another user changes the line meanwhile: the window's change of it is refused and
        // kept.
        ASSERT_TRUE(lines.edit());
        ASSERT_TRUE(
            f.company.db.exec(u"update %1 set %2 = 5 where %3 = $1"_s.arg(k.lineTable, k.quantity,
                                                                          k.lineKey[0]),
                              {f.company.mid}));
        lines.fieldByName(k.quantity).setValue(3);
        ASSERT_TRUE(lines.post().ok());
        ASSERT_TRUE(w->hasUnsaved());

        boxes.clear();
        if (kind == 11)
            answerSupplier(u"C001"_s);
        if (kind == 8)
            answerSupplier(u"제목"_s);
        EXPECT_FALSE(w->btnMastInsertClick().inserted);
        EXPECT_TRUE(boxes.texts().join(u'|').contains(u"저장되지 않았습니다"_s))
            << qPrintable(boxes.texts().join(u'|'));
        EXPECT_EQ(f.company.db.value(u"select count(*) from %1 where %2 = $1"_s.arg(k.headerTable,
                                                                                    k.headerKey[0]),
                                     {f.company.mid}),
                  u"1"_s);
        // The next number drawn is the one after the stored document.
        EXPECT_EQ(f.company.db.value(u"select korvo_number_text(korvo_mast_seq($1, $2, $3, $4))"_s,
                                     {k.headerTable, f.company.mid,
                                      k.hasWarehouseKey() ? u"$$$$"_s : u"C001"_s, day}),
                  u"0002"_s);
        // Drop the kept change so that the window closes.
        boxes.setResponder([](const ShownBox &) { return IDYES; });
        EXPECT_TRUE(closeWindow(w));
        ASSERT_TRUE(f.company.db.execEach(
            {u"delete from %1 where %2 = $1"_s.arg(k.lineTable, k.lineKey[0]),
             u"delete from %1 where %2 = $1"_s.arg(k.headerTable, k.headerKey[0])},
            {f.company.mid}));
    }
}

}   // namespace
}   // namespace korvo::test::entrylines
