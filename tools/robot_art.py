"""The robots and their cars: nine heroes a player tells apart by their outline (build, head,
shoulders, back, arm weapon), the nine car forms in their robots' colours, and the three kinds of
enemy robot. Only looks: colliders and play stay as the scene generator wrote them.

Every part of a hero also knows where it goes in the hero's car form (its "fold"), so the switch
can be watched: over the switch each part slides, turns and stretches into its place in the car.
"""
import copy

# The car form appears at the hero's "car_position" anchor, this far above the hero's feet.
CAR_ANCHOR = [0, 0.5, 0]

# Per hero, in the shop's order: colours, build (width, height, bulk), and the parts that give the
# outline. The car form is one of CARS below.
HEROES = [
    dict(body=[0.80, 0.12, 0.10], trim=[0.95, 0.80, 0.20], build=(1.0, 1.0, 1.0), head="crest",
         shoulders=("sphere", 0.75), back="jetpack", weapon="blade", car="sports"),
    dict(body=[0.15, 0.30, 0.80], trim=[0.88, 0.88, 0.92], build=(1.2, 1.0, 1.05), head="helmet",
         shoulders=("box", 0.95), back="lightbar", weapon="shield", car="police"),
    dict(body=[0.95, 0.72, 0.08], trim=[0.15, 0.15, 0.18], build=(1.3, 0.92, 1.3), head="block",
         shoulders=("cylinder", 0.9), back="pipes", weapon="fists", car="muscle"),
    dict(body=[0.20, 0.62, 0.22], trim=[0.90, 0.88, 0.30], build=(0.85, 0.85, 0.85), head="dome",
         shoulders=("sphere", 0.5), back="cage", weapon="claw", car="buggy"),
    dict(body=[0.50, 0.18, 0.65], trim=[0.25, 0.85, 0.85], build=(0.95, 1.22, 0.95), head="antenna",
         shoulders=("box", 0.6), back="dish", weapon="cannon", car="van"),
    dict(body=[0.92, 0.92, 0.95], trim=[0.80, 0.12, 0.12], build=(1.15, 1.05, 1.1), head="drum",
         shoulders=("box", 0.8), back="crane", weapon="hammer", car="pickup"),
    dict(body=[0.14, 0.14, 0.17], trim=[0.95, 0.45, 0.08], build=(1.15, 1.12, 1.15), head="horns",
         shoulders=("spikes", 0.85), back="wings", weapon="drill", car="suv"),
    dict(body=[0.95, 0.45, 0.10], trim=[0.15, 0.28, 0.70], build=(1.4, 1.25, 1.3), head="block",
         shoulders=("box", 1.1), back="stacks", weapon="twin", car="truck"),
    dict(body=[0.36, 0.42, 0.24], trim=[0.70, 0.64, 0.42], build=(1.45, 0.95, 1.25), head="dome",
         shoulders=("box", 1.0), back="turret", weapon="twin", car="tank"),
]
DARK = [0.12, 0.12, 0.14]
TYRE = [0.08, 0.08, 0.09]
GLASS = [0.25, 0.55, 0.75]


def shape(kind, colour, size, glow=0.0):
    s = {"type": "Shape", "shape": kind, "colour": colour, "size": size}
    if glow:
        s["glow"] = glow
    return s


def piece(name, kind, colour, position, size, rotation=None, glow=0.0):
    o = {"name": f"Look_{name}", "position": position, "components": [shape(kind, colour, size, glow)]}
    if rotation:
        o["rotation"] = rotation
    return o


def posed(o, limb, pivot, fold=None):
    """Makes a part follow its character's animation state, turning about `pivot` (a joint), and
    with `fold` (position, size, rotation in the character's space) where it ends in the car."""
    c = {"type": "PosedPart", "limb": limb, "pivot": pivot}
    if fold:
        pos, size, rot = fold
        own = o["components"][0]["size"]
        c.update(foldPosition=pos, foldRotation=rot or [0, 0, 0],
                 foldScale=[round(t / max(s, 1e-3), 3) for t, s in zip(size, own)])
    o["components"].append(c)
    return o


