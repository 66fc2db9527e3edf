// Which editor can hold the texts of the result dialog: the time to open a
// text and paint it, the memory it takes, and how long one keystroke takes
// (key event, edit, repaint) at the end of a line of 20 MB.
//
//   editor_bench_gui EDITOR MB [PAGE]
//     EDITOR: review | review-utf8 | plain | scintilla
//
// The text is PAGE (e.g. big.html of make_corpus.py --size-mb 20) with its
// line breaks turned into blanks, repeated to MB megabytes: what the line-break
// removal makes of a large page. Without PAGE a page of German HTML is made
// up. Each candidate runs in a process of its own (bench/gui/editor_bench.sh
// runs all of them with a time limit), so that its peak memory is its own:
//   review     this program's editor (piece table, fixed cells)
//   review-utf8  the same with the text in UTF-8 (cells counted from bytes)
//   plain      Qt's QPlainTextEdit
//   scintilla  QScintilla (only when it was found at configure time)
//
// A second figure opens a 40 MB page of ordinary lines in the whole result
// dialog, original and result, as the desktop program does (review only).

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "batch/text_encoding.h"
#include "gui/editor_text.h"
#include "gui/result_dialog.h"
#include "gui/review_editor.h"

#ifdef TRELVIK_BENCH_QSCINTILLA
#include <Qsci/qsciscintilla.h>
#endif

namespace {

constexpr int kKeystrokes = 30;

long KilobytesOf(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  }
  return 0;
}

std::string MadeUpPage() {
  std::string page;
  while (page.size() < 200'000) {
    page +=
        "<tr><td class=\"name\">Stra\xDF"
        "e</td><td>M\xFCnchen</td><td>Gr\xFC\xDF"
        "e aus K\xF6ln</td></tr>\r\n";
  }
  return page;
}

std::string OneLongLine(std::string page, std::size_t bytes) {
  std::replace(page.begin(), page.end(), '\r', ' ');
  std::replace(page.begin(), page.end(), '\n', ' ');
  std::string line;
  line.reserve(bytes + page.size());
  while (line.size() < bytes) line += page;
  line.resize(bytes);
  return line;
}

// The candidates behind one face: load, put the caret at the end, type.
struct Candidate {
  QWidget* widget;
  std::function<void(std::string)> load;
  std::function<void()> toEnd;
  QWidget* keyTarget;
};

Candidate Review(QWidget* parent) {
  auto* editor = new trelvik::gui::ReviewEditor("RichEdit2", parent);
  return {editor,
          [editor](std::string bytes) {
            editor->load(std::move(bytes), trelvik::TextEncoding::Cp1252, trelvik::EolStyle::CrLf);
          },
          [editor] { editor->moveCaretToEnd(); }, editor};
}

Candidate ReviewUtf8(QWidget* parent) {
  auto* editor = new trelvik::gui::ReviewEditor("RichEdit2", parent);
  return {editor,
          [editor](std::string bytes) {
            editor->load(trelvik::Cp1252ToUtf8(bytes), trelvik::TextEncoding::Utf8,
                         trelvik::EolStyle::CrLf);
          },
          [editor] { editor->moveCaretToEnd(); }, editor};
}

Candidate Plain(QWidget* parent) {
  auto* editor = new QPlainTextEdit(parent);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  return {editor,
          [editor](std::string bytes) {
            editor->setPlainText(trelvik::gui::DecodeBytes(bytes, trelvik::TextEncoding::Cp1252));
          },
          [editor] { editor->moveCursor(QTextCursor::End); }, editor};
}

#ifdef TRELVIK_BENCH_QSCINTILLA
Candidate Scintilla(QWidget* parent) {
  auto* editor = new QsciScintilla(parent);
  editor->setUtf8(false);  // bytes of code page 1252, one per character
  editor->setWrapMode(QsciScintilla::WrapNone);
  return {editor,
          [editor](std::string bytes) {
            editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.c_str());
          },
          [editor] { editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND); },
          editor->viewport()};
}
#endif

// Paints the editor now, its viewport included (a scroll area paints its
// text there).
void RepaintNow(QWidget* widget) {
  widget->repaint();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) area->viewport()->repaint();
}

