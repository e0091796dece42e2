"""The city of the play scene: streets and buildings, traffic and walkers on the navigation mesh,
the hero's forms, powers and controls, the missions' zones (keys, bottles, police, enemy call-in).

make_main_scene.py builds the mission controller, its HUD and the missions; add_city() then
fills in the streets and wires the play around them. Everything here is scene data.
"""

import copy

import main_scene_missions as missions

HEROES = 9
# Street centre lines on both axes; buildings fill the blocks between them.
STREETS = [-100, -50, 0, 50, 100]
BLOCK = 34                     # metres; streets are 50 - 34 = 16 m wide
TANK_HERO = 9                  # this hero's car form is a tank
# (car number, sequenced route, start index, route) — a route is a list of intersections.
STREET_CARS = [
    (1, False, 0, [(-50, -50), (50, -50), (50, 50), (-50, 50)]),
    (2, False, 0, [(-100, -100), (-100, 100), (-50, 100), (-50, -100)]),
    (3, True, 0, [(100, -100), (100, 100), (-100, 100), (-100, -100)]),
    (4, True, 2, [(-100, 50), (100, 50), (100, -50), (-100, -50)]),
    (5, False, 0, [(50, 100), (50, -100), (-50, -100), (-50, 100)]),
    (6, True, 0, [(50, 100), (100, 100), (100, 50), (100, -100)]),
    (7, False, 0, [(100, -100), (50, -50), (100, 100), (50, 100)]),
]
PARKED_CARS = [(3, (8, -12)), (5, (-7, 14)), (1, (57, 20))]
WALKERS = 6
# The robot form's controls, shown and hidden as one when the hero changes form.
ROBOT_CONTROLS = "Canvas/robot_controls"
PLAY_CONTROLS = f"{ROBOT_CONTROLS}/mobile_control"   # hidden under the briefing, story and result screens
GROUND_INPUTS = f"{PLAY_CONTROLS}/mobile_inputs"    # inside it: off while the hero is in the air
ENEMY = {"health": 100, "maxHealth": 100, "recoveryRate": 0.2, "recoveryDelay": 5, "sightRange": 25,
         "attackReach": 2.5, "attackDamage": 4, "attackInterval": 2.0, "chaseSpeed": 4}


def find(objects, path):
    head, _, rest = path.partition("/")
    for o in objects:
        if o.get("name") == head:
            return find(o.get("children", []), rest) if rest else o
    raise KeyError(path)


def component(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)


def box(name, pos, size, tag=None, active=True, extra=(), children=()):
    o = {"name": name, "position": list(pos), "active": active,
         "components": [{"type": "BoxCollider", "size": list(size)}] + list(extra), "children": list(children)}
    if tag:
        o["tag"] = tag
    return o


def notice(text):
    """The sound and HUD line that tell the player a pickup or zone was taken."""
    return {"type": "PickupNotice", "text": text, "line": "Canvas/profile/Notice", "sound": "pickup_sound"}


def zone(name, pos, kind, radius=2.0, said=None, marker="zone", **fields):
    return {"name": name, "position": [pos[0], 1, pos[1]],
            "components": [{"type": "SphereCollider", "trigger": True, "radius": radius}, {"type": kind, **fields},
                           notice(said), {"type": "MapMarker", "kind": marker}]}


def hold(name):
    return {"name": name, "components": [{"type": "Image"}, {"type": "HoldButton"}]}


def tap(name, calls):
    return {"name": name, "components": [{"type": "Image"}, {"type": "Button", "onClick": calls}]}


def buildings():
    centres = [(a + b) / 2 for a, b in zip(STREETS, STREETS[1:])]
    out = []
    for i, x in enumerate(centres):
        for j, z in enumerate(centres):
            height = 12 + 6 * ((i * 3 + j * 5) % 4)
            out.append(box(f"Building{i}_{j}", (x, height / 2, z), (BLOCK, height, BLOCK)))
    return out


def waypoint_name(p):
    return f"Waypoints/WP_{p[0]}_{p[1]}".replace("-", "m")


