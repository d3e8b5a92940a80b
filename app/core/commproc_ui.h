#pragma once

#include "platform/ui/msgbox.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QObject;
class QPainter;
class QRect;
class QWidget;

// Routines of the common units that work on windows and controls: finding a component by name,
// the input-method switch, cell drawing, window placing and pictures. The message box (fMsgBox)
// comes with this header.

namespace korvo {

class ClientDataSet;
class DataGrid;

// Appends a column bound to fieldName (after removing every column when clearFirst) with its
// width, cell colour and title; the grid's header takes the title alignment, weight and
// colours (an invalid colour keeps the header's own).
void pAddDBGridColumn(DataGrid *grid, const QString &fieldName, int width, const QColor &color,
                      const QString &title, Qt::Alignment titleAlignment, QFont::Weight titleWeight,
                      const QColor &titleColor, const QColor &titleFontColor, bool clearFirst);
// The same with the cells' alignment; the header colour is not applied.
void pAddAdvGridColumn(DataGrid *grid, const QString &fieldName, int width, const QColor &color,
                       const QString &header, Qt::Alignment headerAlignment,
                       QFont::Weight headerWeight, const QColor &headerFontColor, bool clearFirst,
                       Qt::Alignment alignment);

// The first object below owner whose name equals name, letter case ignored; nullptr when none.
QObject *fFindComp(QObject *owner, const QString &name);
// mode 1: Korean input for the window; mode 0: Latin letters; other modes change nothing.
void pSetIme(int mode, QWidget *window);
// Every edit, memo, combo box, date box and grid of the window takes the default input method.
void pImeClear(QWidget *window);
// Draws text into rect: alignment 0 left (+ x offset), 1 right (3 pixels in), other centred; y
// offset from the top; the rectangle is filled with the painter's brush first. Nothing is
// drawn when the brush has no colour.
void pDrawCellText(QPainter *painter, const QRect &rect, int xOffset, int yOffset,
                   const QString &text, int alignment);
// Moves the window to left, top.
void pNoticePos(QWidget *window, int left, int top);
// Loads a picture file of at most 29,999 bytes into the label; false (and the label unchanged)
// when the file is missing, larger, or no picture.
bool fLoadLogo(QLabel *picture, const QString &fileName);
// Shows the field of the dataset's current record as a JPEG picture, else as a bitmap; a null
// field, or bytes that are no picture, clear the label and give false.
bool fBlobToImage(QLabel *picture, const QString &fieldName, ClientDataSet &dataSet);
// The field of the dataset's last record as an integer (the dataset moves there); 0 when it is
// empty or inactive.
int fLastInt(ClientDataSet &dataSet, const QString &fieldName);

}   // namespace korvo
