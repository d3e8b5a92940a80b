/*
 * Exercises the helpers that act on Qt widgets: finding a child by name, switching input method
 * hints, drawing cell text, loading a logo, placing a window and adding grid columns. The tests
 * build small widgets or images in memory, call a helper and read the widget's state back. Drawing
 * is judged by its pixels, with firstInkColumn telling where the text begins; the logo test writes
 * its picture files to a temporary directory.
 */
#include "app/core/commproc_ui.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QHeaderView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

TEST(CommprocUi, FindCompIgnoresCaseAndSearchesNestedChildren)
{
    QWidget form;
    form.setObjectName(u"frmTest"_s);
    auto *panel = new QWidget(&form);
    panel->setObjectName(u"pnlTop"_s);
    // The edit sits two levels below the form, so finding it takes a search that goes past the
    // direct children.
    auto *edit = new QLineEdit(panel);
    edit->setObjectName(u"edtScode"_s);
    EXPECT_EQ(fFindComp(&form, u"EDTSCODE"_s), edit);
    EXPECT_EQ(fFindComp(&form, u"pnltop"_s), panel);
    EXPECT_EQ(fFindComp(&form, u"edtNone"_s), nullptr);
    EXPECT_EQ(fFindComp(nullptr, u"edtScode"_s), nullptr);
}

TEST(CommprocUi, InputMethodSwitch)
{
    QWidget form;
    auto *edit = new QLineEdit(&form);
    auto *combo = new QComboBox(&form);
    // Mode 0 sets the Latin-only hint and mode 1 takes it away. Mode 7 is tried while the hint is
    // set, so a change by it would show.
    pSetIme(0, &form);
    EXPECT_TRUE(form.inputMethodHints() & Qt::ImhLatinOnly);
    pSetIme(7, &form);   // other modes change nothing
    EXPECT_TRUE(form.inputMethodHints() & Qt::ImhLatinOnly);
    pSetIme(1, &form);
    EXPECT_FALSE(form.inputMethodHints() & Qt::ImhLatinOnly);

    edit->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhUppercaseOnly);
    combo->setInputMethodHints(Qt::ImhLatinOnly);
    // Only the Latin-only bit is cleared, on the form's children: the edit keeps its uppercase
    // hint, and the combo, which had nothing else, ends with none.
    pImeClear(&form);
    EXPECT_EQ(edit->inputMethodHints(), Qt::ImhUppercaseOnly);
    EXPECT_EQ(combo->inputMethodHints(), Qt::ImhNone);
}

// Where the text lands: the first column with a dark pixel.
int firstInkColumn(const QImage &image)
{
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // The limit has to lie below the grey value of the red background, or the bare image
            // would count as ink: qGray of pure red is 255 * 11 / 32, about 87. White gives 255
            // and black text 0.
            if (qGray(image.pixel(x, y)) < 40)
                return x;
        }
    }
    return -1;
}