# ---------------------------------------------------------------------------------------------
# Car forms, in the car's own space (+z forward, origin at the body's centre). Each is a list of
# (role, kind, colour role, position, size, rotation, glow); roles say which robot parts fold
# where. Wheels are (x, z, diameter, width).

def car_parts(kind):
    b, t, d, g, y = "body", "trim", "dark", "glass", "tyre"
    if kind == "sports":
        parts = [("body", "box", b, [0, -0.2, 0], [2.1, 0.45, 4.5]),
                 ("cabin", "box", g, [0, 0.2, -0.4], [1.6, 0.38, 1.7], [-6, 0, 0]),
                 ("nose", "box", t, [0, -0.05, 1.6], [1.4, 0.08, 1.2]),
                 ("roof", "box", t, [0, 0.45, -2.05], [2.0, 0.08, 0.5]),
                 ("roof", "box", d, [0, 0.15, -2.05], [1.2, 0.5, 0.12])]
        wheels = [(1.0, 1.45, 0.8, 0.35), (1.0, -1.45, 0.85, 0.4)]
    elif kind == "police":
        parts = [("body", "box", b, [0, -0.1, 0], [2.1, 0.6, 4.6]),
                 ("cabin", "box", t, [0, 0.45, -0.2], [1.85, 0.55, 2.2]),
                 ("roof", "box", [0.9, 0.1, 0.1], [-0.35, 0.8, -0.2], [0.6, 0.15, 0.35], None, 0.9),
                 ("roof", "box", [0.1, 0.2, 0.95], [0.35, 0.8, -0.2], [0.6, 0.15, 0.35], None, 0.9),
                 ("nose", "box", t, [0, -0.1, 2.32], [1.9, 0.25, 0.1])]
        wheels = [(1.0, 1.45, 0.85, 0.35), (1.0, -1.45, 0.85, 0.35)]
    elif kind == "muscle":
        parts = [("body", "box", b, [0, -0.1, 0.05], [2.2, 0.62, 4.7]),
                 ("cabin", "box", d, [0, 0.42, -0.7], [1.7, 0.45, 1.6]),
                 ("nose", "box", t, [0, 0.3, 1.2], [0.6, 0.25, 1.1]),
                 ("roof", "box", t, [-0.35, 0.22, 0.05], [0.25, 0.02, 4.7]),
                 ("roof", "box", t, [0.35, 0.22, 0.05], [0.25, 0.02, 4.7])]
        wheels = [(1.0, 1.5, 0.8, 0.35), (1.05, -1.45, 1.0, 0.55)]
    elif kind == "buggy":
        parts = [("body", "box", b, [0, -0.15, 0], [1.5, 0.35, 3.4]),
                 ("cabin", "box", d, [0, 0.15, -0.3], [0.9, 0.3, 0.9]),
                 ("roof", "cylinder", t, [-0.65, 0.5, -0.3], [0.12, 1.1, 0.12]),
                 ("roof", "cylinder", t, [0.65, 0.5, -0.3], [0.12, 1.1, 0.12]),
                 ("roof", "box", t, [0, 1.05, -0.3], [1.45, 0.1, 0.12]),
                 ("nose", "box", t, [0, 0.0, 1.75], [1.6, 0.15, 0.15])]
        wheels = [(1.05, 1.35, 1.0, 0.5), (1.05, -1.35, 1.15, 0.6)]
    elif kind == "van":
        parts = [("body", "box", b, [0, 0.35, -0.2], [2.1, 1.7, 4.2]),
                 ("cabin", "box", g, [0, 0.65, 1.92], [1.8, 0.6, 0.1]),
                 ("nose", "box", t, [0, -0.2, 2.1], [2.0, 0.6, 0.4]),
                 ("roof", "box", t, [0, 0.45, -0.2], [2.12, 0.25, 4.0])]
        wheels = [(1.0, 1.45, 0.85, 0.35), (1.0, -1.45, 0.85, 0.35)]
    elif kind == "pickup":
        parts = [("body", "box", b, [0, -0.05, 0], [2.1, 0.7, 4.6]),
                 ("cabin", "box", b, [0, 0.7, 0.55], [1.95, 0.8, 1.5]),
                 ("roof", "box", t, [-1.0, 0.5, -1.3], [0.12, 0.45, 2.0]),
                 ("roof", "box", t, [1.0, 0.5, -1.3], [0.12, 0.45, 2.0]),
                 ("roof", "box", t, [0, 0.5, -2.25], [2.1, 0.45, 0.12]),
                 ("nose", "box", d, [0, 0.0, 2.32], [2.0, 0.35, 0.1])]
        wheels = [(1.0, 1.5, 0.95, 0.4), (1.0, -1.5, 0.95, 0.4)]
    elif kind == "suv":
        parts = [("body", "box", b, [0, 0.05, 0], [2.2, 0.9, 4.5]),
                 ("cabin", "box", d, [0, 0.85, -0.35], [2.0, 0.7, 3.1]),
                 ("roof", "box", t, [0, 1.25, -0.35], [1.8, 0.1, 2.6]),
                 ("roof", "cylinder", TYRE, [0, 0.3, -2.35], [0.8, 0.25, 0.8], [90, 0, 0]),
                 ("nose", "box", t, [0, -0.2, 2.3], [2.0, 0.3, 0.15])]
        wheels = [(1.05, 1.5, 1.0, 0.45), (1.05, -1.5, 1.0, 0.45)]
    elif kind == "truck":
        parts = [("cabin", "box", b, [0, 0.5, 1.65], [2.3, 1.7, 1.5]),
                 ("body", "box", t, [0, 0.65, -0.85], [2.3, 2.0, 3.6]),
                 ("nose", "box", d, [0, 0.0, 2.45], [2.1, 0.5, 0.1]),
                 ("roof", "cylinder", [0.6, 0.6, 0.62], [1.0, 1.5, 1.0], [0.18, 1.4, 0.18]),
                 ("roof", "box", d, [0, -0.3, 0], [1.0, 0.3, 4.8])]
        wheels = [(1.05, 1.7, 0.95, 0.4), (1.05, -0.9, 0.95, 0.4), (1.05, -2.0, 0.95, 0.4)]
    else:  # tank: hull, tracks, turret and gun
        parts = [("body", "box", b, [0, -0.1, 0], [2.2, 0.7, 4.6]),
                 # The turret on the hull and the gun ending at the muzzle the shots leave from.
                 ("cabin", "box", t, [0, 0.5, -0.2], [1.5, 0.6, 1.8]),
                 ("nose", "cylinder", DARK, [0, 0.6, 1.7], [0.25, 2.2, 0.25], [90, 0, 0]),
                 ("wheel_l", "box", TYRE, [-1.05, -0.35, 0], [0.5, 0.7, 4.8]),
                 ("wheel_r", "box", TYRE, [1.05, -0.35, 0], [0.5, 0.7, 4.8]),
                 ("roof", "box", t, [0, 0.88, -0.6], [0.5, 0.15, 0.5])]
        wheels = []
    out = [tuple(p) + (None,) * (7 - len(p)) for p in parts]
    for x, z, dia, width in wheels:
        for side in (-1, 1):
            role = ("wheel_l" if side < 0 else "wheel_r") + ("_front" if z > 0 else "")
            out.append((role, "cylinder", y, [side * x, -0.35, z], [dia, width, dia], [0, 0, 90], None))
    return out


