// The changes marked in the result dialog: for the kinds of change the
// operations make, the marked ranges are exactly what changed (the result is
// the original with each marked range replaced by its counterpart), and
// texts too different to bridge are reported as such. The dialog marks both
// editors once the changes are found, without holding itself up.
#include "gui/change_regions.h"

#include <QLabel>
#include <QtTest>
#include <random>

#include "gui/result_dialog.h"
#include "gui/review_editor.h"

using namespace trelvik;
using namespace trelvik::gui;

namespace {

// Applies the regions to a. It copies a up to each original range, puts in the matching modified
// range of b, and continues after the range. It needs the original ranges in ascending order
// without overlap, and as many original as modified ranges. Example: a="abc", b="aXc", original
// [1,2) and modified [1,2) give "a"+"X"+"c" = "aXc".
std::string Rebuilt(std::string_view a, std::string_view b, const ChangeRegions& regions) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t k = 0; k < regions.original.size(); ++k) {
    out.append(a.substr(at, regions.original[k].begin - at));
    out.append(
        b.substr(regions.modified[k].begin, regions.modified[k].end - regions.modified[k].begin));
    at = regions.original[k].end;
  }
  out.append(a.substr(at));
  return out;
}

// The total number of bytes the ranges cover.
std::size_t Marked(const std::vector<ByteRange>& ranges) {
  std::size_t bytes = 0;
  for (const ByteRange& range : ranges) bytes += range.end - range.begin;
  return bytes;
}

// Replaces every occurrence of from. The search resumes after the inserted text, so a replacement
// that contains from is not rescanned: from "x" to "xx" turns "x" into "xx" and stops.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

class ChangeRegionsTest : public QObject {
  Q_OBJECT

