#!/usr/bin/env python3
"""Draws every committed content picture again into a temporary folder and compares the files
with the committed ones byte for byte: the level pictures, the game screen's sprites and the
splash logos, each made by its script under content/ with the drawing kit of
content/drawing.py. The three scripts run side by side (about half a minute in all).

Usage: python3 scripts/check_drawings.py
Exits 1 and names the files that differ, are missing or are new; 0 when every file matches.
"""

import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, 'content')
SCRIPTS = [
    ('LevelPictures', 'make_pictures.py'),
    ('resources/game_screen', 'make_sprites.py'),
    ('resources/splash', 'make_logos.py'),
]


def pngs(folder):
    return sorted(name for name in os.listdir(folder) if name.endswith('.png'))


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def main():
    problems = []
    with tempfile.TemporaryDirectory(prefix='morvassel-drawings-') as scratch:
        runs = []
        for folder, script in SCRIPTS:
            out = os.path.join(scratch, folder)
            os.makedirs(out)
            command = [sys.executable, os.path.join(CONTENT, folder, script), '--out', out]
            runs.append((folder, script, out,
                         subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.PIPE, text=True)))
        for folder, script, out, run in runs:
            _, errors = run.communicate()
            if run.returncode != 0:
                problems.append(f'{folder}/{script} failed:\n{errors}')
                continue
            committed = pngs(os.path.join(CONTENT, folder))
            drawn = pngs(out)
            for name in sorted(set(committed) | set(drawn)):
                if name not in drawn:
                    problems.append(f'{folder}/{name}: committed but not drawn by {script}')
                elif name not in committed:
                    problems.append(f'{folder}/{name}: drawn by {script} but not committed')
                elif read(os.path.join(CONTENT, folder, name)) != read(os.path.join(out, name)):
                    problems.append(f'{folder}/{name}: differs from what {script} draws')
            print(f'{folder}: {len(drawn)} files drawn')
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    print('every committed picture comes out byte for byte the same')
    return 0


if __name__ == '__main__':
    sys.exit(main())