def paint(role, hero):
    if isinstance(role, list):
        return role
    return {"body": hero["body"], "trim": hero["trim"], "dark": DARK, "glass": GLASS, "tyre": TYRE}[role]


# The traffic's cars: the car forms' shapes that fit a car's collider (2 × 1.6 × 4.2 m).
TRAFFIC_CARS = ["sports", "police", "muscle", "buggy", "van", "pickup", "suv"]


def dress_traffic_car(o, kind, colour):
    """A street, parked or thrown car: the `kind` of car form in `colour`, its wheels standing at
    the object's feet. Objects with Wheel children (they spin) keep those instead of the form's."""
    spinning = any(c["name"].startswith("Wheel") for c in o.get("children", []))
    trim = [round(0.55 * c, 3) for c in colour]
    colours = {"body": colour, "trim": trim, "dark": DARK, "glass": GLASS, "tyre": TYRE}
    look = {"name": "Look_car", "position": [0, 0.78, 0], "children": [
        piece(f"{role}{k}", shape_kind, paint if isinstance(paint, list) else colours[paint], pos, size, rot,
              glow or 0.0)
        for k, (role, shape_kind, paint, pos, size, rot, glow) in enumerate(car_parts(kind))
        if not (spinning and role.startswith("wheel"))]}
    o.setdefault("children", []).append(look)


