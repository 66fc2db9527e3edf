#pragma once
// Shortens a path (or a text that ends in one) to a width in pixels by
// replacing its leading directories with "...": "/home/anna/site/a/b.htm"
// becomes ".../a/b.htm". Whatever stands before the first separator is kept
// (a drive, or a label such as "Aktuelle Datei: "). When even the file name
// alone does not fit, the file name loses characters from its front.

#include <QFontMetrics>
#include <QString>

namespace trelvik::gui {

QString ShortenPath(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace trelvik::gui
