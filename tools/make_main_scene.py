"""Writes assets/scenes/MainScene.json, the play scene: the mission controller, its HUD and
screens, the mission briefing, the nine heroes, the twenty missions with their enemies, cages,
pickups and (in a few) a story popup that brings in a second wave of enemies.

The scene is data; this script only spares us typing twenty near-identical missions by hand.
Change the tables below and run tools/make_scenes.py to write the scene again.
"""
import city_districts
import crowd
import main_scene_city
import main_scene_missions as missions
import objective_art
import scene_art
import scene_sound
import scene_parts

HEROES = 9
MISSIONS = missions.MISSIONS
HERO_STATES = ["idle", "walk", "run", "fly", "attack", "hit", "death", "Victory11", "Giant2HandSlamSwing",
               "Giant2HandGrab", "SpecialAttackPower", "KB_Projectile_3"]
# The kinds of enemy robot a mission's enemies take in turn unless a mission picks them.
ENEMY_STATES = ["idle", "walk", "run", "attack", "hit", "death"]
# Missions whose story interrupts play at a kill count and brings in a wave of extra enemies.
STORY_MISSIONS = {
    4: (2, "Radio chatter: the machines you wrecked were only scouts. A second squad is rolling in "
           "from the docks. Hold the street!"),
    10: (2, "The factory alarms are howling. Reinforcements are climbing out of the smoke, and they "
            "know your face now."),
    16: (2, "You've drawn them out of hiding. Their last reserve is coming for you. Finish this."),
}
WAVE_SIZE = 2
GROUND_CONTROLS = "Canvas/robot_controls/mobile_control"   # the robot's controls that only work on foot
# The settings panel's help names the controls of the device last used.
CONTROLS_HELP = {
    "keys": "W A S D: move.  Arrows: look.  Space: jump.  J: attack.  Left Shift: sprint.  F: fly; E and Q "
            "climb and sink.  1, 2: the powers.  G: grab a car.  T: car.  Esc: pause or back.  Enter: OK.",
    "touch": "Left stick: move.  Right stick, or a drag on the view: look.  Attack, Jump, Sprint, Fly, Up and "
             "Down do as they say.  Slam or Shot: the power.  Grab: beside a car.  Car: transform.  II: pause.",
    "pad": "Left stick: move.  Right stick: look.  A: jump.  B: attack.  X: fly, the d-pad climbs and sinks.  "
           "Y: car.  LB, RB: the powers.  RT, LT: gas, brake.  Start: pause.  On a panel A is OK, B is back.",
}
LETTER_PAUSE = 0.05                   # seconds per letter of the briefing and the story


def briefing(n):
    time = missions.mission_time(n)
    return (f"Mission {n}: destroy exactly {missions.kill_target(n)} enemy machines within "
            f"{time // 60}:{time % 60:02d}." +
            (" Take the key card its guards keep down the side street." if n in missions.KEY_MISSIONS else "") +
            (" Free the prisoner from the cage." if n in missions.CAGE_MISSIONS else "") +
            (" Drones hold the rooftop: fly up to them." if missions.group_sizes(n)[2] else "") +
            (" More wait two blocks ahead: take the car." if missions.group_sizes(n)[3] else ""))


def text(name, value="", active=True):
    return {"name": name, "active": active, "components": [{"type": "Text", "text": value}]}


def button(name, call=None, target="GameController", active=True, component=None, children=()):
    on_click = []
    if call:
        binding = {"target": target, "call": call}
        if component:
            binding["component"] = component
        on_click.append(binding)
    return {"name": name, "active": active, "components": [{"type": "Image"}, {"type": "Button", "onClick": on_click}],
            "children": list(children)}


def quits(o):
    """Marks the button `o` as ending the game: a page, which cannot close itself, never shows it."""
    o["components"].append({"type": "QuitControl"})
    return o


