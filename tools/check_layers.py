#!/usr/bin/env python3
"""Checks that the folders are layers: every library's sources include only
headers of the libraries it depends on (directly or through them), and the
dependencies CMake is told form no cycle.

    tools/check_layers.py [SOURCE_ROOT]

The folders are those the top CMakeLists.txt reaches by add_subdirectory(),
but tests/ and bench/, which link the libraries from outside. A library is
declared by zidirid_library(NAME [DEPS ...] [FOLDERS sub...] ...) and owns
its folder and those subfolders; its dependencies are the zd_ names of its
DEPS and of every target_link_libraries(NAME ...) in the folders. An
include "a/b/C.h" (or <a/b/C.h>) belongs to the library owning the longest
folder that begins it ("repository/tcl/X.h" to repository/tcl, not
repository), whether the header is in the tree or generated into the build
tree; a reached folder that no library owns (program/) may be included by
none.

Include paths start at the root, so an include may not name a header of
another folder relative to the including file ("../../context/X.h", or
"tcl/T.h" from high/ for high/tcl/T.h): such a path escapes the test above,
since it begins with no folder. A quoted include is read first beside the
file, so one that names a file there of another folder counts as relative
too; a header beside the file ("Local.h", "./Local.h") is its own folder's.

zidirid_record_stubs() is not a dependency: it compiles into a higher library
(content) the bodies of proxy members that a lower one (repository) declares,
for the records only the higher one defines; content writes the plain
members that use them (ItemFinder_proxy::renameRefs) beside them. None of
them is virtual (the generator refuses a stub that carries records in a
virtual slot), so no vtable and no code below names them, and the lower one
includes nothing of the higher. Generated sources are not read.

Prints one line per offence and exits 1 when there is one, else 0 (2 when
SOURCE_ROOT holds no CMakeLists.txt).
"""
import os
import re
import sys

CALL = re.compile(r"\b(zidirid_library|target_link_libraries|add_subdirectory)\s*\(([^)]*)\)")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
KEYWORDS = {"DEPS", "INCLUDES", "EXCLUDE", "FOLDERS"}
LINK_SCOPES = {"PUBLIC", "PRIVATE", "INTERFACE"}
OUTSIDE = ("tests", "bench")
SOURCES = (".cpp", ".c", ".h")


def calls(path):
    """The (command, words) of the calls in a CMakeLists.txt, comments left out."""
    with open(path, encoding="utf-8") as stream:
        text = "\n".join(re.sub(r"#.*", "", line) for line in stream)
    return [(command, words.split()) for command, words in CALL.findall(text)]


def keyword_args(words):
    """{keyword: [words]} of a zidirid_library call's words after its name."""
    args, current = {}, None
    for word in words:
        if word in KEYWORDS:
            current = args.setdefault(word, [])
        elif current is not None:
            current.append(word)
    return args


def read_tree(root):
    """The reached folders, {library: [folders]}, {library: set of deps}."""
    reached, owned, deps = [], {}, {}
    pending = ["."]
    while pending:
        folder = pending.pop(0)
        cmake = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.isfile(cmake):
            continue
        reached.append(folder)
        for command, words in calls(cmake):
            if command == "add_subdirectory" and words:
                sub = os.path.normpath(os.path.join(folder, words[0]))
                if sub.split(os.sep)[0] not in OUTSIDE:
                    pending.append(sub)
            elif command == "zidirid_library" and words:
                name, args = words[0], keyword_args(words[1:])
                owned[name] = [folder] + [os.path.normpath(os.path.join(folder, f))
                                          for f in args.get("FOLDERS", [])]
                deps.setdefault(name, set()).update(
                    w for w in args.get("DEPS", []) if w.startswith("zd_"))
            elif command == "target_link_libraries" and words:
                deps.setdefault(words[0], set()).update(
                    w for w in words[1:] if w.startswith("zd_") and w not in LINK_SCOPES)
    return reached, owned, deps


def closure(name, deps):
    seen, stack = set(), [name]
    while stack:
        for dep in deps.get(stack.pop(), ()):
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


def cycles(names, deps):
    """Each cycle once, as the list of its libraries from its least name."""
    found, state = set(), {}

    def visit(name, path):
        state[name] = "open"
        path.append(name)
        for dep in sorted(deps.get(name, ())):
            if state.get(dep) == "open":
                cycle = path[path.index(dep):]
                start = cycle.index(min(cycle))
                found.add(tuple(cycle[start:] + cycle[:start]))
            elif dep not in state and dep in names:
                visit(dep, path)
        path.pop()
        state[name] = "done"

    for name in sorted(names):
        if name not in state:
            visit(name, [])
    return sorted(found)


def owner_of(include, folder_owner):
    """The owner of the longest folder that begins the include, or None."""
    best = None
    for folder in folder_owner:
        if folder != "." and include.startswith(folder + "/") and (
                best is None or len(folder) > len(best)):
            best = folder
    return (best, folder_owner[best]) if best is not None else (None, None)


def relative_target(root, folder, include, quoted):
    """The root path a relative include of another folder stands for, or None."""
    parts = include.split("/")
    if ".." not in parts and not (quoted and len(parts) > 1 and
                                  os.path.isfile(os.path.join(root, folder, include))):
        return None
    target = os.path.normpath(os.path.join(folder, include))
    return None if os.path.dirname(target) == os.path.normpath(folder) else target


def offences(root):
    reached, owned, deps = read_tree(root)
    lines = []
    for name in sorted(owned):
        for dep in sorted(deps.get(name, ())):
            if dep not in owned:
                lines.append(f"{name}: depends on {dep}, which no folder declares")
    for cycle in cycles(set(owned), deps):
        lines.append("cycle: " + " -> ".join(cycle + (cycle[0],)))
    # A reached folder without a library owns its headers as nobody's.
    folder_owner = {folder: None for folder in reached}
    for name, folders in owned.items():
        for folder in folders:
            folder_owner[folder] = name
    for name in sorted(owned):
        allowed = closure(name, deps) | {name}
        for folder in owned[name]:
            directory = os.path.join(root, folder)
            if not os.path.isdir(directory):
                lines.append(f"{name}: its folder {folder} is missing")
                continue
            for file in sorted(os.listdir(directory)):
                if not file.endswith(SOURCES):
                    continue
                path = os.path.join(directory, file)
                shown = os.path.normpath(os.path.join(folder, file))
                with open(path, encoding="utf-8", errors="replace") as stream:
                    for number, line in enumerate(stream, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        include = match.group(1) or match.group(2)
                        relative = relative_target(root, os.path.dirname(shown), include,
                                                   match.group(1) is not None)
                        if relative is not None:
                            lines.append(f"{shown}:{number}: includes {include} by a path relative "
                                         f"to its folder, not as {relative} from the root")
                            continue
                        top, target = owner_of(include, folder_owner)
                        if top is None:
                            continue
                        if target is None:
                            lines.append(f"{shown}:{number}: includes {include} of {top}/, "
                                         f"which no library is")
                        elif target not in allowed:
                            lines.append(f"{shown}:{number}: includes {include} of {target}, "
                                         f"which {name} does not depend on")
    return lines


def main(argv):
    if len(argv) > 2:
        print("usage: check_layers.py [SOURCE_ROOT]", file=sys.stderr)
        return 2
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    if not os.path.isfile(os.path.join(root, "CMakeLists.txt")):
        print(f"check_layers.py: no CMakeLists.txt in {root}", file=sys.stderr)
        return 2
    found = offences(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
