"""Writes assets/scenes/LevelManager.json, the mission list: twenty mission icons (locked until
the mission before is won), progress shortcuts, the promotion's button, and the city seen from
above behind them.
"""
import menu_skylines
import scene_art
from scene_parts import (BLUE, DAY, PANEL, TITLE, button, confirmation, fill, interstitial, look, promotion_button,
                         rect, scenery, skyline, title, with_key_hints)

MISSIONS = 20
COLUMNS = 5
LIST = "LevelSelect"
BLOCK = 34                 # metres between the streets of the city seen behind the list


def streets():
    """The city's streets both ways, drawn over the ground between the blocks."""
    out, road = [], [0.22, 0.22, 0.24]
    for k in range(-3, 5):
        line = BLOCK * k - BLOCK // 2
        out.append(look(f"RoadX{k}", scene_art.shape("box", road, [260, 0.02, 8], texture="road"),
                        position=[0, 0.02, line]))
        out.append(look(f"RoadZ{k}", scene_art.shape("box", road, [8, 0.02, 260], texture="road"),
                        position=[line, 0.03, 80]))
    return out


def icon_template():
    """A mission icon: its number, and a padlock over it until the mission is unlocked. Each copy
    sets its place, its mission and its number."""
    font = 46
    padlock = {"name": "Lock", "active": True,
               "components": [{"type": "Image", "picture": "lock"}, fill((0.05, 0.06, 0.09), 0.72)],
               "children": [
        look("Shackle", rect("bottom_right", -15, -28, 20, 18, (0.78, 0.8, 0.86)),
             children=[look("ShackleHole", rect("bottom", 0, 0, 10, 12, (0.08, 0.09, 0.13)))]),
        look("LockBody", rect("bottom_right", -10, -10, 30, 22, (0.9, 0.72, 0.22)))]}
    number = {"name": "Number", "active": True,
              "components": [{"type": "Text", "text": ""}, rect("fill", 0, 0, 0, 0, opacity=0, font=font)]}
    # A won mission's tick, drawn square by square: down the short stroke, up the long one.
    steps = [(0, 10), (5, 15), (10, 20), (15, 15), (20, 10), (25, 5), (30, 0)]
    tick = {"name": "Tick", "active": False, "components": [rect("top_right", -4, 4, 42, 32, (0.12, 0.55, 0.22))],
            "children": [look(f"TickStep{i}", rect("top_left", 3 + x, 4 + y, 7, 7, (1, 1, 1)))
                         for i, (x, y) in enumerate(steps)]}
    return {"active": True, "components": [
        {"type": "Image", "picture": "level_icon"}, {"type": "Button"},
        # The next mission to play pulses (the list switches the animator on).
        {"type": "Animator", "states": ["Pulse"], "enabled": False},
        rect("top_left", 0, 0, 132, 104, (0.2, 0.45, 0.8), font=font)],
        "children": [number, padlock, tick]}


def icon(n):
    row, column = divmod(n - 1, COLUMNS)
    return {"name": f"LevelIcon{n}", "template": "LevelIcon", "set": {
        "UiRect": {"x": 24 + 150 * column, "y": 24 + 120 * row},
        "Button": {"onClick": [{"target": LIST, "call": "MadClick", "arg": n}]},
        "Number.Text": {"text": str(n)}}}


def canvas():
    lock_all, ask_lock = confirmation("Reset", LIST, "Lock all missions again?",
                                      rect("top_right", -24, 24, 160, 64, PANEL), "Reset")
    erase, ask_erase = confirmation("ResetLevel", LIST, "Erase all coins, heroes and missions?",
                                    rect("left", 0, 0, 200, 54, PANEL, font=20), "Reset progress")
    unlock, ask_unlock = confirmation("NextLevelOpen", LIST, "Unlock the next mission without playing?",
                                      rect("right", 0, 0, 200, 54, PANEL, font=20), "Unlock next")
    return {"name": "Canvas", "active": True, "children": [
        *title("SELECT MISSION", 64, 56, 52),
        {"name": "Icons", "active": True, "components": [rect("centre", 0, 18, 780, 512, PANEL, 0.6)],
         "children": [icon(n) for n in range(1, MISSIONS + 1)]},
        button("Back", LIST, rect("top_left", 24, 24, 160, 64, BLUE, font=28, label="< Back")),
        lock_all,
        {"name": "Shortcuts", "active": True, "components": [rect("bottom_right", -24, -20, 420, 54, opacity=0)],
         "children": [erase, unlock]},
        # Covers the list while the chosen mission loads.
        {"name": "BG_Loade", "active": False, "components": [
            {"type": "Image", "picture": "level_cover"},
            rect("fill", 0, 0, 0, 0, (0.06, 0.07, 0.11), font=96, text_colour=TITLE, label="IRONPOLIS")],
         "children": [look("CoverTag", rect("bottom", 0, -110, 800, 50, opacity=0, font=28,
                                            text_colour=(0.8, 0.82, 0.9), label="Briefing the heroes..."))]},
        {"name": "CPButtonPanel", "active": False, "components": [rect("bottom_left", 24, -20, 200, 130, opacity=0)],
         "children": [promotion_button("Canvas/CPButtonPanel", "More games")]},
        ask_lock, ask_erase, ask_unlock,
    ]}


def build():
    light = {"sunDirection": [-0.3, -1, 0.4], **DAY, "sky": [0.55, 0.7, 0.9], "fogStart": 120, "fogEnd": 330}
    return with_key_hints({"objects": [
        {"name": "Banner", "components": [{"type": "BannerAd"}]},
        canvas(),
        {"name": LIST, "components": [
            {"type": "LevelManager", "SceneToNavigate": "Loading",
             "MadIcons": [f"Canvas/Icons/LevelIcon{n}" for n in range(1, MISSIONS + 1)]},
            {"type": "LevelManagerFunctions"}, {"type": "BG_Load", "BG_Loade": "Canvas/BG_Loade"}]},
        {"name": "CPChecker", "components": [{"type": "CP_checker", "CP": "Canvas/CPButtonPanel"}]},
        *scenery(light, (0, 70, -60), (40, 0, 0), 55, 0.0, (0.34, 0.45, 0.32)),
        *skyline(menu_skylines.LEVEL_SELECT),
        *streets(),
        interstitial(),
    ], "templates": {"LevelIcon": icon_template()}})
