"""The one writer of scene files: compact JSON a reviewer can read in a diff.

A value that fits on its line is written on it (a vector, a small component, a short object).
A larger one opens and is indented by two spaces: when its members are all plain (numbers,
texts, vectors) they fill the lines as words do, each whole on one line; otherwise each member
gets its own line. Numbers are rounded to six decimals, finer than the game's 32-bit floats
show, so 1.6624999999999999 reads as 1.6625.
"""
import json
import math
import pathlib

WIDTH = 110
SCENES = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes"


def _clean(value):
    if isinstance(value, dict):
        return {k: _clean(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [_clean(v) for v in value]
    if isinstance(value, float):
        # Integer fields reject 2.0, so a float stays a float and an int stays an int.
        if not math.isfinite(value):
            raise ValueError(f"a scene number must be finite, not {value}")
        return round(value, 6)
    return value


def _flat(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _plain(value):
    if isinstance(value, list):
        return all(not isinstance(v, (dict, list)) for v in value)
    return not isinstance(value, dict)


def _fill(words, pad, out):
    """Puts the comma-separated `words` on as few lines as fit."""
    line = ""
    for n, word in enumerate(words):
        word += "," if n + 1 < len(words) else ""
        if line and len(pad) + len(line) + 1 + len(word) > WIDTH:
            out.append(pad + line)
            line = ""
        line = f"{line} {word}" if line else word
    out.append(pad + line)


def _write(value, indent, lead, out):
    """Appends `value` to `out`; `lead` is the text before it on its first line (a key or nothing)."""
    pad = " " * indent
    flat = _flat(value)
    if not isinstance(value, (dict, list)) or not value or len(pad) + len(lead) + len(flat) + 1 <= WIDTH:
        out.append(pad + lead + flat)
        return
    opening, closing = ("{", "}") if isinstance(value, dict) else ("[", "]")
    out.append(pad + lead + opening)
    items = list(value.items()) if isinstance(value, dict) else [(None, v) for v in value]
    if all(_plain(item) for _, item in items):
        _fill([("" if key is None else _flat(key) + ": ") + _flat(item) for key, item in items], pad + "  ", out)
        out.append(pad + closing)
        return
    for n, (key, item) in enumerate(items):
        _write(item, indent + 2, "" if key is None else _flat(key) + ": ", out)
        if n + 1 < len(items):
            out[-1] += ","
    out.append(pad + closing)


def dumps(scene):
    """The scene as the text of its file, ending with a newline."""
    out = []
    _write(_clean(scene), 0, "", out)
    return "\n".join(out) + "\n"


def path_of(name):
    return SCENES / f"{name}.json"


def write_scene(name, scene):
    path_of(name).write_text(dumps(scene), encoding="utf-8")
