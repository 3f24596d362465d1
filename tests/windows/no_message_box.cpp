// The test programs stand in for a platform: their errors go to standard
// error only, where the test reads them.
#include "platform/system.h"

void ShowErrorMessage(const char*, const char*) {}