TEST(CommprocUi, DrawCellTextAlignments)
{
    auto draw = [](int alignment, bool brush) {
        QImage image(200, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter p(&image);
        p.setPen(Qt::black);
        // A default QBrush has the style NoBrush, which is the case that the last checks of this
        // test rely on.
        p.setBrush(brush ? QBrush(Qt::white) : QBrush());
        pDrawCellText(&p, QRect(0, 0, 200, 20), 10, 2, u"888"_s, alignment);
        p.end();
        return image;
    };
    const QImage left = draw(0, true), right = draw(1, true), centre = draw(2, true);
    EXPECT_EQ(left.pixel(199, 0), QColor(Qt::white).rgb());   // the cell was filled
    const int l = firstInkColumn(left), r = firstInkColumn(right), c = firstInkColumn(centre);
    // The left text starts at the offset of 10 handed to the helper, give or take the edge of the
    // glyph. Centred text has to begin a little before the middle of the 200 pixel cell, hence the
    // range from 80 to 100.
    EXPECT_GE(l, 10);
    EXPECT_LT(l, 20);
    EXPECT_GT(r, 150);
    EXPECT_GT(c, 80);
    EXPECT_LT(c, 100);
    // Without a brush the helper draws nothing at all: the corner stays red and no text appears
    // either.
    const QImage none = draw(0, false);
    EXPECT_EQ(none.pixel(199, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(firstInkColumn(none), -1);
}

TEST(CommprocUi, LoadLogoUpTo29999Bytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
    }
    auto write = [&](const QString &name, qsizetype size, const QByteArray &head) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head);
        // Zero bytes fill the file up to exactly the wanted size, which has to be at least that of
        // the head. The same picture can so be tried on both sides of the limit: 29999 bytes load,
        // 30000 do not.
        f.write(QByteArray(size - head.size(), '\0'));   // trailing bytes after the picture
        // The QFile closes as the lambda returns, so the bytes are on disk before fLoadLogo opens
        // the path.
        return f.fileName();
    };
    QLabel label;
    EXPECT_TRUE(fLoadLogo(&label, write(u"a.png"_s, 29999, png)));
    EXPECT_FALSE(label.pixmap().isNull());
    // A fresh label, since the first one already shows a picture and could not prove that the
    // refused file set none.
    QLabel other;
    EXPECT_FALSE(fLoadLogo(&other, write(u"b.png"_s, 30000, png)));
    EXPECT_TRUE(other.pixmap().isNull());
    EXPECT_FALSE(fLoadLogo(&other, dir.filePath(u"missing.png"_s)));
    EXPECT_FALSE(fLoadLogo(&other, write(u"c.png"_s, 100, "not a picture")));

    QWidget window;
    pNoticePos(&window, 30, 40);
    EXPECT_EQ(window.pos(), QPoint(30, 40));
}

}   // namespace
}   // namespace korvo

namespace korvo {
namespace {

TEST(CommprocUi, GridColumns)
{
    DataGrid grid;
    // The caption's alignment, weight and colours go to the header, while the width and the first
    // colour belong to the column. The second call passes false at the end and adds its column
    // after this one.
    pAddDBGridColumn(&grid, u"scode"_s, 90, QColor(Qt::yellow), u"창고코드"_s, Qt::AlignCenter,
                     QFont::Bold, QColor(Qt::lightGray), QColor(Qt::black), true);
    pAddDBGridColumn(&grid, u"sname"_s, 120, QColor(), u"창고명칭"_s, Qt::AlignCenter, QFont::Bold,
                     QColor(Qt::lightGray), QColor(Qt::black), false);
    ASSERT_EQ(grid.columns().size(), 2);
    EXPECT_EQ(grid.columns().at(0).field, u"scode"_s);
    EXPECT_EQ(grid.columns().at(0).width, 90);
    EXPECT_EQ(grid.columns().at(0).color, QColor(Qt::yellow));
    EXPECT_EQ(grid.columns().at(1).caption, u"창고명칭"_s);
    EXPECT_EQ(grid.horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
    EXPECT_EQ(grid.horizontalHeader()->font().weight(), QFont::Bold);

    pAddAdvGridColumn(&grid, u"ccode"_s, 60, QColor(), u"코드"_s, Qt::AlignLeft, QFont::Normal,
                      QColor(Qt::blue), true, Qt::AlignRight);
    // Called with true, the helper dropped the two columns from before and left only its own.
    ASSERT_EQ(grid.columns().size(), 1);
    // Two alignments go in: the one before the font weight is for the caption, the last one for
    // the column, so the column reads right although the caption was given left.
    EXPECT_EQ(grid.columns().at(0).alignment, Qt::AlignRight);
    EXPECT_EQ(grid.horizontalHeader()->palette().color(QPalette::ButtonText), QColor(Qt::blue));
}

}   // namespace
}   // namespace korvo
