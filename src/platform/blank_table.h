// Written once for each operating system, in posix/blank_table.cpp and
// win32/blank_table.cpp, and by the page in web/web_process.cpp.
#pragma once

const char* BlankTableHint();