def dress_hero_car(o, i):
    """The car form: its own vehicle in its robot's colours."""
    hero = HEROES[i]
    o.setdefault("children", []).extend(
        piece(f"{role}{k}", kind, paint(colour, hero), pos, size, rot, glow or 0.0)
        for k, (role, kind, colour, pos, size, rot, glow) in enumerate(car_parts(hero["car"])))


def folds(car):
    """Where each role of robot part ends in the car, in the robot's space."""
    slots = {}
    for role, _kind, _colour, pos, size, rot, _glow in car_parts(car):
        side = role.split("_front")[0]
        key = role if role.startswith("wheel") else side
        if key not in slots:
            slots[key] = ([round(p + a, 3) for p, a in zip(pos, CAR_ANCHOR)], size, rot)
    # Arms fold to the front wheels, legs to the rear ones; a tank's tracks take both.
    for side in ("wheel_l", "wheel_r"):
        slots.setdefault(side + "_front", slots[side])
    return slots


# ---------------------------------------------------------------------------------------------
# Robot parts. Positions are in the hero's space: feet at the origin, facing +z.

def dress_hero(o, i):
    hero = HEROES[i]
    w, h, bulk = hero["build"]
    body, trim = hero["body"], hero["trim"]
    slots = folds(hero["car"])
    shrink = {}

    def fold(role):
        # Later parts sharing a slot sit a little inside the earlier ones rather than fighting them.
        pos, size, rot = slots[role]
        k = shrink.get(role, 0)
        shrink[role] = k + 1
        return pos, [round(s * 0.97 ** k, 3) for s in size], rot

    neck, waist, hips = [0, 3.2 * h, 0], [0, 1.75 * h, 0], 1.6 * h
    shoulder = {side: [side * 1.05 * w, 2.7 * h, 0] for side in (-1, 1)}
    parts = []

    def add(name, kind, colour, pos, size, limb, pivot, role, rot=None, glow=0.0):
        parts.append(posed(piece(name, kind, colour, pos, size, rot, glow), limb, pivot, fold(role)))

    for side, limb in ((-1, "leg_l"), (1, "leg_r")):
        s = "l" if side < 0 else "r"
        x = side * 0.27 * w
        add(f"leg_{s}", "box", trim, [x, 0.85 * h, 0], [0.42 * w * bulk, 1.5 * h, 0.6 * bulk], limb,
            [x, hips, 0], f"wheel_{s}")
        add(f"foot_{s}", "box", DARK, [x, 0.12, 0.12], [0.5 * w * bulk, 0.25, 0.9 * bulk], limb, [x, hips, 0],
            f"wheel_{s}")
    add("pelvis", "box", DARK, [0, 1.7 * h, 0], [1.0 * w, 0.35 * h, 0.6 * bulk], "torso", waist, "body")
    chest = [1.55 * w, 1.1 * h, 0.95 * bulk]
    add("body", "box" if bulk >= 1.1 else "capsule", body, [0, 2.4 * h, 0],
        chest if bulk >= 1.1 else [chest[0], chest[1] * 0.5, chest[2]], "torso", waist, "body")
    add("chest", "box", trim, [0, 2.5 * h, 0.48 * bulk], [0.7 * w, 0.45 * h, 0.1], "torso", waist, "nose")
    add("core", "sphere", [0.3, 0.9, 1.0], [0, 2.5 * h, 0.55 * bulk], [0.25, 0.25, 0.12], "torso", waist,
        "nose", glow=0.9)
    head(add, hero, trim, h, neck)
    shoulders(add, hero, w, h, shoulder)
    for side, limb in ((-1, "arm_l"), (1, "arm_r")):
        s = "l" if side < 0 else "r"
        x = side * 1.05 * w
        add(f"arm_{s}", "capsule", body, [x, 2.1 * h, 0], [0.4 * bulk, 0.55 * h, 0.4 * bulk], limb,
            shoulder[side], f"wheel_{s}_front")
        add(f"hand_{s}", "box", DARK, [x, 1.35 * h, 0], [0.38 * bulk, 0.35, 0.38 * bulk], limb,
            shoulder[side], f"wheel_{s}_front")
    weapon(add, hero, w, h, bulk, shoulder)
    back(add, hero, w, h, bulk, waist)
    o.setdefault("children", []).extend(parts)
    o.setdefault("components", []).append({"type": "FormMorph"})


