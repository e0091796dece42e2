#!/usr/bin/env python3
"""Writes every scene file under assets/scenes/ from its generator.

    tools/make_scenes.py               writes all scenes
    tools/make_scenes.py MainMenu ...  writes the named ones
    tools/make_scenes.py --check       writes nothing; fails, showing the difference, when a
                                       committed scene is not what its generator makes

Scenes are changed in their generators, never by hand: the test suite runs --check.
"""
import argparse
import difflib
import sys

import make_inapp_scene
import make_level_manager
import make_loading
import make_main_menu
import make_main_scene
import scene_json

GENERATORS = {
    "MainMenu": make_main_menu.build,
    "InappScene": make_inapp_scene.build,
    "LevelManager": make_level_manager.build,
    "Loading": make_loading.build,
    "MainScene": make_main_scene.build,
}


def check(names):
    stale = []
    for name in names:
        path = scene_json.path_of(name)
        made = scene_json.dumps(GENERATORS[name]())
        committed = path.read_text(encoding="utf-8") if path.exists() else ""
        if made == committed:
            continue
        stale.append(name)
        diff = list(difflib.unified_diff(committed.splitlines(), made.splitlines(), f"committed {path.name}",
                                         f"generated {path.name}", lineterm="", n=2))
        print("\n".join(diff[:60] + (["..."] if len(diff) > 60 else [])))
    if stale:
        print(f"stale scenes: {', '.join(stale)}; run tools/make_scenes.py and commit the result")
    return not stale


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("scenes", nargs="*", metavar="SCENE", help=", ".join(GENERATORS))
    args = parser.parse_args(argv)
    unknown = [n for n in args.scenes if n not in GENERATORS]
    if unknown:
        parser.error(f"no generator for {', '.join(unknown)}")
    names = args.scenes or list(GENERATORS)
    if args.check:
        return 0 if check(names) else 1
    for name in names:
        scene_json.write_scene(name, GENERATORS[name]())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