def waypoints():
    return {"name": "Waypoints", "children": [
        {"name": waypoint_name((x, z)).split("/")[1], "position": [x, 0, z]} for x in STREETS for z in STREETS]}


def wheels():
    return [{"name": f"Wheel{k}", "position": [0.9 if k % 2 else -0.9, 0.4, 1.3 if k < 2 else -1.3],
             "components": [{"type": "Rotator", "rate": [360, 0, 0]}]} for k in range(4)]


def street_cars():
    out = []
    for k, (number, sequenced, start, route) in enumerate(STREET_CARS, 1):
        x, z = route[start]
        out.append({"name": f"StreetCar{k}", "position": [x + 3, 0, z], "components": [
            {"type": "BoxCollider", "size": [2, 1.6, 4.2], "center": [0, 0.8, 0]},
            {"type": "SphereCollider", "trigger": True, "radius": 4.5, "center": [0, 1, 0]},
            {"type": "detection", "car_No": number, "Pick_Button": f"{PLAY_CONTROLS}/pick_Car"},
            {"type": "NavAgent", "speed": 7, "acceleration": 6, "radius": 1.4, "height": 1.6},
            {"type": "Patrolligpoints", "waypoints": [waypoint_name(p) for p in route], "number": start,
             "speed": 7, "sequenced": sequenced, "StoppingDistance": 4},
        ], "children": wheels()})
    for k, (number, (x, z)) in enumerate(PARKED_CARS, 1):
        out.append({"name": f"ParkedCar{k}", "position": [x, 0, z], "components": [
            {"type": "BoxCollider", "size": [2, 1.6, 4.2], "center": [0, 0.8, 0]},
            {"type": "SphereCollider", "trigger": True, "radius": 4.5, "center": [0, 1, 0]},
            {"type": "detection", "car_No": number, "Pick_Button": f"{PLAY_CONTROLS}/pick_Car"}]})
    return out


def walkers():
    points = [waypoint_name((x, z)) for x in STREETS for z in STREETS]
    return [{"name": f"Walker{k}", "position": [STREETS[k % 5] + 6, 0, STREETS[(k * 3) % 5] - 6], "components": [
        {"type": "NavAgent", "speed": 1.5, "radius": 0.4, "height": 1.8},
        {"type": "Patrolligpoints", "waypoints": points, "speed": 1.5, "StoppingDistance": 3},
        {"type": "Animator", "states": ["walk"]},
        {"type": "PlayAnimation", "AnimationName": "walk"}]} for k in range(1, WALKERS + 1)]


def templates():
    def thrown(n):
        return {"tag": "E_Plane", "components": [
            {"type": "BoxCollider", "size": [2, 1.6, 4.2], "center": [0, 0.8, 0]},
            # Light enough that the fixed throw sends it off at 10 m/s; from the low generate_car
            # point it skims into an enemy 6 m ahead and tumbles on into one 20 m ahead.
            {"type": "RigidBody", "mass": 4, "gravity": False}], "children": wheels()}
    out = {f"Car{n}": thrown(n) for n in range(1, 8)}
    shot = lambda steer: {"tag": "E_Plane", "components": [
        {"type": "SphereCollider", "radius": 0.4}, {"type": "RigidBody", "mass": 1, "gravity": False},
        {"type": steer}]}
    out["TankShot"] = shot("Tank_Move_Ball")
    out["Projectile"] = shot("move_ball")
    out["SlamEffect"] = {"components": [{"type": "object_rotate"}]}
    # Triggers only meet bodies: the kinematic body is what lets the cracks find the enemies in them.
    out["Cracks"] = {"tag": "E_Plane", "components": [{"type": "BoxCollider", "trigger": True, "size": [10, 10, 1]},
                                                      {"type": "RigidBody", "kinematic": True, "gravity": False}]}
    out["Bonus"] = {"tag": "Bonus", "components": [{"type": "SphereCollider", "trigger": True, "radius": 1.0},
                                                   {"type": "object_rotate"}]}
    return out