def head(add, hero, trim, h, neck):
    y = 3.5 * h
    kind = hero["head"]
    shapes = {"crest": ("box", [0.7, 0.65, 0.75]), "helmet": ("sphere", [0.85, 0.8, 0.85]),
              "block": ("box", [0.9, 0.5, 0.7]), "dome": ("sphere", [0.7, 0.6, 0.7]),
              "antenna": ("box", [0.6, 0.75, 0.6]), "drum": ("cylinder", [0.75, 0.6, 0.75]),
              "horns": ("box", [0.75, 0.6, 0.7])}
    s, size = shapes[kind]
    add("head", s, trim, [0, y, 0], size, "head", neck, "cabin")
    add("visor", "box", [0.1, 0.9, 1.0], [0, y + 0.05, size[2] / 2 - 0.02], [size[0] * 0.75, 0.15, 0.1], "head",
        neck, "cabin", glow=0.8)
    if kind == "crest":
        add("crest", "box", hero["body"], [0, y + 0.45, -0.05], [0.12, 0.45, 0.7], "head", neck, "roof")
    elif kind == "helmet":
        add("light_red", "box", [0.95, 0.1, 0.1], [-0.22, y + 0.45, 0], [0.3, 0.14, 0.22], "head", neck, "roof",
            glow=0.9)
        add("light_blue", "box", [0.1, 0.25, 0.95], [0.22, y + 0.45, 0], [0.3, 0.14, 0.22], "head", neck, "roof",
            glow=0.9)
    elif kind == "antenna":
        add("antenna", "cylinder", DARK, [0.2, y + 0.75, 0], [0.06, 0.8, 0.06], "head", neck, "roof")
        add("antenna_tip", "sphere", [1.0, 0.3, 0.3], [0.2, y + 1.15, 0], [0.14, 0.14, 0.14], "head", neck, "roof",
            glow=0.9)
    elif kind == "horns":
        for side in (-1, 1):
            add(f"horn{side}", "cylinder", hero["trim"], [side * 0.45, y + 0.35, 0], [0.14, 0.6, 0.14], "head",
                neck, "roof", rot=[0, 0, -side * 30])


