"""The city as a place: its blocks grouped into districts that look different (downtown towers in
the middle, a park, an industrial yard with stacked containers, the harbour along the east edge),
roofs and facades that vary from building to building, street props (trees, benches, traffic
lights) and a sky with a sun and clouds.

make_main_scene.py calls add_districts() after the city is laid out and before the art, so the
buildings it reshapes are dressed from their new colliders. Props are looks only unless they are
big enough to walk into (containers, the warehouse), which get colliders like buildings do.
"""
import zlib

from main_scene_city import BLOCK, STREETS

CENTRES = [(a + b) / 2 for a, b in zip(STREETS, STREETS[1:])]   # block centres on each axis
EDGE = STREETS[-1] + 30                                          # where the streets end
PARK = (0, 3)                                                    # block indices (x, z)
YARD = (3, 0)
SUN_DIRECTION = [-0.12, -1, 0.35]


def look(name, kind, colour, position, size, rotation=None, glow=0.0, texture=None):
    s = {"type": "Shape", "shape": kind, "colour": colour, "size": size}
    if glow:
        s["glow"] = glow
    if texture:
        s["texture"] = texture
    o = {"name": f"Look_{name}", "position": position, "components": [s]}
    if rotation:
        o["rotation"] = rotation
    return o


def ground(name, kind, colour, position, size, glow=0.0):
    """A look lying flat on the ground: its shadow would fall within its own outline, so it casts none."""
    o = look(name, kind, colour, position, size, glow=glow)
    o["components"][0]["castsShadow"] = False
    return o


def solid(name, position, size, colour, texture=None):
    o = look(name, "box", colour, position, size, texture=texture)
    o["name"] = name
    o["components"].insert(0, {"type": "BoxCollider", "size": size})
    return o


def varied(name, low, high):
    """A stable value in [low, high) per name, so the city is the same every run."""
    return low + (high - low) * (zlib.crc32(name.encode()) % 1000) / 1000


def district(i, j):
    if (i, j) == PARK:
        return "park"
    if (i, j) == YARD:
        return "yard"
    if i in (1, 2) and j in (1, 2):
        return "downtown"
    return "harbour" if i == 3 else "residential"


FACADES = {
    "downtown": [[0.55, 0.65, 0.75], [0.45, 0.55, 0.65], [0.7, 0.75, 0.8]],   # glass and steel
    "residential": [[0.75, 0.55, 0.45], [0.85, 0.78, 0.62], [0.65, 0.45, 0.38]],  # brick and render
    "harbour": [[0.6, 0.62, 0.58], [0.72, 0.66, 0.55]],
}


def building(o, i, j):
    """Reshapes one block's building for its district; returns False when the block has none."""
    kind = district(i, j)
    collider = next(c for c in o["components"] if c["type"] == "BoxCollider")
    name = o["name"]
    if kind in ("park", "yard"):
        return False
    w, h, d = collider["size"]
    if kind == "downtown":
        h = round(varied(name, 30, 44))
    colour = FACADES[kind][zlib.crc32(name.encode()) % len(FACADES[kind])]
    collider["size"] = [w, h, d]
    o["position"][1] = h / 2
    o["components"].append({"type": "Shape", "shape": "box", "colour": colour, "texture": "windows",
                            "size": [w, h, d]})
    o.setdefault("children", []).extend(roof(name, kind, w, h, d))
    return True


