#!/usr/bin/env python3
"""Plays the game through the scenario driver as a new player would and prints
the simulated time of each won or lost run, with what was bought before it.

The player has been through the tutorial. Out of a run, each simulated second
it makes at most ten purchases, by these rules in this order:

1. Skills: every improvement point goes to the open skill with the lowest
   level (the first in slot order among equals).
2. Quick income: the purchase of rule 6 while it pays for itself within
   two minutes of income.
3. Gear: units of the hub's weapon and armour rows, cheapest first; a finished
   row is equipped when its value beats the one worn.
4. Fighter upgrades: a dungeon upgrade that changes the fighter (critical hits)
   as soon as it is affordable.
5. Boosters: the next purchase of a booster row, which opens the next booster.
6. Income: the affordable craft row or dungeon upgrade that adds the most
   income per coin (a craft row's increase spread over its remaining units;
   the income beat pays the rate twice a second).

It taps the customer every third second. When the dungeon button is open it
switches on every booster that is ready, then enters the run; in a run it taps
the dungeon's tap area four times a second.

    scripts/balance.py [--game build/anvilheart] [--content content] [--wins 5] [--minutes 60]
                       [--seed 1] [--thrifty] [--trace]

--thrifty plays the same way but buys nothing: only the skills that wins bring.
--trace prints each purchase.
"""
import argparse
import json
import subprocess

AVAILABLE, COLLAPSED = 2, 3
CRITICAL_DAMAGE = 6
TAPS_PER_SECOND = 10
QUICK_PAYBACK_SECONDS = 120


