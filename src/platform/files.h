// Written once for each operating system, in posix/ and win32/
// (record_files.cpp, blank_table.cpp); the page keeps its table its own
// way, in web/web_record_files.cpp, and gives its hint in web/web_process.cpp.
// The high-score table's file (his.dat): records read and written with the
// game's run-time error numbers, a save that is never torn, and what to do
// when the file is lost.
#pragma once

#include <cstddef>
#include <cstdint>

// Results are the run-time error numbers of the report: 0 success, 2 file
// not found, 3 path not found, 4 too many open files, 5 access denied,
// 100 read error, 101 write error, 103 file not open.
enum IoError : int {
  IoOk = 0,
  IoFileNotFound = 2,
  IoPathNotFound = 3,
  IoTooManyFiles = 4,
  IoAccessDenied = 5,
  IoReadError = 100,
  IoWriteError = 101,
  IoFileNotOpen = 103,
};

struct RecordFile {
  // The system's handles (file descriptors on POSIX systems); -1 when closed.
  intptr_t Handle = -1;
  intptr_t LockHandle = -1;  // held from RecordFileLock to the end of the save
  bool Created = false;      // a new table is being written (RecordFileCreate)
  bool InPlace = false;      // saves rewrite the file itself (decided by RecordFileOpen)
  char Name[1024] = {};      // the file's full name, a link resolved (also when opening failed)
  // More of why opening failed, for its report, where the system tells it:
  bool ReadOnlyFilesystem = false;  // the file is on one (IoAccessDenied)
  char MissingTarget[1024] = {};    // the final target of a link that leads nowhere (IoFileNotFound)
  char LinkLoop[2048] = {};         // links that lead round to themselves, "a -> b -> a" (IoPathNotFound)
  char TempName[1056] = {};         // where a new table is written before it replaces Name
  // In place, the new contents are gathered here and written in one go.
  uint8_t Pending[512] = {};
  size_t PendingSize = 0;
};

bool RecordFileIsOpen(const RecordFile& file);

// Opens an existing file for reading, and decides how a save will go: by
// a new file renamed over it, or, where that would lose something (the
// folder takes no new file, the file has other hard links), by rewriting
// it in place. A file that can be neither is refused with IoAccessDenied
// now, not after a whole game. A link is followed: the saves go to its
// final target and the link stays. New files a killed save left beside it
// are removed.
int RecordFileOpen(RecordFile& file, const char* name);
// Starts a save: waits for any other program's save of the same file to
// end and holds it off until this one ends, then reads the file from its
// start again (RecordFileRead), as it is on the disk now. A file gone from
// its name since it was opened, or a file never opened, is no failure (the
// reads may fail): the save writes it anew.
int RecordFileLock(RecordFile& file);
// Starts the new contents of the file opened (of `name` when none was).
// They replace the old ones only when RecordFileFlush has written them
// whole, so a failed or interrupted save never destroys the old file.
int RecordFileCreate(RecordFile& file, const char* name);
int RecordFileRead(RecordFile& file, void* record, size_t size);
int RecordFileWrite(RecordFile& file, const void* record, size_t size);
// Makes what was written permanent (flushed to the disk, put in place of
// the old contents) and ends the save that RecordFileLock began.
int RecordFileFlush(RecordFile& file);
// Closes the file. New contents that were never flushed are discarded, and
// the old ones stay as they were; a save still under way ends.
int RecordFileClose(RecordFile& file);

// How a player of this build gets a blank table, a sentence for the advice
// of the run-time error report (WriteRunTimeError).
const char* BlankTableHint();
