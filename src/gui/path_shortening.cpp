#include "gui/path_shortening.h"

namespace trelvik::gui {

namespace {

const QString kEllipsis = QStringLiteral("...");

bool IsSeparator(QChar c) { return c == '/' || c == '\\'; }

qsizetype FindSeparator(const QString& text, qsizetype from) {
  for (qsizetype i = from; i < text.size(); ++i) {
    if (IsSeparator(text[i])) return i;
  }
  return -1;
}

}  // namespace

QString ShortenPath(const QString& text, const QFontMetrics& metrics, int width) {
  auto fits = [&](const QString& candidate) {
    return metrics.horizontalAdvance(candidate) <= width;
  };
  if (fits(text)) return text;

  // head: what is kept in front of the dropped part ("..." for an absolute
  // path, "C:\..." for a drive, "Aktuelle Datei: /..." for a labelled path).
  const qsizetype firstSep = FindSeparator(text, 0);
  QString head = kEllipsis;
  QString rest = text;  // starts with the separator in front of what follows
  if (firstSep > 0) head = text.left(firstSep + 1) + kEllipsis;
  if (firstSep >= 0) rest = text.mid(firstSep);

  // Drop directories from the left until the rest fits behind the head.
  for (qsizetype sep = FindSeparator(rest, 1); sep >= 0; sep = FindSeparator(rest, 1)) {
    rest = rest.mid(sep);
    if (fits(head + rest)) return head + rest;
  }

  // Only the file name is left: it loses characters from its front.
  while (rest.size() > 1 && !fits(head + rest)) rest.remove(IsSeparator(rest[0]) ? 1 : 0, 1);
  return fits(head + rest) ? head + rest : kEllipsis;
}

}  // namespace trelvik::gui
