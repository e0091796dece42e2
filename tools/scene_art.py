"""What the play scene looks like: shapes for everything solid, the nine heroes told apart at a
glance, the streets, lamp posts, the light and sky, the cameras, and where the HUD sits on the
1280x720 reference screen. Only looks: nothing here changes how the game plays.

make_main_scene.py calls add_art() last, on the finished scene.
"""
import zlib

import city_districts
import robot_art
from robot_art import HEROES, dress_hero, dress_hero_car  # noqa: F401 (the shop dresses its heroes too)

STREETS = [-100, -50, 0, 50, 100]
STREET_WIDTH = 16
CAR_COLOURS = [[0.85, 0.15, 0.15], [0.15, 0.45, 0.85], [0.95, 0.85, 0.20], [0.20, 0.70, 0.35],
               [0.90, 0.90, 0.92], [0.20, 0.20, 0.22], [0.95, 0.50, 0.10]]


def shape(kind, colour, size=None, offset=None, texture=None):
    s = {"type": "Shape", "shape": kind, "colour": colour}
    if size:
        s["size"] = size
    if offset:
        s["offset"] = offset
    if texture:
        s["texture"] = texture
    return s


def part(name, kind, colour, position, size, rotation=None):
    o = {"name": f"Look_{name}", "position": position, "components": [shape(kind, colour, size)]}
    if rotation:
        o["rotation"] = rotation
    return o


def limb(o, which, pivot):
    """Makes a part follow its character's animation state, turning about `pivot` (a joint)."""
    o["components"].append({"type": "PosedPart", "limb": which, "pivot": pivot})
    return o


def glow(kind, colour, size, amount=0.2, rate=2.0):
    """An effect's look on a child, so pulsing its scale never touches the effect's collider."""
    return {"name": "Look_glow", "components": [shape(kind, colour, size), {"type": "Pulse", "amount": amount,
                                                                             "rate": rate}]}


def ui(anchor, x, y, w, h, colour=(0.16, 0.18, 0.24), opacity=0.85, font=26, text_colour=(1, 1, 1)):
    return {"type": "UiRect", "anchor": anchor, "x": x, "y": y, "width": w, "height": h, "colour": list(colour),
            "opacity": opacity, "fontSize": font, "textColour": list(text_colour)}


def shade(name, low=0.55, high=0.85):
    """A stable grey-ish colour per name, so the city doesn't change between runs."""
    h = zlib.crc32(name.encode())
    t = [(h >> s & 255) / 255 for s in (0, 8, 16)]
    return [round(low + (high - low) * v, 3) for v in t]


def has_shape(o):
    return any(c["type"] == "Shape" for c in o.get("components", []))


def dress_wheels(o):
    for child in o.get("children", []):
        if child["name"].startswith("Wheel"):
            child.setdefault("children", []).append(
                part("tyre", "cylinder", [0.08, 0.08, 0.09], [0, 0, 0], [0.8, 0.3, 0.8], rotation=[0, 0, 90]))
        dress_wheels(child)


def dress_effects(templates):
    """The powers' and the tank's shots and the bonus: bright shapes that pulse or spin."""
    looks = {
        # Spawned lying flat (local z points down): a dust cloud swelling over the slam.
        "SlamEffect": glow("sphere", [0.85, 0.6, 0.3], [3.5, 3.5, 1.2], amount=0.3, rate=1.5),
        "Projectile": glow("sphere", [0.3, 0.75, 1.0], [0.9, 0.9, 0.9], amount=0.25, rate=6),
        "TankShot": glow("sphere", [1.0, 0.55, 0.1], [0.7, 0.7, 0.7], amount=0.2, rate=8),
    }
    for name, look in looks.items():
        if name in templates:
            templates[name].setdefault("children", []).append(look)
    if "Cracks" in templates:
        templates["Cracks"]["components"].append(shape("box", [0.2, 0.18, 0.16], [9, 9, 0.05], texture="stripes"))
    if "Bonus" in templates:
        # An upright coin: its spin (object_rotate) shows, where a sphere's would not.
        templates["Bonus"].setdefault("children", []).extend([
            part("coin", "cylinder", [1.0, 0.85, 0.1], [0, 0, 0], [0.9, 0.2, 0.9], rotation=[90, 0, 0]),
            dict(glow("sphere", [1.0, 0.95, 0.5], [0.35, 0.35, 0.35], amount=0.4, rate=3), position=[0, 0.8, 0])])


