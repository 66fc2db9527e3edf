#include "gui/change_marker.h"

#include <QMetaObject>
#include <exception>
#include <memory>

namespace trelvik::gui {

void ChangeMarker::start(std::string_view original, std::string_view modified,
                         std::function<void(ChangeRegions)> done) {
  stop();
  cancel_ = false;
  done_ = std::move(done);
  const unsigned generation = ++generation_;
  worker_ = std::thread([this, original, modified, generation] {
    auto regions = std::make_shared<ChangeRegions>();
    try {
      *regions = FindChangeRegions(original, modified, cancel_);
    } catch (const std::exception&) {
      // Out of memory for the marks: the marking is given up, nothing else.
      *regions = ChangeRegions{{}, {}, false};
    }
    if (cancel_) return;
    // Handed over on the user-interface thread; dropped there when a newer
    // search (or none) has begun meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, regions, generation] {
          if (generation == generation_ && !cancel_ && done_) done_(std::move(*regions));
        },
        Qt::QueuedConnection);
  });
}

void ChangeMarker::stop() {
  cancel_ = true;
  ++generation_;
  if (worker_.joinable()) worker_.join();
}

}  // namespace trelvik::gui
