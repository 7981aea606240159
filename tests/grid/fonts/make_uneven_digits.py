#!/usr/bin/python3
# Writes UnevenDigits.ttf beside this script: a tiny TrueType font of the
# project's own, made for the tests, whose digits are not all as wide ("1" is
# half as wide as the other nine), as some proportional fonts set them. The
# grid's column fit measures one text for all texts that differ only in their
# digits when the font sets its digits evenly; with this font it must not.
# The font ships with the tests (installed fonts here all set digits evenly)
# and is under the project's own terms. Needs python3-fonttools (Debian).
import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UPM = 1000
ASCENT, DESCENT = 800, 200


def box_glyph(width):
    # A filled box inside the advance: enough ink for a text to be drawn.
    pen = TTGlyphPen(None)
    if width > 0:
        left, right = 40, width - 40
        pen.moveTo((left, 0))
        pen.lineTo((left, 700))
        pen.lineTo((right, 700))
        pen.lineTo((right, 0))
        pen.closePath()
    return pen.glyph()


advances = {".notdef": 500, "space": 250, "colon": 250}
for d in range(10):
    advances["digit%d" % d] = 300 if d == 1 else 600
cmap = {0x20: "space", 0x3A: "colon"}
for d in range(10):
    cmap[0x30 + d] = "digit%d" % d
order = [".notdef", "space", "colon"] + ["digit%d" % d for d in range(10)]

fb = FontBuilder(UPM, isTTF=True)
fb.setupGlyphOrder(order)
fb.setupCharacterMap(cmap)
fb.setupGlyf({name: box_glyph(0 if name == "space" else advances[name]) for name in order})
fb.setupHorizontalMetrics({name: (advances[name], 40) for name in order})
fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
fb.setupNameTable({
    "familyName": "MORVEX Test Uneven Digits",
    "styleName": "Regular",
    "copyright": "Made for the MORVEX data logger manager's tests; under the project's own terms.",
})
fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, usWinAscent=ASCENT, usWinDescent=DESCENT)
fb.setupPost()
fb.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "UnevenDigits.ttf"))
