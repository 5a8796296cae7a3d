"""The eight uses as every test knows them (wateruses.json, beside this
file), for the Python tests: each use as a dict (mark, control, name, litres, notice, x,
y), by its letters too, the tank's notice, the legend's order, and the
middle of Reiniciar in the window's own pixels."""

import json
import pathlib

_TABLE = json.loads((pathlib.Path(__file__).resolve().parent / "wateruses.json").read_text(encoding="utf-8"))
USES = _TABLE["uses"]
BY_MARK = {use["mark"]: use for use in USES}
TANK = _TABLE["tank"]
LEGEND = _TABLE["legend"]
RESET = (_TABLE["reset"]["x"], _TABLE["reset"]["y"])