def with_settings_closed(o):
    o["components"][-1]["onClick"].insert(0, {"target": "Canvas/settings_panel", "call": "Close"})
    return o


def group(name, children, active=True, tag=None, components=()):
    o = {"name": name, "active": active, "children": children}
    if components:
        o["components"] = list(components)
    if tag:
        o["tag"] = tag
    return o


def sound(name, clip, loop=False, tag=None, play_on_start=False, length=1.0, components=()):
    o = {"name": name, "components": [{"type": "SoundSource", "clip": clip, "loop": loop,
                                        "playOnStart": play_on_start, "length": length}] + list(components)}
    if tag:
        o["tag"] = tag
    return o


def image(name, picture, active=True):
    return {"name": name, "active": active, "components": [{"type": "Image", "picture": picture}]}


MAP_PIXELS = 200          # the minimap's side on the reference screen
MAP_WORLD = (-120, 240)   # the world square it shows: least x and z, and side, in metres
MAP_DOTS = {"EnemyDot": 18, "KeyDot": 1, "ZoneDot": 6}


def map_rect(x, y, w, h, colour, opacity=1.0):
    return {"type": "UiRect", "anchor": "top_left", "x": x, "y": y, "width": w, "height": h,
            "colour": colour, "opacity": opacity}


def minimap():
    """A north-up map of the whole city: its streets as grey strips and the dots MiniMap moves."""
    low, side = MAP_WORLD
    k = MAP_PIXELS / side
    street = 50 - main_scene_city.BLOCK   # metres between two blocks
    streets = []
    for i, c in enumerate(main_scene_city.STREETS):
        centre = (c - low) * k
        streets.append({"name": f"StreetNS{i}", "components": [
            map_rect(round(centre - street * k / 2, 2), 0, round(street * k, 2), MAP_PIXELS, [0.45, 0.45, 0.5])]})
        streets.append({"name": f"StreetEW{i}", "components": [
            map_rect(0, round(MAP_PIXELS - centre - street * k / 2, 2), MAP_PIXELS, round(street * k, 2),
                     [0.45, 0.45, 0.5])]})
    colours = {"EnemyDot": [0.95, 0.2, 0.15], "KeyDot": [0.25, 0.9, 1.0], "ZoneDot": [1.0, 0.8, 0.2]}
    dots = [{"name": f"{kind}{i}", "active": False, "components": [map_rect(0, 0, 9, 9, colours[kind])]}
            for kind, count in MAP_DOTS.items() for i in range(count)]
    # The hero's mark goes first, under the others, so it never hides an enemy or the key beside it.
    hero_dot = {"name": "HeroDot", "components": [map_rect(0, 0, 13, 13, [0.2, 1.0, 0.3])]}
    heading_dot = {"name": "HeroHeading", "components": [map_rect(0, 0, 5, 5, [0.95, 1.0, 0.95])]}
    return {"name": "MinMap", "children": streets + [hero_dot, heading_dot] + dots, "components": [
        {"type": "UiRect", "anchor": "top_right", "x": -20, "y": 104, "width": MAP_PIXELS, "height": MAP_PIXELS,
         "colour": [0.16, 0.3, 0.16], "opacity": 0.8},
        {"type": "MiniMap", "hero_dot": "Canvas/MinMap/HeroDot", "heading_dot": "Canvas/MinMap/HeroHeading",
         "legend": "Canvas/MapLegend", "worldMinX": low, "worldMinZ": low, "worldSize": side,
         **{field: [f"Canvas/MinMap/{kind}{i}" for i in range(MAP_DOTS[kind])]
            for field, kind in (("enemy_dots", "EnemyDot"), ("key_dots", "KeyDot"), ("zone_dots", "ZoneDot"))}}]}


