"""Uses the site with Orca as a blind pupil does, by keys alone, and checks
what Orca speaks, read from its debug log: the page and the button that has
the keyboard; Tab to a mark, by its name; Space, its notice; Enter, the new
total; Shift+Tab to the car, Enter, its notice and the tank's; Space on
Reiniciar, the empty total; each notice and each total said once.

With a number of rounds, the car's notice and the tank's after it that many
times more, the tank's text counted (a benchmark's, bench/orca_tank.sh).

Usage, from tests/: python3 -m web.orca_page ORCA-DEBUG-LOG ENGINE [ROUNDS]
(with Orca and the page shown)"""

import sys
import time

from shared.checks import check, finish
from shared.orcaspeech import Orca, heard, said_once
from shared.wateruses import BY_MARK, TANK

HEADING = "Total de Agua que llevamos gastado:"
CLEANING_NAME = BY_MARK["LH"]["name"]
CLEANING = BY_MARK["LH"]["notice"]
CAR = BY_MARK["A"]["notice"]
MISSED_WINDOW = 3  # the exit code that asks for the session once more


def times_total(said, litres):
    """How many times Orca said the total, heading and all, in one utterance
    or in two one after the other."""
    return " ".join(said).count(HEADING + " " + litres)


def and_a_moment(orca, said):
    """What Orca said, and what it says in a moment more: a second saying
    of the same is heard too."""
    time.sleep(1.5)
    more = orca.utterances()[orca.heard:]
    orca.heard += len(more)
    return said + more


def open_notice(orca, keys, text):
    """Presses the keys that open a notice and takes what Orca says of it,
    up to its text (said with its button), and a moment more."""
    return and_a_moment(orca, orca.after(keys, text, 15))


def closed_with_total(orca, keys, litres, what):
    """Presses the keys that close a notice, listens for the new total, and
    a moment more, so that a second saying of it is heard too."""
    said = and_a_moment(orca, orca.after(keys, litres, 15))
    times = times_total(said, litres)
    check(what + ", and Orca says the new total once: " + HEADING + " " + litres, times == 1,
          "%d times: %r" % (times, said))
    return said


def main(log, engine):
    print("Orca reads the page in " + engine)
    orca = Orca(log)
    said = orca.listen("Reiniciar", 60)
    print("On start Orca says: " + " / ".join(said))
    if not heard(said, " frame."):
        # Orca took no note of the browser's window coming up (seen once on
        # a busy machine): nothing can be said of the page's title, nor of
        # what the pupil hears first. The caller starts the session again.
        print("Orca missed the browser's window coming up: what it said of the page cannot be judged")
        sys.exit(MISSED_WINDOW)
    check("Orca says the page's title, Tervalo Quiroval", heard(said, "Tervalo Quiroval"), repr(said))
    check("and the button that has the keyboard, Reiniciar", heard(said[-1:], "Reiniciar"), repr(said))

    tab = orca.after(["Tab"], CLEANING_NAME)
    check("Tab reaches the first mark and Orca says its name: " + CLEANING_NAME, heard(tab, CLEANING_NAME), repr(tab))
    use = open_notice(orca, ["space"], CLEANING)
    said_once("Space on the mark opens its notice", use, CLEANING)
    closed = closed_with_total(orca, ["Return"], "25", "Enter closes it")
    print("A mark by the keyboard, as Orca says it: " + " / ".join(tab + use + closed))

    # Shift+Tab from Reiniciar to the car, Enter twice with 375 then 725 L:
    # the car's notice, then the tank's.
    back = orca.after(["shift", "Tab"], "Auto")
    check("Shift+Tab from Reiniciar reaches the car's mark", heard(back, "Auto"), repr(back))
    use = open_notice(orca, ["Return"], CAR)
    said_once("Enter on it opens its notice", use, CAR)
    closed = closed_with_total(orca, ["Return"], "375", "Enter closes it")
    back = orca.after(["shift", "Tab"], "Auto")
    use = open_notice(orca, ["Return"], CAR)
    tank = open_notice(orca, ["Return"], TANK)
    said_once("at 725 L, closing the car's notice opens the tank's", tank, TANK)
    closed = closed_with_total(orca, ["Return"], "725", "and Enter closes that")
    print("The tank emptied, as Orca says it: " + " / ".join(back + use + tank + closed))

    reset = and_a_moment(orca, orca.after(["space"], "nada todavía", 15))
    times = " ".join(reset).count(HEADING + " nada todavía")
    check("Space on Reiniciar, and Orca says the empty total once: " + HEADING + " nada todavía", times == 1,
          "%d times: %r" % (times, reset))


def tank_again(orca, rounds):
    """The car's notice and the tank's after it, that many times more: how
    often Orca says the tank's text once."""
    # The total was emptied: once to 350 L first.
    orca.after(["shift", "Tab"], "Auto")
    open_notice(orca, ["Return"], CAR)
    orca.after(["Return"], "Reiniciar", 15)
    once = 0
    for _ in range(rounds):
        orca.after(["shift", "Tab"], "Auto")
        open_notice(orca, ["Return"], CAR)
        tank = open_notice(orca, ["Return"], TANK)
        once += sum(TANK in t for t in tank) == 1
        orca.after(["Return"], "Reiniciar", 15)
    check("the tank's notice said once in %d of %d rounds more" % (once, rounds), once == rounds)


main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "chromium")
if len(sys.argv) > 3:
    tank_again(Orca(sys.argv[1]), int(sys.argv[3]))
finish()