def roof(name, kind, w, h, d):
    top = h / 2
    parts = []
    if kind == "downtown":
        # A setback crown and a mast: the towers' tops differ from the slabs below.
        parts.append(look("crown", "box", [0.35, 0.4, 0.45], [0, top + 3, 0], [w * 0.6, 6, d * 0.6], texture="windows"))
        parts.append(look("mast", "cylinder", [0.8, 0.8, 0.85], [w * 0.1, top + 11, 0], [0.5, 10, 0.5]))
        parts.append(look("beacon", "sphere", [1.0, 0.2, 0.15], [w * 0.1, top + 16.2, 0], [0.8, 0.8, 0.8], glow=1.0))
    elif varied(name + "roof", 0, 1) < 0.5:
        # A pitched roof of two slopes.
        for side in (-1, 1):
            parts.append(look(f"slope{side}", "box", [0.45, 0.2, 0.15], [side * w / 4, top + 2, 0],
                              [w / 2 * 1.12, 0.4, d * 1.02], rotation=[0, 0, -side * 14]))
    else:
        parts.append(look("tank", "cylinder", [0.5, 0.35, 0.25], [w * 0.2, top + 2, d * 0.2], [3, 4, 3]))
        for k in range(3):
            parts.append(look(f"unit{k}", "box", [0.7, 0.7, 0.72], [-w * 0.25 + k * 3, top + 0.7, -d * 0.25],
                              [2, 1.4, 2]))
    return parts


def tree(name, x, z, height=6.0):
    return {"name": name, "position": [x, 0, z], "children": [
        look("trunk", "cylinder", [0.4, 0.27, 0.15], [0, height * 0.3, 0], [0.5, height * 0.6, 0.5]),
        look("crown", "sphere", [0.2, 0.5 + varied(name, 0, 0.2), 0.18], [0, height * 0.75, 0],
             [height * 0.6, height * 0.55, height * 0.6])]}


def bench(name, x, z, turn=0):
    return {"name": name, "position": [x, 0, z], "rotation": [0, turn, 0], "children": [
        look("seat", "box", [0.55, 0.35, 0.2], [0, 0.5, 0], [2.0, 0.12, 0.6]),
        look("back", "box", [0.55, 0.35, 0.2], [0, 0.85, -0.28], [2.0, 0.5, 0.1]),
        look("legs", "box", [0.2, 0.2, 0.22], [0, 0.25, 0], [1.8, 0.5, 0.5])]}


def park(x, z):
    half = BLOCK / 2
    out = [{"name": "Park", "position": [x, 0, z], "children": [
        ground("lawn", "box", [0.3, 0.6, 0.25], [0, 0.03, 0], [BLOCK, 0.06, BLOCK]),
        ground("path", "box", [0.75, 0.68, 0.55], [0, 0.05, 0], [3, 0.06, BLOCK]),
        ground("pond", "cylinder", [0.2, 0.45, 0.7], [8, 0.06, 6], [10, 0.08, 7], glow=0.15),
        look("fountain", "cylinder", [0.7, 0.7, 0.72], [-8, 0.4, -6], [3, 0.8, 3])]}]
    for k in range(10):
        a, b = (k % 5) - 2, k // 5
        out.append(tree(f"ParkTree{k}", x + a * 6.5, z + (half - 4 if b else -half + 4) - a, 5 + k % 3 * 1.5))
    out += [bench(f"ParkBench{k}", x - 2.5, z - 8 + 8 * k, 90) for k in range(3)]
    return out


def yard(x, z):
    """A low warehouse and stacks of shipping containers in a fenced yard."""
    colours = [[0.75, 0.2, 0.12], [0.15, 0.4, 0.7], [0.2, 0.55, 0.3], [0.85, 0.6, 0.1], [0.5, 0.5, 0.52]]
    out = [solid("Warehouse", (x + 8, 5, z - 8), [16, 10, 14], [0.55, 0.57, 0.6], texture="stripes"),
           {"name": "YardGround", "position": [x, 0.03, z], "children": [
               ground("concrete", "box", [0.5, 0.5, 0.48], [0, 0, 0], [BLOCK, 0.05, BLOCK])]}]
    k = 0
    for row in range(3):
        for stack in range(2 + row % 2):
            colour = colours[k % len(colours)]
            out.append(solid(f"Container{k}", (x - 10 + row * 4, 1.3 + stack * 2.6, z + 6), [2.4, 2.6, 6.0],
                             colour, texture="stripes"))
            k += 1
    out.append({"name": "YardCrane", "position": [x - 12, 0, z - 10], "children": [
        look("tower", "box", [0.9, 0.7, 0.1], [0, 9, 0], [1, 18, 1]),
        look("jib", "box", [0.9, 0.7, 0.1], [4, 18, 0], [14, 0.8, 0.8])]})
    return out


