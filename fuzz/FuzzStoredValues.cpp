// Whatever a save file holds, the forge must start from it and play on: the
// input is a list of stored values (any key of the game's key table or any
// other, any kind, any value), written into the store before the scene is
// built again, then a few seconds are played with taps on the customer and a
// purchase.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzHost.h"
#include "engine/store/PreferenceStore.h"

namespace {

// Keys the components read, with a placeholder id filled in from the input.
constexpr const char* kKeys[] = {
    "MoneyHandler{0}MoneyPerSecond", "MoneyHandler{0}MoneyCount", "MoneyCount", "PanelItem{0}State",
    "PanelItem{0}Count", "PanelItem{0}Selected", "UpgradeItem{0}", "WorkshopGameobject{0}",
    "WorkshopItem{0}State", "DungeonManager{0}Level", "FTUESystem{0}isTraining", "FTUESystem{0}trainingNumber",
    "SkillItem{0}SkillLvl", "SkillItem{0}IsOpen", "CurrentImprovementPoints", "allowedAttackAnimationsCount",
    "canCriticalHit", "skinIndex", "EnemySkinCount",
};

struct Reader {
    const uint8_t* data;
    size_t size;
    bool Empty() const { return size == 0; }
    uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    template <typename T>
    T Raw() {
        T value{};
        uint8_t bytes[sizeof(T)] = {};
        for (auto& b : bytes) b = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    std::string Text() {
        const size_t length = Byte() % 24;
        std::string text;
        for (size_t i = 0; i < length; ++i) text += static_cast<char>(Byte());
        return text;
    }
};

std::string KeyFor(Reader& in) {
    std::string key = kKeys[in.Byte() % std::size(kKeys)];
    const int id = in.Byte() % 4;
    const auto at = key.find("{0}");
    if (at != std::string::npos) key.replace(at, 3, std::to_string(id));
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    anvil::Engine& engine = anvil::fuzz::ForgeApp().GetEngine();
    anvil::PreferenceStore& store = engine.Store();
    store.DeleteAll();
    Reader in{data, size};
    for (int entries = 0; !in.Empty() && entries < 64; ++entries) {
        const std::string key = KeyFor(in);
        switch (in.Byte() % 3) {
            case 0: store.SetInt(key, in.Raw<int32_t>()); break;
            case 1: store.SetFloat(key, in.Raw<float>()); break;
            default: store.SetString(key, in.Text()); break;
        }
    }
    // Lines that fail (a row that is not there to tap) end the script; that is fine.
    anvil::fuzz::RunOnForge(
        "restart\nwait 1\ntap /Interface/CustomerTapArea\nwait 1\ntap PanelItem#0.buyButton\nwait 2\n", 300);
    return 0;
}
