#include "support/key_alphabet.h"

#include "platform/keyboard.h"

namespace {

bool IsControlKeyByte(uint8_t byte) {
    return byte == '\t' || byte == '\r' || byte == 0x1B || byte == '\b' || byte == 0x03 ||
           byte == 0x16 || byte == 0x19 || byte == 0x1A; // Ctrl+C, Ctrl+V, Ctrl+Y, Ctrl+Z
}

bool IsTypedByte(uint8_t byte) {
    return (byte >= 0x20 && byte <= 0x7E && byte != '/') || IsControlKeyByte(byte);
}

// The keys without a character, in the order the leftover bytes run through them.
const std::vector<std::string>& ScanKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const uint8_t code :
             {ScanUp,       ScanDown,      ScanLeft,     ScanRight,  ScanHome,
              ScanEnd,      ScanPgUp,      ScanPgDn,     ScanIns,    ScanDel,
              ScanCtrlLeft, ScanCtrlRight, ScanCtrlEnd,  ScanCtrlUp, ScanCtrlDown,
              ScanCtrlHome, ScanCtrlPgUp,  ScanCtrlPgDn, ScanF11,    ScanF12})
            list.push_back(ScanKey(code));
        for (uint8_t f = ScanF1; f <= ScanF10; ++f)
            list.push_back(ScanKey(f));
        return list;
    }();
    return keys;
}

} // namespace

std::string KeyForByte(uint8_t byte) {
    if (IsTypedByte(byte))
        return std::string(1, char(byte));
    return ScanKeys()[byte % ScanKeys().size()];
}

std::vector<std::string> KeysForBytes(const uint8_t* data, size_t size) {
    std::vector<std::string> keys;
    keys.reserve(size);
    for (size_t i = 0; i < size; ++i)
        keys.push_back(KeyForByte(data[i]));
    return keys;
}

bool ByteForKey(const std::string& key, uint8_t& byte) {
    if (key.size() == 1 && IsTypedByte(uint8_t(key[0]))) {
        byte = uint8_t(key[0]);
        return true;
    }
    for (unsigned b = 0x80; b <= 0xFF; ++b)
        if (KeyForByte(uint8_t(b)) == key) {
            byte = uint8_t(b);
            return true;
        }
    return false;
}
