#pragma once
// A notification on the desktop through the freedesktop notification
// service on the session bus. Without a session bus or without the service
// nothing is shown and nothing is said: the notification only repeats what
// the main window shows anyway.

#include <QString>

namespace trelvik::gui {

// Hands the notification to the service without waiting for its answer.
// Returns whether it was handed over (a bus and the service were there).
bool NotifyDesktop(const QString& title, const QString& body);

}  // namespace trelvik::gui
