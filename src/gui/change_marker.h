#pragma once
// Finds the changes between the two texts of the result dialog on a thread
// of its own, so that the dialog opens and takes input at once however large
// the texts are; the result is handed back on the user-interface thread.

#include <QObject>
#include <atomic>
#include <functional>
#include <string_view>
#include <thread>

#include "gui/change_regions.h"

namespace trelvik::gui {

class ChangeMarker : public QObject {
  Q_OBJECT

 public:
  explicit ChangeMarker(QObject* parent = nullptr) : QObject(parent) {}
  ~ChangeMarker() override { stop(); }

  // Starts the search; `original` and `modified` must stay unchanged until
  // stop() (or until `done` ran, on the user-interface thread).
  void start(std::string_view original, std::string_view modified,
             std::function<void(ChangeRegions)> done);
  // Ends a search that goes on; its result is dropped.
  void stop();

 private:
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  unsigned generation_ = 0;  // which start() a result belongs to
  std::function<void(ChangeRegions)> done_;
};

}  // namespace trelvik::gui
