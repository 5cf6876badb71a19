from paperlib import Canvas
def mascot():
    return Canvas(512, 512).svg(grain=0, background="#ffffff")
def app_icon():
    return Canvas(256, 256).svg(grain=0, background="#ffffff")
