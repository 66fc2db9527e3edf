// The result dialog editors' document, driven without any widget: edits,
// undo and redo against a plain string, change marks, characters and cells,
// encoding, words and the search in both directions, and texts of a few
// megabytes for what only large texts reach (search blocks, counted cells of
// long lines, the hand-back of an unedited text).
#include "gui/review_document.h"

#include <QtTest>
#include <random>

#include "batch/text_encoding.h"

using trelvik::EolStyle;
using trelvik::TextEncoding;
using trelvik::gui::ByteRange;
using trelvik::gui::ReviewDocument;

// Registering TextEncoding as a metatype lets it serve as a QTest data column type and be read
// back with QFETCH.
Q_DECLARE_METATYPE(trelvik::TextEncoding)

namespace {

// The document's "no result" value: undo and redo return it when there is nothing to do, and the
// search returns it when there is no match.
constexpr std::size_t kNpos = ReviewDocument::kNpos;
// The size of one search block, used to place matches right at and across block edges in the
// large-text test.
constexpr std::size_t kBlock = ReviewDocument::kFindBlock;

// The size is passed explicitly, so embedded NUL bytes are copied too; a QByteArray built as
// ("\t\0\x7F", 3) keeps all three bytes.
std::string Bytes(const QByteArray& bytes) { return std::string(bytes.constData(), bytes.size()); }

// Line starts as the editor defines them: behind LF, and behind CR that no
// LF follows.
std::vector<std::size_t> LineStartsOf(const std::string& text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR followed by LF adds no start of its own, and the LF adds it, so CR LF counts as one
    // break. For example, "a\r\nb\rc" gives starts 0, 3 and 5.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      starts.push_back(i + 1);
    }
  }
  return starts;
}

// The undo history as a list of whole texts: step i leads from texts[i - 1]
// to texts[i]. Typing joins the step before when it goes on where that
// step's typing ended and the step holds fewer than kTypingStep bytes.
struct PlainModel {
  // One edit: where it happened, how many bytes it removed and how many it inserted. That is
  // enough to place the caret after undo (pos + removed) and after redo (pos + inserted).
  struct Step {
    std::size_t pos;
    std::size_t removed;
    std::size_t inserted;
  };
  // texts[0] is the loaded text and texts[index] the current one; steps[i] leads from texts[i] to
  // texts[i + 1].
  std::vector<std::string> texts;
  std::vector<Step> steps;
  // The number of steps now applied; the steps from index on can be redone.
  std::size_t index = 0;
  // Whether the last edit was typing. Joining needs it, and undo, redo and endTyping clear it.
  bool lastTyping = false;

  explicit PlainModel(std::string text) { texts.push_back(std::move(text)); }
  const std::string& text() const { return texts[index]; }

  // Clamps pos and length to the text, so a pos past the end appends and a length running past the
  // end deletes to the end. Returns the caret behind the inserted bytes.
  std::size_t replace(std::size_t pos, std::size_t length, const std::string& bytes, bool typing) {
    std::string next = text();
    pos = std::min(pos, next.size());
    length = std::min(length, next.size() - pos);
    // An edit that removes and inserts nothing leaves the whole history alone, lastTyping
    // included, and only reports the clamped position.
    if (length == 0 && bytes.empty()) return pos;
    next.replace(pos, length, bytes);
    // Cutting texts and steps back to the current index drops whatever could have been redone, as
    // any new edit does.
    texts.resize(index + 1);
    steps.resize(index);
    // Since steps was cut to index, steps.back() is the last applied step, so an undone step is
    // never joined. Example "t0:a t1:b": the step {0, 0, 1} ends at 1, so "b" joins it and its
    // inserted becomes 2.
    const bool joins = typing && lastTyping && length == 0 && index > 0 &&
                       steps.back().pos + steps.back().inserted == pos &&
                       steps.back().inserted < ReviewDocument::kTypingStep;
    if (joins) {
      // A joined edit overwrites the last text instead of adding one, so a single undo takes back
      // the whole run of typing.
      texts.back() = std::move(next);
      steps.back().inserted += bytes.size();
    } else {
      texts.push_back(std::move(next));
      steps.push_back({pos, length, bytes.size()});
      ++index;
    }
    lastTyping = typing;
    return pos + bytes.size();
  }
  std::size_t undo() {
    // As in the document, undo with no applied step returns kNpos.
    if (index == 0) return kNpos;
    lastTyping = false;
    // After undo the caret sits behind the bytes that came back: pos + removed.
    const Step& step = steps[--index];
    return step.pos + step.removed;
  }
  std::size_t redo() {
    if (index >= steps.size()) return kNpos;
    lastTyping = false;
    // After redo the caret sits behind the bytes inserted again: pos + inserted.
    const Step& step = steps[index++];
    return step.pos + step.inserted;
  }
};

// Checks both directions against LineStartsOf: the start of each line, and which line each start
// belongs to.
void CompareLines(const ReviewDocument& document, const std::string& plain) {
  const std::vector<std::size_t> starts = LineStartsOf(plain);
  QCOMPARE(document.lineCount(), starts.size());
  for (std::size_t line = 0; line < starts.size(); ++line) {
    QCOMPARE(document.lineStart(line), starts[line]);
    QCOMPARE(document.lineOf(starts[line]), line);
  }
}