def map_legend():
    """What the minimap's colours mean, beside the map; shown for the first seconds of play in a run."""
    rows = [("You", [0.2, 1.0, 0.3]), ("The way you face", [0.95, 1.0, 0.95]), ("Enemies", [0.95, 0.2, 0.15]),
            ("The key", [0.25, 0.9, 1.0]), ("Places to reach", [1.0, 0.8, 0.2])]
    return {"name": "MapLegend", "components": [
        {"type": "UiRect", "anchor": "top_right", "x": -230, "y": 104, "width": 210, "height": 118,
         "colour": [0.06, 0.08, 0.1], "opacity": 0.8}],
        "children": [{"name": f"Legend{i}", "components": [
            {"type": "UiRect", "anchor": "top_left", "x": 10, "y": 4 + 22 * i, "width": 190, "height": 22,
             "opacity": 0, "fontSize": 17, "textColour": colour, "label": label}]}
            for i, (label, colour) in enumerate(rows)]}


def target_marker():
    """The pointer to the current target, with its distance; under the controls, which stay on top."""
    return {"name": "TargetMarker", "components": [
        {"type": "Text", "text": "", "enabled": False},
        {"type": "UiRect", "anchor": "top_left", "width": 120, "height": 34, "colour": [0.06, 0.06, 0.08],
         "opacity": 0.75, "fontSize": 22, "textColour": [1.0, 0.85, 0.3]},
        {"type": "TargetMarker"}]}


