#pragma once
// The options that the text operations read. One struct shared by both front
// ends: the desktop program fills it from its check boxes, trelvik-cli from
// its flags (see option_table.h for the one table that maps them).

#include <string_view>

namespace trelvik {

// How the bytes of a file are understood. Auto is resolved per file by the
// batch frame before an operation's step runs (see text_encoding.h).
enum class TextEncoding { Auto, Cp1252, Utf8 };

// The line break written by the indentation of mode 2. Auto is resolved per
// file from the file's first line break.
enum class EolStyle { Auto, CrLf, Lf };

// Restructuring mode chosen with the three radio buttons.
enum class RestructureMode { RemoveLineBreaks = 1, Indent = 2, SpacesOnly = 3 };

struct TransformOptions {
  bool removeBlanks = false;     // CheckBox1 "überflüssige Leerzeichen entfernen"
  bool tagBlanks = false;        // CheckBox2 blanks before/after tags
  bool anchorBlanks = false;     // CheckBox4 blanks around <A> elements
  bool punctAfterTag = false;    // CheckBox7 no blank between > and punctuation
  bool punctBeforeTag = false;   // CheckBox8 blank between punctuation and <
  bool removeTabs = false;       // CheckBox11
  bool protectComments = false;  // CheckBox10 leave comments alone
  bool protectPre = false;       // CheckBox12 leave PRE elements alone
  bool keepSsi = true;           // CheckBox5 keep "<!--#" comments
  bool removeDoctype = false;    // CheckBox6 remove the DOCTYPE declaration
  RestructureMode mode = RestructureMode::RemoveLineBreaks;

  // The UTF-8 conversion: a byte-order mark in front, <meta charset> put
  // into a <head> that has no declaration, character references decoded.
  bool addBom = false;
  bool insertMeta = true;
  bool decodeEntities = false;

  // Resolved per file by the frame; the steps see Cp1252 or Utf8 only.
  TextEncoding encoding = TextEncoding::Auto;
  // Resolved per file by the frame; the steps see CrLf or Lf only.
  EolStyle eol = EolStyle::Auto;

  std::string_view lineBreak() const { return eol == EolStyle::Lf ? "\n" : "\r\n"; }
};

}  // namespace trelvik
