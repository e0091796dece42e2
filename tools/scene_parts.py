"""Pieces the scenes share: the menus' colours, title, text boxes, buttons and question boxes, the
promotion's interstitial (in every scene that shows one), and the scenery behind a menu (sky,
camera, ground, skyline).

Interface rectangles are placed on the 1280x720 reference screen (see scene_art.ui).
"""
import json

import scene_art

PANEL = (0.1, 0.12, 0.17)        # boxes and dark buttons
BLUE = (0.2, 0.34, 0.58)         # ordinary buttons, box headers
GREEN = (0.18, 0.6, 0.28)        # go ahead
RED = (0.72, 0.17, 0.13)         # leave, close
ORANGE = (0.95, 0.52, 0.1)       # the main action
SHADE = (0.03, 0.04, 0.07)       # dims the screen behind a box
GOLD = (0.98, 0.78, 0.2)         # coins
TITLE = (1.0, 0.88, 0.5)
UNSEEN = (0.16, 0.18, 0.24)      # the colour of a rectangle drawn with opacity 0 (text only)

# The evening light of the menu and the loading screen.
DUSK = {"sunDirection": [-0.75, -0.45, 0.45], "sunColour": [1.0, 0.8, 0.6], "ambient": [0.42, 0.36, 0.44],
        "sky": [0.96, 0.63, 0.44], "fogStart": 45, "fogEnd": 230}
DAY = {"sunColour": [1.0, 0.96, 0.88], "ambient": [0.42, 0.44, 0.5]}


def rect(anchor, x, y, w, h, colour=UNSEEN, opacity=1, font=26, text_colour=(1, 1, 1), label=None):
    r = scene_art.ui(anchor, x, y, w, h, colour=colour, opacity=opacity, font=font, text_colour=text_colour)
    if label is not None:
        r["label"] = label
    return r


def fill(colour, opacity):
    return rect("fill", 0, 0, 0, 0, colour, opacity)


def look(name, *components, children=None, **keys):
    """A part of the picture only: named Look_*, no game component reads it."""
    o = {"name": f"Look_{name}", **keys}
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = children
    return o


def title(text, y, height, font):
    """The screen's title over its drop shadow."""
    return [look("TitleShadow", rect("top", 4, y + 5, 1000, height, opacity=0, font=font,
                                     text_colour=(0.12, 0.06, 0.03), label=text)),
            look("Title", rect("top", 0, y, 1000, height, opacity=0, font=font, text_colour=TITLE, label=text))]


def text(name, value, where, active=True, children=None, components=()):
    o = {"name": name, "active": active, "components": [{"type": "Text", "text": value}, where, *components]}
    if children:
        o["children"] = children
    return o


def coins(name, value, where):
    """A coin counter: the number in gold beside a coin."""
    size = 44
    coin = look("Coin", rect("left", 12, 0, size, size, GOLD, font=size * 0.7, text_colour=(0.45, 0.28, 0.02),
                             label="$"))
    return text(name, value, where, children=[coin])


def button(name, target, where, call=None, arg=None, picture=None, active=True, tag=None, components=(),
           children=None):
    """A button calling `call` (its own name by default) on `target`, drawn as `where`; `active`
    None leaves the object's state to its parent's default."""
    binding = {"target": target, "call": call or name}
    if arg is not None:
        binding["arg"] = arg
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if tag:
        o["tag"] = tag
    o["components"] = [{"type": "Image", "picture": picture or f"button_{name.lower()}"}, *components,
                       {"type": "Button", "onClick": [binding]}, where]
    if children:
        o["children"] = children
    return o


GRAPHICS_SETTINGS = ["preset", "render_scale", "shadows", "shadow_detail", "lod_bias", "fog"]