def hud():
    return group("Canvas", [
        # The coin balance, with a word that says so beside the number.
        group("Scorer", [dict(text("Score", "0"), children=[{"name": "coins_word"}])]),
        group("timer", [text("Timer", "00:00")]),
        button("setting_btn", "Open", target="Canvas/settings_panel"),
        # The hero's standing: health, the objective line and the pickup notice, hidden as one by
        # the pause and the result screens.
        group("profile", [
            {"name": "health_Bar_B", "components": [{"type": "Image", "picture": "bar_back"}]},
            {"name": "health_Bar", "components": [{"type": "Image", "picture": "bar_fill"}]},
            {"name": "Objective", "components": [
                {"type": "Text", "text": ""}, {"type": "ObjectiveLine"},
                {"type": "UiRect", "anchor": "top_left", "x": 24, "y": 154, "width": 360, "height": 40,
                 "opacity": 0.6, "colour": [0.1, 0.12, 0.16], "fontSize": 24}]},
            # On a backdrop of its own, readable over any street; shown only while it has words.
            {"name": "Notice", "components": [
                {"type": "Text", "text": "", "enabled": False}, {"type": "HudNotice", "seconds": 2.5},
                {"type": "UiRect", "anchor": "top_left", "x": 24, "y": 200, "width": 360, "height": 36,
                 "opacity": 0.75, "colour": [0.1, 0.12, 0.16], "fontSize": 24, "textColour": [1.0, 0.9, 0.4]}]},
        ]),
        target_marker(),
        minimap(),
        map_legend(),
        # A pause pressed over the open settings closes them first, so that closing them later
        # cannot give the game back its speed under the pause screen.
        with_settings_closed(button("pause", "pause", active=False)),
        # Every control of the robot form, hidden as one while the hero drives its car form; the
        # controls of play inside it are hidden as one under the briefing, the story and the results.
        group("robot_controls", [group("mobile_control", [
            button("transfor_car", active=False),
            {"name": "joy1", "tag": "joy1", "components": [{"type": "Image", "picture": "joystick"}]},
            {"name": "joy2", "tag": "joy2", "components": [{"type": "Image", "picture": "joystick"}]},
            button("Attack"), button("Jump"), button("Fly"), button("FlyUp"), button("FlyDown"), button("Sprint"),
            button("Power1", active=False), button("Power2", active=False),
        ], active=False)]),
        group("Vehicle_canvas", [button("transfor_Hero"), button("Gas"), button("Brake")], active=False),
        text("loading_text", "Loading...", active=False),
        {"name": "loading_circle", "active": False, "components": [{"type": "Image", "picture": "spinner"}]},
        group("Instruction_Pannel", [
            text("Instruction", "Kill exactly the number of enemies the mission asks for before the time runs out."),
            {"name": "Briefing", "components": [
                {"type": "Text", "text": ""},
                {"type": "MissonStatements", "missionStatements": [briefing(n) for n in range(1, MISSIONS + 1)],
                 "letterPause": LETTER_PAUSE, "tik": "tik"}]},
            button("Continue", "Continue"),
        ], active=False),
        group("story_canvas", [
            text("story_statement_text", ""),
            button("story_continue", "story_continue", target="Canvas"),
        ], active=False),
        group("canvas_Pause", [button("resume", "resume"), button("home", "home"), button("Restart", "Restart"),
                               quits(button("exit", "Open", target="Canvas/Confirmexit"))], active=False),
        # Exit sits under Home: one slip of the finger must not end the game, so it asks first.
        group("Confirmexit", [
            text("ConfirmexitQuestion", "Quit the game?"),
            button("exit_yes", "exit"),
            button("exit_no", "Close", target="Canvas/Confirmexit"),
        ], active=False, components=[{"type": "PanelSwitch"}]),
        group("canvas_failed", [text("Title", "MISSION FAILED"), text("failure_reason"),
                                text("Score_label", "Points this session, 100 per enemy"),
                                text("Score_failed", "0"), button("Restart", "Restart"), button("home", "home"),
                                button("Rate_now", "Rate_now")], active=False),
        group("canvas_MC", [text("Score_Gain", "0"), text("Score_label", "Points won this mission"),
                            button("Next_Level", "Next_Level"),
                            button("ResetScene", "ResetScene"), button("home", "home"),
                            button("LevelComplete", "LevelComplete", target="Canvas/canvas_MC"),
                            text("Result", "MISSION COMPLETE", active=False), {"name": "score", "active": False},
                            # Three dim star places, lit one by one: the row is whole and centred from
                            # the start.
                            *({"name": f"StarPlace{i}"} for i in (1, 2, 3)),
                            {"name": "B1", "active": False}, {"name": "B2", "active": False},
                            {"name": "B3", "active": False}],
              active=False, components=[{"type": "missionComplete"}, {
                  "type": "canvas_setting", "Result": "Canvas/canvas_MC/Result", "score": "Canvas/canvas_MC/score",
                  "B1": "Canvas/canvas_MC/B1", "B2": "Canvas/canvas_MC/B2", "B3": "Canvas/canvas_MC/B3"}]),
        # Over everything else of the HUD while open.
        group("settings_panel", [
            text("settings_title", "SETTINGS"),
            text("Vol_label", "Music volume"),
            {"name": "Vol", "components": [{"type": "Slider", "min": 0, "max": 1, "value": 1}]},
            {"name": "sound_switch", "components": [
                {"type": "Image"}, {"type": "Text", "text": "Sound: on"}, {"type": "SoundSwitch"},
                {"type": "Button", "onClick": [{"target": "Canvas/settings_panel/sound_switch", "call": "Toggle"}]}]},
            {"name": "controls_help", "components": [{"type": "Text", "text": CONTROLS_HELP["keys"]},
                                                     {"type": "DeviceText", **CONTROLS_HELP}]},
            # The graphics settings, in the panel's right half.
            *scene_parts.graphics_options("Canvas/settings_panel", 609, 92, width=270),
            button("settings_close", "Close", target="Canvas/settings_panel"),
        ], active=False, components=[{"type": "PanelSwitch", "pausesPlay": True}]),
    ], components=[{"type": "story_can_enem_contr", "story_canvas": "Canvas/story_canvas"}])


