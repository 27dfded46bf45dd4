#include "convert/palette_bytes.h"

#include <cstring>

uint16_t ByteReader::Big16() {
    const uint16_t value = uint16_t(bytes[at] << 8 | bytes[at + 1]);
    at += 2;
    return value;
}

uint32_t ByteReader::Big32() {
    const uint32_t high = Big16();
    return high << 16 | Big16();
}

float ByteReader::BigFloat() {
    const uint32_t bits = Big32();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint16_t ByteReader::Little16() {
    const uint16_t value = uint16_t(bytes[at] | bytes[at + 1] << 8);
    at += 2;
    return value;
}

uint32_t ByteReader::Little32() {
    const uint32_t low = Little16();
    return low | uint32_t(Little16()) << 16;
}

std::string ByteReader::Chars(size_t count) {
    const std::string text = Peek(count);
    at += count;
    return text;
}

std::string ByteReader::Peek(size_t count) const {
    return std::string(bytes.begin() + std::ptrdiff_t(at),
                       bytes.begin() + std::ptrdiff_t(at + count));
}

std::string PrintableCode(const std::string& code) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\')
            text += c;
        else
            text += std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
    }
    return text;
}

void PutBig16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
    PutBig16(out, value >> 16);
    PutBig16(out, value & 0xFFFF);
}

void PutBigFloat(std::vector<uint8_t>& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutBig32(out, bits);
}

void PutLittle16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutLittle32(std::vector<uint8_t>& out, uint32_t value) {
    PutLittle16(out, value & 0xFFFF);
    PutLittle16(out, value >> 16);
}

void PutChars(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

void PutUtf16Name(std::vector<uint8_t>& out, const std::string& name) {
    for (const char c : name)
        PutBig16(out, uint8_t(c));
    PutBig16(out, 0);
}
