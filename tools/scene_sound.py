"""What the play scene sounds like beyond its scripted sources: the listener on the cameras, each
car form's engine and tyres, the street cars' horns, the powers and the tank's gun heard from who
uses them, and the play music. The one-off sounds of
steps, blows, pickups and clicks are played by the code that makes them happen.

make_main_scene.py calls add_sounds() after the art.
"""
# The menus' music object is kept into play; on entering the play scene it takes this loop.
PLAY_MUSIC = {"type": "SceneMusic", "scenes": ["MainScene"], "clips": ["music_play"]}

# The powers, the switch and the tank's gun are heard from the hero (or the tank) that uses them.
TAGGED_SOUNDS = {"sound_power_1": "Player", "sound_power_2": "Player", "sound_of_transform": "Player",
                 "fire_sound": "PlayerCar"}


def source(name, clip, loop=False, length=1.0):
    return {"name": name, "components": [{"type": "SoundSource", "clip": clip, "loop": loop, "spatial": True,
                                          "length": length}]}


def add_sounds(scene):
    for o in scene["objects"]:
        name = o["name"]
        if name in ("HeroCamera", "Vehicle_camera", "OverviewCamera"):
            o.setdefault("components", []).append({"type": "AudioListener"})
        elif name.startswith("HeroCar"):
            o.setdefault("children", []).extend([source("EngineSound", "engine", loop=True),
                                                 source("TyreSound", "tyres", loop=True)])
            o["components"].append({"type": "CarSounds", "engine": f"{name}/EngineSound",
                                    "tyres": f"{name}/TyreSound"})
        elif name.startswith("StreetCar"):
            o.setdefault("children", []).append(source("Horn", "horn", length=0.6))
            o["components"].append({"type": "CarHorn", "horn": f"{name}/Horn"})
        elif name in TAGGED_SOUNDS:
            o["components"][0].update({"spatial": True, "fromTag": TAGGED_SOUNDS[name]})
        elif name == "BG_Sound":
            component = next(c for c in o["components"] if c["type"] == "SoundSource")
            component["clip"] = "music_play"
    return scene