def hero(i):
    return {
        "name": f"Hero{i}", "tag": "Player", "active": False,
        "components": [
            {"type": "HeroCharacter", "health": 100, "maxHealth": 100,
             "Fly_button": f"{GROUND_CONTROLS}/Fly", "Fly_buttons_Up": f"{GROUND_CONTROLS}/FlyUp",
             "Fly_buttons_Down": f"{GROUND_CONTROLS}/FlyDown", "mobile_inputs": GROUND_CONTROLS,
             "power1": f"{GROUND_CONTROLS}/Power1", "power2": f"{GROUND_CONTROLS}/Power2",
             "car_button": "Canvas/robot_controls/mobile_control/transfor_car", "burn_effect": f"Hero{i}/burn_effect"},
            {"type": "Animator", "states": HERO_STATES},
            {"type": "CapsuleCollider", "radius": 0.8, "height": 4.0, "center": [0, 2, 0]},
            {"type": "RigidBody", "mass": 500, "kinematic": True},
        ],
        "children": [{"name": "burn_effect", "active": False}],
    }


def enemy(n, k, position, kind="Enemy", prefix="Enemy"):
    """An enemy of mission n, as tough as its kind is in that mission."""
    stats = missions.kind_stats(n)[kind]
    return {"name": f"{prefix}{n}_{k}", "template": kind, "position": list(position),
            "set": {"EnemyCharacter": {"health": stats["health"], "maxHealth": stats["health"],
                                       "attackDamage": stats["attackDamage"]}}}


def story(n):
    kills, statement = STORY_MISSIONS[n]
    wave = {"name": f"Wave{n}", "active": False,
            "children": [enemy(n, k, (x, 0, z), prefix="Wave")
                         for k, (x, z) in enumerate(missions.wave_points(n, WAVE_SIZE, 44), 1)]}
    popup = {"name": "Story", "components": [{
        "type": "Story", "story_canvas": "Canvas/story_canvas", "mobile_control": GROUND_CONTROLS,
        "pause_button": "Canvas/pause",
        "story_statement_text": "Canvas/story_canvas/story_statement_text", "tik": "tik",
        "missionStatements": statement, "story_start_on_enemies": kills, "new_enemies_on": f"Level{n}/Wave{n}",
        "letterPause": LETTER_PAUSE}]}
    return [wave, popup]


def health_pickup(name, x, z):
    return {"name": name, "position": [x, 1, z], "components": [
        {"type": "SphereCollider", "trigger": True, "radius": 1.0}, {"type": "Increase_Health"},
        main_scene_city.notice("Repaired +15")]}


def level(n):
    x, z = missions.STARTS[n - 1]
    children = [{"name": "StartPoint", "position": [x, 0, z], "rotation": [0, missions.start_yaw(n), 0]}]
    members = [(kind, p) for _, kinds, points in missions.groups(n) for kind, p in zip(kinds, points)]
    children += [enemy(n, k, p, kind) for k, (kind, p) in enumerate(members, 1)]
    children += [health_pickup(f"HealthPickup{n}_{k}", hx, hz)
                 for k, (hx, hz) in enumerate(missions.health_points(n), 1)]
    components = [{"type": "level_setting", "mission": f"Mission {n}", "enemies": missions.kill_target(n),
                   "needs_key": n in missions.KEY_MISSIONS, "Position": f"Level{n}/StartPoint",
                   "mission_time": missions.mission_time(n)}]
    if n in missions.CAGE_MISSIONS:
        cx, cz = missions.cage_point(n)
        children.append({"name": f"Cage{n}", "position": [cx, 0, cz]})
        children.append({"name": f"Prisoner{n}", "position": [cx, 0, cz],
                         "components": [{"type": "Animator", "states": ["idle", "Victory11"]}]})
        components.append({"type": "door_check", "prisoner": f"Level{n}/Prisoner{n}", "Cage": f"Level{n}/Cage{n}"})
    if n in STORY_MISSIONS:
        children += story(n)
    return {"name": f"Level{n}", "active": False, "components": components, "children": children}


