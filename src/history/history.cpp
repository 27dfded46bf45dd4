#include "history/history.h"

void BeginHistoryStep() {}
void EndHistoryStep() {}
void HandleHistoryKeys() {}
