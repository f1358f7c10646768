#pragma once
// The system clipboard's text. The window fills in the system's own calls;
// without them (headless runs, tests) the text is kept here.
#include <functional>
#include <string>

namespace anvil {

struct Clipboard {
    std::function<std::string()> readSystem;
    std::function<bool(const std::string&)> writeSystem;
    std::string held;

    std::string Read() const { return readSystem ? readSystem() : held; }
    bool Write(const std::string& text) {
        if (writeSystem) return writeSystem(text);
        held = text;
        return true;
    }
};

}  // namespace anvil
