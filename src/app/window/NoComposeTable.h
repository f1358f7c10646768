#pragma once
// The game reads keys and never typed text, so the table of compose
// sequences that Xlib reads when SDL opens its input method (thousands of
// lines, a good part of connecting to the display) serves nothing. While one
// of these lives, an empty table is named instead, unless the player names
// one. Make it before the start's other threads run and let it go once they
// are done: the environment is not safe to change beside them.
namespace anvil::app {

class NoComposeTable {
public:
    static constexpr const char* kVariable = "XCOMPOSEFILE";

    NoComposeTable();
    ~NoComposeTable();
    NoComposeTable(const NoComposeTable&) = delete;
    NoComposeTable& operator=(const NoComposeTable&) = delete;

private:
    bool named_;
};

}  // namespace anvil::app
