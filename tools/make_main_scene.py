"""Writes assets/scenes/MainScene.json, the play scene: the mission controller, its HUD and
screens, the mission briefing, the nine heroes, the twenty missions with their enemies, cages,
pickups and (in a few) a story popup that brings in a second wave of enemies.

The scene is data; this script only spares us typing twenty near-identical missions by hand.
Change the tables below and run tools/make_scenes.py to write the scene again.
"""
import city_districts
import crowd
import main_scene_city
import robot_art
import scene_art
import scene_sound
import scene_parts

HEROES = 9
MISSIONS = 20
# Missions with a caged prisoner freed when the kill target is reached.
CAGE_MISSIONS = {3, 8, 12, 17}
HERO_STATES = ["idle", "walk", "run", "fly", "attack", "hit", "death", "Victory11", "Giant2HandSlamSwing",
               "Giant2HandGrab", "SpecialAttackPower", "KB_Projectile_3"]
# The kinds of enemy robot a mission's enemies take in turn unless a mission picks them.
ENEMY_MIX = ["heavy", "walker", "drone"]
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
CONTROLS_HELP = ("Left stick or W A S D: move.  Right stick or arrows: look.  Jump: Space.  Attack: J.  "
                 "Sprint: Left Shift.  Fly: F, in the air; E and Q climb and sink.  Car: T.  Pause: Esc.")
LETTER_PAUSE = 0.05                   # seconds per letter of the briefing and the story


def briefing(n):
    return (f"Mission {n}: destroy exactly {kill_target(n)} enemy machines within "
            f"{mission_time(n) // 60}:{mission_time(n) % 60:02d}." +
            (" Find the key on the way." if n in {2, 7, 14, 20} else "") +
            (" Free the prisoner from the cage." if n in CAGE_MISSIONS else ""))


def kill_target(n):
    return 3 + (n - 1) // 3          # 3 in the first missions, 9 in the last


def mission_time(n):
    return 120 + 15 * (n - 1)        # 2 minutes at first, up to 6:45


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


def hud():
    return group("Canvas", [
        group("Scorer", [text("Score", "0")]),
        group("timer", [text("Timer", "00:00")]),
        button("setting_btn", "Open", target="Canvas/settings_panel"),
        group("profile", [
            {"name": "health_Bar_B", "components": [{"type": "Image", "picture": "bar_back"}]},
            {"name": "health_Bar", "components": [{"type": "Image", "picture": "bar_fill"}]},
        ]),
        group("MinMap", []),
        button("pause", "pause", active=False),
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
                               button("exit", "exit")], active=False),
        group("canvas_failed", [text("Title", "MISSION FAILED"), text("Score_label", "Kill score, all missions"),
                                text("Score_failed", "0"), button("Restart", "Restart"), button("home", "home"),
                                button("Rate_now", "Rate_now")], active=False),
        group("canvas_MC", [text("Score_Gain", "0"), text("Score_label", "Points won this mission"),
                            button("Next_Level", "Next_Level"),
                            button("ResetScene", "ResetScene"), button("home", "home"),
                            button("LevelComplete", "LevelComplete", target="Canvas/canvas_MC"),
                            text("Result", "MISSION COMPLETE", active=False), image("score", "coins", active=False),
                            image("B1", "star", active=False), image("B2", "star", active=False),
                            image("B3", "star", active=False)],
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
            text("controls_help", CONTROLS_HELP),
            button("settings_close", "Close", target="Canvas/settings_panel"),
        ], active=False, components=[{"type": "PanelSwitch"}]),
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


def enemy(n, k, x, z, prefix="Enemy", kind=None):
    """Enemy k of mission n; `kind` is one of robot_art.ENEMY_KINDS, by default a mix of them."""
    kind = kind or ENEMY_MIX[k % len(ENEMY_MIX)]
    return {"name": f"{prefix}{n}_{k}", "template": robot_art.ENEMY_KINDS[kind], "position": [x, 0, z]}


def story(n):
    kills, statement = STORY_MISSIONS[n]
    wave = {"name": f"Wave{n}", "active": False,
            "children": [enemy(n, k, 10 + 5 * k, 45, prefix="Wave") for k in range(1, WAVE_SIZE + 1)]}
    popup = {"name": "Story", "components": [{
        "type": "Story", "story_canvas": "Canvas/story_canvas", "mobile_control": GROUND_CONTROLS,
        "story_statement_text": "Canvas/story_canvas/story_statement_text", "tik": "tik",
        "missionStatements": statement, "story_start_on_enemies": kills, "new_enemies_on": f"Level{n}/Wave{n}",
        "letterPause": LETTER_PAUSE}]}
    return [wave, popup]


def level(n):
    count = kill_target(n)
    enemies = [enemy(n, k, -12 + 6 * (k - 1), 30 + 4 * (k % 3)) for k in range(1, count + 1)]
    children = [{"name": "StartPoint", "position": [0, 0, 0], "rotation": [0, 0, 0]}] + enemies
    components = [{"type": "level_setting", "mission": f"Mission {n}", "enemies": count,
                   "Position": f"Level{n}/StartPoint", "mission_time": mission_time(n)}]
    if n in CAGE_MISSIONS:
        children.append({"name": f"Cage{n}", "position": [20, 0, 20]})
        children.append({"name": f"Prisoner{n}", "position": [20, 0, 20],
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
        "Score_failed": "Canvas/canvas_failed/Score_failed", "Timer": "Canvas/timer/Timer",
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
        {"name": "HealthPickup1", "position": [8, 1, 12], "components": [
            {"type": "SphereCollider", "trigger": True, "radius": 1.0}, {"type": "Increase_Health"}]},
    ]
    objects += [hero(i) for i in range(1, HEROES + 1)]
    objects += [level(n) for n in range(1, MISSIONS + 1)]
    return {"templates": {"Enemy": enemy_template}, "objects": objects}


def build(crowd_factor=1):
    """The play scene; `crowd_factor` copies of every enemy and of the traffic (for benchmarks)."""
    main = scene()
    main_scene_city.add_city(main, MISSIONS)
    city_districts.add_districts(main)
    crowd.multiply(main, crowd_factor)
    scene_art.add_art(main)
    scene_sound.add_sounds(main)
    return main
