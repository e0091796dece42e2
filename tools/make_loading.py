"""Writes assets/scenes/Loading.json, the loading screen between the mission list and a mission:
a street of towers at dusk behind the title, and on a player's first mission the how-to-play box
that waits for OK.
"""
import menu_skylines
import scene_art
from scene_parts import DUSK, GREEN, SHADE, button, fill, look, question, rect, scenery, skyline, text, title, with_key_hints

# The first mission's how-to names the controls of the device the player is using.
HOW_TO_PLAY = {
    "touch": "Move with the left stick, look with the right. Tap the car button to transform, grab cars and "
             "throw them at enemies. Kill exactly as many as the mission asks.",
    "keys": "Move with W A S D, look with the arrow keys. J attacks, Space jumps, F flies, T turns you into the "
            "car, G grabs a car to throw at enemies. Kill exactly as many as the mission asks.",
    "pad": "Move with the left stick, look with the right. B attacks, A jumps, X flies, Y turns you into the car. "
           "Kill exactly as many as the mission asks.",
}


def canvas():
    how_to_play = question("instruction", "How to play", 820, 440, [
        text("Notice", HOW_TO_PLAY["keys"], rect("centre", 0, -20, 740, 220, opacity=0, font=30),
             components=[{"type": "DeviceText", **HOW_TO_PLAY}]),
        button("ok", "LoadingScreen", rect("centre", 0, 150, 240, 80, GREEN, font=36, label="OK")),
    ])
    return {"name": "Canvas", "active": True, "children": [
        {"name": "Background", "active": True,
         "components": [{"type": "Image", "picture": "loading_background"}, fill(SHADE, 0.3)]},
        *title("IRONPOLIS", 64, 96, 88),
        text("LoadingText", "Loading...", rect("bottom", 0, -60, 600, 60, opacity=0, font=40)),
        how_to_play,
    ]}


def build():
    return with_key_hints({"objects": [
        canvas(),
        {"name": "LoadingScreen", "components": [{"type": "loading_handler", "instruction": "Canvas/instruction"}]},
        *scenery(DUSK, (0, 5, -6), (6, 0, 0), 60, 0.0, (0.3, 0.3, 0.32)),
        look("Road", scene_art.shape("box", [0.22, 0.22, 0.24], [16, 0.02, 260], texture="road"),
             position=[0, 0.02, 80]),
        *skyline(menu_skylines.LOADING),
    ]})
