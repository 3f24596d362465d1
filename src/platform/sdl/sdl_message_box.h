// The desktop's message boxes (ShowErrorMessage, ShowWarningMessage in
// platform.h): SDL's simple box, on a thread of its own.
#pragma once

// From here on no box opens. For the runs that scripts start (--watch,
// --verify): nobody may be there to answer a box, and what it would show is
// on standard error already.
void ShowNoMessageBoxes();