def shoulders(add, hero, w, h, shoulder):
    kind, size = hero["shoulders"]
    for side, limb in ((-1, "arm_l"), (1, "arm_r")):
        x = side * (0.95 * w + 0.1 * size)
        pos = [x, 2.85 * h + 0.1 * size, 0]
        if kind == "spikes":
            add(f"shoulder{side}", "box", hero["trim"], pos, [0.7, 0.5, 0.7], limb, shoulder[side], "body")
            add(f"spike{side}", "cylinder", [0.8, 0.8, 0.82], [x + side * 0.2, pos[1] + 0.4, 0], [0.15, 0.7, 0.15],
                limb, shoulder[side], "roof", rot=[0, 0, -side * 25])
        else:
            dims = [size, 0.8 * size, size] if kind != "cylinder" else [0.8 * size, 0.9 * size, 0.8 * size]
            add(f"shoulder{side}", kind, hero["trim"], pos, dims, limb, shoulder[side], "body")


def weapon(add, hero, w, h, bulk, shoulder):
    kind, x = hero["weapon"], 1.05 * w
    grey = [0.7, 0.72, 0.75]
    right = lambda name, *a, **k: add(name, *a, "arm_r", shoulder[1], "nose", **k)
    left = lambda name, *a, **k: add(name, *a, "arm_l", shoulder[-1], "nose", **k)
    if kind == "blade":
        right("blade", "box", grey, [x + 0.05, 0.7 * h, 0.15], [0.08, 1.3, 0.3], glow=0.3)
    elif kind == "shield":
        left("shield", "box", hero["trim"], [-x - 0.3, 1.9 * h, 0.1], [0.12, 1.3, 1.0])
    elif kind == "fists":
        for side, f in ((-1, left), (1, right)):
            f(f"fist{side}", "box", hero["trim"], [side * x, 1.3 * h, 0], [0.7, 0.6, 0.7])
    elif kind == "claw":
        for dz in (-0.15, 0.15):
            right(f"claw{dz}", "box", grey, [x, 1.05 * h, dz], [0.1, 0.6, 0.08], rot=[dz * 100, 0, 0])
    elif kind == "cannon":
        right("cannon", "cylinder", DARK, [x + 0.15, 1.7 * h, 0.35], [0.35, 1.4, 0.35], rot=[90, 0, 0])
        right("cannon_glow", "sphere", [1.0, 0.5, 0.1], [x + 0.15, 1.7 * h, 1.05], [0.22, 0.22, 0.1], glow=0.9)
    elif kind == "hammer":
        right("hammer_head", "box", grey, [x, 1.0 * h, 0], [0.7, 0.5, 0.5])
    elif kind == "drill":
        right("drill", "capsule", grey, [x, 0.9 * h, 0], [0.35, 0.45, 0.35])
    elif kind == "twin":
        for side, f in ((-1, left), (1, right)):
            f(f"gun{side}", "cylinder", DARK, [side * (x + 0.3), 2.2 * h, 0.4], [0.3, 1.3, 0.3], rot=[90, 0, 0])