class Driver:
    def __init__(self, game, content, seed):
        self.p = subprocess.Popen([game, "--headless", "--script", "-", "--store", ":memory:", "--seed", str(seed),
                                   "--quiet", "--content", content],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def get(self, sel):
        self.send("get " + sel)
        out = self.p.stdout.readline()
        if not out:
            raise RuntimeError("the game stopped at: get " + sel)
        return json.loads(out)["value"]

    def close(self):
        self.p.stdin.close()
        self.p.wait()


class Player:
    def __init__(self, d, thrifty, trace):
        self.d, self.thrifty, self.trace = d, thrifty, trace
        self.rows = d.get("CraftPanelItemsManager.craftPanelItemsList")
        self.skills = d.get("SkillController.skillCount")
        self.upgrades = d.get("DungeonPanelItemsManager.panelItemsList")
        self.boosters = d.get("BoostersPanelItemsManager.panelItemsList")
        self.bought = []
        self.budget = 0

    def money(self):
        return self.d.get("MoneyHandler.moneyCount")

    def buy(self, what, call, price):
        if self.budget <= 0 or price > self.money():
            return False
        self.d.send(call)
        self.budget -= 1
        self.bought.append(what)
        if self.trace:
            print(json.dumps({"buy": what, "price": price}))
        return True

    def spend_points(self):
        d = self.d
        while d.get("SkillController.currentImprovementPoints") > 0:
            open_tiles = [i for i in range(self.skills) if d.get(f"SkillItemView#{i}.isActive")]
            if not open_tiles:
                return
            pick = min(open_tiles, key=lambda i: d.get(f"SkillItemView#{i}.skillLvl"))
            d.send("tap BottomButton#3")
            d.send(f"tap SkillItemView#{pick}.button")
            d.send("call SkillController UpgradeSkill")
            d.send("call PreviewSkillWindow ClosedWindow")
            d.send("tap BottomButton#1")
            self.bought.append("skill " + str(pick))

    def gear(self):
        d = self.d
        hub = d.get("DungeonHubManager.weaponContent.childCount") + d.get("DungeonHubManager.armorContent.childCount")
        open_rows = []
        for i in range(hub):
            if d.get(f"PanelItemInHub#{i}.panelItem.currentState") == COLLAPSED:
                self.equip(i)
            else:
                open_rows.append((d.get(f"PanelItemInHub#{i}.unitPrice"), i))
        for price, i in sorted(open_rows):
            name = d.get(f"PanelItemInHub#{i}.panelItem.itemName")
            while self.buy(name, f"call PanelItemInHub#{i} BuyItemInOriginal", price):
                if d.get(f"PanelItemInHub#{i}.panelItem.currentState") == COLLAPSED:
                    self.equip(i)
                    break
                price = d.get(f"PanelItemInHub#{i}.unitPrice")

    def equip(self, i):
        d = self.d
        kind = "weapon" if d.get(f"PanelItemInHub#{i}.panelItem.currentEquipmentType") == 0 else "armor"
        worn = d.get(f"DungeonHubManager.{kind}ActivatePanel")
        worn_value = d.get(f"DungeonHubManager.{kind}ActivatePanel.value") if worn is not None else -1
        if d.get(f"PanelItemInHub#{i}.value") > worn_value:
            d.send(f"call PanelItemInHub#{i} SelectedWeapon")

    def fighter_upgrades(self):
        d = self.d
        for i in range(self.upgrades):
            if d.get(f"DungeonPanelItem#{i}.currentState") == AVAILABLE and \
                    d.get(f"DungeonPanelItem#{i}.upgradeType") == CRITICAL_DAMAGE and \
                    d.get(f"DungeonPanelItem#{i}.buysCount") == 0:
                self.buy(d.get(f"DungeonPanelItem#{i}.itemName"), f"call DungeonPanelItem#{i} BuyItem",
                         d.get(f"DungeonPanelItem#{i}.price"))

    def booster_rows(self):
        d = self.d
        for i in range(self.boosters):
            if d.get(f"BoostersItemPanel#{i}.currentState") == AVAILABLE:
                self.buy(d.get(f"BoostersItemPanel#{i}.itemName"), f"call BoostersItemPanel#{i} BuyItem",
                         d.get(f"BoostersItemPanel#{i}.price"))

    def income(self, payback=None):
        d = self.d
        while self.budget > 0:
            money = self.money()
            best = None
            for i in range(self.rows):
                if d.get(f"PanelItem#{i}.currentState") != AVAILABLE:
                    continue
                price = d.get(f"PanelItem#{i}.price")
                left = d.get(f"PanelItem#{i}.levels") - d.get(f"PanelItem#{i}.buysCount")
                worth = d.get(f"PanelItem#{i}.increaseValue") / (price * max(left, 1))
                if price <= money and (best is None or worth > best[0]):
                    best = (worth, price, f"call PanelItem#{i} BuyItem", d.get(f"PanelItem#{i}.itemName"))
            for i in range(self.upgrades):
                if d.get(f"DungeonPanelItem#{i}.currentState") != AVAILABLE:
                    continue
                price = d.get(f"DungeonPanelItem#{i}.price")
                worth = d.get(f"DungeonPanelItem#{i}.increaseValue") / max(price, 1)
                if price <= money and (best is None or worth > best[0]):
                    best = (worth, price, f"call DungeonPanelItem#{i} BuyItem", d.get(f"DungeonPanelItem#{i}.itemName"))
            if best is None or (payback and 1 / (2 * best[0]) > payback) or not self.buy(best[3], best[2], best[1]):
                return

    def second(self):
        self.spend_points()
        if self.thrifty:
            return
        self.budget = TAPS_PER_SECOND
        # A look at the Boosters and Upgrades panels, where those rows are bought.
        self.d.send("tap BottomButton#4")
        self.d.send("tap BottomButton#5")
        self.d.send("tap BottomButton#1")
        self.income(payback=QUICK_PAYBACK_SECONDS)
        self.gear()
        self.fighter_upgrades()
        self.booster_rows()
        self.income()

    def use_boosters(self):
        d = self.d
        if self.thrifty:
            return
        d.send("tap BottomButton#4")
        for i in range(self.boosters):
            if d.get(f"BoostersItemPanel#{i}.activateButton.active") and \
                    d.get(f"BoostersItemPanel#{i}.activateButtonComponent.interactable"):
                d.send(f"tap BoostersItemPanel#{i}.activateButton")
                self.bought.append("use " + d.get(f"BoostersItemPanel#{i}.itemName"))
        d.send("tap BottomButton#1")


def play(game, content, seed, wins_wanted, minutes, thrifty=False, trace=False, out=print):
    d = Driver(game, content, seed)
    d.send("store set FTUESystem0isTraining int 1")
    d.send("restart")
    d.send("frames 2")
    player = Player(d, thrifty, trace)
    t = 0.0
    wins = []
    in_run = False
    while t < minutes * 60 and len(wins) < wins_wanted:
        if in_run:
            for _ in range(4):
                if d.get("DungeonRewardPanel.panel.active"):
                    break
                d.send("tap /Interface/DungeonFog/DungeonTapArea")
                d.send("wait 0.25")
                t += 0.25
            if d.get("DungeonRewardPanel.panel.active"):
                won = d.get("DungeonRewardPanel.successTitle.active")
                out(json.dumps({"t": round(t, 1), "run": "won" if won else "lost",
                                "levelNow": d.get("DungeonManager.currentDungeonLevelId"),
                                "money": d.get("MoneyHandler.moneyCount"), "income": d.get("MoneyHandler.moneyPerSecond"),
                                "health": d.get("DungeonCharacter.maxHealth"), "healthLeft": d.get("DungeonCharacter.currentHealth"),
                                "armour": d.get("DungeonCharacter.maxArmor"),
                                "damage": d.get("DungeonCharacter.characterDamage"),
                                "bought": summary(player.bought)}))
                player.bought = []
                if won:
                    wins.append(t)
                d.send("wait 2")
                t += 2
                d.send("tap /Interface/DungeonReward/Panel/Card/CloseButton")
                d.send("tap BottomButton#1")
                in_run = False
            continue
        if int(t) % 3 == 0:
            d.send("tap PanelsHandler.tapArea")
        player.second()
        if d.get("PanelsHandler.buttonToDungeon.interactable"):
            player.use_boosters()
            d.send("tap BottomButton#2")
            d.send("tap /Interface/DungeonPreviewUI/DungeonOpen")
            in_run = True
            continue
        d.send("wait 1")
        t += 1
    d.close()
    return wins


def summary(bought):
    counts = {}
    for what in bought:
        counts[what] = counts.get(what, 0) + 1
    return counts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/anvilheart")
    ap.add_argument("--content", default="content")
    ap.add_argument("--wins", type=int, default=5)
    ap.add_argument("--minutes", type=float, default=60)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--thrifty", action="store_true")
    ap.add_argument("--trace", action="store_true")
    a = ap.parse_args()
    wins = play(a.game, a.content, a.seed, a.wins, a.minutes, a.thrifty, a.trace)
    print(json.dumps({"winsAt": [round(w, 1) for w in wins]}))


if __name__ == "__main__":
    main()
