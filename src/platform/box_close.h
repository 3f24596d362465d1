// A message box closed from outside. SDL's box waits for its button and has
// no call that closes it, so the box is shown from a thread of its own
// while the main thread watches for interrupts; when one comes, the box is
// closed here, the system's way. Each system has its file behind this: on
// X11 and Wayland the box is a child process that SDL forks (X11) or starts
// (zenity), on Windows a dialog of the thread that shows it.
#pragma once

// From the main thread, around the box's thread: while the watch is on, the
// processes the program forks are noted, to be ended by CloseBox.
void WatchBoxProcesses(bool on);
// Closes the box the thread `thread` (the system's id of it) shows, so that
// its show returns. Nothing happens where no box is up.
void CloseBox(unsigned long thread);
