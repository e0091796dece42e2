"""What the missions' objectives look like, so a player can find them: the key card turning over
its pedestal, the power canisters, the cage and its prisoner, the rings on the ground that mark
the call-in and police zones. Only looks; make_main_scene.py calls add_objective_art() on the
finished scene.
"""
import math

import main_scene_missions as missions
from scene_art import glow, part

KEY_COLOUR = [0.25, 0.9, 1.0]
CANISTER_COLOUR = [0.3, 1.0, 0.45]
CALL_IN_COLOUR = [1.0, 0.35, 0.15]
POLICE_COLOUR = [0.2, 0.45, 1.0]


def children(o):
    return o.setdefault("children", [])


def find_child(o, name):
    return next((c for c in o.get("children", []) if c.get("name") == name), None)


def ring(radius, colour, height, segments=16):
    """A ring of flat bars lying on the ground, `height` below the object's origin."""
    length = 2 * math.pi * radius / segments * 1.1
    return [part(f"ring{k}", "box", colour,
                 [round(radius * math.sin(a), 3), -height + 0.04, round(radius * math.cos(a), 3)],
                 [length, 0.06, 0.35], rotation=[0, round(math.degrees(a) + 90, 2), 0])
            for k, a in ((k, 2 * math.pi * k / segments) for k in range(segments))]


def dress_key(key):
    """A card turning above a pedestal: the zone sits 1 m up, so the pedestal reaches down to the ground."""
    card = part("card", "box", KEY_COLOUR, [0, 0.6, 0], [0.9, 0.6, 0.08])
    card["components"].append({"type": "Rotator", "rate": [0, 90, 0]})
    children(key).extend([
        part("pedestal", "cylinder", [0.55, 0.55, 0.6], [0, -0.55, 0], [1.0, 0.9, 1.0]),
        card,
        dict(glow("sphere", KEY_COLOUR, [0.5, 0.5, 0.5], amount=0.4, rate=2), position=[0, 1.15, 0]),
    ])


def dress_canister(bottle):
    children(bottle).extend([
        part("canister", "cylinder", CANISTER_COLOUR, [0, 0, 0], [0.6, 1.0, 0.6]),
        part("cap", "cylinder", [0.85, 0.85, 0.9], [0, 0.56, 0], [0.4, 0.12, 0.4]),
        dict(glow("sphere", CANISTER_COLOUR, [0.9, 0.9, 0.9], amount=0.3, rate=3), position=[0, 0, 0]),
    ])


def dress_cage(cage):
    bars = [part(f"bar{k}", "cylinder", [0.35, 0.35, 0.38],
                 [round(1.6 * math.sin(a), 3), 1.5, round(1.6 * math.cos(a), 3)], [0.14, 3.0, 0.14])
            for k, a in ((k, 2 * math.pi * k / 10) for k in range(10))]
    children(cage).extend(bars + [part("roof", "cylinder", [0.3, 0.3, 0.33], [0, 3.05, 0], [3.5, 0.15, 3.5]),
                                  part("floor", "cylinder", [0.3, 0.3, 0.33], [0, 0.05, 0], [3.5, 0.1, 3.5])])


def dress_prisoner(prisoner):
    children(prisoner).extend([
        part("body", "capsule", [0.95, 0.6, 0.2], [0, 0.9, 0], [0.7, 0.55, 0.7]),
        part("head", "sphere", [0.9, 0.75, 0.6], [0, 1.85, 0], [0.45, 0.45, 0.45]),
    ])


def add_objective_art(scene):
    levels = {o["name"]: o for o in scene["objects"] if o["name"].startswith("Level")}
    for n in range(1, missions.MISSIONS + 1):
        level = levels[f"Level{n}"]
        for o in level.get("children", []):
            name = o["name"]
            if name == f"Key{n}":
                dress_key(o)
            elif name.startswith("Bottle"):
                dress_canister(o)
            elif name == f"Cage{n}":
                dress_cage(o)
            elif name == f"Prisoner{n}":
                dress_prisoner(o)
            elif name == f"EnemyCallIn{n}":
                children(o).extend(ring(4, CALL_IN_COLOUR, 1))
            elif name == f"PoliceZone{n}":
                children(o).extend(ring(6, POLICE_COLOUR, 2))
    return scene
