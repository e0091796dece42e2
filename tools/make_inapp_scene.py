"""Writes assets/scenes/InappScene.json, the hero shop: the nine heroes and their car forms on a
podium, dressed exactly as the play scene dresses them (scene_art), with their prices, the coin
count, buying, and a video for coins when the player has too few.
"""
import main_scene_city
import menu_skylines
import scene_art
from scene_parts import (BLUE, DAY, GOLD, GREEN, ORANGE, PANEL, button, coins, confirmation, interstitial, look,
                         podium, question, rect, scenery, skyline, text, title, with_key_hints)

SHOP = "Shop"
# Per hero: its price in coins and the move it shows off when picked.
HEROES = [(0, "Roar"), (500, "Flex"), (1000, "Salute"), (1500, "Stomp"), (2500, "Spin"), (3500, "Punch"),
          (5000, "Wave"), (6500, "Leap"), (8000, "Point")]
CAR_ANGLE = [0, -50, 0]            # the car form turned towards the camera, beside its robot


def hero(i):
    move = HEROES[i - 1][1]
    o = {"name": str(i), "active": False, "position": [0, 0, 0],
         "components": [{"type": "Animator", "states": ["idle", move]}]}
    scene_art.dress_hero(o, i - 1)
    o["children"].append(look("Counter", rect("top", 0, 136, 400, 40, opacity=0, text_colour=(0.85, 0.88, 0.95),
                                              label=f"Hero {i} of {len(HEROES)}")))
    return o


def looks_only(o):
    """What of a play-scene object is seen: its shapes and its Look_ parts, under parts that carry them."""
    children = []
    for child in o.get("children", []):
        if child["name"].startswith("Look_"):
            children.append(child)
        elif any(c["name"].startswith("Look_") for c in child.get("children", [])):
            children.append(dict(looks_only(child), name=f"Look_{child['name'].lower()}_mount",
                                 position=child["position"]))
    seen = {}
    shapes = [c for c in o.get("components", []) if c["type"] == "Shape"]
    if shapes:
        seen["components"] = shapes
    if children:
        seen["children"] = children
    return seen


def car(i):
    """The hero's car form as the play scene dresses it."""
    form = main_scene_city.hero_car(i)
    scene_art.dress_hero_car(form, i - 1)
    height = 0.65 if i == main_scene_city.TANK_HERO else 0.8
    return {"name": f"Car{i}", "active": False, "position": [3, 0, 0],
            "children": [dict(looks_only(form), name="Look_Form", position=[0, height, 0], rotation=CAR_ANGLE)]}


def canvas():
    def shop_button(name, where, active=True):
        return button(name, SHOP, where, active=active)
    return {"name": "Canvas", "active": True, "children": [
        *title("CHOOSE YOUR HERO", 64, 74, 56),
        coins("TotalCoins", "0", rect("top_right", -24, 24, 230, 64, PANEL, 0.85, font=34, text_colour=GOLD)),
        text("price", "SELECT", rect("bottom", 0, -132, 280, 58, PANEL, 0.85, font=34, text_colour=GOLD)),
        {"name": "Lockk", "active": False, "components": [
            # Beside the price, clear of the hero on the stage.
            {"type": "Image", "picture": "lock"}, rect("bottom", -290, -132, 220, 58, (0.55, 0.08, 0.08), 0.95,
                                                       font=28, label="LOCKED")]},
        shop_button("PreviousItem", rect("left", 40, 0, 96, 150, BLUE, font=64, label="<")),
        shop_button("NextItem", rect("right", -40, 0, 96, 150, BLUE, font=64, label=">")),
        shop_button("Buy", rect("bottom", 0, -30, 300, 88, GREEN, font=40, label="BUY"), active=False),
        shop_button("Play", rect("bottom", 0, -30, 300, 88, ORANGE, font=44, label="PLAY")),
        *confirmation("Reset", SHOP, "Erase all coins, heroes and missions?",
                      rect("bottom_left", 24, -30, 160, 60, PANEL, font=24), "Reset"),
        shop_button("back", rect("top_left", 24, 24, 160, 64, BLUE, font=28, label="< Back")),
        question("Buy_canvas", "Not enough coins", 720, 360, [
            text("NotEnough", "Not enough coins. Watch a video for more?",
                 rect("centre", 0, -30, 640, 120, opacity=0, font=32)),
            shop_button("WatchVideo", rect("centre", -165, 105, 290, 84, GREEN, font=30, label="Watch video")),
            shop_button("HideBuy", rect("centre", 165, 105, 290, 84, BLUE, font=30, label="No thanks"))]),
    ]}


def build():
    count = range(1, len(HEROES) + 1)
    shop = {"type": "inapppurchase", "items": [f"Stage/{i}" for i in count], "Car": [f"Stage/Car{i}" for i in count],
            "Animations": [move for _, move in HEROES], "Prices": [price for price, _ in HEROES],
            "price": "Canvas/price", "TotalCoins": "Canvas/TotalCoins", "BuyButton": "Canvas/Buy",
            "PlayButton": "Canvas/Play", "PlayerPreference": "Score", "Buy_canvas": "Canvas/Buy_canvas",
            "SceneName": "LevelManager", "Lockk": "Canvas/Lockk"}
    stage = {"name": "Stage", "active": True, "children": [
        *[hero(i) for i in count], *[car(i) for i in count],
        podium((1.5, -0.25, 0), 9, 0.5, 9.6, -0.18, (0.3, 0.32, 0.38))]}
    daylight = {"sunDirection": [0.35, -0.8, -0.5], **DAY, "sky": [0.5, 0.66, 0.88], "fogStart": 60, "fogEnd": 260}
    return with_key_hints({"objects": [
        {"name": "Banner", "components": [{"type": "BannerAd"}]},
        stage,
        canvas(),
        {"name": SHOP, "components": [shop]},
        *scenery(daylight, (1.5, 2.6, 12), (6, 180, 0), 45, -0.5, (0.32, 0.4, 0.33)),
        *skyline(menu_skylines.HERO_SHOP),
        interstitial(),
    ]})
