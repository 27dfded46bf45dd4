#pragma once
// The system's steady clock in microseconds, for the hosts whose clock is the real one.
#include <cstdint>

int64_t SteadyMicroseconds();
