#!/usr/bin/env python3
"""Holds every #include "..." of the areas' sources to the layering.

usage: check-layers.py SOURCE_DIR LAYERS_FILE STAMP

LAYERS_FILE has one area a line, "AREA: USED-AREA ...", as the top CMakeLists.txt declares
them. An area may include its own headers and those of every area it uses, directly or through
another used area. Each quoted include is resolved as the compiler would find it in the source
tree (beside the including file, then from platform/, then from the top), and the file it names
belongs to the area whose folder holds it. Includes that name no file of the tree (system and
generated headers) are not the check's business. On success STAMP is written; on a breach every
offending line is printed and the script fails, which fails the build.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c')
# Where a quoted include is looked for after the including file's own folder, relative to the
# top of the tree: the platform areas are included as "core/...", the rest from the top.
INCLUDE_ROOTS = ('platform', '.')


def read_layers(path):
    uses = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            area, _, used = line.partition(':')
            uses[area.strip()] = used.split()
    return uses


def allowed_areas(uses):
    """Every area that each area may include: itself and what it uses, transitively."""
    allowed = {}
    for area in uses:
        seen = {area}
        todo = list(uses[area])
        while todo:
            used = todo.pop()
            if used in seen:
                continue
            if used not in uses:
                sys.exit(f'layering: {area} uses {used}, which is no area')
            seen.add(used)
            todo.extend(uses[used])
        allowed[area] = seen
    return allowed


def area_of(relpath, areas):
    """The area whose folder holds relpath (the deepest one), or None outside every area."""
    best = None
    for area in areas:
        if relpath == area or relpath.startswith(area + '/'):
            if best is None or len(area) > len(best):
                best = area
    return best


def resolve(source_dir, including, name):
    """The tree-relative path of the file that a quoted include names, or None."""
    candidates = [os.path.join(os.path.dirname(including), name)]
    candidates += [os.path.join(source_dir, root, name) for root in INCLUDE_ROOTS]
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.relpath(os.path.realpath(candidate), os.path.realpath(source_dir))
    return None


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source_dir, layers_file, stamp = sys.argv[1:]
    uses = read_layers(layers_file)
    allowed = allowed_areas(uses)
    breaches = []
    checked = 0
    for area in sorted(uses):
        for folder, dirs, files in os.walk(os.path.join(source_dir, area)):
            dirs.sort()
            for file in sorted(files):
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, file)
                relpath = os.path.relpath(path, source_dir)
                # A nested area's files are checked as that area's.
                if area_of(relpath, uses) != area:
                    continue
                checked += 1
                with open(path, encoding='utf-8') as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = resolve(source_dir, path, match.group(1))
                        if target is None:
                            continue
                        target_area = area_of(target, uses)
                        if target_area is None or target_area not in allowed[area]:
                            what = target_area or 'outside every area'
                            breaches.append(f'{relpath}:{number}: {area} includes "{match.group(1)}" '
                                            f'of {what}, which {area} may not use')
    if breaches:
        print('\n'.join(breaches), file=sys.stderr)
        print(f'layering: {len(breaches)} include(s) against the layering; the uses of each area '
              'are declared in the top CMakeLists.txt', file=sys.stderr)
        return 1
    with open(stamp, 'w', encoding='utf-8') as f:
        f.write(f'{checked} files\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
