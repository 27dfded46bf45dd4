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

KeyScript ParseKeyScript(std::string_view text, size_t startOffset) {
    KeyScript script;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r')
            continue;
        if (c != '<') {
            script.keys.emplace_back(1, c);
            continue;
        }
        const size_t close = text.find('>', i + 1);
        const size_t lineEnd = text.find_first_of("\r\n<", i + 1);
        if (close == std::string_view::npos ||
            (lineEnd != std::string_view::npos && lineEnd < close)) {
            script.ok = false;
            script.errorOffset = startOffset + i;
            script.error = "unclosed \"<\" at offset " + std::to_string(startOffset + i);
            return script;
        }
        const std::string_view name = text.substr(i + 1, close - i - 1);
        std::string key = NamedKey(LowerCase(name));
        if (key.empty()) {
            script.ok = false;
            script.errorOffset = startOffset + i;
            script.error = "unknown key name \"<" + std::string(name) + ">\" at offset " +
                           std::to_string(startOffset + i);
            return script;
        }
        script.keys.push_back(std::move(key));
        i = close;
    }
    return script;
}
