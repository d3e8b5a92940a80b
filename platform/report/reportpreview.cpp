/*
 * Shows a laid-out document page by page in a dialog, with zooming, printing and PDF export. The
 * dialog owns the document, while the page view keeps only a pointer to it and an image that it
 * draws when first painted. Turning a page and changing the zoom both end in the view's show(),
 * which discards that image. The zooms that fit the page to the window are worked out again when
 * the scroll area's viewport changes size.
 */
#include "platform/report/reportpreview.h"

#include "platform/report/pagepainter.h"
#include "platform/os/workfolder.h"
#include "platform/report/pdfexport.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo::report {

// Draws one page at the preview's zoom, from an image kept until page or zoom change.
class PreviewPageView : public QWidget
{
public:
    explicit PreviewPageView(QWidget *parent)
        : QWidget(parent)
    { }

    // Hides QWidget::show(): it sets what is drawn and does not make the widget visible.
    void show(const ReportDocument *document, int page, qreal zoom)
    {
        m_document = document;
        m_pageIndex = page;
        m_zoom = zoom;
        // A null image means out of date. The next paint draws it, so several changes in a row
        // cost one drawing.
        m_image = QImage();
        const QSizeF size(document->page.width() * zoom, document->page.height() * zoom);
        // The margin is added on both sides: a page of 800 x 1100 at zoom 0.5 gives a widget of
        // 420 x 570.
        setFixedSize(size.toSize() + QSize(2 * margin, 2 * margin));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        // A document without pages shows only the dark ground.
        if (!m_document || m_pageIndex < 0 || m_pageIndex >= m_document->pageCount())
            return;
        if (m_image.isNull())
            render();
        p.drawImage(QPointF(margin, margin), m_image);
    }

private:
    static constexpr int margin = 10;

    void render()
    {
        // The image is made in device pixels to stay sharp: at ratio 2 and zoom 1 a page 800 wide
        // gets 1600 pixels.
        const qreal ratio = devicePixelRatioF();
        const QSize size =
            (QSizeF(m_document->page.width(), m_document->page.height()) * m_zoom * ratio).toSize();
        m_image = QImage(size, QImage::Format_RGB32);
        m_image.setDotsPerMeterX(3780);   // 96 dots per inch: one layout unit per pixel at zoom 1
        m_image.setDotsPerMeterY(3780);
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        painter.scale(m_zoom * ratio, m_zoom * ratio);
        PagePainter::paint(painter, m_document->pages[m_pageIndex]);
        painter.end();
        // Set only after painting. Set earlier, the painter would apply the ratio on top of the
        // scale above; left out, the page would be drawn too large on a scaled screen.
        m_image.setDevicePixelRatio(ratio);
    }

    const ReportDocument *m_document = nullptr;
    int m_pageIndex = -1;
    qreal m_zoom = 1;
    QImage m_image;
};

