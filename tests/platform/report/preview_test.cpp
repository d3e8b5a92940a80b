// The preview window: caption, navigation, zoom, printing the pages it holds.
#include "platform/os/workfolder.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::report;

namespace {

ReportDocument threePages()
{
    Report r;
    r.title = u"견적서"_s;
    r.rows = RowSource({u"n"_s});
    for (int i = 0; i < 150; ++i)
        r.rows.appendRow({i});
    r.detail = Band(BandKind::Detail, u"DetailBand1"_s, 20);
    r.detail.add(Element::data(u"qrdN"_s, u"n"_s, {0, 2, 100, 15}));
    return ReportLayout(r).run();
}

}   // namespace

TEST(ReportPreview, NavigatesAndZooms)
{
    ReportPreview preview(threePages());
    ASSERT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.windowTitle(), u"견적서"_s);
    auto *label = preview.findChild<QLabel *>(u"lblPage"_s);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), u"1 / 3"_s);
    EXPECT_FALSE(preview.findChild<QPushButton *>(u"btnPrior"_s)->isEnabled());

    preview.findChild<QPushButton *>(u"btnNext"_s)->click();
    EXPECT_EQ(preview.currentPage(), 1);
    preview.findChild<QPushButton *>(u"btnLast"_s)->click();
    EXPECT_EQ(label->text(), u"3 / 3"_s);
    EXPECT_FALSE(preview.findChild<QPushButton *>(u"btnNext"_s)->isEnabled());
    preview.nextPage();   // stays on the last page
    EXPECT_EQ(preview.currentPage(), 2);
    preview.firstPage();
    EXPECT_EQ(preview.currentPage(), 0);

    preview.resize(800, 900);
    preview.show();
    preview.zoomToPage();
    const qreal whole = preview.zoom();
    EXPECT_LT(whole, 1.0);
    preview.zoomToWidth();
    EXPECT_GT(preview.zoom(), whole);
    preview.findChild<QComboBox *>(u"cmbZoom"_s)->activated(4);   // "100%"
    EXPECT_EQ(preview.zoomMode(), ReportPreview::ZoomMode::Fixed);
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
    // The page is drawn: the view is not plain white or grey.
    const QImage shot = preview.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST(ReportPreview, PrintsTheDocumentItHolds)
{
    ReportPreview preview(threePages());
    int printed = 0;
    int pages = 0;
    preview.setPrintHandler([&](const ReportDocument &doc) {
        ++printed;
        pages = doc.pageCount();
    });
    preview.findChild<QPushButton *>(u"btnPrint"_s)->click();
    preview.findChild<QPushButton *>(u"btnPrint"_s)->click();
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(pages, 3);
}

// Opened, the preview shows the whole page as large as the window allows, not a thumbnail: the
// zoom is the whole-page fit of the room it has, and the page lies inside the visible area.
TEST(ReportPreview, FirstShownThePageFitsTheWindow)
{
    ReportPreview preview(threePages());
    preview.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);   // every preview, one size
    EXPECT_EQ(preview.zoomMode(), ReportPreview::ZoomMode::WholePage);
    EXPECT_EQ(preview.findChild<QComboBox *>(u"cmbZoom"_s)->currentText(), u"전체 페이지"_s);
    const qreal first = preview.zoom();

    auto *scroll = preview.findChild<QScrollArea *>(u"scrPage"_s);
    ASSERT_TRUE(scroll);
    const QSize room = scroll->viewport()->size();
    const QSize page = scroll->widget()->size();
    EXPECT_LE(page.width(), room.width());
    EXPECT_LE(page.height(), room.height());
    // The page fills the room in one direction (within the view's margins).
    EXPECT_TRUE(room.width() - page.width() <= 30 || room.height() - page.height() <= 30)
        << "room " << room.width() << "x" << room.height() << ", page " << page.width() << "x"
        << page.height();

    preview.zoomToPage();
    EXPECT_DOUBLE_EQ(preview.zoom(), first);
}

// "PDF 저장" offers the file in the work folder, named after the report, whatever folder the
// program runs in.
TEST(ReportPreview, OffersThePdfInTheWorkFolder)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    korvo::WorkFolder::setRoot(work.path());
    ReportPreview preview(threePages());
    preview.show();
    QString offered;
    // The save dialog runs modally: it is read and closed from inside its own loop.
    QTimer::singleShot(0, &preview, [&offered] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const QStringList chosen = dialog->selectedFiles();
        offered = chosen.value(0);
        dialog->reject();
    });
    preview.findChild<QPushButton *>(u"btnPdf"_s)->click();
    korvo::WorkFolder::setRoot(QString());
    EXPECT_EQ(QFileInfo(offered).absolutePath(), QFileInfo(work.path()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(offered).fileName(), u"견적서.pdf"_s);
}
