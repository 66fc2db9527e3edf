#include "gui/change_marker.h"

#include <QMetaObject>
#include <memory>

namespace trelvik::gui {

void ChangeMarker::start(std::string_view original, std::string_view modified,
                         std::function<void(ChangeRegions)> done) {
  stop();
  cancel_ = false;
  done_ = std::move(done);
  worker_ = std::thread([this, original, modified] {
    auto regions = std::make_shared<ChangeRegions>(FindChangeRegions(original, modified, cancel_));
    if (cancel_) return;
    QMetaObject::invokeMethod(
        this,
        [this, regions] {
          if (!cancel_ && done_) done_(std::move(*regions));
        },
        Qt::QueuedConnection);
  });
}

void ChangeMarker::stop() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

}  // namespace trelvik::gui