ReportPreview::ReportPreview(ReportDocument document, QWidget *parent)
    : QDialog(parent)
    , m_document(std::move(document))
{
    setObjectName(u"ReportPreview"_s);
    setWindowTitle(m_document.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Must come before applyZoom() and updateNavigation(), which use the widgets it creates.
    buildUi();
    // Every preview opens maximised; restored, it is a tall window within the screen's free
    // area.
    QSize size(900, 1000);
    // A free area of 1280 x 720 allows 1240 x 660, so the window becomes 900 x 660.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);
    setWindowState(windowState() | Qt::WindowMaximized);
    applyZoom();
    updateNavigation();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildUi()
{
    auto *bar = new QHBoxLayout;
    auto button = [this, bar](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Buttons in a dialog are otherwise default candidates, and Enter would press one of them.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    m_first = button(u"btnFirst"_s, u"처음"_s);
    m_previous = button(u"btnPrior"_s, u"이전"_s);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(u"lblPage"_s);
    m_pageLabel->setMinimumWidth(70);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    m_next = button(u"btnNext"_s, u"다음"_s);
    m_last = button(u"btnLast"_s, u"마지막"_s);
    m_zoomChoice = new QComboBox(this);
    m_zoomChoice->setObjectName(u"cmbZoom"_s);
    // The order is tied to zoomChoiceChanged(): the first two entries fit the page, the others
    // match its table of fixed zooms one by one.
    m_zoomChoice->addItems(
        {u"전체 페이지"_s, u"페이지 폭"_s, u"50%"_s, u"75%"_s, u"100%"_s, u"150%"_s, u"200%"_s});
    bar->addWidget(m_zoomChoice);
    QPushButton *printButton = button(u"btnPrint"_s, u"인쇄"_s);
    QPushButton *pdfButton = button(u"btnPdf"_s, u"PDF 저장"_s);
    bar->addStretch();
    QPushButton *closeButton = button(u"btnClose"_s, u"닫기"_s);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"scrPage"_s);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PreviewPageView(m_scroll);
    m_scroll->setWidget(m_view);
    // The fitting zooms follow the room the page has, from the first showing on.
    m_scroll->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, &ReportPreview::firstPage);
    connect(m_previous, &QPushButton::clicked, this, &ReportPreview::previousPage);
    connect(m_next, &QPushButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QPushButton::clicked, this, &ReportPreview::lastPage);
    connect(printButton, &QPushButton::clicked, this, &ReportPreview::print);
    connect(pdfButton, &QPushButton::clicked, this, &ReportPreview::exportPdf);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // The activated signal comes only from the user's choice, so setting the index in zoomToPage()
    // or zoomToWidth() does not call back here.
    connect(m_zoomChoice, &QComboBox::activated, this, &ReportPreview::zoomChoiceChanged);
}

void ReportPreview::setCurrentPage(int page)
{
    // Without pages the upper bound below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (pageCount() == 0)
        return;
    m_page = std::clamp(page, 0, pageCount() - 1);
    m_view->show(&m_document, m_page, m_zoom);
    // A new page is read from its top, wherever the one before was scrolled to.
    m_scroll->verticalScrollBar()->setValue(0);
    updateNavigation();
}

void ReportPreview::zoomToPage()
{
    // The mode is set first because applyZoom() decides by it.
    m_mode = ZoomMode::WholePage;
    m_zoomChoice->setCurrentIndex(0);
    applyZoom();
}

void ReportPreview::zoomToWidth()
{
    m_mode = ZoomMode::PageWidth;
    m_zoomChoice->setCurrentIndex(1);
    applyZoom();
}

// Leaves the fitting modes, so resizing the window no longer changes the zoom. The choice box is
// not updated.
void ReportPreview::setZoom(qreal zoom)
{
    m_mode = ZoomMode::Fixed;
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    applyZoom();
}

void ReportPreview::zoomChoiceChanged(int index)
{
    static const qreal fixed[] = {0.5, 0.75, 1.0, 1.5, 2.0};
    if (index == 0)
        zoomToPage();
    else if (index == 1)
        zoomToWidth();
    else if (index >= 2 && index - 2 < int(std::size(fixed)))
        setZoom(fixed[index - 2]);
}

void ReportPreview::applyZoom()
{
    // The 24 covers the view's margin of 10 on each side with 4 to spare.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    const qreal w = m_document.page.width(), h = m_document.page.height();
    // The tighter direction wins: a room of 1200 x 660 for a page of 800 x 1100 allows 1.5 and
    // 0.6, so 0.6 is taken. The lower limit of 0.1 keeps the zoom positive while the viewport is
    // tiny. A fixed zoom passes through unchanged.
    if (m_mode == ZoomMode::WholePage)
        m_zoom = std::max(0.1, std::min(room.width() / w, room.height() / h));
    else if (m_mode == ZoomMode::PageWidth)
        m_zoom =
            std::max(0.1, (room.width() - m_scroll->verticalScrollBar()->sizeHint().width()) / w);
    m_view->show(&m_document, m_page, m_zoom);
}

void ReportPreview::updateNavigation()
{
    const int count = pageCount();
    // Pages count from 0 inside and from 1 on the label.
    m_pageLabel->setText(count ? u"%1 / %2"_s.arg(m_page + 1).arg(count) : u"0 / 0"_s);
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
}

void ReportPreview::print()
{
    // A handler, when set, replaces the print dialog and the printing below altogether.
    if (m_printHandler) {
        m_printHandler(m_document);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document.title);
    printer.setCopyCount(std::max(1, m_range.copies));
    QPrintDialog dialog(&printer, this);
    // The upper limit stays at 1 even for a document without pages, so the range is never
    // reversed.
    dialog.setMinMax(1, std::max(1, pageCount()));
    // A preset range applies only from page 1 up. An end before the start is raised to it: from 3
    // to 0 selects page 3 alone.
    if (m_range.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(m_range.fromPage, std::max(m_range.fromPage, m_range.toPage));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Built anew from what the dialog left in the printer, so the user's choice overrides the
    // preset. If neither case below applies, the page fields keep their defaults.
    PrintRange range;
    if (printer.printRange() == QPrinter::PageRange) {
        range.fromPage = printer.fromPage();
        range.toPage = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        // Print ranges count from 1, m_page from 0.
        range.fromPage = range.toPage = m_page + 1;
    }
    range.copies = printer.copyCount();
    QString error;
    if (!ReportPrinter::print(m_document, printer, range, &error))
        showError(error);
}

void ReportPreview::exportPdf()
{
    // Offered in the work folder, where the client keeps what it writes, not in whatever folder
    // the program was started from; a title's slashes make no folders.
    const QString folder = WorkFolder::root();
    // The folder is created first, so that the dialog can open in it.
    QDir().mkpath(folder);
    QString name = m_document.title;
    name.replace(u'/', u'_').replace(u'\\', u'_');
    const QString file =
        QFileDialog::getSaveFileName(this, u"PDF 저장"_s, QDir(folder).filePath(name + u".pdf"_s),
                                     u"PDF (*.pdf)"_s);
    // The name is empty when the user cancels.
    if (file.isEmpty())
        return;
    QString error;
    if (!PdfExport::write(m_document, file, &error))
        showError(error);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Resizing the view can show or hide a scroll bar, which resizes the viewport again; m_zooming
    // stops that from calling applyZoom() within itself.
    if (event->type() == QEvent::Resize && watched == m_scroll->viewport()
        && m_mode != ZoomMode::Fixed && !m_zooming) {
        m_zooming = true;
        applyZoom();
        m_zooming = false;
    }
    // The event is passed on, so the viewport still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    case Qt::Key_Home:
        // Home and End turn pages only with Ctrl. Without it they go to QDialog like the other
        // keys, among them Escape, which closes the dialog.
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

}   // namespace korvo::report
