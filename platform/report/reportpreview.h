#pragma once

// The modal preview of a laid-out report: one page at a time, whole page (as it opens) or page
// width or a fixed zoom, navigation between pages, print (printer, page range and copies chosen
// in the print dialog) and PDF export of the pages already laid out, without running the report
// again. Its caption is the report's title.
#include "platform/report/reportdocument.h"
#include "platform/report/reportprinter.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace korvo::report {

class PreviewPageView;

class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(ReportDocument document, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const ReportDocument &document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    int currentPage() const { return m_page; }   // 0-based
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(0); }
    void previousPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(pageCount() - 1); }

    enum class ZoomMode { WholePage, PageWidth, Fixed };
    ZoomMode zoomMode() const { return m_mode; }
    qreal zoom() const { return m_zoom; }   // screen pixels per layout unit
    void zoomToPage();
    void zoomToWidth();
    void setZoom(qreal zoom);

    // Range and copies the print dialog starts with.
    void setPrintRange(const PrintRange &range) { m_range = range; }
    // Replaces the print dialog (the runner's own print, tests): receives the laid-out document.
    void setPrintHandler(std::function<void(const ReportDocument &)> handler)
    {
        m_printHandler = std::move(handler);
    }
    void print();
    void exportPdf();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildUi();
    void applyZoom();
    void zoomChoiceChanged(int index);
    void updateNavigation();

    ReportDocument m_document;
    int m_page = 0;
    ZoomMode m_mode = ZoomMode::WholePage;
    qreal m_zoom = 1.0;
    bool m_zooming = false;
    PrintRange m_range;
    std::function<void(const ReportDocument &)> m_printHandler;

    QScrollArea *m_scroll = nullptr;
    PreviewPageView *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomChoice = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
};

}   // namespace korvo::report
