#!/usr/bin/env python3
"""Plays every mission with the autopilot, headless at 30 frames a second on a fresh store, with the
first hero and with the tank hero, and writes the README's autopilot table from what it played.

    tools/autopilot_table.py                   # prints the table
    tools/autopilot_table.py --write           # puts it into README.md between its markers
    tools/autopilot_table.py --binary build/test/ironpolis --jobs 4

The suite's campaign test plays the same games and fails when the README's rows differ from them.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
README = os.path.join(HERE, "..", "README.md")
BEGIN = "<!-- autopilot table: written by tools/autopilot_table.py -->"
END = "<!-- end of the autopilot table -->"
MISSIONS = range(1, 21)
HEROES = (0, 8)  # CurrentItemInPlay: the first hero and the tank
FPS = 30


def play(binary, mission, hero):
    script = f"set CurrentLevel {mission}\nset CurrentItemInPlay {hero}\nframes 1\nstate\nautopilot 300\n"
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home, XDG_STATE_HOME=home)
        run = subprocess.run([binary, "--headless", "--store", os.path.join(home, "store.json"), "--scene",
                              "MainScene", "--fps", str(FPS), "--script", "-"],
                             input=script, capture_output=True, text=True, env=env, check=True)
    allowed = re.search(r"^state .* missiontime=(\S+)", run.stdout, re.M).group(1)
    result = re.search(r"^autopilot mission=\d+ result=(\S+) time_used=(\S+) health=(\S+)$", run.stdout, re.M)
    return allowed, result.groups()


def table(binary, jobs):
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        games = {(m, h): pool.submit(play, binary, m, h) for m in MISSIONS for h in HEROES}
    rows = ["| mission | allowed (s) | first hero: result | time used (s) | health | tank hero: result | time used (s) | health |",
            "| ---: | ---: | --- | ---: | ---: | --- | ---: | ---: |"]
    for m in MISSIONS:
        allowed, first = games[(m, HEROES[0])].result()
        _, tank = games[(m, HEROES[1])].result()
        rows.append(f"| {m} | {allowed} | " + " | ".join(first) + " | " + " | ".join(tank) + " |")
    return "\n".join(rows) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "build", "release", "ironpolis"))
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--write", action="store_true", help="write the table into README.md")
    args = parser.parse_args()
    text = table(args.binary, args.jobs)
    if not args.write:
        sys.stdout.write(text)
        return
    with open(README, encoding="utf-8") as f:
        readme = f.read()
    start, end = readme.find(BEGIN), readme.find(END)
    if start < 0 or end < start:
        sys.exit(f"autopilot_table.py: README.md has no '{BEGIN}' … '{END}'")
    readme = readme[: start + len(BEGIN)] + "\n" + text + readme[end:]
    with open(README, "w", encoding="utf-8") as f:
        f.write(readme)


if __name__ == "__main__":
    main()
