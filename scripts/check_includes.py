#!/usr/bin/env python3
"""Checks that the layers include only what they may (see platform/README.md).

    python3 scripts/check_includes.py [--root DIR]

  - platform/ never includes the game or the app: the engine knows neither;
  - game/ never includes a backend (platform/desktop, platform/web,
    platform/headless), the GL renderer (platform/render/gl), the OpenAL
    backend (platform/audio/openal), nor GL, EGL, GLFW, OpenAL or emscripten
    headers: it reaches the window, the page and the sound only through the
    engine.
Every #include of every C++ file under platform/ and game/ is read, with
quotes or angle brackets, a relative one taken from its file's folder. Prints
each include that breaks a rule (file:line) and exits 1 when there is one.
"""
import argparse
import pathlib
import posixpath
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# (folder, forbidden include prefixes, why)
RULES = [
    ("platform/", ("game/", "app/"), "the engine never includes the game or the app"),
    ("game/", ("platform/desktop/", "platform/web/", "platform/headless/", "platform/render/gl/",
               "platform/audio/openal/"), "the game never includes a backend or the GL or OpenAL code"),
    ("game/", ("GLES2/", "GLES3/", "GL/", "EGL/", "KHR/", "GLFW/", "AL/", "emscripten"),
     "the game never includes GL, window, OpenAL or browser headers"),
]


def includes(path, text):
    """(line number, included path as written, resolved path) of each #include in text."""
    folder = posixpath.dirname(path)
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        written = match.group(2).strip()
        resolved = written
        if match.group(1) == '"' and written.startswith("."):
            resolved = posixpath.normpath(posixpath.join(folder, written))
        yield number, written, resolved


def violations(root):
    """Every include under root that breaks a rule, as 'file:line: ...' lines."""
    found = []
    for top in sorted({folder for folder, _, _ in RULES}):
        base = root / top
        if not base.is_dir():
            continue
        for file in sorted(base.rglob("*")):
            if file.suffix not in SOURCES or not file.is_file():
                continue
            path = file.relative_to(root).as_posix()
            text = file.read_text(encoding="utf-8", errors="replace")
            for number, written, resolved in includes(path, text):
                for folder, forbidden, why in RULES:
                    if path.startswith(folder) and resolved.startswith(forbidden):
                        found.append(f"{path}:{number}: includes {written}: {why}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=ROOT, help="the repository (default: this one)")
    args = parser.parse_args()
    found = violations(args.root)
    for line in found:
        print(line)
    if found:
        print(f"check_includes: {len(found)} include(s) break the layers' rules")
        return 1
    print("check_includes: every include keeps to the layers' rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
