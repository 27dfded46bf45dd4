#pragma once
// The keys a fuzz input stands for: one byte, one key. Every key a person can type at the
// editor is reachable: the printable characters but "/", which would let a typed file name
// leave the fuzzer's scratch directory, the control keys, the arrows and the other keys
// that give a scan code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A printable byte but "/" is that character; the bytes of TAB, RET, ESC, Backspace,
// Ctrl+C, Ctrl+Y and Ctrl+Z are those keys; every other byte is one of the scan-code keys.
std::string KeyForByte(uint8_t byte);
std::vector<std::string> KeysForBytes(const uint8_t* data, size_t size);
// The byte that stands for a key of the alphabet; false for a key outside it.
bool ByteForKey(const std::string& key, uint8_t& byte);
