#!/usr/bin/env python3
"""Writes the play scene with N times its enemies and traffic, for the growth benchmark:
bench/make_crowd_scene.py N OUT.json"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tools"))
import make_main_scene  # noqa: E402
import scene_json  # noqa: E402

if __name__ == "__main__":
    factor, out = int(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.write_text(scene_json.dumps(make_main_scene.build(factor)), encoding="utf-8")
