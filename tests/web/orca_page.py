"""Uses the site in Chromium with Orca as a blind pupil does, by keys
alone, and checks what Orca speaks, read from its debug log: the page and
the button that has the keyboard; Tab to a mark, by its name; Space, its
notice; Enter, the new total; Shift+Tab to the car, Enter, its notice and
the tank's, each read once.

Usage: orca_page.py ORCA-DEBUG-LOG  (with Orca and the page shown)"""

import sys

from checks import check, finish
from orca import Orca, heard, open_notice, said_once

HEADING = "Total de Agua que llevamos gastado:"
CLEANING_NAME = "Limpieza de las habitaciones"
CLEANING = "Limpieza de la casa se gasta al menos 25 L/d aprox."
CAR = "El gasto de agua para un lavado de auto es de unos 350 L aprox"
TANK = "Tanque Vacio: ya se consumieron los 650 L de Agua Potable disponible"


def total(said, litres):
    """Whether Orca said the total, heading and all: the live region's two
    texts one after the other, or Reiniciar's description."""
    return HEADING + " " + litres in " ".join(said)


def main(log):
    orca = Orca(log)
    said = orca.listen("Reiniciar", 60)
    print("On start Orca says: " + " / ".join(said))
    check("Orca says the page's title, Tervalo Quiroval", heard(said, "Tervalo Quiroval"), repr(said))
    check("and the button that has the keyboard, Reiniciar", heard(said[-1:], "Reiniciar"), repr(said))

    tab = orca.after(["Tab"], CLEANING_NAME)
    check("Tab reaches the first mark and Orca says its name: " + CLEANING_NAME, heard(tab, CLEANING_NAME), repr(tab))
    use = open_notice(orca, ["space"])
    said_once("Space on the mark opens its notice", use, CLEANING)
    closed = orca.after(["Return"], "25")
    check("Enter closes it and Orca says the new total: " + HEADING + " 25", total(closed, "25"),
          repr(closed))
    print("A mark by the keyboard, as Orca says it: " + " / ".join(tab + use + closed))

    # Shift+Tab from Reiniciar to the car, Enter twice with 375 then 725 L:
    # the car's notice, then the tank's.
    back = orca.after(["shift", "Tab"], "Auto")
    check("Shift+Tab from Reiniciar reaches the car's mark", heard(back, "Auto"), repr(back))
    use = open_notice(orca, ["Return"])
    said_once("Enter on it opens its notice", use, CAR)
    closed = orca.after(["Return"], "375")
    check("Enter closes it, and Orca says the total: " + HEADING + " 375", total(closed, "375"),
          repr(closed))
    back = orca.after(["shift", "Tab"], "Auto")
    use = open_notice(orca, ["Return"])
    tank = open_notice(orca, ["Return"])
    said_once("at 725 L, closing the car's notice opens the tank's", tank, TANK)
    closed = orca.after(["Return"], "725")
    check("and after Enter Orca says the total: " + HEADING + " 725", total(closed, "725"), repr(closed))
    print("The tank emptied, as Orca says it: " + " / ".join(back + use + tank + closed))


main(sys.argv[1])
finish()