 private slots:
  // A 400-row page, with each row holding two spots of non-ASCII bytes and two CRLF breaks. The
  // entity rows therefore give 2×400 = 800 regions, and the removed breaks also give 800. The
  // comment inserted at byte 5000 is one region, and the same text is none.
  void marksExactlyWhatTheOperationsChange_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("modified");
    QTest::addColumn<int>("regions");
    std::string page;
    for (int i = 0; i < 400; ++i) {
      page +=
          "<tr><td>Gr\xFC\xDF"
          "e " +
          std::to_string(i) + "</td>\r\n  <td>K\xF6ln</td></tr>\r\n";
    }
    const std::string umlauts =
        Replaced(Replaced(Replaced(page, "\xFC", "&uuml;"), "\xDF", "&szlig;"), "\xF6", "&ouml;");
    const std::string oneLine = Replaced(Replaced(page, "\r\n  ", ""), "\r\n", "");
    const std::string comment = "<!-- " + std::string(3000, 'k') + " -->";
    const std::string withComment = page.substr(0, 5000) + comment + page.substr(5000);
    QTest::newRow("umlauts") << QByteArray::fromStdString(page)
                             << QByteArray::fromStdString(umlauts)
                             << 800;  // "\xFC\xDF" together, and "\xF6", in each row
    QTest::newRow("line breaks removed")
        << QByteArray::fromStdString(page) << QByteArray::fromStdString(oneLine) << 800;
    QTest::newRow("comment removed")
        << QByteArray::fromStdString(withComment) << QByteArray::fromStdString(page) << 1;
    QTest::newRow("unchanged") << QByteArray::fromStdString(page) << QByteArray::fromStdString(page)
                               << 0;
  }
  void marksExactlyWhatTheOperationsChange() {
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, modified);
    QFETCH(int, regions);
    const std::string a = original.toStdString();
    const std::string b = modified.toStdString();
    std::atomic<bool> cancel{false};
    const ChangeRegions found = FindChangeRegions(a, b, cancel);
    QVERIFY(found.complete);
    QCOMPARE(Rebuilt(a, b, found), b);
    // The bound below adds the bytes a loses in size to 3 slack bytes per region. The entity case
    // loses none, and per row its marked original bytes stay within 2×3.
    QCOMPARE(int(found.modified.size()), regions);
    // No more marked than changed: what differs in size, and the changed
    // bytes themselves.
    QVERIFY(Marked(found.original) <=
            a.size() - std::min(a.size(), b.size()) + 3 * std::size_t(regions));
  }

  // The fixed seed makes every run apply the same edits.
  void randomSmallEditsAreMarked() {
    std::mt19937 random(7);
    std::string base;
    for (int i = 0; i < 3000; ++i) base += "<p>Absatz " + std::to_string(i) + " mit Text.</p>\n";
    for (int round = 0; round < 50; ++round) {
      std::string changed = base;
      for (int edit = 0; edit < 30; ++edit) {
        const std::size_t at = random() % changed.size();
        // Each edit replaces 0–5 bytes at a random position with 0–5 copies of one character out
        // of "xyz&;".
        changed.replace(at, random() % 6, std::string(random() % 6, "xyz&;"[random() % 5]));
      }
      std::atomic<bool> cancel{false};
      const ChangeRegions found = FindChangeRegions(base, changed, cancel);
      QVERIFY(found.complete);
      QCOMPARE(Rebuilt(base, changed, found), changed);
      // At most 30×5 = 150 bytes are inserted per round, so the limit of 2000 leaves room for
      // marks widened to bridge nearby edits.
      QVERIFY(Marked(found.modified) < 2000);
    }
  }

  // Two unrelated 200,000-letter texts are too different, so the search gives up with complete
  // false. With cancel set, even a pair that shares all of a is given up.
  void tooDifferentOrCancelledIsGivenUp() {
    std::mt19937 random(3);
    std::string a(200'000, ' ');
    std::string b(200'000, ' ');
    for (char& c : a) c = static_cast<char>('a' + random() % 26);
    for (char& c : b) c = static_cast<char>('a' + random() % 26);
    std::atomic<bool> cancel{false};
    QVERIFY(!FindChangeRegions(a, b, cancel).complete);
    cancel = true;
    QVERIFY(!FindChangeRegions(a, a + "x" + a, cancel).complete);
  }

  // The dialog finds the regions without holding itself up, so QTRY_COMPARE waits for the note to
  // appear.
  void theDialogMarksBothEditorsAndSaysSo() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    FileReview review;
    review.original =
        "<p>Gr\xFC\xDF"
        "e aus der sch\xF6nen Stadt</p>";
    review.modified = "<p>Gr&uuml;&szlig;e aus der sch&ouml;nen Stadt</p>";
    dialog.setTexts(std::move(review));
    dialog.show();
    QTRY_COMPARE(dialog.changesNote(), QString::fromUtf8("2 Änderungen markiert"));
    QCOMPARE(dialog.leftEditor()->marks().size(), std::size_t{2});
    // In the modified text, "<p>Gr&uuml;&szlig;e aus der sch" is 31 bytes long, so "&ouml;" spans
    // [31,37).
    QCOMPARE(dialog.rightEditor()->marks()[1].begin, std::size_t{31});  // "&ouml;"
    QCOMPARE(dialog.rightEditor()->marks()[1].end, std::size_t{37});
    // Typing in front of a mark moves it along.
    dialog.rightEditor()->setCaretPosition(0);
    dialog.rightEditor()->insertPlainText("!!");
    // Inserting 2 bytes at 0 moves the mark from 31 to 33.
    QCOMPARE(dialog.rightEditor()->marks()[1].begin, std::size_t{33});

    // Texts with nothing in common: the marking is given up, and said so.
    std::string a(300'000, 'a');
    std::string b(300'000, 'b');
    FileReview different;
    different.original = a;
    different.modified = b;
    dialog.setTexts(std::move(different));
    QTRY_COMPARE(
        dialog.changesNote(),
        QString::fromUtf8(
            "Änderungen nicht vollständig markiert: die Texte weichen zu stark voneinander ab"));
    // The original is kept even when the marking is given up.
    QCOMPARE(dialog.originalBytes(), a);
  }
};

QTEST_MAIN(ChangeRegionsTest)
#include "change_regions_test.moc"
