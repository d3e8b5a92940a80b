/*
 * Window and grid helpers that work straight on the widgets, painter and datasets handed to them
 * and keep no state of their own. Both column routines follow one path: build a GridColumn, append
 * it, then pass the title style to styleHeader, so the last column added decides the header's
 * alignment and weight. The two picture routines decode into a local image first and set the label
 * only once that worked. pSetIme and pImeClear both work through a single input hint,
 * Qt::ImhLatinOnly, and leave a widget's other hints alone.
 */
#include "app/core/commproc_ui.h"

#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace korvo {

Q_LOGGING_CATEGORY(lcCommproc, "korvo.commproc")

QObject *fFindComp(QObject *owner, const QString &name)
{
    if (!owner)
        return nullptr;
    // The search is recursive and leaves out owner itself. When two objects share a name, the
    // first in findChildren order wins, and an empty name matches the first unnamed object.
    const QList<QObject *> all = owner->findChildren<QObject *>();
    for (QObject *o : all) {
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return o;
    }
    return nullptr;
}

void pSetIme(int mode, QWidget *window)
{
    if (!window || (mode != 0 && mode != 1))
        return;
    Qt::InputMethodHints hints = window->inputMethodHints();
    if (mode == 1)
        hints &= ~Qt::ImhLatinOnly;
    else
        hints |= Qt::ImhLatinOnly;
    window->setInputMethodHints(hints);
    // Hints belong to each widget and are not inherited, so the child that holds the window's
    // focus needs the change too. Its own hints are read again so that flags such as hidden text
    // survive. Other children stay as they are.
    if (QWidget *focus = window->focusWidget(); focus && focus != window) {
        Qt::InputMethodHints own = focus->inputMethodHints();
        focus->setInputMethodHints(mode == 1 ? own & ~Qt::ImhLatinOnly : own | Qt::ImhLatinOnly);
    }
}

void pImeClear(QWidget *window)
{
    if (!window)
        return;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // qobject_cast also accepts derived classes, so a QDateEdit counts as a QDateTimeEdit and
        // every table or list view as a QAbstractItemView.
        const bool editor = qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w)
                            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w)
                            || qobject_cast<QDateTimeEdit *>(w)
                            || qobject_cast<QAbstractItemView *>(w);
        if (editor)
            w->setInputMethodHints(w->inputMethodHints() & ~Qt::ImhLatinOnly);
    }
}

void pDrawCellText(QPainter *painter, const QRect &rect, int xOffset, int yOffset,
                   const QString &text, int alignment)
{
    if (!painter || painter->brush().style() == Qt::NoBrush)
        return;
    // With a rect of left 10 and width 100, right() is 109. A text 30 pixels wide then starts at
    // 76 when right-aligned (109 - 30 - 3) and at 45 when centred (10 + 50 - 15).
    const int width = painter->fontMetrics().horizontalAdvance(text);
    int x = 0;
    if (alignment == 0)
        x = rect.left() + xOffset;
    else if (alignment == 1)
        x = rect.right() - width - 3;
    else
        x = rect.left() + rect.width() / 2 - width / 2;
    painter->save();
    painter->fillRect(rect, painter->brush().color());
    // A text wider than the cell gets an x left of the rect, and yOffset pushes the target below
    // it. The clip keeps both out of neighbouring cells, and restore() brings back the painter's
    // earlier clip.
    painter->setClipRect(rect);
    const QRect target(x, rect.top() + yOffset, rect.right() - x + 1, rect.height());
    painter->drawText(target, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

void pNoticePos(QWidget *window, int left, int top)
{
    if (window)
        window->move(left, top);
}

bool fLoadLogo(QLabel *picture, const QString &fileName)
{
    const QFileInfo info(fileName);
    // The size is tested before loading, so a larger file is never decoded. isFile() also turns
    // away folders.
    if (!picture || !info.isFile() || info.size() > 29999)
        return false;
    QPixmap pixmap;
    if (!pixmap.load(fileName)) {
        qCWarning(lcCommproc) << "not a picture:" << fileName;
        return false;
    }
    picture->setPixmap(pixmap);
    return true;
}

bool fBlobToImage(QLabel *picture, const QString &fieldName, ClientDataSet &dataSet)
{
    if (!picture)
        return false;
    const Field field = dataSet.findField(fieldName);
    // An unknown field is treated like a null one. The label is cleared on failure because it
    // would otherwise go on showing the previous record's picture.
    if (!field.isValid() || field.isNull()) {
        picture->clear();
        return false;
    }
    const QByteArray bytes = field.value().toByteArray();
    QImage image;
    if (!image.loadFromData(bytes, "JPEG") && !image.loadFromData(bytes, "BMP")) {
        qCWarning(lcCommproc) << "field" << fieldName << "holds no JPEG or bitmap picture";
        picture->clear();
        return false;
    }
    picture->setPixmap(QPixmap::fromImage(image));
    return true;
}

int fLastInt(ClientDataSet &dataSet, const QString &fieldName)
{
    if (!dataSet.isActive() || dataSet.isEmpty())
        return 0;
    // The move has to come before the read, which takes the current record. Last means last in the
    // dataset's order, not the highest value.
    dataSet.last();
    return dataSet.fieldByName(fieldName).asInteger();
}

namespace {

// The header of a grid takes the title's alignment, font style and colours; every column of a
// window shares one title style, so the whole header carries it.
void styleHeader(DataGrid *grid, Qt::Alignment titleAlignment, QFont::Weight titleWeight,
                 const QColor &titleColor, const QColor &titleFontColor)
{
    QHeaderView *header = grid->horizontalHeader();
    header->setDefaultAlignment(titleAlignment);
    // Changing a copy of the header's font keeps its family and size; only the weight differs.
    QFont font = header->font();
    font.setWeight(titleWeight);
    header->setFont(font);
    QPalette palette = header->palette();
    if (titleColor.isValid())
        palette.setColor(QPalette::Button, titleColor);
    if (titleFontColor.isValid())
        palette.setColor(QPalette::ButtonText, titleFontColor);
    header->setPalette(palette);
}

}   // namespace

void pAddDBGridColumn(DataGrid *grid, const QString &fieldName, int width, const QColor &color,
                      const QString &title, Qt::Alignment titleAlignment, QFont::Weight titleWeight,
                      const QColor &titleColor, const QColor &titleFontColor, bool clearFirst)
{
    if (!grid)
        return;
    // Pass clearFirst as true for the first column and false for the rest; true on each call would
    // leave only the last column.
    if (clearFirst)
        grid->setColumns({});
    GridColumn column(fieldName, title, width);
    column.color = color;
    grid->addColumn(column);
    styleHeader(grid, titleAlignment, titleWeight, titleColor, titleFontColor);
}

void pAddAdvGridColumn(DataGrid *grid, const QString &fieldName, int width, const QColor &color,
                       const QString &header, Qt::Alignment headerAlignment,
                       QFont::Weight headerWeight, const QColor &headerFontColor, bool clearFirst,
                       Qt::Alignment alignment)
{
    if (!grid)
        return;
    if (clearFirst)
        grid->setColumns({});
    GridColumn column(fieldName, header, width, alignment);
    column.color = color;
    grid->addColumn(column);
    // The invalid QColor() makes styleHeader skip the button colour, so a header colour set
    // earlier by pAddDBGridColumn stays.
    styleHeader(grid, headerAlignment, headerWeight, QColor(), headerFontColor);
}

}   // namespace korvo
