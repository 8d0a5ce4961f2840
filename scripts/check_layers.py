#!/usr/bin/env python3
"""Checks the layering of src/: a module may use only its own layer and the
layers before it, both in its #include lines and in its CMake dependencies,
and a dependency is PUBLIC only when one of the module's headers needs it.

Exits non-zero and prints one line per violation."""

import pathlib
import re
import sys

LAYERS = ["platform", "foundation", "online", "monetization", "game", "game_screen", "shell", "app"]
ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Aggregate targets that stand for several module libraries.
AGGREGATES = {
    "platform": ["platform_core", "platform_task", "platform_rx", "platform_di"],
}


def layer_index(name):
    return LAYERS.index(name) if name in LAYERS else None


def module_of_target(target):
    """'game_screen_widgets' -> ('game_screen', 'widgets'); None for outside targets."""
    for layer in sorted(LAYERS, key=len, reverse=True):
        if target == layer:
            return (layer, None)
        if target.startswith(layer + "_"):
            return (layer, target[len(layer) + 1:])
    return None


def check_includes(errors):
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".hpp", ".cpp", ".h"):
            continue
        rel = path.relative_to(SRC).parts
        own = layer_index(rel[0])
        if own is None:
            continue
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            first = included.split("/")[0]
            other = layer_index(first)
            if other is not None and other > own:
                errors.append(f"{path.relative_to(ROOT)}: includes {included}, a later layer")


def parse_libraries():
    """Every morv_library call of src/CMakeLists.txt: name -> (dir, public, private)."""
    text = (SRC / "CMakeLists.txt").read_text(encoding="utf-8")
    text = re.sub(r"#[^\n]*", "", text)
    libraries = {}
    for match in re.finditer(r"morv_library\(([^)]*)\)", text):
        words = match.group(1).split()
        name, rest = words[0], words[1:]
        folder, public, private, mode = None, [], [], None
        for word in rest:
            if word in ("DIR", "DEPS", "PRIVATE_DEPS"):
                mode = word
            elif mode == "DIR":
                folder = word
            elif mode == "DEPS":
                public.append(word)
            elif mode == "PRIVATE_DEPS":
                private.append(word)
        libraries[name] = (folder, public, private)
    return libraries


def headers_include(folder, dep_folder):
    for header in (SRC / folder).rglob("*.hpp"):
        for included in INCLUDE.findall(header.read_text(encoding="utf-8")):
            if included.startswith(dep_folder + "/"):
                return True
    return False


def check_cmake(errors):
    libraries = parse_libraries()
    for name, (folder, public, private) in libraries.items():
        own = module_of_target(name)
        if own is None or folder is None:
            continue
        for dep in public + private:
            for target in AGGREGATES.get(dep, [dep]):
                other = module_of_target(target)
                if other is None:
                    continue
                if LAYERS.index(other[0]) > LAYERS.index(own[0]):
                    errors.append(f"src/CMakeLists.txt: {name} depends on {target}, a later layer")
        for dep in public:
            targets = [t for t in AGGREGATES.get(dep, [dep]) if t in libraries]
            if not targets:
                continue
            if not any(headers_include(folder, libraries[t][0]) for t in targets):
                errors.append(
                    f"src/CMakeLists.txt: {name} exposes {dep} though none of its headers "
                    "include it: make it a PRIVATE_DEPS entry")


def main():
    errors = []
    check_includes(errors)
    check_cmake(errors)
    for line in errors:
        print(line)
    if errors:
        print(f"check_layers: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
