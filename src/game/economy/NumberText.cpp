/*
 * Builds number texts and caches the last one. Of and OfWhole share one text, so the returned
 * reference shows whatever the latest call made, and the kind of number is remembered along with
 * its value.
 */
#include "game/economy/NumberText.h"

#include "engine/ui/Label.h"
#include "game/economy/FormatNumsHelper.h"
#include "game/settings/SettingsManager.h"

namespace anvil::game {

const std::string& NumberText::Of(double value) {
    const SettingsManager* settings = SettingsManager::settingsManager;
    const bool scientific = settings && settings->scientificNotation;
    // The kind is compared too: 1500 is "1.5K" here but "1500" from OfWhole. It also makes a first
    // value of 0 count as new.
    if (made_ != Made::Number || value != value_ || scientific != scientific_) {
        text_ = prefix_ + FormatNumsHelper::FormatNum(value) + suffix_;
        made_ = Made::Number;
        value_ = value;
        scientific_ = scientific;
    }
    return text_;
}

const std::string& NumberText::OfWhole(int64_t value) {
    if (made_ != Made::Whole || value != whole_) {
        text_ = prefix_ + std::to_string(value) + suffix_;
        made_ = Made::Whole;
        whole_ = value;
    }
    return text_;
}

void NumberText::Write(Label* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

}  // namespace anvil::game