def wire_enemy(t):
    component(t, "EnemyCharacter").update(ENEMY)
    t["components"].append({"type": "NavAgent", "speed": 4, "radius": 0.6, "height": 2.5})
    t["components"].append({"type": "Bonus_for_Player", "bonus_thing": "Bonus"})


def enemy_kinds(walker):
    """The drone and the heavy, made from the walker: the drone hovers where it is put (a rooftop)
    and never chases; the heavy is broad, slow and reaches further. How much health and strike each
    kind has is set per mission (main_scene_missions.kind_stats)."""
    drone = copy.deepcopy(walker)
    drone["components"] = [c for c in drone["components"] if c["type"] != "NavAgent"]
    component(drone, "EnemyCharacter").update({"chaseSpeed": 0, "sightRange": 12, "attackReach": 3})
    component(drone, "CapsuleCollider").update({"radius": 0.5, "height": 1.4, "center": [0, 1.2, 0]})
    heavy = copy.deepcopy(walker)
    component(heavy, "EnemyCharacter").update({"chaseSpeed": 3, "attackReach": 3, "attackInterval": 2.5})
    component(heavy, "CapsuleCollider").update({"radius": 0.9, "height": 3.2, "center": [0, 1.6, 0]})
    component(heavy, "NavAgent").update({"speed": 3, "radius": 0.9, "height": 3.2})
    return {"EnemyDrone": drone, "EnemyHeavy": heavy}


def wire_hero(h, i):
    c = component(h, "HeroCharacter")
    on = lambda control: f"{PLAY_CONTROLS}/{control}"
    c.update({"Fly_button": on("Fly"), "Fly_buttons_Up": on("FlyUp"), "Fly_buttons_Down": on("FlyDown"),
              "mobile_inputs": GROUND_INPUTS,
              "power1": on("Power1"), "power2": on("Power2"), "walkSpeed": 6, "sprintSpeed": 12,
              "flySpeed": 10, "climbSpeed": 6, "jumpSpeed": 7, "meleeDamage": 20, "meleeReach": 3,
              "meleeInterval": 0.4, "sprintControl": f"{GROUND_INPUTS}/Sprint",
              "flyUpControl": on("FlyUp"), "flyDownControl": on("FlyDown"), "view": "HeroCamera"})
    component(h, "RigidBody").update({"kinematic": False, "freezeRotation": True})
    h["components"].append({"type": "Pick_Bonus", "BonusImage": "Canvas/BonusImage"})
    h["children"] += [
        {"name": "car_position", "tag": "car_position", "position": [0, 0.5, 0]},
        # Just above an enemy's head in front of the hero: thrown from higher it sailed over the near ones.
        {"name": "generate_car", "tag": "generate_car", "position": [0, 2, 3.5]},
        {"name": "particle_Obj_1", "tag": "particle_Obj_1", "position": [0, 0.1, 3]},
        {"name": "particle_Obj_2", "tag": "particle_Obj_2", "position": [0, 2.5, 1.5]},
        {"name": "paticle_location", "tag": "paticle_location", "position": [0, 2.5, 1.5]},
    ]


def hero_car(i):
    car = {"name": f"HeroCar{i}", "tag": "PlayerCar", "active": False, "position": [0, 1, 0], "components": [
        {"type": "BoxCollider", "size": [2.2, 1.2, 4.6], "center": [0, 0.2, 0]},
        {"type": "RigidBody", "mass": 1200},
        {"type": "Vehicle", "wheelRadius": 0.45, "halfTrack": 0.95, "halfWheelbase": 1.5, "wheelHeight": -0.2,
         "suspensionRest": 0.5, "maxEngineForce": 3500, "maxBrake": 80, "maxSteer": 30},
        {"type": "CarController", "gas": "Canvas/Vehicle_canvas/Gas", "brake": "Canvas/Vehicle_canvas/Brake",
         "steer": "Canvas/Vehicle_canvas/Steer"}],
        "children": []}
    if i == TANK_HERO:
        # The turret sits on the hull (its top is 0.3 m up), and the shots leave from the barrel's end.
        car["children"].append({"name": "Muzzle", "position": [0, 0.6, 2.8]})
        # The turret's aim is the car's heading: the shots follow the tank as it turns.
        car["children"].append({"name": "Turret", "tag": "tank_direction", "position": [0, 0.6, 0]})
    return car