def dress_win_sparkles(o):
    """The mission's win sparkles: a slowly turning ring of pulsing stars over the start point."""
    o.setdefault("components", []).append({"type": "Rotator", "rate": [0, 60, 0]})
    colours = [[1.0, 0.85, 0.2], [0.3, 0.9, 1.0], [1.0, 0.4, 0.6], [0.5, 1.0, 0.4]]
    o.setdefault("children", []).extend(
        dict(glow("sphere", colours[k % 4], [0.5, 0.5, 0.5], amount=0.5, rate=1 + 0.3 * k),
             name=f"Look_spark{k}", position=[3 * (k % 3 - 1), 4 + k % 2 * 1.5, 3 * (k // 3 - 1)])
        for k in range(8))


def streets():
    span = STREETS[-1] - STREETS[0] + 60
    objects = []
    for k, c in enumerate(STREETS):
        # Flat on the ground, a road casts no shadow: it would fall within the road itself.
        road = dict(shape("box", [0.22, 0.22, 0.24], [STREET_WIDTH, 0.02, span], texture="road"), castsShadow=False)
        objects.append({"name": f"Road_x{k}", "position": [0, 0.01, c], "rotation": [0, 90, 0], "components": [road]})
        objects.append({"name": f"Road_z{k}", "position": [c, 0.02, 0], "components": [dict(road)]})
    lamps = []
    for x in STREETS:
        for z in STREETS:
            p = [x + STREET_WIDTH / 2 + 0.8, 0, z + STREET_WIDTH / 2 + 0.8]
            lamps.append({"name": f"Lamp_{x}_{z}", "position": p, "children": [
                part("pole", "cylinder", [0.25, 0.25, 0.28], [0, 3, 0], [0.25, 6, 0.25]),
                part("arm", "box", [0.25, 0.25, 0.28], [-0.6, 6, 0], [1.4, 0.15, 0.15]),
                part("light", "sphere", [1.0, 0.95, 0.7], [-1.2, 5.9, 0], [0.5, 0.35, 0.5]),
            ]})
    objects.append({"name": "Lamps", "children": lamps})
    return objects


# Where the HUD sits, by object path under Canvas, and the label of each control. The right edge
# holds the minimap (top) and the form switch under it; flight's Up and Down stand over the Fly
# button in the column left of the attack buttons, so no control lies on the map or on another.
HUD = {
    "Scorer/Score": (ui("top_left", 24, 20, 260, 54, font=32), None),
    "Scorer/Score/coins_word": (ui("left", 10, 0, 70, 30, opacity=0, font=20, text_colour=(0.95, 0.75, 0.2)), "Coins"),
    "timer/Timer": (ui("top", 0, 68, 200, 54, font=32), None),
    "setting_btn": (ui("top_right", -20, 20, 72, 72), "Set"),
    "pause": (ui("top_right", -104, 20, 72, 72), "II"),
    "profile/health_Bar_B": (ui("top_left", 24, 84, 320, 22, colour=(0.35, 0.05, 0.05)), None),
    "profile/health_Bar": (ui("top_left", 24, 84, 320, 22, colour=(0.2, 0.85, 0.25), opacity=1), None),
    "robot_controls/mobile_control/transfor_car": (ui("right", -24, -12, 130, 64, colour=(0.85, 0.55, 0.1)), "Car"),
    "robot_controls/mobile_control/mobile_inputs/Attack": (
        ui("bottom_right", -40, -40, 150, 150, colour=(0.8, 0.15, 0.1)), "Attack"),
    "robot_controls/mobile_control/mobile_inputs/Jump": (ui("bottom_right", -210, -40, 110, 110), "Jump"),
    "robot_controls/mobile_control/mobile_inputs/Sprint": (ui("bottom_right", -40, -210, 150, 70), "Sprint"),
    "robot_controls/mobile_control/joy1": (ui("bottom_left", 40, -40, 220, 220, opacity=0.45), "Move"),
    "robot_controls/mobile_control/joy2": (ui("bottom_right", -340, -40, 160, 160, opacity=0.35), "Look"),
    "robot_controls/mobile_control/Fly": (ui("bottom_right", -210, -170, 110, 70), "Fly"),
    "robot_controls/mobile_control/FlyUp": (ui("bottom_right", -210, -330, 110, 60), "Up"),
    "robot_controls/mobile_control/FlyDown": (ui("bottom_right", -210, -260, 110, 60), "Down"),
    "robot_controls/mobile_control/Power1": (ui("bottom_right", -330, -210, 110, 70, colour=(0.5, 0.2, 0.8)), "Slam"),
    "robot_controls/mobile_control/Power2": (ui("bottom_right", -450, -210, 110, 70, colour=(0.2, 0.5, 0.8)), "Shot"),
    "robot_controls/mobile_control/pick_Car": (ui("bottom_right", -330, -290, 110, 70, colour=(0.85, 0.55, 0.1)), "Grab"),
    "Vehicle_canvas/transfor_Hero": (ui("right", -24, -12, 130, 64, colour=(0.85, 0.55, 0.1)), "Robot"),
    "Vehicle_canvas/Gas": (ui("bottom_right", -40, -40, 130, 150, colour=(0.2, 0.6, 0.25)), "Gas"),
    "Vehicle_canvas/Brake": (ui("bottom_right", -190, -40, 130, 110, colour=(0.7, 0.2, 0.15)), "Brake"),
    "Vehicle_canvas/Steer": (ui("bottom_left", 40, -40, 220, 220, opacity=0.45), "Steer"),
    "Vehicle_canvas/tank_shooting": (ui("bottom_right", -40, -210, 130, 70, colour=(0.8, 0.15, 0.1)), "Fire"),
    # Sound and the controls in the left half, the graphics settings in the right.
    "settings_panel": (ui("centre", 0, 0, 1180, 470, colour=(0.08, 0.1, 0.14), opacity=0.96), None),
    "settings_panel/settings_title": (ui("top", 0, 16, 600, 56, opacity=0, font=36), None),
    "settings_panel/Vol_label": (ui("top", -440, 92, 260, 40, opacity=0, font=24), None),
    "settings_panel/Vol": (ui("top", -150, 99, 280, 26, colour=(0.3, 0.6, 0.9)), None),
    "settings_panel/sound_switch": (ui("top", -290, 150, 300, 64, colour=(0.2, 0.34, 0.58)), None),
    "settings_panel/controls_help": (ui("top", -290, 230, 560, 140, opacity=0, font=20), None),
    "settings_panel/settings_close": (ui("bottom", 0, -20, 240, 64, colour=(0.6, 0.15, 0.1)), "Close"),
    "loading_text": (ui("centre", 0, 0, 600, 80, opacity=0, font=40), None),
    "loading_circle": (ui("centre", 0, 80, 60, 60, colour=(0.9, 0.9, 0.9)), None),
    # Below the objective line, which already says what the mission asks.
    "Instruction_Pannel": (ui("centre", 0, 70, 820, 460, opacity=0.92), None),
    "Instruction_Pannel/Instruction": (ui("top", 0, 24, 760, 120, opacity=0, font=28), None),
    "Instruction_Pannel/Briefing": (ui("top", 0, 150, 760, 170, opacity=0, font=24), None),
    "Instruction_Pannel/Continue": (ui("bottom", 0, -28, 260, 80, colour=(0.2, 0.6, 0.25)), "Continue"),
    "story_canvas": (ui("bottom", 0, -30, 900, 220, opacity=0.9), None),
    "story_canvas/story_statement_text": (ui("top", 0, 16, 860, 120, opacity=0, font=26), None),
    "story_canvas/story_continue": (ui("bottom_right", -20, -16, 200, 60, colour=(0.2, 0.6, 0.25)), "Continue"),
    "canvas_MC": (ui("fill", 0, 0, 0, 0, colour=(0.05, 0.1, 0.05), opacity=0.75), None),
    "canvas_MC/Result": (ui("top", 0, 80, 800, 90, opacity=0, font=56), None),
    "canvas_MC/Score_Gain": (ui("centre", 0, -60, 400, 80, opacity=0, font=48), None),
    "canvas_MC/Next_Level": (ui("centre", 0, 80, 300, 80, colour=(0.2, 0.6, 0.25)), "Next level"),
    "canvas_MC/ResetScene": (ui("centre", -330, 80, 300, 80), "Play again"),
    "canvas_MC/home": (ui("centre", 330, 80, 300, 80), "Home"),
    "canvas_MC/LevelComplete": (ui("centre", 0, 190, 300, 70, colour=(0.25, 0.3, 0.45)), "Done"),
    # A coin as the menus draw it, beside the points won.
    "canvas_MC/score": (ui("centre", -250, -60, 64, 64, colour=(0.95, 0.75, 0.2), font=44,
                           text_colour=(0.45, 0.28, 0.02)), "$"),
    # Between the title and the points.
    **{f"canvas_MC/StarPlace{i}": (ui("centre", x, -145, 84, 84, opacity=0, font=80, text_colour=(0.3, 0.3, 0.3)),
                                   "\u2605") for i, x in ((1, -110), (2, 0), (3, 110))},
    **{f"canvas_MC/B{i}": (ui("centre", x, -145, 84, 84, opacity=0, font=80, text_colour=(1.0, 0.85, 0.2)),
                           "\u2605") for i, x in ((1, -110), (2, 0), (3, 110))},
    "BonusImage": (ui("top", 0, 130, 200, 60, colour=(0.95, 0.75, 0.2), font=28), "Bonus!"),
}
for screen, tint in (("canvas_Pause", (0.05, 0.05, 0.1)), ("canvas_failed", (0.15, 0.03, 0.03))):
    HUD[screen] = (ui("fill", 0, 0, 0, 0, colour=tint, opacity=0.75), None)
HUD["canvas_Pause/resume"] = (ui("centre", 0, -150, 320, 76, colour=(0.2, 0.6, 0.25)), "Resume")
HUD["canvas_Pause/Restart"] = (ui("centre", 0, -50, 320, 76), "Restart")
HUD["canvas_Pause/home"] = (ui("centre", 0, 50, 320, 76), "Home")
HUD["canvas_Pause/exit"] = (ui("centre", 0, 150, 320, 76, colour=(0.6, 0.15, 0.1)), "Exit")
# Over the pause screen, its buttons clear of where Exit was: a double press of Exit lands on the box.
HUD["Confirmexit"] = (ui("fill", 0, 0, 0, 0, colour=(0.02, 0.02, 0.05), opacity=0.72), None)
HUD["Confirmexit/ConfirmexitQuestion"] = (ui("centre", 0, -60, 640, 90, colour=(0.08, 0.1, 0.14), opacity=0.96,
                                             font=34), None)
HUD["Confirmexit/exit_yes"] = (ui("centre", -180, 60, 290, 84, colour=(0.6, 0.15, 0.1)), "Yes, quit")
HUD["Confirmexit/exit_no"] = (ui("centre", 180, 60, 290, 84, colour=(0.2, 0.6, 0.25)), "No, stay")
HUD["canvas_failed/Title"] = (ui("top", 0, 72, 800, 68, opacity=0, font=52), None)
HUD["canvas_failed/failure_reason"] = (ui("top", 0, 140, 800, 32, opacity=0, font=26), None)
HUD["canvas_failed/Score_label"] = (ui("centre", 0, -168, 600, 40, opacity=0, font=24), None)
HUD["canvas_MC/Score_label"] = (ui("centre", 0, -5, 600, 30, opacity=0, font=22), None)
HUD["canvas_failed/Score_failed"] = (ui("centre", 0, -110, 400, 70, opacity=0, font=48), None)
HUD["canvas_failed/Restart"] = (ui("centre", 0, -20, 320, 76, colour=(0.2, 0.6, 0.25)), "Try again")
HUD["canvas_failed/home"] = (ui("centre", 0, 80, 320, 76), "Home")
HUD["canvas_failed/Rate_now"] = (ui("centre", 0, 180, 320, 76, colour=(0.85, 0.55, 0.1)), "Rate us")


def child_at(o, path):
    for name in path.split("/"):
        o = next((c for c in o.get("children", []) if c["name"] == name), None)
        if o is None:
            return None
    return o


def lay_out_hud(canvas):
    for path, (rect, label) in HUD.items():
        o = child_at(canvas, path)
        if o is None or any(c["type"] == "UiRect" for c in o.get("components", [])):
            continue
        if label:
            rect = dict(rect, label=label)
        o.setdefault("components", []).append(rect)


def add_art(scene):
    objects = scene["objects"]
    by_name = {o["name"]: o for o in objects}
    for i in range(len(HEROES)):
        if f"Hero{i + 1}" in by_name:
            dress_hero(by_name[f"Hero{i + 1}"], i)
    # The kinds the missions use are made (with their own play values) before the looks; here
    # each gets the look of its kind.
    for kind, name in robot_art.ENEMY_KINDS.items():
        if name in scene["templates"]:
            robot_art.dress_enemy(scene["templates"][name], kind)
    for name, t in scene["templates"].items():
        if name.startswith("Car") and name[3:].isdigit():
            n = int(name[3:]) - 1
            robot_art.dress_traffic_car(t, robot_art.TRAFFIC_CARS[n % len(robot_art.TRAFFIC_CARS)],
                                        CAR_COLOURS[n % len(CAR_COLOURS)])
            dress_wheels(t)
    dress_effects(scene["templates"])
    for o in objects:
        name = o["name"]
        if name == "Ground":
            o["components"].append(shape("plane", [0.36, 0.5, 0.32], [1000, 1, 1000], [0, 0.5, 0]))
        elif name.startswith("Building") and not has_shape(o):
            o["components"].append({"type": "Shape", "shape": "box", "colour": shade(name), "texture": "windows",
                                    "size": next(c["size"] for c in o["components"] if c["type"] == "BoxCollider")})
        elif name.startswith("HeroCar") and name[7:].isdigit():
            dress_hero_car(o, int(name[7:]) - 1)
        elif name.startswith(("StreetCar", "ParkedCar")):
            k = zlib.crc32(name.encode())
            robot_art.dress_traffic_car(o, robot_art.TRAFFIC_CARS[k % len(robot_art.TRAFFIC_CARS)],
                                        CAR_COLOURS[k // 7 % len(CAR_COLOURS)])
            dress_wheels(o)
        elif name.startswith("Walker"):
            o.setdefault("components", []).append(shape("capsule", shade(name, 0.3, 0.8), [0.6, 0.85, 0.6], [0, 0.85, 0]))
        elif name.startswith("HealthPickup"):
            o["components"].append(shape("sphere", [0.2, 0.95, 0.3], [0.9, 0.9, 0.9]))
        elif name == "particles":
            dress_win_sparkles(o)
        elif name == "HeroCamera":
            o["components"].append({"type": "Camera", "fov": 60, "near": 0.3, "far": 600, "priority": 1,
                                    "blendIn": 0.6})
        elif name == "Vehicle_camera":
            o["components"].append({"type": "Camera", "fov": 65, "near": 0.3, "far": 600, "priority": 2,
                                    "blendIn": 0.8})
        elif name == "Canvas":
            lay_out_hud(o)
    objects += streets()
    objects.append({"name": "Sky", "components": [{"type": "Environment", "sunDirection": city_districts.SUN_DIRECTION,
                                                   "sky": [0.56, 0.72, 0.9], "fogStart": 90, "fogEnd": 420}]})
    # Seen until the hero camera takes over (it outranks this one).
    objects.append({"name": "OverviewCamera", "position": [0, 22, -48], "rotation": [22, 0, 0],
                    "components": [{"type": "Camera", "fov": 60, "far": 600}]})
    return scene
