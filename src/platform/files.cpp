#include "platform/files.h"

void CloseAllFiles() {}
