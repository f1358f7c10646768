#pragma once
// The game's icons, drawn from simple shapes: weapons, armour, coins, chests.
#include <map>
#include <string>

#include "engine/render/Picture.h"

namespace anvil::game {

class PictureBook {
public:
    PictureBook();
    // nullptr for a name the book does not have.
    const Picture* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }

private:
    std::map<std::string, Picture> pictures_;
};

}  // namespace anvil::game
