#!/usr/bin/env python3
"""Checks the README as a reader would use it.

  readme_check.py paths SOURCE BUILD   every path and make target it names exists, every option
                                       of `ironpolis` it shows is one --help lists
  readme_check.py run SOURCE BUILD     runs every block marked ```sh runnable, as written, in a
                                       view of the repository whose build/release is BUILD
"""
import os
import re
import subprocess
import sys
import tempfile

# The top-level folders and files of the repository a path may start with.
REPO_TOPS = ("assets/", "bench/", "cmake/", "docs/", "fuzz/", "packaging/", "scripts/", "src/", "tests/",
             "tools/", "Makefile", "CMakeLists.txt", "README.md")
BLOCK = re.compile(r"^```(\S*)([^\n]*)\n(.*?)^```$", re.S | re.M)


def fail(message):
    print(message)
    return 1


def blocks(readme):
    """(info words, text) of every fenced block."""
    return [((m.group(1) + m.group(2)).split(), m.group(3)) for m in BLOCK.finditer(readme)]


def words_outside_blocks(readme):
    return BLOCK.sub("", readme)


def build_folders(source):
    """The build folders the Makefile makes: build/release, build/test, …"""
    makefile = open(os.path.join(source, "Makefile")).read()
    return set(re.findall(r"^\w+_DIR := (build/[\w-]+)$", makefile, re.M))


def make_targets(source):
    makefile = open(os.path.join(source, "Makefile")).read()
    return set(re.findall(r"^([\w-]+):", makefile, re.M))


def candidate_paths(readme):
    """Paths in code spans and blocks: words that start at the repository's root or a build folder."""
    texts = re.findall(r"`([^`\n]+)`", words_outside_blocks(readme)) + [text for _, text in blocks(readme)]
    for text in texts:
        for word in re.split(r"[\s=(),;|>'\"]+", text):
            word = word.rstrip(".:")
            if word.startswith(REPO_TOPS) or word.startswith("build/"):
                yield word


def check_paths(source, build):
    readme = open(os.path.join(source, "README.md")).read()
    problems = []
    folders = build_folders(source)
    for path in sorted(set(candidate_paths(readme))):
        if any(mark in path for mark in ("<", "*", "…", "$")):
            continue  # a pattern or a placeholder
        if path.startswith("build/"):
            folder = "/".join(path.split("/")[:2])
            if folder not in folders and path != "build/install-deps.log":
                problems.append(f"{path}: no make target builds in {folder}")
            elif folder == "build/release" and not os.path.exists(os.path.join(build, path[len(folder) + 1:])):
                problems.append(f"{path}: not in a build folder (looked in {build})")
        elif not os.path.exists(os.path.join(source, path)):
            problems.append(f"{path}: no such file or folder")
    targets = make_targets(source)
    code = re.findall(r"`([^`\n]+)`", words_outside_blocks(readme)) + [text for _, text in blocks(readme)]
    for target in sorted({t for text in code for t in re.findall(r"\bmake ([a-z][\w-]*)", text)}):
        if target not in targets:
            problems.append(f"make {target}: no such target in the Makefile")
    # The game's options: in its command lines, and code spans that are an option.
    # The options of the game and of the sample feed server, the two programs the README runs.
    help_text = "".join(subprocess.run([os.path.join(build, program), "--help"], capture_output=True, text=True).stdout
                        for program in ("ironpolis", "tools/feed_server/ironpolis_feed_server"))
    options = set()
    for text in code:
        for line in text.replace("\\\n", " ").splitlines():
            if line.startswith("--"):
                options.update(re.findall(r"^--[a-z][\w-]*", line))
            elif re.search(r"(^|/)ironpolis(_feed_server)? ", line):
                command = re.split(r"(?:^|/)ironpolis(?:_feed_server)? ", line, 1)[-1]
                options.update(re.findall(r"(?<![\w-])--[a-z][\w-]*", command))
    for option in sorted(options):
        if not re.search(rf"(?<![\w-]){option}(?![\w-])", help_text):
            problems.append(f"{option}: neither ironpolis nor the feed server has such an option")
    for p in problems:
        print(p)
    return 1 if problems else 0


def run_blocks(source, build):
    readme = open(os.path.join(source, "README.md")).read()
    runnable = [text for info, text in blocks(readme) if info[:2] == ["sh", "runnable"]]
    if not runnable:
        return fail("the README marks no block runnable")
    with tempfile.TemporaryDirectory() as view:
        # The repository as the README's reader has it after `make run`, built in BUILD.
        for entry in os.listdir(source):
            if entry not in (".git", "build"):
                os.symlink(os.path.join(source, entry), os.path.join(view, entry))
        os.makedirs(os.path.join(view, "build"))
        os.symlink(build, os.path.join(view, "build", "release"))
        env = dict(os.environ, ALSOFT_DRIVERS="null", XDG_CONFIG_HOME=os.path.join(view, "config"),
                   XDG_DATA_HOME=os.path.join(view, "data"), XDG_STATE_HOME=os.path.join(view, "state"))
        failed = 0
        for text in runnable:
            run = subprocess.run(["bash", "-euo", "pipefail", "-c", text], cwd=view, env=env,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)
            if run.returncode != 0:
                failed += 1
                print(f"this block failed with status {run.returncode}:\n{text}\n{run.stdout}{run.stderr}")
        print(f"{len(runnable) - failed} passed, {failed} failed")
        return 1 if failed else 0


if __name__ == "__main__":
    mode, source, build = sys.argv[1:4]
    sys.exit({"paths": check_paths, "run": run_blocks}[mode](os.path.abspath(source), os.path.abspath(build)))
