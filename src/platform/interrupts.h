// The process's requests to end: Ctrl+C on the terminal and the system's
// own (SIGINT, SIGTERM, SIGHUP and SIGQUIT on POSIX systems, the console's
// Ctrl+C and close on Windows). Each system has its file behind this; the
// window's close and Ctrl+C in the window ask the same way. A request is only noted here: the
// platform takes the program's way out at its next wait or poll.
#pragma once

// Catches the requests from the first moment of the process.
void CatchInterrupts();
// A request has come and is waiting to be taken.
bool InterruptRequested();
void RequestInterrupt();