def rewire_hud(objects):
    canvas = find(objects, "Canvas")
    controls = find(objects, PLAY_CONTROLS)
    # The sticks, flight and power buttons work in the air too: they stay beside the ground controls,
    # which get a group of their own that the hero switches off in the air.
    moved = [o for o in controls["children"] if o["name"] in ("joy1", "joy2", "Fly", "FlyUp", "FlyDown", "Power1", "Power2")]
    heroes = [f"Hero{i}" for i in range(1, HEROES + 1)]
    calls = lambda op: [{"target": h, "call": op, "component": "HeroCharacter"} for h in heroes]
    forms = lambda op: [{"target": "PlayerForms", "call": op, "component": op_owner(op)}]
    for o in moved:
        if o["name"] in ("joy1", "joy2"):
            o["components"].append({"type": "Joystick"})
        elif o["name"] == "Fly":
            o["components"] = tap("Fly", calls("Fly"))["components"]
        elif o["name"] in ("FlyUp", "FlyDown"):
            o["components"].append({"type": "HoldButton"})
        else:
            component(o, "Button")["onClick"] = forms(o["name"])
    controls["children"] = [c for c in controls["children"] if c["name"] not in ("Attack", "Jump", "Sprint")]
    controls["children"].insert(0, {"name": "mobile_inputs", "children": [
        tap("Attack", calls("Attack")), tap("Jump", calls("Jump")), hold("Sprint")]})
    component(find(objects, "Canvas/robot_controls/mobile_control/transfor_car"), "Button")["onClick"] = forms("transfor_car")
    vehicle = find(objects, "Canvas/Vehicle_canvas")
    component(find(objects, "Canvas/Vehicle_canvas/transfor_Hero"), "Button")["onClick"] = forms("transfor_Hero")
    vehicle["children"] = [c for c in vehicle["children"] if c["name"] not in ("Gas", "Brake")]
    vehicle["children"] += [hold("Gas"), hold("Brake"),
                            {"name": "Steer", "components": [{"type": "Image"}, {"type": "Joystick"}]},
                            tap("tank_shooting", forms("tank_shooting"))]
    controls["children"].append({"name": "pick_Car", "active": False, "components": [
        {"type": "Image"}, {"type": "Button", "onClick": forms("pick_Car")}]})
    canvas["children"].append(
        {"name": "BonusImage", "active": False, "components": [{"type": "Image", "picture": "bonus"}]})


def op_owner(op):
    return {"transfor_car": "transform_control", "transfor_Hero": "transform_control",
            "tank_shooting": "transform_control", "pick_Car": "pick_script",
            "Power1": "Power_Handler", "Power2": "Power_Handler"}[op]


def player_forms():
    heroes = [f"Hero{i}" for i in range(1, HEROES + 1)]
    return {"name": "PlayerForms", "components": [
        {"type": "transform_control", "Hero_List": heroes, "hero_camera": "HeroCamera",
         "hero_input": ROBOT_CONTROLS, "hero_button": "Canvas/Vehicle_canvas/transfor_Hero",
         "car_List": [f"HeroCar{i}" for i in range(1, HEROES + 1)], "car_camera": "Vehicle_camera",
         "car_input": "Canvas/Vehicle_canvas", "car_button": "Canvas/robot_controls/mobile_control/transfor_car", "Fire_prefab": "TankShot",
         "Fire_points": [f"HeroCar{i}/Muzzle" if i == TANK_HERO else None for i in range(1, HEROES + 1)],
         "fire_button": "Canvas/Vehicle_canvas/tank_shooting", "fire_sound": "fire_sound",
         "sound_of_transform": "sound_of_transform"},
        {"type": "pick_script", **{f"car{n}": f"Car{n}" for n in range(1, 8)},
         "pickButton": f"{PLAY_CONTROLS}/pick_Car"},
        {"type": "Power_Handler", "transformer": heroes, "Power_btn_1": f"{PLAY_CONTROLS}/Power1",
         "Power_btn_2": f"{PLAY_CONTROLS}/Power2", "particle_Prefab_1": "SlamEffect",
         "particle_Prefab_2": "Projectile",
         "sound_power_1": "sound_power_1", "sound_power_2": "sound_power_2", "cracks_collider": "Cracks",
         "Projectile_position": [0, 2.5, 1.5], "Projectile_Rotation": [0, 0, 0]},
    ]}