void MeasureEditor(const Candidate& candidate, const std::string& page, std::size_t bytes) {
  const long before = KilobytesOf("VmRSS:");
  std::string text = OneLongLine(page, bytes);
  const double megabytes = text.size() / 1e6;
  QElapsedTimer clock;
  clock.start();
  candidate.load(std::move(text));
  RepaintNow(candidate.widget);
  QCoreApplication::processEvents();
  const qint64 open = clock.elapsed();

  candidate.widget->setFocus();
  candidate.toEnd();
  RepaintNow(candidate.widget);
  QCoreApplication::processEvents();
  const qint64 toEnd = clock.elapsed() - open;

  std::vector<double> keys;
  for (int i = 0; i < kKeystrokes; ++i) {
    QElapsedTimer key;
    key.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(candidate.keyTarget, &press);
    QApplication::sendEvent(candidate.keyTarget, &release);
    RepaintNow(candidate.widget);
    QCoreApplication::processEvents();
    keys.push_back(key.nsecsElapsed() / 1e6);
  }
  std::sort(keys.begin(), keys.end());
  const long peak = KilobytesOf("VmHWM:");
  std::printf(
      "  one line of %.0f MB: open %lld ms, caret to its end %lld ms, keystroke median %.2f ms "
      "(max %.2f ms), memory %+ld MB with the text, peak RSS %ld MB\n",
      megabytes, static_cast<long long>(open), static_cast<long long>(toEnd), keys[keys.size() / 2],
      keys.back(), (KilobytesOf("VmRSS:") - before) / 1024, peak / 1024);
}

void MeasureDialog(const std::string& page) {
  const long before = KilobytesOf("VmRSS:");
  std::string big;
  big.reserve(40'000'000 + page.size());
  while (big.size() < 40'000'000) big += page;
  trelvik::FileReview review;
  review.path = "/tmp/big.html";
  // The result: the umlauts as entities, as the umlaut correction makes it.
  std::string modified;
  modified.reserve(big.size() + big.size() / 8);
  for (char c : big) {
    if (c == '\xFC') {
      modified += "&uuml;";
    } else if (c == '\xF6') {
      modified += "&ouml;";
    } else {
      modified += c;
    }
  }
  review.modified = std::move(modified);
  review.original = std::move(big);
  review.encoding = trelvik::TextEncoding::Cp1252;
  review.eol = trelvik::EolStyle::CrLf;
  const double megabytes = (review.original.size() + review.modified.size()) / 1e6;
  QWidget owner;
  QElapsedTimer clock;
  clock.start();
  trelvik::gui::ResultDialog dialog(&owner, "/tmp/");
  dialog.setTexts(std::move(review));
  dialog.show();
  dialog.repaint();
  QCoreApplication::processEvents();
  const qint64 open = clock.elapsed();
  trelvik::gui::ReviewEditor* editor = dialog.rightEditor();
  editor->setFocus();
  editor->setCaretPosition(editor->sizeInBytes() / 2);
  clock.restart();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  for (int i = 0; i < 100; ++i) {
    QApplication::sendEvent(editor, &press);
    editor->viewport()->repaint();
  }
  const double pageDown = clock.nsecsElapsed() / 1e6 / 100;
  while (dialog.changesNote().isEmpty()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  const qint64 marked = clock.elapsed() + open;
  clock.restart();
  const bool found = dialog.rightEditor()->find(QStringLiteral("nicht im text"), 0, false, false) ==
                     std::string::npos;
  const qint64 search = clock.elapsed();
  std::printf(
      "  result dialog, 40 MB page and its umlaut correction: open and painted %lld ms, "
      "page down %.2f ms, a search through it %lld ms%s, changes marked after %lld ms (%s), "
      "memory %+ld MB for %.0f MB of texts\n",
      static_cast<long long>(open), pageDown, static_cast<long long>(search), found ? "" : " (?)",
      static_cast<long long>(marked), dialog.changesNote().toUtf8().constData(),
      (KilobytesOf("VmRSS:") - before) / 1024, megabytes);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s review|review-utf8|plain|scintilla MB [PAGE]\n", argv[0]);
    return 2;
  }
  std::string page = MadeUpPage();
  if (argc > 3) {
    QFile file(argv[3]);
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "%s: cannot read\n", argv[3]);
      return 1;
    }
    const QByteArray data = file.readAll();
    page.assign(data.constData(), static_cast<std::size_t>(data.size()));
  }
  const std::string which = argv[1];
  QWidget window;
  window.resize(800, 600);
  Candidate candidate{};
  if (which == "review") candidate = Review(&window);
  if (which == "review-utf8") candidate = ReviewUtf8(&window);
  if (which == "plain") candidate = Plain(&window);
#ifdef TRELVIK_BENCH_QSCINTILLA
  if (which == "scintilla") candidate = Scintilla(&window);
#endif
  if (!candidate.widget) {
    std::printf("%s: not built into this benchmark\n", which.c_str());
    return 0;
  }
  candidate.widget->setGeometry(0, 0, 800, 600);
  window.show();
  QCoreApplication::processEvents();
  std::printf("%s\n", which.c_str());
  std::fflush(stdout);
  const auto bytes = static_cast<std::size_t>(std::stod(argv[2]) * 1e6);
  MeasureEditor(candidate, page, bytes);
  std::fflush(stdout);
  if (which == "review" && bytes >= 20'000'000) {
    delete candidate.widget;
    MeasureDialog(page);
  }
  return 0;
}