def back(add, hero, w, h, bulk, waist):
    kind, z = hero["back"], -0.5 * bulk
    on_back = lambda name, *a, **k: add(name, *a, "torso", waist, "roof", **k)
    trim, dark = hero["trim"], DARK
    if kind == "jetpack":
        on_back("pack", "box", dark, [0, 2.4 * h, z - 0.25], [0.9 * w, 0.8, 0.45])
        for side in (-1, 1):
            on_back(f"jet{side}", "cylinder", trim, [side * 0.3, 2.0 * h, z - 0.35], [0.3, 0.5, 0.3])
            on_back(f"flame{side}", "sphere", [1.0, 0.6, 0.1], [side * 0.3, 1.65 * h, z - 0.35], [0.22, 0.3, 0.22],
                    glow=0.9)
    elif kind == "lightbar":
        on_back("pack", "box", hero["trim"], [0, 2.6 * h, z - 0.15], [1.4 * w, 0.7, 0.3])
    elif kind == "pipes":
        for side in (-1, 1):
            on_back(f"pipe{side}", "cylinder", [0.75, 0.75, 0.78], [side * 0.45 * w, 3.2 * h, z - 0.2],
                    [0.28, 1.4, 0.28], rot=[-15, 0, 0])
    elif kind == "cage":
        for side in (-1, 1):
            on_back(f"bar{side}", "cylinder", trim, [side * 0.55 * w, 3.2 * h, z - 0.2], [0.1, 1.2, 0.1])
        on_back("bar_top", "box", trim, [0, 3.8 * h, z - 0.2], [1.2 * w, 0.1, 0.1])
    elif kind == "dish":
        on_back("mast", "cylinder", dark, [0, 3.3 * h, z - 0.2], [0.1, 1.0, 0.1])
        on_back("dish", "cylinder", trim, [0, 3.9 * h, z - 0.3], [1.2, 0.08, 1.2], rot=[-70, 0, 0])
    elif kind == "crane":
        on_back("crane", "box", [0.9, 0.75, 0.1], [0.4 * w, 3.4 * h, z - 0.2], [0.2, 1.8, 0.2], rot=[0, 0, -20])
        on_back("hook", "box", dark, [0.75 * w, 4.2 * h, z - 0.2], [0.5, 0.15, 0.15])
    elif kind == "wings":
        for side in (-1, 1):
            on_back(f"wing{side}", "box", trim, [side * 0.9 * w, 3.0 * h, z - 0.25], [1.6, 0.12, 0.8],
                    rot=[0, 0, side * 35])
    elif kind == "stacks":
        for side in (-1, 1):
            on_back(f"stack{side}", "cylinder", [0.72, 0.72, 0.75], [side * 0.55 * w, 3.3 * h, z - 0.25],
                    [0.32, 2.0, 0.32])
    elif kind == "turret":
        on_back("turret", "box", hero["trim"], [0.3 * w, 3.3 * h, z - 0.2], [0.9, 0.55, 0.9])
        on_back("barrel", "cylinder", dark, [0.3 * w, 3.45 * h, z + 0.6], [0.22, 1.8, 0.22], rot=[80, 0, 0])


# ---------------------------------------------------------------------------------------------
# Enemies: three kinds of robot, each its own template. The kind only changes the look; the
# missions set every enemy's health and strike in the scene.

ENEMY_KINDS = {"walker": "Enemy", "drone": "EnemyDrone", "heavy": "EnemyHeavy"}
ENEMY_RED, ENEMY_GREY, ENEMY_EYE = [0.45, 0.08, 0.1], [0.22, 0.22, 0.25], [1.0, 0.25, 0.1]


