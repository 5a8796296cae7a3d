"""The screen reader tests' Python, run as modules from tests/ (python3 -m
accessibility.screenreader), so that they import the tests' shared helpers
from tests/shared/ (shared.checks, shared.wateruses, shared.orcaspeech)."""
