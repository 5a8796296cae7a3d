"""The web leg's Python tests, run as modules from tests/ (python3 -m
web.webkit), so that they import the tests' shared helpers from
tests/shared/ (shared.checks, shared.wateruses, shared.orcaspeech)."""
