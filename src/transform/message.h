#pragma once
// A message that the engine asks its front end to show. The engine never
// shows anything itself: it names the message, fills in its text (from the
// German tables in messages.cpp of each subsystem) and says which kind of box
// the desktop program uses for it.

#include <string>

namespace trelvik {

enum class MessageId {
  // batch frame
  NothingSelected,       // "Sie haben noch keine Datei(en) ausgewählt!"
  FileMissing,           // "Die Datei\n\n%s\n\nexistiert nicht!"
  BackupFailed,          // the yes/no question of a failed backup
  LoadFailed,            // a file could not be read: ends the run
  SaveFailed,            // a file could not be written: ends the run
  OpenFailed,            // restructuring could not re-open the file: file skipped
  PathTooLong,           // the path is longer than the system allows
  LinkLoop,              // the links of the path go round in a loop
  UntrustedLink,         // a link that someone else planted: not followed
  NotRegularFile,        // a directory, FIFO, socket or device at a file's turn
  FileBusy,              // another run holds the file's lock
  NotAText,              // UTF-16/UTF-32 or NUL bytes: not a text of ours
  OutOfMemory,           // the file did not fit into memory: skipped
  OtherNamesKeepOld,     // a file with hard links, rewritten under one name
  AlreadyDone,           // another name of a file already done in this run
  PageReplaced,          // its directory (or the page) was replaced during the run
  UnfinishedRewrite,     // an earlier rewrite in place was interrupted: page left
  OwnerWouldLoseAccess,  // no way to write it without locking its owner out
  // operations
  TagTooLong,           // tag of 14,999 characters or more
  UnclosedComment,      // "<!" without "-->" behind it
  UnclosedDeclaration,  // "<!DOCTYPE" without ">" behind it
  DoctypeWarning,       // the confirmation before comment removal with DOCTYPE
  ResultTooLarge,       // indentation of mode 2 would grow the text beyond memory
  ForeignCharset,       // UTF-8 conversion: the page declares an encoding it cannot read
  UnclosedCharsetTag,   // UTF-8 conversion: "<meta" or "<?xml" without its end
  InvalidUtf8,          // UTF-8 conversion: not valid UTF-8 although it must be
  DisagreeingCharsets,  // UTF-8 conversion: declarations named different encodings
  NoHeadForCharset,     // UTF-8 conversion: no declaration and no <head> to put one in
};

// The icon / button set of the box that shows the message.
enum class MessageKind {
  Information,  // information icon, OK
  Error,        // error (stop) icon, OK
  Question,     // question icon, Yes and No
  Confirm,      // information icon, OK and Cancel
};

struct Message {
  MessageId id;
  MessageKind kind;
  std::string title;  // "Fehler" or "Hinweis"
  std::string text;   // UTF-8, byte-exact German text
};

}  // namespace trelvik
