#!/usr/bin/env python3
"""The level schema against the game's own files and its reader's refusals.

Every level the game ships, and the worked example of docs/LEVELS.md, must pass the schema;
every broken file of tests/content/levels/broken_levels.json that the reader refuses, the
schema must refuse too, except the cases marked readerOnly (checks a schema cannot make),
which it must pass, so that list stays exact.

Usage: level_schema_test.py SOURCE_DIR
"""

import copy
import json
import math
import pathlib
import sys

import jsonschema


class NotJson(ValueError):
    pass


def strict_loads(text):
    """JSON as the game's reader takes it: no NaN or Infinity, no number beyond a double."""

    def refuse_constant(name):
        raise NotJson(f"{name} is not JSON")

    def finite_float(digits):
        value = float(digits)
        if not math.isfinite(value):
            raise NotJson(f"number overflow parsing '{digits}'")
        return value

    return json.loads(text, parse_constant=refuse_constant, parse_float=finite_float)


def pointer_parts(pointer):
    if pointer == "":
        return []
    return [p.replace("~1", "/").replace("~0", "~") for p in pointer[1:].split("/")]


def set_at(doc, pointer, value):
    parts = pointer_parts(pointer)
    if not parts:
        return copy.deepcopy(value)
    node = doc
    for part in parts[:-1]:
        node = node[int(part)] if isinstance(node, list) else node.setdefault(part, {})
    last = parts[-1]
    if isinstance(node, list):
        index = int(last)
        if index == len(node):
            node.append(copy.deepcopy(value))
        else:
            node[index] = copy.deepcopy(value)
    else:
        node[last] = copy.deepcopy(value)
    return doc


def remove_at(doc, pointer):
    parts = pointer_parts(pointer)
    node = doc
    for part in parts[:-1]:
        node = node[int(part)] if isinstance(node, list) else node[part]
    del node[int(parts[-1]) if isinstance(node, list) else parts[-1]]


def case_text(base, case):
    """The broken file of one case, as text."""
    if "text" in case:
        return case["text"]
    if "replace" in case:
        old, new = case["replace"]
        compact = json.dumps(base, separators=(",", ":"))
        if compact.count(old) != 1:
            raise AssertionError(f"{case['what']}: '{old}' is not once in the base")
        return compact.replace(old, new)
    doc = copy.deepcopy(base)
    for pointer in sorted(case.get("set", {})):
        doc = set_at(doc, pointer, case["set"][pointer])
    for pointer in case.get("remove", []):
        remove_at(doc, pointer)
    return json.dumps(doc)


def refusal(validator, text):
    """Why the schema (or JSON itself) refuses the text, or None when it passes."""
    try:
        doc = strict_loads(text)
    except ValueError as e:
        return f"not JSON: {e}"
    error = jsonschema.exceptions.best_match(validator.iter_errors(doc))
    return None if error is None else f"{'/'.join(map(str, error.absolute_path))}: {error.message}"


def main():
    root = pathlib.Path(sys.argv[1])
    schema = json.loads((root / "content/levels/level.schema.json").read_text())
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    faults = []

    shipped = sorted(p for p in (root / "content/levels").glob("*.json")
                     if p.name != "level.schema.json")
    if len(shipped) < 11:
        faults.append(f"expected the ten levels and the town, found {[p.name for p in shipped]}")
    for path in shipped + [root / "docs/examples/level-example.json"]:
        why = refusal(validator, path.read_text())
        if why:
            faults.append(f"{path.relative_to(root)} is refused: {why}")

    table = json.loads((root / "tests/content/levels/broken_levels.json").read_text())
    for case in table["cases"]:
        why = refusal(validator, case_text(table["base"], case))
        if "readerOnly" in case and why:
            faults.append(f"'{case['what']}' is marked readerOnly, yet the schema refuses it "
                          f"({why}): drop the mark")
        elif "readerOnly" not in case and not why:
            faults.append(f"'{case['what']}': the reader refuses it, the schema lets it pass")
    why = refusal(validator, json.dumps(table["base"]))
    if why:
        faults.append(f"the table's base level is refused: {why}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
