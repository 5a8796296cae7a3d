"""The eight uses as every test knows them (tests/wateruses.json), for the
Python tests: each use as a dict (mark, control, name, litres, notice, x,
y), by its letters too, the tank's notice, and the legend's order."""

import json
import pathlib

_TABLE = json.loads((pathlib.Path(__file__).resolve().parent.parent / "wateruses.json").read_text(encoding="utf-8"))
USES = _TABLE["uses"]
BY_MARK = {use["mark"]: use for use in USES}
TANK = _TABLE["tank"]
LEGEND = _TABLE["legend"]