def harbour():
    """Beyond the east end of the streets: the quay, the water, a moored ship and a crane."""
    x = EDGE + 6
    return [{"name": "Harbour", "position": [x, 0, 0], "children": [
        look("quay", "box", [0.55, 0.52, 0.48], [0, 0.3, 0], [12, 0.6, 300]),
        ground("water", "box", [0.12, 0.3, 0.5], [160, 0.05, 0], [300, 0.1, 600], glow=0.1),
        look("ship_hull", "box", [0.2, 0.22, 0.3], [22, 2, 40], [12, 5, 60]),
        look("ship_bridge", "box", [0.9, 0.9, 0.92], [22, 7, 20], [8, 6, 8], texture="windows"),
        look("ship_stack", "cylinder", [0.8, 0.25, 0.15], [22, 11, 24], [2.5, 5, 2.5]),
        look("crane_legs", "box", [0.85, 0.3, 0.1], [4, 10, -30], [8, 20, 2]),
        look("crane_boom", "box", [0.85, 0.3, 0.1], [12, 20, -30], [26, 1.5, 1.5]),
    ] + [look(f"bollard{k}", "cylinder", [0.15, 0.15, 0.17], [-4, 0.9, -100 + 25 * k], [0.6, 0.6, 0.6])
         for k in range(9)]}]


def street_props():
    """Traffic lights at the crossings, trees and benches along the pavements."""
    out = []
    for x in STREETS:
        for z in STREETS:
            out.append({"name": f"TrafficLight_{x}_{z}", "position": [x - 9, 0, z - 9], "children": [
                look("pole", "cylinder", [0.2, 0.2, 0.22], [0, 2.5, 0], [0.2, 5, 0.2]),
                look("box", "box", [0.12, 0.12, 0.12], [0, 5.3, 0], [0.5, 1.4, 0.5]),
                look("red", "sphere", [1.0, 0.15, 0.1], [0, 5.75, -0.26], [0.3, 0.3, 0.1], glow=1.0),
                look("amber", "sphere", [0.35, 0.25, 0.05], [0, 5.3, -0.26], [0.3, 0.3, 0.1]),
                look("green", "sphere", [0.1, 0.3, 0.12], [0, 4.85, -0.26], [0.3, 0.3, 0.1])]})
    for a, b in zip(STREETS, STREETS[1:]):
        mid = (a + b) / 2
        for x in STREETS:
            out.append(tree(f"Tree_{x}_{mid}", x + 9.5, mid + 8, 5.5))
            out.append(bench(f"Bench_{x}_{mid}", x - 9.3, mid - 6, 90))
    return out


def sky():
    """The sun where its light comes from, and clouds; drawn unlit and unfogged, far off."""
    sun = [-v * 380 for v in SUN_DIRECTION]
    clouds = [look(f"cloud{k}", "sphere", [1.0, 1.0, 1.0], [varied(f"cx{k}", -220, 220), varied(f"cy{k}", 110, 170),
                                                              varied(f"cz{k}", -220, 220)],
                   [varied(f"cw{k}", 50, 90), 10, varied(f"cd{k}", 25, 45)], glow=1.0) for k in range(10)]
    return [{"name": "SkyDome", "children": [
        look("sun", "sphere", [1.0, 0.95, 0.75], [sun[0], max(sun[1], 120), sun[2]], [40, 40, 40], glow=1.0)] + clouds}]


def add_districts(scene):
    objects = scene["objects"]
    kept = []
    for o in objects:
        name = o["name"]
        if name.startswith("Building") and "_" in name:
            i, j = (int(v) for v in name[len("Building"):].split("_"))
            if not building(o, i, j):
                continue
        kept.append(o)
    objects[:] = kept
    objects += park(CENTRES[PARK[0]], CENTRES[PARK[1]]) + yard(CENTRES[YARD[0]], CENTRES[YARD[1]])
    objects += harbour() + street_props() + sky()
    return scene
