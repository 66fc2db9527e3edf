/*
 * Decodes a plug-in's bytes as UTF-8 when they are valid UTF-8, and otherwise converts them from
 * Windows-1252.
 */
#include "gui/plugin_text_codec.h"

#include "batch/text_encoding.h"

namespace trelvik::gui {

QString DecodePluginText(const std::string& bytes) {
  if (IsValidUtf8(bytes))
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return QString::fromStdString(Cp1252ToUtf8(bytes));
}

}  // namespace trelvik::gui
