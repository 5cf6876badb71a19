from paperlib import Canvas
def _stub():
    c = Canvas(960, 640, seed=1)
    return c.svg(grain=0, background="#171822")
ENDINGS = [(n, _stub) for n in ["letter_home", "alone_return", "bought_freedom", "ransom_freedom", "roster_newcomer", "hungry_paper", "after_lights_out", "become_colleague", "stop_waiting", "paper_dream"]]
