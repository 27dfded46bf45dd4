#pragma once
// Reading the binary palette formats: numbers of either byte order taken from the front of
// the file, never past its end.
#include <cstdint>
#include <string>
#include <vector>

class ByteReader {
  public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes(bytes) {}

    size_t Offset() const { return at; }
    size_t Left() const { return bytes.size() - at; }
    bool Has(size_t count) const { return Left() >= count; }
    // Each of these expects Has() to have been checked.
    uint16_t Big16();
    uint32_t Big32();
    float BigFloat();
    uint16_t Little16();
    uint32_t Little32();
    std::string Chars(size_t count);
    // The next count characters, the reader staying where it is.
    std::string Peek(size_t count) const;
    void Skip(size_t count) { at += count; }

  private:
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

// Four-character codes and such from a file, for a message: bytes that are not printable
// ASCII as \xNN, so that a message stays one line whatever the file holds.
std::string PrintableCode(const std::string& code);

// Appends value in the given byte order.
void PutBig16(std::vector<uint8_t>& out, uint32_t value);
void PutBig32(std::vector<uint8_t>& out, uint32_t value);
void PutBigFloat(std::vector<uint8_t>& out, float value);
void PutLittle16(std::vector<uint8_t>& out, uint32_t value);
void PutLittle32(std::vector<uint8_t>& out, uint32_t value);
void PutChars(std::vector<uint8_t>& out, const std::string& text);
// A name as UTF-16 code units, big end first, with its terminating 0 (ASCII names only).
void PutUtf16Name(std::vector<uint8_t>& out, const std::string& name);