def mission_zones(objects):
    ground = lambda p: (p[0], 0, p[1])
    enemy = lambda name, p: {"name": name, "template": "Enemy", "position": list(ground(p))}
    for n in missions.KEY_MISSIONS:
        find(objects, f"Level{n}")["children"].append(zone(f"Key{n}", missions.key_point(n), "key_check", said="Key taken",
                                                             marker="key"))
    for n in missions.BOTTLE_MISSIONS:
        level = find(objects, f"Level{n}")["children"]
        first, second = missions.bottle_points(n)
        level.append(zone(f"Bottle1_{n}", first, "bottle_1", said="Power restored", power1=f"{PLAY_CONTROLS}/Power1"))
        level.append(zone(f"Bottle2_{n}", second, "bottle_2", said="Power restored", power2=f"{PLAY_CONTROLS}/Power2"))
    for n in missions.POLICE_MISSIONS:
        x, z = missions.police_point(n)
        police = [enemy(f"Police{n}_{k}", p) for k, p in enumerate(missions.wave_points(n, 3, missions.POLICE_ZONE + 10), 1)]
        find(objects, f"Level{n}")["children"] += [
            box(f"PoliceZone{n}", (x, 2, z), (12, 4, 12), extra=[
                {"type": "police_active", "Police_Man_Enemies": f"Level{n}/Police{n}"},
                notice("Police on the way!"), {"type": "MapMarker"}]),
            {"name": f"Police{n}", "active": False, "children": police}]
        component(find(objects, f"Level{n}/PoliceZone{n}"), "BoxCollider")["trigger"] = True
    for n in missions.CALL_IN_MISSIONS:
        wave = [enemy(f"CallIn{n}_{k}", p) for k, p in enumerate(missions.wave_points(n, 3, 40), 1)]
        find(objects, f"Level{n}")["children"] += [
            zone(f"EnemyCallIn{n}", missions.call_in_point(n), "map_get", radius=4, said="Reinforcements called in!",
                 New_Enemies=f"Level{n}/CallInWave{n}"),
            {"name": f"CallInWave{n}", "active": False, "children": wave}]


def add_city(scene):
    objects = scene["objects"]
    wire_enemy(scene["templates"]["Enemy"])
    scene["templates"].update(enemy_kinds(scene["templates"]["Enemy"]))
    scene["templates"].update(templates())
    for i in range(1, HEROES + 1):
        wire_hero(find(objects, f"Hero{i}"), i)
    rewire_hud(objects)
    mission_zones(objects)
    find(objects, "Vehicle_camera")["components"] = [{"type": "ChaseCamera", "targetTag": "PlayerCar"}]
    find(objects, "Vehicle_camera")["active"] = False
    objects += buildings() + [waypoints()] + street_cars() + walkers()
    objects += [hero_car(i) for i in range(1, HEROES + 1)]
    objects += [
        player_forms(),
        {"name": "HeroCamera", "components": [
            {"type": "HeroCamera", "transformer": [f"Hero{i}" for i in range(1, HEROES + 1)], "distance": 9,
             "height": 4}]},
        {"name": "sound_of_transform", "components": [{"type": "SoundSource", "clip": "transform", "length": 1.2}]},
        {"name": "fire_sound", "components": [{"type": "SoundSource", "clip": "tank_fire", "length": 0.6}]},
        {"name": "sound_power_1", "components": [{"type": "SoundSource", "clip": "slam", "length": 1.5}]},
        {"name": "sound_power_2", "components": [{"type": "SoundSource", "clip": "projectile", "length": 1.0}]},
    ]
