#include "recovery/recovery.h"

void OfferRecovery() {}
void UpdateRecoveryFile() {}
