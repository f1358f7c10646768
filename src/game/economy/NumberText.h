#pragma once
// A label's number text, made again only when the number or the notation
// changed, and written into the label only when it differs: a label showing
// a steady number every step costs a comparison.
#include <cstdint>
#include <string>

namespace anvil {
class Label;
}

namespace anvil::game {

class NumberText {
public:
    NumberText(std::string prefix = "", std::string suffix = "") : prefix_(std::move(prefix)), suffix_(std::move(suffix)) {}

    // prefix + FormatNumsHelper::FormatNum(value) + suffix.
    const std::string& Of(double value);
    // prefix + the decimal digits of `value` + suffix.
    const std::string& OfWhole(int64_t value);
    // Shows Of(value) or OfWhole(value) in the label, if there is one.
    void Show(Label* label, double value) { Write(label, Of(value)); }
    void ShowWhole(Label* label, int64_t value) { Write(label, OfWhole(value)); }

private:
    static void Write(Label* label, const std::string& text);

    std::string prefix_, suffix_, text_;
    enum class Made : uint8_t { Nothing, Number, Whole } made_ = Made::Nothing;
    bool scientific_ = false;
    double value_ = 0;
    int64_t whole_ = 0;
};

}  // namespace anvil::game