// A script of edits: "t3:ab" types "ab" at 3, "p3:ab" pastes it there,
// "d3:2" deletes 2 bytes at 3, "u" undoes, "r" redoes, "m" moves the caret
// (typing after it starts a step of its own). Returns the last caret.
std::size_t RunScript(ReviewDocument& document, const QString& script) {
  // The caret stays 0 if the script holds only 'm' operations. Otherwise it is the value the last
  // edit, undo or redo returned.
  std::size_t caret = 0;
  // Operations are separated by blanks; SkipEmptyParts ignores repeated blanks.
  for (const QString& op : script.split(' ', Qt::SkipEmptyParts)) {
    const QChar kind = op[0];
    if (kind == 'u') {
      caret = document.undo();
    } else if (kind == 'r') {
      caret = document.redo();
    } else if (kind == 'm') {
      // 'm' only ends the typing step and keeps the caret value, so the next typed insertion opens
      // a new undo step.
      document.endTyping();
    } else {
      const qsizetype colon = op.indexOf(':');
      // The digits between the kind letter and the colon are the position. For "d3:2", pos is 3
      // and the argument is "2".
      const auto pos = static_cast<std::size_t>(op.mid(1, colon - 1).toULongLong());
      const QString argument = op.mid(colon + 1);
      if (kind == 'd') {
        // A deletion is a replace with no bytes that does not count as typing.
        caret = document.replace(pos, argument.toULongLong(), {}, false);
      } else {
        // 't' counts as typing and every other letter, 'p' in the scripts, as a paste. toStdString
        // yields UTF-8, and the scripts here use ASCII only.
        caret = document.replace(pos, 0, argument.toStdString(), kind == 't');
      }
    }
  }
  return caret;
}

// The alphabet holds CR and LF, so random texts contain lone CRs, lone LFs and CR LF pairs for the
// line bookkeeping, plus one byte outside ASCII.
std::string RandomBytes(std::mt19937& random, std::size_t length) {
  static const char kAlphabet[] = {'a', 'b', '\r', '\n', ' ', '\xE4'};
  std::string bytes;
  // sizeof of a char array is its element count, here 6.
  for (std::size_t i = 0; i < length; ++i) bytes += kAlphabet[random() % sizeof kAlphabet];
  return bytes;
}

// The search as the user expects it of a code page 1252 text, with Qt's
// own lower case and letters: each byte is one character there.
QString Cp1252Characters(const std::string& bytes) {
  // Each byte maps to exactly one QChar, so indices into the QString equal byte offsets in the
  // document and expected results compare directly with document positions.
  QString text;
  for (unsigned char b : bytes) text += QChar(static_cast<char16_t>(trelvik::Cp1252ToCodePoint(b)));
  return text;
}
// Indices outside the text count as non-word characters, so the start and end of the text are word
// boundaries.
bool IsWordCharacter(const QString& text, qsizetype at) {
  return at >= 0 && at < text.size() && (text[at].isLetterOrNumber() || text[at] == '_');
}
// A match is a whole word when neither the character before it nor the one after it is a word
// character.
bool IsWholeWordAt(const QString& text, qsizetype at, qsizetype length) {
  return !IsWordCharacter(text, at - 1) && !IsWordCharacter(text, at + length);
}
// The first match at or after from. When a candidate fails the whole-word test, the search goes on
// from at + 1, so overlapping candidates are tried as well.
std::size_t ExpectedFind(const QString& text, const QString& needle, std::size_t from,
                         bool matchCase, bool wholeWord) {
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (qsizetype at = text.indexOf(needle, static_cast<qsizetype>(from), cs); at >= 0;
       at = text.indexOf(needle, at + 1, cs)) {
    if (!wholeWord || IsWholeWordAt(text, at, needle.size())) return static_cast<std::size_t>(at);
  }
  return kNpos;
}
std::size_t ExpectedFindBackward(const QString& text, const QString& needle, std::size_t before,
                                 bool matchCase, bool wholeWord) {
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // The latest start at which the needle still ends at or before `before`. Example: before 5 and a
  // needle of 2 give last = 3. A negative value means the needle does not fit.
  const auto last = static_cast<qsizetype>(before) - needle.size();
  if (last < 0) return kNpos;
  for (qsizetype at = text.lastIndexOf(needle, last, cs); at >= 0;
       at = at == 0 ? -1 : text.lastIndexOf(needle, at - 1, cs)) {
    if (!wholeWord || IsWholeWordAt(text, at, needle.size())) return static_cast<std::size_t>(at);
  }
  return kNpos;
}

}  // namespace

