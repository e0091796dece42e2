"""Writes assets/scenes/Loading.json, the loading screen between the mission list and a mission:
a street of towers at dusk behind the title, and on a player's first mission the how-to-play box
that waits for OK.
"""
import menu_skylines
import scene_art
from scene_parts import DUSK, GREEN, SHADE, button, fill, look, question, rect, scenery, skyline, text, title

HOW_TO_PLAY = ("Move with the left stick, look with the right. Tap the car button to transform, grab cars and "
               "throw them at enemies. Kill exactly as many as the mission asks.")


def canvas():
    how_to_play = question("instruction", "How to play", 820, 440, [
        text("Notice", HOW_TO_PLAY, rect("centre", 0, -20, 740, 220, opacity=0, font=30)),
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
    return {"objects": [
        canvas(),
        {"name": "LoadingScreen", "components": [{"type": "loading_handler", "instruction": "Canvas/instruction"}]},
        *scenery(DUSK, (0, 5, -6), (6, 0, 0), 60, 0.0, (0.3, 0.3, 0.32)),
        look("Road", scene_art.shape("box", [0.22, 0.22, 0.24], [16, 0.02, 260], texture="road"),
             position=[0, 0.02, 80]),
        *skyline(menu_skylines.LOADING),
    ]}