def enemy_parts(kind):
    r, g, e = ENEMY_RED, ENEMY_GREY, ENEMY_EYE
    if kind == "drone":
        head = [0, 2.8, 0]
        parts = [("body", "sphere", r, [0, 2.8, 0], [1.6, 1.1, 1.6], "torso", [0, 2.8, 0]),
                 ("ring", "cylinder", g, [0, 2.8, 0], [2.6, 0.12, 2.6], "torso", [0, 2.8, 0]),
                 ("eye", "sphere", e, [0, 2.85, 0.72], [0.5, 0.35, 0.25], "head", head, 0.9),
                 ("gun_l", "cylinder", g, [-0.9, 2.4, 0.3], [0.2, 0.9, 0.2], "arm_l", [-0.9, 2.7, 0]),
                 ("gun_r", "cylinder", g, [0.9, 2.4, 0.3], [0.2, 0.9, 0.2], "arm_r", [0.9, 2.7, 0]),
                 ("thruster", "cylinder", [1.0, 0.55, 0.15], [0, 2.1, 0], [0.5, 0.3, 0.5], "torso", [0, 2.8, 0], 0.8)]
        height = 3.6
    elif kind == "heavy":
        head = [0, 3.0, 0]
        parts = [("leg_l", "box", g, [-0.6, 0.8, 0], [0.7, 1.6, 0.9], "leg_l", [-0.6, 1.6, 0]),
                 ("leg_r", "box", g, [0.6, 0.8, 0], [0.7, 1.6, 0.9], "leg_r", [0.6, 1.6, 0]),
                 ("body", "box", r, [0, 2.4, 0], [2.4, 1.5, 1.5], "torso", [0, 1.6, 0]),
                 ("head", "box", g, [0, 3.35, 0.2], [0.8, 0.5, 0.7], "head", head),
                 ("eye", "box", e, [0, 3.4, 0.56], [0.6, 0.12, 0.05], "head", head, 0.9),
                 ("arm_l", "box", g, [-1.5, 2.0, 0], [0.6, 1.6, 0.6], "arm_l", [-1.5, 2.9, 0]),
                 ("arm_r", "box", g, [1.5, 2.0, 0], [0.6, 1.6, 0.6], "arm_r", [1.5, 2.9, 0]),
                 ("fist_l", "box", r, [-1.5, 1.05, 0], [0.8, 0.6, 0.8], "arm_l", [-1.5, 2.9, 0]),
                 ("fist_r", "box", r, [1.5, 1.05, 0], [0.8, 0.6, 0.8], "arm_r", [1.5, 2.9, 0]),
                 ("vent", "box", e, [0, 2.4, -0.78], [1.2, 0.3, 0.05], "torso", [0, 1.6, 0], 0.6)]
        height = 3.9
    else:  # walker
        head = [0, 2.6, 0]
        parts = [("leg_l", "capsule", g, [-0.35, 0.7, 0], [0.35, 0.7, 0.35], "leg_l", [-0.35, 1.4, 0]),
                 ("leg_r", "capsule", g, [0.35, 0.7, 0], [0.35, 0.7, 0.35], "leg_r", [0.35, 1.4, 0]),
                 ("body", "capsule", r, [0, 2.0, 0], [1.2, 0.55, 0.9], "torso", [0, 1.4, 0]),
                 ("head", "box", g, [0, 2.85, 0], [0.6, 0.45, 0.55], "head", head),
                 ("eye", "box", e, [0, 2.9, 0.28], [0.45, 0.1, 0.05], "head", head, 0.9),
                 ("antenna", "cylinder", g, [0.2, 3.3, 0], [0.06, 0.5, 0.06], "head", head),
                 ("arm_l", "capsule", g, [-0.8, 1.8, 0], [0.28, 0.45, 0.28], "arm_l", [-0.8, 2.3, 0]),
                 ("arm_r", "capsule", g, [0.8, 1.8, 0], [0.28, 0.45, 0.28], "arm_r", [0.8, 2.3, 0]),
                 ("blade", "box", [0.75, 0.75, 0.8], [0.8, 1.1, 0.25], [0.08, 0.8, 0.2], "arm_r", [0.8, 2.3, 0], 0.2)]
        height = 3.4
    return parts, height


def dress_enemy(template, kind="walker"):
    """The robot's parts under one "Look" object, which the hit reactions flash, shove and sink
    without touching the enemy's colliders; a health bar floats over its head."""
    parts, height = enemy_parts(kind)
    look = {"name": "Look", "children": [
        posed(piece(name, s, colour, pos, size, glow=rest[0] if rest else 0.0), limb, pivot)
        for name, s, colour, pos, size, limb, pivot, *rest in parts]}
    bar = {"name": "HealthBar", "position": [0, height + 0.5, 0], "children": [
        piece("bar_back", "box", [0.15, 0.02, 0.02], [0, 0, 0], [1.6, 0.2, 0.05], glow=1.0),
        piece("bar_fill", "box", [0.25, 0.9, 0.2], [0, 0, -0.03], [1.5, 0.14, 0.05], glow=1.0)]}
    template.setdefault("children", []).extend([look, bar])
    template["components"].append({"type": "HitReaction"})


def enemy_templates(base):
    """The three kinds from the walker's template (the scene's "Enemy"), each with its own look."""
    out = {name: base if name == "Enemy" else copy.deepcopy(base) for kind, name in ENEMY_KINDS.items()}
    for kind, name in ENEMY_KINDS.items():
        dress_enemy(out[name], kind)
    return out
