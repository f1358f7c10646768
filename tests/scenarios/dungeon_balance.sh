#!/usr/bin/env bash
# The second dungeon level asks for purchases: a fighter with only what the
# first win brought (a level of Vitality, a new skill, the next blueprint) dies
# there, and the same fighter wins it after spending the money of the first
# run and the cool-down after it on the dagger, the cap and the gold booster
# row, with the gold and speed boosters switched on before the run.
set -euo pipefail
game=$1
content=$2
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

after_first_win() {
    cat <<'SCRIPT'
store set FTUESystem0isTraining int 1
store set DungeonManager0Level int 1
store set SkillItem0SkillLvl int 1
store set SkillItem2IsOpen int 1
restart
frames 2
call CraftPanelItemsManager OpenNewBlueprint
expect DungeonCharacter.maxHealth == 0
SCRIPT
}

# Enters through the Dungeon panel and strikes four times a second, as the
# tap area does, for longer than any run of this level lasts.
enter_and_fight() {
    echo "tap BottomButton#2"
    echo "tap /Interface/DungeonPreviewUI/DungeonOpen"
    for _ in $(seq 320); do
        echo "call DungeonCharacter HitEnemyOnClick"
        echo "wait 0.25"
    done
    echo "expect DungeonRewardPanel.panel.active == true"
}

{
    after_first_win
    enter_and_fight
    cat <<'SCRIPT'
expect DungeonCharacter.maxHealth == 130
expect DungeonCharacter.maxArmor == 0
expect DungeonCharacter.currentHealth == 0
expect DungeonRewardPanel.successTitle.active == false
expect DungeonManager.currentDungeonLevelId == 1
SCRIPT
} | "$game" --headless --quiet --seed 1 --store :memory: --content "$content" --script -

{
    after_first_win
    echo "set MoneyHandler.moneyCount 8300"
    for _ in $(seq 12); do echo "call PanelItemInHub#0 BuyItemInOriginal"; done
    for _ in $(seq 14); do echo "call PanelItemInHub#1 BuyItemInOriginal"; done
    for _ in $(seq 3); do echo "call BoostersItemPanel#0 BuyItem"; done
    cat <<'SCRIPT'
expect MoneyHandler.moneyCount >= 0
expect PanelItemInHub#0.panelItem.currentState == 3
expect PanelItemInHub#1.panelItem.currentState == 3
call PanelItemInHub#0 SelectedWeapon
call PanelItemInHub#1 SelectedWeapon
expect BoostersItemPanel#1.currentState == 2
tap BottomButton#4
tap BoostersItemPanel#0.activateButton
tap BoostersItemPanel#1.activateButton
expect DungeonBoostersManager.goldBoosterEnabled == true
expect DungeonBoostersManager.speedBoosterEnabled == true
SCRIPT
    enter_and_fight
    cat <<'SCRIPT'
expect DungeonCharacter.maxHealth == 130
expect DungeonCharacter.maxArmor == 40
expect DungeonCharacter.characterDamage == 13
expect DungeonCharacter.currentHealth > 0
expect DungeonRewardPanel.successTitle.active == true
expect DungeonManager.currentDungeonLevelId == 2
SCRIPT
} | "$game" --headless --quiet --seed 1 --store :memory: --content "$content" --script -