def controller():
    return {"name": "GameController", "components": [{
        "type": "vGameController",
        "Players": [f"Hero{i}" for i in range(1, HEROES + 1)],
        "level": [f"Level{n}" for n in range(1, MISSIONS + 1)],
        "canvas_failed": "Canvas/canvas_failed", "canvas_MC": "Canvas/canvas_MC", "canvas_Pause": "Canvas/canvas_Pause",
        "Score": "Canvas/Scorer/Score", "Score_Gain": "Canvas/canvas_MC/Score_Gain",
        "Score_failed": "Canvas/canvas_failed/Score_failed", "failure_reason": "Canvas/canvas_failed/failure_reason", "Timer": "Canvas/timer/Timer",
        "Instruction_Pannel": "Canvas/Instruction_Pannel", "mobile_control": GROUND_CONTROLS,
        "pause_bttn": "Canvas/pause", "car_btn": "Canvas/robot_controls/mobile_control/transfor_car",
        "Hero_btn": "Canvas/Vehicle_canvas/transfor_Hero", "Gas_btn": "Canvas/Vehicle_canvas/Gas",
        "brk_btn": "Canvas/Vehicle_canvas/Brake", "Vehicle_canvas": "Canvas/Vehicle_canvas",
        "Vehicle_camera": "Vehicle_camera", "particles": "particles", "win_sound": "win_sound",
        "fail_sound": "fail_sound", "MinMap": "Canvas/MinMap", "loading_text": "Canvas/loading_text",
        "loading_circle": "Canvas/loading_circle", "timer": "Canvas/timer", "Scorer": "Canvas/Scorer",
        "setting_btn": "Canvas/setting_btn", "health_Bar": "Canvas/profile/health_Bar",
        "health_Bar_B": "Canvas/profile/health_Bar_B", "profile": "Canvas/profile", "Vol": "Canvas/settings_panel/Vol",
    }]}


def scene():
    enemy_template = {
        "tag": "Enemy",
        "components": [
            {"type": "EnemyCharacter", "health": 100, "maxHealth": 100, "recoveryRate": 0.2, "recoveryDelay": 5},
            {"type": "destroy_enemy"},
            {"type": "Animator", "states": ENEMY_STATES},
            {"type": "CapsuleCollider", "radius": 0.6, "height": 2.5, "center": [0, 1.25, 0]},
        ],
        "children": [{"name": "HitVolume", "components": [
            {"type": "SphereCollider", "trigger": True, "radius": 1.5, "center": [0, 1.25, 0]},
            {"type": "dec_health"}]}],
    }
    objects = [
        # The menu's music, kept across loads, takes its place when the game came through the menus.
        sound("BG_Sound", "music_city", loop=True, tag="BG_Sound", play_on_start=True,
              components=[{"type": "Dontdestroyonload_sound"}]),
        # The promotion's full-screen interstitial lives on this object.
        scene_parts.interstitial(),
        controller(),
        hud(),
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [1000, 1, 1000]}]},
        {"name": "Vehicle_camera", "components": []},
        {"name": "particles", "active": False},
        sound("win_sound", "win", length=2.5),
        sound("fail_sound", "fail", length=2.0),
        sound("tik", "typewriter_click", length=0.05),
        sound("pickup_sound", "pickup", length=0.5),
    ]
    objects += [hero(i) for i in range(1, HEROES + 1)]
    objects += [level(n) for n in range(1, MISSIONS + 1)]
    return {"templates": {"Enemy": enemy_template}, "objects": objects}


def build(crowd_factor=1):
    """The play scene; `crowd_factor` copies of every enemy and of the traffic (for benchmarks)."""
    main = scene()
    main_scene_city.add_city(main)
    city_districts.add_districts(main)
    missions.settle_on_roofs(main)
    crowd.multiply(main, crowd_factor)
    scene_art.add_art(main)
    objective_art.add_objective_art(main)
    scene_sound.add_sounds(main)
    scene_parts.mark_static(main)
    return scene_parts.with_key_hints(main)