// Each private slot is one test. A slot named with _data supplies the rows for the test slot of
// the same name without that suffix.
class ReviewDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- edits and undo ----

  void editScripts_data() {
    // Columns: the loaded bytes, the script, the expected bytes, the caret RunScript returns,
    // isEdited (which is also compared with canUndo), and canRedo.
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qulonglong>("caret");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("canRedo");
    // "Haus": t4:e gives "Hause" with caret 5, d0:1 gives "ause" with caret 0, and p0:M gives
    // "Mause" with caret 1.
    QTest::newRow("typing and deleting")
        << QByteArray("Haus") << "t4:e d0:1 p0:M" << QByteArray("Mause") << 1ULL << true << false;
    // Each typed byte goes on where the last one ended, so all three form one step. One undo
    // empties the text and leaves one step to redo.
    QTest::newRow("typing in a row is one step")
        << QByteArray("") << "t0:a t1:b t2:c u" << QByteArray("") << 0ULL << false << true;
    // The move ends the step, so the undo removes only "c" and leaves the caret at 2 + 0 = 2.
    QTest::newRow("a moved caret ends the step")
        << QByteArray("") << "t0:a t1:b m t2:c u" << QByteArray("ab") << 2ULL << true << true;
    // "b" is typed at 0, not at 2 where the typing ended, so it is a step of its own. Undo removes
    // it and puts the caret at 0.
    QTest::newRow("typing elsewhere is a new step")
        << QByteArray("xy") << "t1:a t0:b u" << QByteArray("xay") << 0ULL << true << true;
    // The paste breaks the run, and "c" after the paste starts a new step because the paste was
    // not typing. Two undos remove "c" and "b", leaving the caret at 1.
    QTest::newRow("pasting is a step of its own")
        << QByteArray("") << "t0:a p1:b t2:c u u" << QByteArray("a") << 1ULL << true << true;
    // d1:3 removes "ens". Undo restores it and puts the caret at 1 + 3 = 4.
    QTest::newRow("undo gives the removed bytes back")
        << QByteArray("Fenster") << "d1:3 u" << QByteArray("Fenster") << 4ULL << false << true;
    // Redo places the caret at pos + inserted = 1 + 0 = 1.
    QTest::newRow("redo does it again")
        << QByteArray("Fenster") << "d1:3 u r" << QByteArray("Fter") << 1ULL << true << false;
    // The joined step is {1, 0, 2}, so redo puts the caret at 1 + 2 = 3.
    QTest::newRow("undo and redo after joined typing")
        << QByteArray("-") << "t1:a t2:b u r" << QByteArray("-ab") << 3ULL << true << false;
    // The paste after the undo drops the undone deletion, so r has nothing to redo and returns
    // kNpos, and "a" stays in the text.
    QTest::newRow("a new edit drops what could be redone")
        << QByteArray("abc") << "d0:1 u p3:x r" << QByteArray("abcx") << qulonglong{kNpos} << true
        << false;
    QTest::newRow("undo with nothing to undo")
        << QByteArray("abc") << "u" << QByteArray("abc") << qulonglong{kNpos} << false << false;
    // Deleting 0 bytes makes no step, so the following undo finds nothing and returns kNpos.
    QTest::newRow("an empty edit is no step") << QByteArray("abc") << "d1:0 u" << QByteArray("abc")
                                              << qulonglong{kNpos} << false << false;
    // Undo clears the typing state, so "b" starts a fresh step that "c" then joins. The last undo
    // removes "bc" at once, leaving the caret at 0.
    QTest::newRow("typing does not join an undone step")
        << QByteArray("") << "t0:a u t0:b t1:c u" << QByteArray("") << 0ULL << false << true;
    // d1:2 removes the CR LF pair and undo brings both bytes back, caret 1 + 2 = 3. CompareLines
    // then checks that they again form a single line break.
    QTest::newRow("CR LF kept across undo")
        << QByteArray("a\r\nb") << "d1:2 u" << QByteArray("a\r\nb") << 3ULL << false << true;
  }
  void editScripts() {
    QFETCH(QByteArray, loaded);
    QFETCH(QString, script);
    QFETCH(QByteArray, expected);
    QFETCH(qulonglong, caret);
    QFETCH(bool, edited);
    QFETCH(bool, canRedo);
    ReviewDocument document;
    // Every row is loaded as code page with CR LF; the scripts use ASCII only.
    document.load(Bytes(loaded), TextEncoding::Cp1252, EolStyle::CrLf);
    QCOMPARE(RunScript(document, script), caret);
    QCOMPARE(document.bytes(), Bytes(expected));
    QCOMPARE(document.isEdited(), edited);
    // The test expects canUndo to equal isEdited in every row.
    QCOMPARE(document.canUndo(), edited);
    QCOMPARE(document.canRedo(), canRedo);
    // loadedBytes keeps the bytes as loaded, whatever edits, undos and redos followed.
    QCOMPARE(document.loadedBytes(), std::string_view(loaded.constData(), loaded.size()));
    CompareLines(document, Bytes(expected));
  }

  // The fixed seed makes each run the same. 150 rounds of 80 random operations each are compared
  // with PlainModel after every operation.
  void randomEditsUndoAndRedoMatchAPlainModel() {
    std::mt19937 random(4711);
    for (int round = 0; round < 150; ++round) {
      const std::string loaded = RandomBytes(random, random() % 30);
      ReviewDocument document;
      document.load(loaded, TextEncoding::Cp1252, EolStyle::CrLf);
      PlainModel model(loaded);
      std::size_t caret = 0;
      for (int step = 0; step < 80; ++step) {
        const std::size_t size = model.text().size();
        // Of eight outcomes, undo, redo and endTyping take one each, typing takes two, and a
        // general replace takes the remaining three.
        switch (random() % 8) {
          case 0:
            QCOMPARE(document.undo(), model.undo());
            break;
          case 1:
            QCOMPARE(document.redo(), model.redo());
            break;
          case 2:
            document.endTyping();
            // Mirrors endTyping in the model, which then no longer joins the next typed insertion.
            model.lastTyping = false;
            break;
          case 3:
          case 4: {  // typing goes on at the caret, mostly
            // caret is not updated by undo or redo here, so it can lie past the end of the text.
            // The caret <= size guard then falls back to a random position, as it does one time in
            // four anyway.
            const std::size_t pos =
                caret <= size && random() % 4 != 0 ? caret : random() % (size + 1);
            const std::string typed = RandomBytes(random, 1 + random() % 2);
            caret = document.replace(pos, 0, typed, true);
            QCOMPARE(caret, model.replace(pos, 0, typed, true));
            break;
          }
          default: {
            // length may run past the end to exercise clamping, and inserted may be empty, so some
            // edits remove and insert nothing.
            const std::size_t pos = random() % (size + 1);
            const std::size_t length = random() % 5;
            const std::string inserted = RandomBytes(random, random() % 4);
            const bool typing = random() % 2 == 0;
            caret = document.replace(pos, length, inserted, typing);
            QCOMPARE(caret, model.replace(pos, length, inserted, typing));
          }
        }
        QCOMPARE(document.bytes(), model.text());
        QCOMPARE(document.size(), model.text().size());
        // The document counts as edited exactly when the model has applied steps; undoing back to
        // the loaded text is unedited.
        QCOMPARE(document.isEdited(), model.index != 0);
        QCOMPARE(document.canRedo(), model.index < model.steps.size());
        CompareLines(document, model.text());
      }
      // Undoing every step gives the loaded bytes back.
      while (document.canUndo()) document.undo();
      QCOMPARE(document.bytes(), loaded);
    }
  }

  // Each "x" goes on where the last one ended. The run stops joining once its step holds
  // kTypingStep bytes, so the first step holds kTypingStep bytes and the second 100. The first
  // undo removes the 100 and leaves the caret at kTypingStep.
  void typingIsUndoneInStepsOfBoundedSize() {
    ReviewDocument document;
    document.load({}, TextEncoding::Cp1252, EolStyle::Lf);
    const std::size_t typed = ReviewDocument::kTypingStep + 100;
    for (std::size_t i = 0; i < typed; ++i) document.replace(i, 0, "x", true);
    QCOMPARE(document.undo(), ReviewDocument::kTypingStep);
    QCOMPARE(document.size(), ReviewDocument::kTypingStep);
    QCOMPARE(document.undo(), std::size_t{0});
    QCOMPARE(document.size(), std::size_t{0});
    QVERIFY(!document.canUndo());
  }

  void marksMoveWithEdits_data() {
    QTest::addColumn<qulonglong>("pos");
    QTest::addColumn<qulonglong>("length");
    QTest::addColumn<QByteArray>("inserted");
    QTest::addColumn<qulonglong>("begin");
    QTest::addColumn<qulonglong>("end");
    // The mark covers [10, 20) of a text of 30 bytes.
    QTest::newRow("insert before") << 2ULL << 0ULL << QByteArray("abc") << 13ULL << 23ULL;
    QTest::newRow("delete before") << 2ULL << 5ULL << QByteArray() << 5ULL << 15ULL;
    QTest::newRow("insert behind") << 25ULL << 0ULL << QByteArray("abc") << 10ULL << 20ULL;
    // An insertion inside the mark moves only its end, so the mark grows by 3.
    QTest::newRow("insert inside") << 15ULL << 0ULL << QByteArray("abc") << 10ULL << 23ULL;
    // An insertion exactly at the end of the mark extends the mark: [10, 22).
    QTest::newRow("insert at its end") << 20ULL << 0ULL << QByteArray("ab") << 10ULL << 22ULL;
    // An insertion exactly at the start of the mark shifts it without growing it: [12, 22).
    QTest::newRow("insert at its start") << 10ULL << 0ULL << QByteArray("ab") << 12ULL << 22ULL;
    // Replacing [5, 15) with one byte: the start is pulled to the edit start 5, and the end moves
    // from 20 to 20 - 10 + 1 = 11.
    QTest::newRow("replace across its start") << 5ULL << 10ULL << QByteArray("x") << 5ULL << 11ULL;
    // Replacing [15, 25) with one byte: the end lands behind the inserted byte at 15 + 1 = 16.
    QTest::newRow("replace across its end") << 15ULL << 10ULL << QByteArray("x") << 10ULL << 16ULL;
    // Deleting [8, 22) swallows the mark, which collapses to the empty [8, 8) but is still kept,
    // so the count stays 1.
    QTest::newRow("delete all of it") << 8ULL << 14ULL << QByteArray() << 8ULL << 8ULL;
  }
  void marksMoveWithEdits() {
    QFETCH(qulonglong, pos);
    QFETCH(qulonglong, length);
    QFETCH(QByteArray, inserted);
    QFETCH(qulonglong, begin);
    QFETCH(qulonglong, end);
    ReviewDocument document;
    document.load(std::string(30, '.'), TextEncoding::Cp1252, EolStyle::Lf);
    document.setMarks({{10, 20}});
    document.replace(pos, length, Bytes(inserted), false);
    QCOMPARE(document.marks().size(), std::size_t{1});
    QCOMPARE(document.marks()[0].begin, begin);
    QCOMPARE(document.marks()[0].end, end);
  }

  // take hands back the edited text and leaves the document empty, with no history and no marks.
  // load then sets the new encoding and line break style.
  void loadAndTakeDropHistoryAndMarks() {
    ReviewDocument document;
    document.load("abc", TextEncoding::Cp1252, EolStyle::Lf);
    document.setMarks({{0, 1}});
    document.replace(3, 0, "d", false);
    QCOMPARE(document.take(), std::string("abcd"));
    QCOMPARE(document.size(), std::size_t{0});
    QVERIFY(!document.canUndo());
    QVERIFY(document.marks().empty());
    document.load("xyz", TextEncoding::Utf8, EolStyle::CrLf);
    QVERIFY(!document.canUndo());
    QCOMPARE(document.encoding(), TextEncoding::Utf8);
    QCOMPARE(document.eol(), EolStyle::CrLf);
    QCOMPARE(document.bytes(), std::string("xyz"));
  }

  // ---- characters, cells and encoding ----

  void characterSteps_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<qulonglong>>("stops");  // every position a step lands on
    QTest::addColumn<qulonglong>("lastLineCells");
    // In the code page every byte is one step and one cell, so the three bytes give three cells.
    QTest::newRow("code page: one byte each")
        << TextEncoding::Cp1252 << QByteArray("a\xE4\x80") << QList<qulonglong>{0, 1, 2, 3} << 3ULL;
    // A step from 1 lands on 3, over the whole CR LF, while the lone CR and the lone LF are one
    // step each. The last line, "de", has 2 cells.
    QTest::newRow("CR LF is one step") << TextEncoding::Cp1252 << QByteArray("a\r\nb\rc\nde")
                                       << QList<qulonglong>{0, 1, 3, 4, 5, 6, 7, 8, 9} << 2ULL;
    // Sequences of 2, 3 and 4 bytes are each crossed in one step, so the last line has five
    // characters.
    QTest::newRow("UTF-8 characters")
        << TextEncoding::Utf8 << QByteArray("a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z")
        << QList<qulonglong>{0, 1, 3, 6, 10, 11} << 5ULL;
    // The lone bytes at 0 and 1 take one step each, and from 3 one step reaches the end at 5,
    // giving four cells.
    QTest::newRow("UTF-8 broken sequences are single bytes")
        << TextEncoding::Utf8 << QByteArray("\x80\xC3x\xE2\x82") << QList<qulonglong>{0, 1, 2, 3, 5}
        << 4ULL;
  }
  void characterSteps() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, text);
    QFETCH(QList<qulonglong>, stops);
    QFETCH(qulonglong, lastLineCells);
    ReviewDocument document;
    document.load(Bytes(text), encoding, EolStyle::Lf);
    // Each neighbouring pair of stops is checked in both directions.
    for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
      QCOMPARE(document.nextPosition(stops[i]), stops[i + 1]);
      QCOMPARE(document.previousPosition(stops[i + 1]), stops[i]);
    }
    // Stepping forward from the end stays at the end, and stepping back from 0 stays at 0.
    QCOMPARE(document.nextPosition(stops.back()), stops.back());
    QCOMPARE(document.previousPosition(0), std::size_t{0});
    // A cell per character of the line.
    const std::size_t lastLine = document.lineCount() - 1;
    // columnOf counts cells from the start of the last line, and positionAtCell maps that count
    // back to the end of the text.
    QCOMPARE(document.columnOf(document.size()), lastLineCells);
    QCOMPARE(document.positionAtCell(lastLine, lastLineCells), document.size());
    QCOMPARE(document.cellsBetween(document.lineStart(lastLine), document.size()), lastLineCells);
  }

  void cellsShowWhatTheBytesAre_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("code page letters and euro")
        << TextEncoding::Cp1252 << QByteArray("\xE4\x80z") << QString::fromUtf8("ä€z");
    // Tab, NUL and DEL are shown as picture characters instead of being drawn as they are.
    QTest::newRow("tab, NUL and DEL as pictures")
        << TextEncoding::Cp1252 << QByteArray("\t\0\x7F", 3) << QString::fromUtf8("⇥␀␡");
    // A byte the code page leaves undefined is shown as the replacement character.
    QTest::newRow("undefined code page byte")
        << TextEncoding::Cp1252 << QByteArray("\x81") << QString::fromUtf8("\xEF\xBF\xBD");
    QTest::newRow("UTF-8 beyond the BMP is one cell") << TextEncoding::Utf8
                                                      << QByteArray(
                                                             "a\xF0\x9F\x98\x80"
                                                             "b")
                                                      << QString::fromUtf8("a😀b");
    // The broken lead byte before "x" and the following three-byte sequence each show as one
    // replacement character.
    QTest::newRow("broken UTF-8 as replacement characters")
        << TextEncoding::Utf8 << QByteArray("\xC3x\xED\xA0\x80")
        << QString::fromUtf8("\xEF\xBF\xBDx\xEF\xBF\xBD");
  }
  void cellsShowWhatTheBytesAre() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    ReviewDocument document;
    document.load(Bytes(text), encoding, EolStyle::Lf);
    QCOMPARE(document.shownText(0, document.size(), 100), shown);
    // Cells are counted in code points, so a character beyond the BMP, which takes two UTF-16
    // units, is still one cell.
    QCOMPARE(document.cellsBetween(0, document.size()),
             static_cast<std::size_t>(shown.toUcs4().size()));
    // At most maxCells of them.
    QCOMPARE(document.shownText(0, document.size(), 1),
             shown.left(shown[0].isHighSurrogate() ? 2 : 1));
  }

  void encodeUsesTheFilesEncodingAndLineBreak_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<EolStyle>("eol");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // encode turns every line break form in the text (LF, CR LF and a lone CR) into the file's own
    // CR LF.
    QTest::newRow("code page, CR LF")
        << TextEncoding::Cp1252 << EolStyle::CrLf << QString::fromUtf8("ä\nb\r\nc\rd")
        << QByteArray("\xE4\r\nb\r\nc\r\nd");
    // With LF as the style, CR LF and the Unicode paragraph separator both become LF.
    QTest::newRow("UTF-8, LF") << TextEncoding::Utf8 << EolStyle::Lf
                               << QString::fromUtf8("ä\r\nb\u2029c")
                               << QByteArray("\xC3\xA4\nb\nc");
    // A character the code page has is encoded as its byte. One it lacks is written as a decimal
    // character reference, here "&#937;".
    QTest::newRow("missing in the code page")
        << TextEncoding::Cp1252 << EolStyle::Lf << QString::fromUtf8("€Ω")
        << QByteArray("\x80&#937;");
  }
  void encodeUsesTheFilesEncodingAndLineBreak() {
    QFETCH(TextEncoding, encoding);
    QFETCH(EolStyle, eol);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    ReviewDocument document;
    // The expected bytes double as the loaded text, so the document takes its encoding and line
    // break style from the row.
    document.load(Bytes(bytes), encoding, eol);
    QCOMPARE(document.encode(text), Bytes(bytes));
    // And back: the characters of the bytes, line breaks as they are.
    QCOMPARE(document.encode(document.decode(0, document.size())), Bytes(bytes));
    // A begin of 2 with an end of 1 lies backwards and gives an empty string.
    QCOMPARE(document.decode(2, 1), QString());
  }

  // ---- words ----

  void words_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<qulonglong>>("nextStarts");      // from 0, Ctrl+Right again and again
    QTest::addColumn<QList<qulonglong>>("previousStarts");  // from the end, Ctrl+Left
    // The underscore belongs to the word "c_d" starting at 4. Forward the stops are 4, 9 and the
    // end 10; backward from 10 they are 9, 4 and 0.
    QTest::newRow("ASCII words") << TextEncoding::Cp1252 << QByteArray("ab, c_d  9")
                                 << QList<qulonglong>{4, 9, 10} << QList<qulonglong>{9, 4, 0};
    // The stops show that the byte at 6 breaks the word, so "x" at 7 starts a new one.
    QTest::newRow("code page letters") << TextEncoding::Cp1252 << QByteArray("Gr\xFC\xDF \x8A\xF7x")
                                       << QList<qulonglong>{5, 7, 8} << QList<qulonglong>{7, 5, 0};
    // The first word takes 3 bytes and the '-' at 3 separates it, so the next word starts at 4 and
    // the text ends at 6.
    QTest::newRow("UTF-8 letters") << TextEncoding::Utf8 << QByteArray("\xC3\xA4x-\xCE\xA9")
                                   << QList<qulonglong>{4, 6} << QList<qulonglong>{4, 0};
    // The word on the second line starts at 3, behind the CR LF; backward from 4 the stops are 3
    // and then 0.
    QTest::newRow("across lines") << TextEncoding::Cp1252 << QByteArray("a\r\nb")
                                  << QList<qulonglong>{3, 4} << QList<qulonglong>{3, 0};
  }
  void words() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, text);
    QFETCH(QList<qulonglong>, nextStarts);
    QFETCH(QList<qulonglong>, previousStarts);
    ReviewDocument document;
    document.load(Bytes(text), encoding, EolStyle::Lf);
    std::size_t pos = 0;
    // Each call starts where the last one landed, and the last entry is always the end of the
    // text.
    for (qulonglong expected : nextStarts) QCOMPARE(pos = document.nextWordStart(pos), expected);
    pos = document.size();
    for (qulonglong expected : previousStarts)
      QCOMPARE(pos = document.previousWordStart(pos), expected);
  }

  void wordAtStaysInItsLine() {
    ReviewDocument document;
    document.load("eins\r\nzwei drei", TextEncoding::Cp1252, EolStyle::CrLf);
    // A position inside "eins" yields the whole word [0, 4).
    QCOMPARE(document.wordAt(2).begin, std::size_t{0});
    QCOMPARE(document.wordAt(2).end, std::size_t{4});
    QCOMPARE(document.wordAt(6).begin, std::size_t{6});  // the start of "zwei"
    QCOMPARE(document.wordAt(6).end, std::size_t{10});
    QCOMPARE(document.wordAt(10).begin, std::size_t{6});  // at the blank behind it
    QCOMPARE(document.wordAt(10).end, std::size_t{10});
    // At the CR the word before it is taken, and it does not reach across the break into the next
    // line.
    QCOMPARE(document.wordAt(4).begin, std::size_t{0});  // at the line break
    QCOMPARE(document.wordAt(4).end, std::size_t{4});
  }

  // ---- search ----

  void find_data() {
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QList<qulonglong>>("matches");  // every match, in order
    // Without match case all three spellings are found.
    QTest::newRow("ASCII, any case") << TextEncoding::Cp1252 << QByteArray("Haus haus HAUS")
                                     << "haus" << false << false << QList<qulonglong>{0, 5, 10};
    QTest::newRow("ASCII, match case") << TextEncoding::Cp1252 << QByteArray("Haus haus HAUS")
                                       << "haus" << true << false << QList<qulonglong>{5};
    QTest::newRow("code page umlauts fold")
        << TextEncoding::Cp1252 << QByteArray("\xC4rger \xE4rger") << QString::fromUtf8("ärger")
        << false << false << QList<qulonglong>{0, 6};
    // Folding reaches code page letters beyond Latin-1; only the match starting at 2 is listed.
    QTest::newRow("code page letters beyond Latin-1 fold")
        << TextEncoding::Cp1252 << QByteArray("\x8A \x9A \x9F \xFF") << QString::fromUtf8("Š Ÿ")
        << false << false << QList<qulonglong>{2};
    QTest::newRow("code page S caron either case")
        << TextEncoding::Cp1252 << QByteArray("\x8A \x9A") << QString::fromUtf8("š") << false
        << false << QList<qulonglong>{0, 2};
    // Only the byte at 1 matches, because the byte at 0 is not folded to the needle.
    QTest::newRow("times sign is no letter")
        << TextEncoding::Cp1252 << QByteArray("\xD7\xF7") << QString::fromUtf8("÷") << false
        << false << QList<qulonglong>{1};
    QTest::newRow("UTF-8 umlauts fold")
        << TextEncoding::Utf8 << QByteArray("\xC3\x84rger \xC3\xA4rger")
        << QString::fromUtf8("ÄRGER") << false << false << QList<qulonglong>{0, 7};
    QTest::newRow("UTF-8 umlauts, match case")
        << TextEncoding::Utf8 << QByteArray("\xC3\x84rger \xC3\xA4rger")
        << QString::fromUtf8("ärger") << true << false << QList<qulonglong>{7};
    // Even without match case, only the lowercase letter at 3 matches, as the row name states.
    QTest::newRow("UTF-8 Greek matches its case only")
        << TextEncoding::Utf8 << QByteArray("\xCE\xA9 \xCF\x89") << QString::fromUtf8("ω") << false
        << false << QList<qulonglong>{3};
    // "Haushalt" and "haus_" are rejected because a letter or '_' follows, while parentheses are
    // no word characters, so only 0 and 21 remain.
    QTest::newRow("whole words") << TextEncoding::Cp1252 << QByteArray("Haus Haushalt haus_ (haus)")
                                 << "haus" << false << true << QList<qulonglong>{0, 21};
    // An umlaut directly follows the first "haus", so only the "haus" at 7 is a whole word.
    QTest::newRow("an umlaut is part of a word")
        << TextEncoding::Utf8 << QByteArray("haus\xC3\xA4 haus") << "haus" << false << true
        << QList<qulonglong>{7};
    // The document is loaded with CR LF, so the needle's LF is searched as CR LF. It matches
    // "a\r\nb" at 0 but not "a\nb" at 5.
    QTest::newRow("line breaks as the file writes them")
        << TextEncoding::Cp1252 << QByteArray("a\r\nb a\nb") << "a\nb" << false << false
        << QList<qulonglong>{0};
    // The next search starts at at + 1, so overlapping matches are found too.
    QTest::newRow("overlapping matches") << TextEncoding::Cp1252 << QByteArray("aaaa") << "aa"
                                         << false << false << QList<qulonglong>{0, 1, 2};
    QTest::newRow("needle longer than the text") << TextEncoding::Cp1252 << QByteArray("ab")
                                                 << "abc" << false << false << QList<qulonglong>{};
    // An empty needle never matches.
    QTest::newRow("empty needle") << TextEncoding::Cp1252 << QByteArray("ab") << "" << false
                                  << false << QList<qulonglong>{};
  }
  void find() {
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, text);
    QFETCH(QString, needle);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QList<qulonglong>, matches);
    ReviewDocument document;
    // Loaded with CR LF, so any line break in a needle is searched as CR LF.
    document.load(Bytes(text), encoding, EolStyle::CrLf);
    QList<qulonglong> forward;
    for (std::size_t at = document.find(needle, 0, matchCase, wholeWord); at != kNpos;
         at = document.find(needle, at + 1, matchCase, wholeWord)) {
      forward.append(at);
    }
    QCOMPARE(forward, matches);
    // Backwards each match is found from its own end, and the one before
    // it from one byte less.
    QList<qulonglong> backward;
    // The needle's length in the file's bytes, which is how many bytes a match spans in the
    // document.
    const std::size_t length = document.encode(needle).size();
    for (std::size_t before = document.size();;) {
      const std::size_t at = document.findBackward(needle, before, matchCase, wholeWord);
      if (at == kNpos) break;
      QVERIFY(at + length <= before);
      backward.prepend(at);
      // Cutting one byte off the current match excludes it but still allows earlier, overlapping
      // ones. For "aa" in "aaaa", before runs 4, 3, 2, 1 and finds 2, 1, 0 and then nothing.
      before = at + length - 1;
    }
    QCOMPARE(backward, matches);
  }

  // Each result is compared with Qt's own search on the text read one character per byte, in both
  // directions, with and without case and whole words.
  void randomSearchesMatchQtsLowerCase() {
    // Code page letters with upper and lower case, a digit, '_' and
    // separators.
    static const char kAlphabet[] = {'a',    'A', 'b', '\xE4', '\xC4', '\x8A', '\x9A',
                                     '\xDF', '1', '_', ' ',    '-',    '\n'};
    std::mt19937 random(1312);
    for (int round = 0; round < 300; ++round) {
      std::string bytes;
      // Texts have 0 to 59 bytes and needles 1 to 3.
      const std::size_t size = random() % 60;
      for (std::size_t i = 0; i < size; ++i) bytes += kAlphabet[random() % sizeof kAlphabet];
      std::string needleBytes;
      const std::size_t needleSize = 1 + random() % 3;
      for (std::size_t i = 0; i < needleSize; ++i)
        needleBytes += kAlphabet[random() % sizeof kAlphabet];
      const QString text = Cp1252Characters(bytes);
      const QString needle = Cp1252Characters(needleBytes);
      ReviewDocument document;
      document.load(bytes, TextEncoding::Cp1252, EolStyle::Lf);
      for (int query = 0; query < 8; ++query) {
        // The same position serves as the start of the forward search and as the bound of the
        // backward one.
        const std::size_t at = random() % (size + 1);
        const bool matchCase = random() % 2 == 0;
        const bool wholeWord = random() % 2 == 0;
        QCOMPARE(document.find(needle, at, matchCase, wholeWord),
                 ExpectedFind(text, needle, at, matchCase, wholeWord));
        QCOMPARE(document.findBackward(needle, at, matchCase, wholeWord),
                 ExpectedFindBackward(text, needle, at, matchCase, wholeWord));
      }
    }
  }

  void findSeesEditedText() {
    ReviewDocument document;
    document.load("eins zwei", TextEncoding::Cp1252, EolStyle::Lf);
    document.replace(5, 0, "drei ", false);
    // The "drei " inserted at 5 pushes "zwei" to 10, and the backward search finds the new word at
    // 5.
    QCOMPARE(document.find("zwei", 0, false, true), std::size_t{10});
    QCOMPARE(document.findBackward("drei", document.size(), false, true), std::size_t{5});
    document.undo();
    // After the undo the inserted word is gone from the search as well.
    QCOMPARE(document.find("drei", 0, false, false), kNpos);
  }

  // ---- large texts ----

  void matchesAcrossSearchBlocksAreFound_data() {
    QTest::addColumn<TextEncoding>("encoding");
    // Both encodings run, since the word "Äpfel" takes a different number of bytes in each.
    QTest::newRow("code page") << TextEncoding::Cp1252;
    QTest::newRow("UTF-8") << TextEncoding::Utf8;
  }
  void matchesAcrossSearchBlocksAreFound() {
    QFETCH(TextEncoding, encoding);
    // Seven blocks of filler with "Äpfel" in the file's encoding twice,
    // three blocks apart: once as loaded, once half loaded and half typed
    // (across two pieces).
    const std::string word = encoding == TextEncoding::Utf8 ? "\xC3\x84pfel" : "\xC4pfel";
    const std::size_t n = word.size();
    std::string text(7 * kBlock, '.');
    // The two matches lie in the third and sixth blocks of filler.
    const std::size_t first = 2 * kBlock + 12345;
    const std::size_t second = 5 * kBlock + 777;
    text.replace(first, n, word);
    // Only the first two bytes of the second match are loaded; the rest is typed in behind them,
    // so that match straddles loaded and inserted bytes.
    text.replace(second, 2, word.substr(0, 2));
    ReviewDocument document;
    document.load(text, encoding, EolStyle::Lf);
    document.replace(second + 2, 0, word.substr(2), true);
    // The needle differs from both matches in case, so every search below that should hit is
    // case-insensitive.
    const QString needle = QString::fromUtf8("äPFEL");
    for (std::size_t at : {first, second}) {
      // Searched from where the match is the last start of the first block
      // (k = 1), lies across its end by one byte (k = n - 1), ends with it
      // (k = n), or starts the second block (k = 0, -1).
      for (long long k : {-1LL, 0LL, 1LL, 2LL, static_cast<long long>(n) - 1,
                          static_cast<long long>(n), static_cast<long long>(n) + 1}) {
        // The match starts kBlock - k bytes behind from. With k = n it ends exactly kBlock bytes
        // behind from.
        const std::size_t from = at + k - kBlock;
        QCOMPARE(document.find(needle, from, false, true), at);
        // Backwards the same from where the first block starts at the
        // match (k = 0), just behind it (k = 1) or before it.
        const std::size_t before = at + (n - 1) + kBlock + k;
        QCOMPARE(document.findBackward(needle, before, false, true), at);
      }
    }
    // Searching on from just past each match finds the next one, then nothing.
    QCOMPARE(document.find(needle, first + 1, false, true), second);
    QCOMPARE(document.find(needle, second + 1, false, true), kNpos);
    // Cutting off the last byte of the second match leaves only the first to be found backward,
    // and the same cut on the first leaves nothing.
    QCOMPARE(document.findBackward(needle, second + n - 1, false, true), first);
    QCOMPARE(document.findBackward(needle, first + n - 1, false, true), kNpos);
    // Both loaded and typed bytes begin with the capital, so a case-sensitive "Äpfel" finds the
    // first match and "äpfel" finds none.
    QCOMPARE(document.find(QString::fromUtf8("Äpfel"), 0, true, false), first);
    QCOMPARE(document.find(QString::fromUtf8("äpfel"), 0, true, false), kNpos);
    QCOMPARE(document.findBackward(QString::fromUtf8("äpfel"), document.size(), true, false),
             kNpos);
  }

  void cellsOfALongUtf8LineAreCountedExactly() {
    // One line of 3 MB whose characters take one to four bytes; cell i
    // starts at starts[i].
    static const char* const kCharacters[] = {"a", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    std::mt19937 random(99);
    std::string text;
    std::vector<std::size_t> starts;
    // The loop stops once the text holds at least 3,000,000 bytes, and starts records where each
    // character begins.
    while (text.size() < 3'000'000) {
      starts.push_back(text.size());
      text += kCharacters[random() % 4];
    }
    const std::size_t cells = starts.size();
    // The extra entry is the end of the text, so cell `cells` maps to the end.
    starts.push_back(text.size());
    ReviewDocument document;
    document.load(text, TextEncoding::Utf8, EolStyle::Lf);
    QCOMPARE(document.lineCount(), std::size_t{1});
    // The text is a single line, so the longest line is the whole text, counted in bytes.
    QCOMPARE(document.longestLine(), text.size());
    // Far into the line, back and forth, so that remembered counts are used.
    const std::vector<std::size_t> probes = {cells - 1, cells / 2, cells - 5, 70'000, cells / 2 + 3,
                                             0,         cells,     1'000'000, 999'990};
    for (std::size_t cell : probes) {
      QCOMPARE(document.positionAtCell(0, cell), starts[cell]);
      QCOMPARE(document.columnOf(starts[cell]), cell);
    }
    // A cell past the end of the line is clamped to the line's end.
    QCOMPARE(document.positionAtCell(0, cells + 100), text.size());  // behind the line's end
    // An edit in the middle makes what was counted behind it void.
    const std::size_t editCell = cells / 3;
    // Two 2-byte characters are inserted at the start of editCell: 4 bytes, 2 cells.
    document.replace(starts[editCell], 0, "\xC3\xB6\xC3\xB6", true);  // two cells
    for (std::size_t cell : probes) {
      // Probes before the edit keep their position and cell. Those at or after it move 4 bytes and
      // 2 cells.
      const std::size_t pos = cell < editCell ? starts[cell] : starts[cell] + 4;
      const std::size_t shifted = cell < editCell ? cell : cell + 2;
      QCOMPARE(document.columnOf(pos), shifted);
      QCOMPARE(document.positionAtCell(0, shifted), pos);
    }
    // What is shown far into the line: its last three characters.
    QCOMPARE(document.shownText(starts[cells - 3] + 4, document.size(), 10),
             QString::fromStdString(text.substr(starts[cells - 3])));
  }

  void anUnchangedLargeTextIsHandedBackItself() {
    std::string big(4'000'000, 'x');
    const char* data = big.data();
    ReviewDocument document;
    document.load(std::move(big), TextEncoding::Cp1252, EolStyle::Lf);
    // After an edit and its undo the bytes are the loaded ones again, and take must still return
    // exactly that content.
    document.replace(10, 0, "y", false);
    document.undo();  // the same bytes again, but no longer the loaded buffer alone
    QCOMPARE(document.take(), std::string(4'000'000, 'x'));
    std::string again(4'000'000, 'z');
    // Moving a std::string this large keeps its heap buffer, so data points at the loaded bytes as
    // long as the document holds them without copying.
    data = again.data();
    document.load(std::move(again), TextEncoding::Cp1252, EolStyle::Lf);
    const std::string back = document.take();
    // The pointer comparison checks that an unedited text comes back in the very buffer that was
    // loaded.
    QCOMPARE(back.data(), data);  // the same buffer, not a copy
  }
};

// QTEST_APPLESS_MAIN builds a main without an application object, since no widget is used. The
// .moc include supplies the meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_APPLESS_MAIN(ReviewDocumentTest)
#include "review_document_test.moc"
