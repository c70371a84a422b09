#!/usr/bin/env python3
"""Writes the program's own icon drawings as small SVG files.

Run from the repository root: python3 scripts/gen-icons.py
Output: src/icons/images/own/<name>.svg (committed; the build only embeds them).
Generic actions come from the public-domain Tango set instead (see
src/icons/images/README.md). Each drawing is made on a 16 x 16 grid (32 x 16 for
the bond types) and scaled to every table size when the program loads it.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "src", "icons", "images", "own")

INK = "#2e3436"
BLUE = "#3465a4"
GREEN = "#4e9a06"
RED = "#cc0000"
ORANGE = "#ce5c00"
PURPLE = "#75507b"
GREY = "#888a85"
CARBON = "#555753"
OXYGEN = "#ef2929"
HYDROGEN = "#eeeeec"


def svg(body, w=16, h=16):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (w, h, w, h, body))


def tile(color):
    return '<rect x="0.5" y="0.5" width="15" height="15" rx="2.5" fill="%s" stroke="%s" stroke-width="1"/>' % (
        color, INK)


def letters(text, color="#ffffff", size=None):
    size = size or (11 if len(text) == 1 else 8 if len(text) == 2 else 6)
    return ('<text x="8" y="%.1f" font-family="DejaVu Sans" font-weight="bold" font-size="%d" '
            'text-anchor="middle" fill="%s">%s</text>' % (8 + size * 0.36, size, color, text))


def ball(cx, cy, r, color):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="0.6"/>' % (cx, cy, r, color, INK)


def stick(x1, y1, x2, y2, color=INK, width=1.4):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
        x1, y1, x2, y2, color, width)


def molecule():
    return stick(4, 11, 8, 6) + stick(8, 6, 12, 10) + ball(4, 11, 2.3, CARBON) + ball(8, 6, 2.3, OXYGEN) + ball(
        12, 10, 1.8, HYDROGEN)


def glyph_tile(text, color):
    return svg(tile(color) + letters(text))


def bond_icon(lines, dashed=False):
    body = ball(5, 8, 3.5, CARBON) + ball(27, 8, 3.5, CARBON)
    for i, offset in enumerate(lines):
        dash = ' stroke-dasharray="2,2"' if dashed or (i == 1 and len(lines) == 2 and dashed is None) else ''
        body += '<line x1="9" y1="%g" x2="23" y2="%g" stroke="%s" stroke-width="1.5"%s/>' % (
            8 + offset, 8 + offset, INK, dash)
    return svg(body, 32, 16)


def group_page(tab_color):
    # A document page with a ball-and-stick drawing; the square tab at the
    # left edge (1, 3, 4, 4) and the mark at the upper right (13, 2, 1, 1) are
    # pure white so that a group can paint its colour there.
    body = '<path d="M3 1 H12 L15 4 V15 H3 Z" fill="#fdfdfb" stroke="%s" stroke-width="1"/>' % INK
    body += stick(6, 12, 9, 8) + stick(9, 8, 12, 11) + ball(6, 12, 1.6, CARBON) + ball(9, 8, 1.6, BLUE) + ball(
        12, 11, 1.3, GREEN)
    body += '<rect x="0" y="2" width="6" height="6" fill="%s"/>' % INK
    body += '<rect x="1" y="3" width="4" height="4" fill="%s"/>' % tab_color
    body += '<rect x="12" y="1" width="3" height="3" fill="%s"/>' % INK
    body += '<rect x="13" y="2" width="1" height="1" fill="%s"/>' % tab_color
    return svg(body)


def ring(cx, cy, r, color=INK):
    import math
    pts = " ".join("%.2f,%.2f" % (cx + r * math.cos(math.pi / 6 + k * math.pi / 3),
                                  cy + r * math.sin(math.pi / 6 + k * math.pi / 3)) for k in range(6))
    return '<polygon points="%s" fill="none" stroke="%s" stroke-width="1.4"/>' % (pts, color)


def arrow(direction):
    if direction == "down":
        return svg('<path d="M3 5 H13 L8 12 Z" fill="%s"/>' % INK)
    return svg('<path d="M5 3 V13 L12 8 Z" fill="%s"/>' % INK)


def gradient_ball(color, size):
    c = size / 2.0
    return svg('<defs><radialGradient id="g" cx="0.35" cy="0.35" r="0.7"><stop offset="0" stop-color="#ffffff"/>'
               '<stop offset="1" stop-color="%s"/></radialGradient></defs>'
               '<circle cx="%g" cy="%g" r="%g" fill="url(#g)"/>' % (color, c, c, c - 0.5), size, size)


def drawings():
    d = {}
    for name in ["editor_a", "editor_c", "editor_f", "editor_i", "editor_l", "editor_m", "editor_o", "editor_p",
                 "editor_r", "editor_z"]:
        d[name] = glyph_tile(name[-1].upper(), BLUE)
    for name in ["select_a", "select_c", "select_n", "select_r"]:
        d[name] = svg('<rect x="1" y="1" width="14" height="14" fill="none" stroke="%s" stroke-dasharray="2,1.5"/>'
                      % INK + letters(name[-1].upper(), BLUE))
    for name, text, color in [("kquick", "K", GREEN), ("kscheme", "KS", GREEN), ("ksetup", "K", ORANGE),
                              ("olxquick", "O", GREEN), ("olxscheme", "OS", GREEN), ("olxsetup", "O", ORANGE),
                              ("ogui", "O", PURPLE), ("appogui", "O", PURPLE), ("scheme", "S", GREEN),
                              ("mmopt", "MM", ORANGE), ("quickopt", "Q", ORANGE), ("mo", "MO", PURPLE),
                              ("zmatrix", "Z", BLUE), ("stdzmat", "Zs", BLUE), ("element", "C", GREY),
                              ("displayformat", "Aa", GREY), ("custom", "Cu", GREY), ("rgroups", "R", GREY),
                              ("biologicals", "AA", GREEN), ("layereditor", "L", PURPLE),
                              ("layerselection", "LS", PURPLE), ("reditor", "Re", BLUE), ("pbc", "P", ORANGE),
                              ("symmetry", "Sy", BLUE), ("addplot", "+P", GREEN), ("saveplot", "SP", BLUE),
                              ("connection", "Cn", BLUE), ("multigeo", "M", BLUE), ("singlegeo", "1", BLUE),
                              ("more", "..", GREY), ("question", "?", BLUE), ("check", "\u2713", GREEN),
                              ("addh", "H", GREEN), ("addvalence", "+", GREEN), ("deleteatom", "\u2212", RED),
                              ("rebond", "B", ORANGE), ("clean", "Cl", GREEN), ("center", "\u2295", GREY),
                              ("addview", "+V", BLUE), ("tileview", "\u25a6", GREY), ("unlock", "U", GREY),
                              ("zoomin", "+", GREY), ("zoomout", "\u2212", GREY)]:
        d[name] = glyph_tile(text, color)
    d["appvx"] = svg('<rect x="0.5" y="0.5" width="15" height="15" rx="3" fill="%s"/>' % BLUE + molecule())
    d["bond"] = svg(molecule())
    d["angle"] = svg(stick(3, 12, 8, 4) + stick(8, 4, 13, 12) + '<path d="M6 7.5 Q8 9 10 7.5" fill="none" stroke="%s"/>'
                     % RED + ball(3, 12, 1.8, CARBON) + ball(8, 4, 1.8, CARBON) + ball(13, 12, 1.8, CARBON))
    d["dihedral"] = svg(stick(2, 4, 6, 10) + stick(6, 10, 11, 6) + stick(11, 6, 14, 13) + ball(2, 4, 1.6, CARBON)
                        + ball(6, 10, 1.6, CARBON) + ball(11, 6, 1.6, CARBON) + ball(14, 13, 1.6, CARBON))
    d["angletwist"] = svg(stick(3, 12, 8, 4) + stick(8, 4, 13, 12)
                          + '<path d="M4 3 A6 6 0 0 1 12 3" fill="none" stroke="%s" stroke-width="1.2"/>' % RED)
    d["rings"] = svg(ring(8, 8, 6))
    d["singlebond"] = bond_icon([0])
    d["doublebond"] = bond_icon([-2, 2], False)
    d["triplebond"] = bond_icon([-3, 0, 3], False)
    d["aromaticbond"] = bond_icon([-2, 2], None)
    d["weaksinglebond"] = bond_icon([0], True)
    d["stickpinon"] = svg(stick(8, 8, 8, 15) + ball(8, 5, 4, RED))
    d["stickpinoff"] = svg(stick(8, 8, 15, 8) + ball(5, 8, 4, GREY))
    d["arrowdown"] = arrow("down")
    d["arrowright"] = arrow("right")
    d["molgroup"] = group_page("#ffffff")
    d["molgroup_g"] = group_page("#ffffff").replace('fill="#fdfdfb"', 'fill="#d3d7cf"')
    # A mono mark for menus: a dark cross on a pure white disc, whose white
    # the disabled form shows in the disabled foreground colour.
    d["x_m"] = svg('<rect x="1" y="1" width="14" height="14" fill="#ffffff" stroke="%s" stroke-width="1"/>' % INK
                   + stick(5, 5, 11, 11, INK, 1.5) + stick(11, 5, 5, 11, INK, 1.5))
    d["ball-aqua"] = gradient_ball("#06989a", 10)
    d["ball-gray"] = gradient_ball(GREY, 10)
    d["marlune"] = svg('<circle cx="16" cy="16" r="14" fill="#204a87"/><circle cx="21" cy="12" r="11" fill="#729fcf"/>',
                       32, 32)
    d["marlunetile"] = svg('<rect width="78" height="61" fill="#204a87"/>'
                           '<circle cx="39" cy="30" r="20" fill="#729fcf"/>', 78, 61)
    d["vxsplash5"] = svg('<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3465a4"/>'
                         '<stop offset="1" stop-color="#204a87"/></linearGradient></defs>'
                         '<rect width="360" height="246" rx="12" fill="url(#s)"/>'
                         '<g transform="translate(40,60) scale(6)">' + molecule() + '</g>'
                         '<text x="200" y="140" font-family="DejaVu Sans" font-weight="bold" font-size="40" '
                         'text-anchor="middle" fill="#ffffff">Velorix</text>', 360, 246)
    return d


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in sorted(drawings().items()):
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
