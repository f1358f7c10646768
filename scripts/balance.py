#!/usr/bin/env python3
"""Plays the game through the scenario driver as a new player would and prints
the simulated time of each won or lost run.

Each simulated second out of a run it buys the cheapest craft row it can
afford, taps the customer every third second, spends improvement points on the
open skill with the lowest level, buys and equips the best hub items it can,
and enters a run whenever the dungeon button is open. In a run it taps the
dungeon's tap area four times a second.

    scripts/balance.py [--game build/anvilheart] [--content content] [--wins 5] [--minutes 60]
"""
import argparse
import json
import subprocess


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/anvilheart")
    ap.add_argument("--content", default="content")
    ap.add_argument("--wins", type=int, default=5)
    ap.add_argument("--minutes", type=float, default=60)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    d = Driver(a.game, a.content, a.seed)
    # A player who has been through the tutorial.
    d.send("store set FTUESystem0isTraining int 1")
    d.send("restart")
    d.send("frames 2")
    rows = d.get("CraftPanelItemsManager.craftPanelItemsList")
    skills = d.get("SkillController.skillCount")
    t = 0.0
    wins = []
    in_run = False
    while t < a.minutes * 60 and len(wins) < a.wins:
        if in_run:
            for _ in range(4):
                if d.get("DungeonRewardPanel.panel.active"):
                    break
                d.send("tap /Interface/DungeonFog/DungeonTapArea")
                d.send("wait 0.25")
                t += 0.25
            if d.get("DungeonRewardPanel.panel.active"):
                won = d.get("DungeonRewardPanel.successTitle.active")
                level = d.get("DungeonManager.currentDungeonLevelId")
                print(json.dumps({"t": round(t, 1), "run": "won" if won else "lost", "levelNow": level,
                                  "money": d.get("MoneyHandler.moneyCount"), "health": d.get("DungeonCharacter.maxHealth"),
                                  "armour": d.get("DungeonCharacter.maxArmor"),
                                  "damage": d.get("DungeonCharacter.characterDamage")}), flush=True)
                if won:
                    wins.append(t)
                d.send("wait 2")
                t += 2
                d.send("tap /Interface/DungeonReward/Panel/Card/CloseButton")
                d.send("tap BottomButton#1")
                in_run = False
            continue
        money = d.get("MoneyHandler.moneyCount")
        best = None
        for i in range(rows):
            if d.get(f"PanelItem#{i}.currentState") != 2:
                continue
            price = d.get(f"PanelItem#{i}.price")
            if price <= money and (best is None or price < best[1]):
                best = (i, price)
        if best:
            d.send(f"call PanelItem#{best[0]} BuyItem")
        if int(t) % 3 == 0:
            d.send("tap PanelsHandler.tapArea")
        points = d.get("SkillController.currentImprovementPoints")
        if points > 0:
            open_tiles = [i for i in range(skills) if d.get(f"SkillItemView#{i}.isActive")]
            if open_tiles:
                pick = min(open_tiles, key=lambda i: d.get(f"SkillItemView#{i}.skillLvl"))
                d.send("tap BottomButton#3")
                d.send(f"tap SkillItemView#{pick}.button")
                d.send("call SkillController UpgradeSkill")
                d.send("tap BottomButton#1")
        hub_rows = d.get("DungeonHubManager.weaponContent.childCount") + d.get("DungeonHubManager.armorContent.childCount")
        for i in range(hub_rows):
            price = d.get(f"PanelItemInHub#{i}.unitPrice")
            if 0 < price <= d.get("MoneyHandler.moneyCount"):
                d.send(f"call PanelItemInHub#{i} BuyItemInOriginal")
                d.send(f"call PanelItemInHub#{i} SelectedWeapon")
        if d.get("PanelsHandler.buttonToDungeon.interactable"):
            d.send("tap BottomButton#2")
            d.send("tap /Interface/DungeonPreviewUI/DungeonOpen")
            in_run = True
            continue
        d.send("wait 1")
        t += 1
    print(json.dumps({"winsAt": [round(w, 1) for w in wins]}))
    d.close()


if __name__ == "__main__":
    main()
