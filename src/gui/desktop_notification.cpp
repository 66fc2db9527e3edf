#include "gui/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace trelvik::gui {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// How long the notification stays, in milliseconds (-1 would leave it to
// the service, which some keep for ever).
constexpr int kShownFor = 10000;

}  // namespace

bool NotifyDesktop(const QString& title, const QString& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // Asking the bus first spares a call that would wait for a service
  // started on demand, or fail with an error nobody reads.
  QDBusConnectionInterface* names = bus.interface();
  if (!names || !names->isServiceRegistered(QString::fromLatin1(kService)).value()) return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                     QString::fromLatin1(kInterface), QStringLiteral("Notify"));
  call << QStringLiteral("Trelvik") << 0u << QStringLiteral("trelvik") << title << body
       << QStringList() << QVariantMap() << kShownFor;
  // Not waited for: the answer (the notification's number) is not needed.
  call.setAutoStartService(false);
  return bus.send(call);
}

}  // namespace trelvik::gui
