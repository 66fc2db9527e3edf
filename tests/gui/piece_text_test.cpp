// The editors' piece table against a plain string: random edits of texts
// full of CR, LF and CR LF, and after each the bytes and the line index are
// those of the plain string.
#include "gui/piece_text.h"

#include <QtTest>
#include <random>

using trelvik::gui::PieceText;

namespace {

// Line starts as the editor defines them: behind LF, and behind CR that no
// LF follows.
std::vector<std::size_t> LineStartsOf(const std::string& text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      starts.push_back(i + 1);
    }
  }
  return starts;
}

std::string RandomBytes(std::mt19937& random, std::size_t length) {
  static const char kAlphabet[] = {'a', 'b', '\r', '\n', ' ', '\xE4'};
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i) bytes += kAlphabet[random() % sizeof kAlphabet];
  return bytes;
}

}  // namespace

class PieceTextTest : public QObject {
  Q_OBJECT

 private slots:
  void randomEditsMatchAPlainString() {
    std::mt19937 random(20261212);
    for (int round = 0; round < 200; ++round) {
      std::string plain = RandomBytes(random, random() % 40);
      PieceText text;
      text.reset(plain);
      for (int step = 0; step < 60; ++step) {
        const std::size_t pos = plain.empty() ? 0 : random() % (plain.size() + 1);
        const std::size_t length = random() % 4 == 0 ? 0 : random() % 5;
        const std::string inserted = RandomBytes(random, random() % 4);
        text.replace(pos, length, inserted);
        plain.replace(pos, std::min(length, plain.size() - pos), inserted);
        QCOMPARE(text.size(), plain.size());
        QCOMPARE(text.bytes(), plain);
        const std::vector<std::size_t> starts = LineStartsOf(plain);
        QCOMPARE(text.lineCount(), starts.size());
        for (std::size_t line = 0; line < starts.size(); ++line) {
          QCOMPARE(text.lineStart(line), starts[line]);
          std::size_t end = line + 1 < starts.size() ? starts[line + 1] : plain.size();
          if (end > starts[line] && line + 1 < starts.size()) {
            end -= (end >= starts[line] + 2 && plain.compare(end - 2, 2, "\r\n") == 0) ? 2 : 1;
          }
          QCOMPARE(text.lineEnd(line), end);
          QCOMPARE(text.lineOf(starts[line]), line);
        }
        if (!plain.empty()) {
          const std::size_t from = random() % plain.size();
          QCOMPARE(text.slice(from, 7), plain.substr(from, 7));
        }
      }
      QCOMPARE(text.take(), plain);
      QCOMPARE(text.size(), std::size_t{0});
    }
  }

  void unchangedTextIsHandedBackItself() {
    std::string big(1 << 20, 'x');
    const char* data = big.data();
    PieceText text;
    text.reset(std::move(big));
    const std::string back = text.take();
    QCOMPARE(back.data(), data);  // the same buffer, not a copy
  }
};

QTEST_MAIN(PieceTextTest)
#include "piece_text_test.moc"