def graphics_options(panel, x, y, width=290, height=60, gap=12, font=24):
    """The buttons of the settings panel at path `panel` that step each graphics setting on, two to a
    row from (x, y) of the panel's top left; each says its setting and value."""
    options = []
    for i, setting in enumerate(GRAPHICS_SETTINGS):
        name = f"graphics_{setting}"
        where = rect("top_left", x + i % 2 * (width + gap), y + i // 2 * (height + gap), width, height, BLUE, font=font)
        options.append({"name": name, "components": [
            {"type": "Image"}, {"type": "Text", "text": ""}, {"type": "GraphicsOption", "setting": setting},
            {"type": "Button", "onClick": [{"target": f"{panel}/{name}", "call": "Next"}]}, where]})
    return options


def promotion_button(panel, label, font=26):
    """The promoted game's button inside `panel`; the promotion shows it when it has a game."""
    return button("CrossPromotionClick", f"{panel}/CrossPromotionClick",
                  rect("fill", 0, 0, 0, 0, BLUE, font=font, label=label), picture="promo_icon_frame", active=None,
                  tag="CPButton", components=[{"type": "JsonConvert"}])


def question(name, header, width, height, children):
    """A box with a coloured header over the dimmed screen, hidden until asked for."""
    box = look("Box", rect("centre", 0, 0, width, height, PANEL, 0.98),
               children=[look("BoxHeader", rect("top", 0, 0, width, 64, BLUE, font=30, label=header))])
    return {"name": name, "active": False, "components": [fill(SHADE, 0.72)], "children": [box, *children]}


def confirmation(op, target, question_text, where, label):
    """The button `op` that asks first, and its question box: Yes (`<op>_yes`) calls `op` on
    `target` and closes the box, No (`<op>_no`) only closes it. For operations that wipe or skip
    progress."""
    name = f"Confirm{op}"
    panel = f"Canvas/{name}"
    yes = button(f"{op}_yes", target, rect("centre", -165, 105, 290, 84, RED, font=30, label="Yes"), call=op)
    # An operation that stays on its screen would otherwise leave the box over it.
    next(c for c in yes["components"] if c["type"] == "Button")["onClick"].append({"target": panel, "call": "Close"})
    box = question(name, "Are you sure?", 720, 360, [
        text(f"{name}Question", question_text, rect("centre", 0, -30, 640, 120, opacity=0, font=32)),
        yes,
        button(f"{op}_no", panel, rect("centre", 165, 105, 290, 84, BLUE, font=30, label="No"), call="Close")])
    box["components"].append({"type": "PanelSwitch"})
    return button(op, panel, dict(where, label=label), call="Open"), box


def interstitial():
    """The promotion's full-screen interstitial: the promoted game's picture and name, an install
    button and a close button that comes 2 s after the panel."""
    panel = "Interstitial/Panel"

    def press(name, picture, where, **keys):
        return {"name": name, **keys, "components": [
            where, {"type": "Image", "picture": picture},
            {"type": "Button", "onClick": [{"target": "Interstitial", "call": name}]}]}
    close = press("Cross", "button_cross", {"type": "UiRect", "anchor": "top_right", "x": -16, "y": 12, "width": 56,
                                            "height": 56, "label": "×", "fontSize": 40, "colour": list(RED)},
                  active=False)
    return {"name": "Interstitial", "components": [
        {"type": "Tiv_Ads", "MainImage": panel + "/MainImage", "Name": panel + "/Name", "interstitialPanel": panel,
         "CrossButton": panel + "/Cross"}],
        "children": [{"name": "Panel", "active": False,
                      "components": [{"type": "UiRect", "anchor": "fill", "colour": [0.05, 0.05, 0.08]}],
                      "children": [
            # Below the banner strip, which an advertisement may take at any time.
            {"name": "MainImage", "components": [{"type": "UiRect", "anchor": "fill", "x": 40, "y": 130},
                                                 {"type": "Image"}]},
            {"name": "Name", "components": [{"type": "UiRect", "anchor": "top", "y": 72, "width": 640, "height": 48,
                                             "opacity": 0}, {"type": "Text"}]},
            press("InstallNow", "button_install", {"type": "UiRect", "anchor": "bottom", "y": -16, "width": 320,
                                                   "height": 64, "colour": [0.15, 0.6, 0.25], "label": "Install now",
                                                   "fontSize": 30}),
            close]}]}


def scenery(light, camera_position, camera_rotation, fov, ground_y, ground_colour):
    """Sky, camera and ground of a menu's backdrop."""
    return [
        look("Sky", {"type": "Environment", **light}),
        look("Camera", {"type": "Camera", "fov": fov, "near": 0.3, "far": 400}, position=list(camera_position),
             rotation=list(camera_rotation)),
        look("Ground", scene_art.shape("plane", list(ground_colour), [900, 1, 900]), position=[0, ground_y, 0]),
    ]


def podium(position, diameter, height, rim, rim_drop, colour):
    """The stand a hero is shown on: a disc over a wider orange rim."""
    return look("Podium", position=list(position), children=[
        look("podium", scene_art.shape("cylinder", list(colour), [diameter, height, diameter]), position=[0, 0, 0]),
        look("rim", scene_art.shape("cylinder", list(ORANGE), [rim, 0.16, rim]), position=[0, rim_drop, 0]),
    ])


def skyline(rows):
    """Windowed blocks from a table of menu_skylines."""
    return [look(name, scene_art.shape("box", list(colour), list(size), texture="windows"), position=list(position))
            for name, position, size, colour in rows]


def with_key_hints(scene):
    """Gives every button of the scene a KeyHint child: a small label in its top right corner
    naming the key (or pad button) that presses it, shown while that device was last used."""
    hint = {"name": "KeyHint", "components": [
        {"type": "UiRect", "anchor": "top_right", "x": -3, "y": 3, "width": 30, "height": 22,
         "colour": [0.04, 0.04, 0.06], "opacity": 0.85, "fontSize": 15, "textColour": [1.0, 0.9, 0.45]},
        {"type": "Text", "text": "", "enabled": False}, {"type": "KeyHint"}]}

    def visit(o):
        for child in o.get("children", []):
            visit(child)
        if any(c["type"] in ("Button", "HoldButton") for c in o.get("components", [])):
            o.setdefault("children", []).append(json.loads(json.dumps(hint)))

    for o in scene["objects"]:
        visit(o)
    for t in scene.get("templates", {}).values():
        visit(t)
    return scene


# Components that neither move nor hide the object they are on.
STILL_COMPONENTS = {"Shape", "BoxCollider", "SphereCollider"}


def mark_static(scene):
    """Marks the shapes of what nothing in the scene moves, hides or destroys: root objects, active,
    untagged, made of looks and plain colliders only, that no component's field names. Shadows of
    moving things only leave those out of the sun's map."""
    named = set()

    def note_names(value):
        if isinstance(value, str):
            named.add(value.split("/")[0])
        elif isinstance(value, list):
            for v in value:
                note_names(v)
        elif isinstance(value, dict):
            for v in value.values():
                note_names(v)

    def walk(o):
        yield o
        for c in o.get("children", []):
            yield from walk(c)

    every = [o for root in scene["objects"] + list(scene.get("templates", {}).values()) for o in walk(root)]
    for o in every:
        for c in o.get("components", []):
            note_names({k: v for k, v in c.items() if k != "type"})

    def still(o):
        return ("tag" not in o and o.get("active", True) is not False
                and all(c["type"] in STILL_COMPONENTS for c in o.get("components", []))
                and all(still(c) for c in o.get("children", [])))

    for root in scene["objects"]:
        if root["name"] in named or not still(root):
            continue
        for o in walk(root):
            for c in o.get("components", []):
                if c["type"] == "Shape":
                    c["static"] = True
