#pragma once

#include <QString>

class QWidget;

namespace korvo {

// A browser that shows one local HTML file as it is: scripts, plug-ins and loads from the
// network are switched off, so a page filled with outside values can only be looked at.
QWidget *createHtmlFileView(const QString &filePath, QWidget *parent);

}   // namespace korvo
