"""What the Python tests share: counted checks, Orca's speech, the eight uses."""
