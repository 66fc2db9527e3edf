// How long the result dialog freezes the program when it opens a large page.
//
//   editor_load_bench_gui PAGE [PAGE...]
//
// For each page (e.g. big.html of make_corpus.py --size-mb 20), and for the
// same page with every line break turned into a blank (what the line-break
// removal makes of it), the dialog gets the page as original and as modified
// text. Reported: the time until the dialog is on the screen with the first
// part of both texts, the longest stretch without event processing while the
// rest loads, and the time until both texts are complete. Run offscreen:
//   QT_QPA_PLATFORM=offscreen editor_load_bench_gui big.html

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

#include "batch/text_encoding.h"
#include "gui/result_dialog.h"
#include "gui/review_editor.h"

namespace {

void Measure(const char* label, const std::string& bytes) {
  trelvik::FileReview review;
  review.path = label;
  review.original = bytes;
  review.modified = bytes;
  review.encoding = trelvik::ResolveEncoding(trelvik::TextEncoding::Auto, bytes);
  review.eol = trelvik::ResolveEol(trelvik::EolStyle::Auto, bytes);

  QWidget owner;
  QElapsedTimer clock;
  clock.start();
  trelvik::gui::ResultDialog dialog(&owner, "/tmp/");
  dialog.setTexts(std::move(review));
  dialog.show();
  QCoreApplication::processEvents();  // the first paint
  const qint64 opened = clock.elapsed();

  // A timer that fires as often as the event loop lets it: the longest gap
  // between two of its ticks is the longest freeze.
  qint64 lastTick = clock.elapsed();
  qint64 longestGap = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
  });
  ticker.start();
  while (dialog.leftEditor()->isLoading() || dialog.rightEditor()->isLoading()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  const qint64 complete = clock.elapsed();
  std::printf("%-28s %8.1f MB  open %5lld ms  longest freeze %5lld ms  complete %6lld ms%s\n",
              label, bytes.size() / 1e6, static_cast<long long>(opened),
              static_cast<long long>(longestGap), static_cast<long long>(complete),
              dialog.rightEditor()->isShownInRows() ? "  (shown in rows)" : "");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PAGE [PAGE...]\n", argv[0]);
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    QFile file(argv[i]);
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "%s: cannot read\n", argv[i]);
      return 1;
    }
    const QByteArray data = file.readAll();
    std::string page(data.constData(), static_cast<std::size_t>(data.size()));
    Measure("lines as in the file", page);
    std::string oneLine = page;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    std::replace(oneLine.begin(), oneLine.end(), '\r', ' ');
    Measure("one line", oneLine);
  }
  return 0;
}
