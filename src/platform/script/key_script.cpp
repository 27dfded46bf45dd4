#include "platform/script/key_script.h"

#include "platform/keyboard.h"
#include "platform/text.h"

namespace {

// The key string of a named key, or "" for a name that is not known.
std::string NamedKey(const std::string& name) {
    struct Name {
        const char* name;
        std::string key;
    };
    static const Name names[] = {
        {"up", KeyUp},
        {"down", KeyDown},
        {"left", KeyLeft},
        {"right", KeyRight},
        {"home", ScanKey(ScanHome)},
        {"end", ScanKey(ScanEnd)},
        {"pgup", ScanKey(ScanPgUp)},
        {"pgdn", ScanKey(ScanPgDn)},
        {"ins", ScanKey(ScanIns)},
        {"del", ScanKey(ScanDel)},
        {"enter", KeyEnter},
        {"esc", KeyEsc},
        {"tab", KeyTab},
        {"backspace", KeyBackspace},
        {"space", " "},
        {"c-left", ScanKey(ScanCtrlLeft)},
        {"c-right", ScanKey(ScanCtrlRight)},
        {"c-end", ScanKey(ScanCtrlEnd)},
        {"c-up", ScanKey(ScanCtrlUp)},
        {"c-down", ScanKey(ScanCtrlDown)},
        {"c-home", ScanKey(ScanCtrlHome)},
        {"c-pgup", ScanKey(ScanCtrlPgUp)},
        {"c-pgdn", ScanKey(ScanCtrlPgDn)},
        {"lt", "<"},
        {"f11", ScanKey(ScanF11)},
        {"f12", ScanKey(ScanF12)},
    };
    for (const Name& n : names)
        if (name == n.name)
            return n.key;
    // <C-a> ... <C-z>: the control codes 1 to 26 (<C-c> is Ctrl+C).
    if (name.size() == 3 && name[0] == 'c' && name[1] == '-' && name[2] >= 'a' && name[2] <= 'z')
        return std::string(1, char(name[2] - 'a' + 1));
    if (name.size() >= 2 && name[0] == 'f') {
        const std::string digits = name.substr(1);
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2 &&
            digits[0] != '0') {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 10)
                return ScanKey(uint8_t(ScanF1 + n - 1));
        }
    }
    return {};
}

} // namespace

namespace {

bool Fail(KeyScriptStream& stream, std::string error) {
    stream.ok = false;
    stream.errorOffset = stream.nameOffset;
    stream.error = std::move(error) + " at offset " + std::to_string(stream.nameOffset);
    return false;
}

bool FailUnclosed(KeyScriptStream& stream) {
    return Fail(stream, "unclosed \"<\"");
}

} // namespace

bool FeedKeyScript(KeyScriptStream& stream, std::string_view piece,
                   std::vector<std::string>& keys) {
    if (!stream.ok)
        return false;
    for (size_t i = 0; i < piece.size(); ++i, ++stream.offset) {
        const char c = piece[i];
        if (stream.inName) {
            if (c == '\n' || c == '\r' || c == '<')
                return FailUnclosed(stream);
            if (c != '>') {
                if (stream.name.size() < MaxKeptNameLength)
                    stream.name += c;
                ++stream.nameLength;
                continue;
            }
            std::string key =
                stream.nameLength <= MaxKeptNameLength ? NamedKey(LowerCase(stream.name)) : "";
            if (key.empty()) {
                const char* cut = stream.nameLength > MaxKeptNameLength ? "..." : "";
                return Fail(stream, "unknown key name \"<" + stream.name + cut + ">\"");
            }
            keys.push_back(std::move(key));
            stream.inName = false;
            continue;
        }
        if (c == '\n' || c == '\r')
            continue;
        if (c != '<') {
            keys.emplace_back(1, c);
            continue;
        }
        stream.inName = true;
        stream.nameOffset = stream.offset;
        stream.name.clear();
        stream.nameLength = 0;
    }
    return true;
}

bool FinishKeyScript(KeyScriptStream& stream) {
    if (!stream.ok)
        return false;
    if (stream.inName)
        return FailUnclosed(stream);
    return true;
}

KeyScript ParseKeyScript(std::string_view text, size_t startOffset) {
    KeyScriptStream stream;
    stream.offset = startOffset;
    KeyScript script;
    if (!FeedKeyScript(stream, text, script.keys) || !FinishKeyScript(stream)) {
        script.ok = false;
        script.errorOffset = stream.errorOffset;
        script.error = stream.error;
    }
    return script;
}
