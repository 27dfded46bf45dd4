#pragma once
// Every byte to a descriptor, through as many writes as it takes. False with errno saying
// why where it fails: ENOSPC for a write that takes nothing.
#include <cstddef>

bool WriteAll(int descriptor, const void* bytes, size_t size);
