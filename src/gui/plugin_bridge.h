#pragma once
// The points at which the main window's life reaches the plug-in host. The
// main window calls these; the plug-in host answers. Widgets are found by
// their object names (Button2, addin1, ...).

#include <string>

#include "gui/message_box.h"

class QWidget;

namespace trelvik::gui {

// End of start-up, after the settings were read: `pluginsDisabled` from
// noDLL, `iniPath` the settings file handed to plug-ins, `boxes` the main
// window's message boxes.
void PluginsStartup(QWidget* mainWindow, bool pluginsDisabled, const std::string& startDir,
                    const std::string& iniPath, MessageBoxes& boxes = ScreenMessageBoxes());
// The main window's first activation.
void PluginsFirstActivate(QWidget* mainWindow);
// Close query: false when a plug-in refuses.
bool PluginsCanClose(QWidget* mainWindow);
// The close handler, after the settings were written.
void PluginsShutdown(QWidget* mainWindow);

}  // namespace trelvik::gui
