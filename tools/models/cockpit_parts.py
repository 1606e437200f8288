# The bars, the rider's hands on them and the clocks: what the rider's-eye view looks at.

import math

from bike_parts import ALLOY, BLACK, CHROME, DIAL, LEATHER_BLACK, MIRROR, NEEDLE, RUBBER, SCREEN
from shapes import Vector, along, rot

# The dial leans back towards the rider by this much; the game's needle turns in the same plane.
DIAL_TILT = 21.0


def grip_points(b):
    """Where the left and right hands hold the bars, in the bike's space."""
    s = b.s
    hw = b.half_bar
    if s['bars'] == 'clipons':
        return [b.bar + Vector((side * hw, -0.06, -0.06)) for side in (-1, 1)]
    if s['bars'] == 'pullback':
        return [b.bar + Vector((side * hw, 0.04, -0.22)) for side in (-1, 1)]
    if s['bars'] == 'wide':
        return [b.bar + Vector((side * hw, 0.03, -0.04)) for side in (-1, 1)]
    return [b.bar + Vector((side * hw, 0.0, -0.05)) for side in (-1, 1)]


def handlebar(b, part):
    s = b.s
    left, right = grip_points(b)
    centre = b.bar
    if s['bars'] == 'clipons':
        for g in (left, right):
            side = 1 if g.x > 0 else -1
            clamp = Vector((side * 0.09, centre.y - 0.03, centre.z))
            part.lathe(ALLOY, [(-0.03, 0), (-0.03, 0.03), (0.03, 0.03), (0.03, 0)], clamp, rot(z=90), segments=10)
            part.tube(ALLOY, clamp, g - Vector((side * 0.06, 0, 0)), 0.013, segments=8)
    else:
        bend = s['bars'] == 'pullback'
        pts = [left + Vector((0.06, 0, 0)), left + Vector((0.16, 0.02 if not bend else 0.12, 0.04 if not bend else 0.14)),
               Vector((0.0, centre.y + (0.12 if bend else 0.02), centre.z)),
               right + Vector((-0.16, 0.02 if not bend else 0.12, 0.04 if not bend else 0.14)), right - Vector((0.06, 0, 0))]
        if not bend:
            pts = [pts[0], pts[1], pts[3], pts[4]]
        for a, c in zip(pts, pts[1:]):
            part.tube(CHROME if s.get('chrome_bars') else BLACK, a, c, 0.012, segments=8)
        part.box(ALLOY, (0.12, 0.04, 0.06), centre + Vector((0, -0.02, 0)), bevel=0.01)
        if s['bars'] == 'wide':
            part.tube(BLACK, pts[1] + Vector((0.02, 0.04, 0)), pts[2] + Vector((-0.02, 0.04, 0)), 0.01, segments=6)
        # Mirrors on stalks.
        if s.get('bar_mirrors', True):
            for g in (left, right):
                side = 1 if g.x > 0 else -1
                base = g - Vector((side * 0.1, 0, 0))
                top = base + Vector((side * 0.1, 0.2, 0.04))
                part.tube(BLACK, base, top, 0.006, segments=6)
                part.ellipsoid(BLACK, (0.045, 0.032, 0.013), top + Vector((side * 0.03, 0.02, 0)), segments=12, rings=6)
                part.ellipsoid(MIRROR, (0.04, 0.027, 0.005), top + Vector((side * 0.03, 0.02, -0.01)), segments=12,
                               rings=6)
    # Left grip, lever and the left hand round it; switchgear.
    part.tube(RUBBER, left + Vector((-0.06, 0, 0)), left + Vector((0.06, 0, 0)), 0.017, segments=10)
    part.box(BLACK, (0.05, 0.04, 0.05), left + Vector((0.09, 0, 0)), bevel=0.01)
    lever(part, left, -1)
    glove(b, part, left)
    # Brake fluid pot and the right lever on the bar, ahead of the throttle.
    part.box(BLACK, (0.05, 0.04, 0.05), right + Vector((-0.09, 0, 0)), bevel=0.01)
    lever(part, right, 1)


def lever(part, grip, side):
    base = grip + Vector((-side * 0.07, 0.0, 0.04))
    part.box(ALLOY, (0.16, 0.012, 0.02), base + Vector((side * 0.07, 0.0, 0.02)), rot(y=-side * 8), bevel=0.004)


def glove(b, part, at):
    """A gloved hand wrapped round a grip at `at`."""
    part.ellipsoid(LEATHER_BLACK, (0.05, 0.035, 0.045), at + Vector((0.0, 0.03, -0.005)), segments=10, rings=6)
    part.box(LEATHER_BLACK, (0.085, 0.03, 0.028), at + Vector((0.0, -0.005, 0.03)), bevel=0.012)
    part.box(b.accent, (0.06, 0.012, 0.03), at + Vector((0.0, 0.062, -0.005)), bevel=0.005)
    part.tube(b.suit, at + Vector((0.0, 0.035, -0.06)), at + Vector((0.0, 0.02, -0.02)), 0.04, segments=10)


def throttle(b, part):
    """The twist grip with the right hand on it: it turns as one piece."""
    at = part.origin
    part.tube(RUBBER, at + Vector((-0.06, 0, 0)), at + Vector((0.06, 0, 0)), 0.018, segments=10)
    glove(b, part, at)


def dash_point(b):
    """Where the clocks sit, relative to the bars' centre."""
    s = b.s
    if s['bars'] == 'clipons' or s.get('fairing'):
        return Vector((0.0, 0.1, 0.1))
    if s['bars'] == 'pullback':
        return Vector((0.0, 0.04, 0.05))
    return Vector((0.0, 0.09, 0.06))


def dial_basis():
    return rot(x=DIAL_TILT) @ rot(y=-90)


def to_dash(p):
    """A point in the dial's plane (x right, y up, z into the dial) tilted as the dial is."""
    return rot(x=DIAL_TILT) @ Vector(p)


def dash(b, part, needle_at):
    """The instrument cluster. `needle_at` is the dial's centre in the bike's space."""
    s = b.s
    kind = s.get('clocks', 'round')
    radius = s.get('dial_radius', 0.07)
    basis = dial_basis()
    bezel = CHROME if kind in ('round', 'twin', 'nacelle') else BLACK
    # The speedometer: a cup facing the rider, a lit face and a ring of marks.
    part.lathe(bezel, [(0.0, 0.0), (0.0, radius + 0.012), (0.035, radius + 0.008), (0.05, radius * 0.6), (0.05, 0.0)],
               needle_at + to_dash((0, 0, 0.01)), basis, segments=20)
    part.lathe(DIAL, [(-0.001, 0.0), (-0.001, radius), (0.0, radius), (0.0, 0.0)], needle_at + to_dash((0, 0, 0.0)),
               basis, segments=20)
    for i in range(9):
        a = math.radians(210.0 - 240.0 * i / 8)
        p = needle_at + to_dash((math.cos(a) * radius * 0.82, math.sin(a) * radius * 0.82, -0.002))
        part.box(BLACK, (0.004, 0.01 if i % 2 else 0.016, 0.002), p, rot(x=DIAL_TILT) @ rot(z=math.degrees(a) - 90))
    if kind == 'twin':
        rev = needle_at + to_dash((0.13, 0, 0))
        part.lathe(bezel, [(0.0, 0.0), (0.0, radius * 0.85), (0.03, radius * 0.8), (0.04, 0.0)],
                   rev + to_dash((0, 0, 0.01)), basis, segments=18)
        part.lathe(DIAL, [(-0.001, 0.0), (-0.001, radius * 0.75), (0.0, radius * 0.75), (0.0, 0.0)], rev, basis,
                   segments=18)
        part.tube(BLACK, rev + to_dash((0, 0, -0.002)), rev + to_dash((-0.04, 0.03, -0.002)), 0.003, segments=4)
    elif kind in ('tft', 'wide_tft'):
        w = 0.2 if kind == 'tft' else 0.28
        panel = needle_at + to_dash((w * 0.45, 0.0, 0.01))
        part.box(BLACK, (w + 0.03, 0.11, 0.04), panel + to_dash((0, 0, 0.02)), rot(x=DIAL_TILT), bevel=0.012)
        part.box(SCREEN, (w * 0.55, 0.07, 0.004), panel + to_dash((w * 0.14, 0, -0.002)), rot(x=DIAL_TILT))
        for i in range(6):
            part.box(DIAL, (0.012, 0.01 + i * 0.006, 0.003), panel + to_dash((w * 0.0 + i * 0.018, -0.02 + i * 0.003,
                                                                                -0.004)), rot(x=DIAL_TILT))
    elif kind == 'lcd':
        part.box(BLACK, (0.16, 0.08, 0.04), needle_at + to_dash((0.09, 0.0, 0.02)), rot(x=DIAL_TILT), bevel=0.01)
        part.box(SCREEN, (0.07, 0.045, 0.004), needle_at + to_dash((0.11, 0.0, -0.001)), rot(x=DIAL_TILT))
    elif kind == 'nacelle':
        part.lathe(CHROME, [(-0.05, 0), (-0.05, 0.11), (0.06, 0.12), (0.1, 0.0)], needle_at + to_dash((0, 0, 0.09)), basis,
                   segments=18)
    # The plate the bike's own speed readout sits on, above the dial.
    part.box(BLACK, (0.17, 0.045, 0.012), needle_at + to_dash((0.0, radius + 0.045, 0.004)), rot(x=DIAL_TILT),
             bevel=0.006)
    # Mounting stem down to the yoke.
    part.tube(BLACK, needle_at + to_dash((0, 0, 0.04)), part.origin + Vector((0, -0.09, 0.0)), 0.01, segments=6)


def needle_shape(part, radius):
    """The needle in its own plane, pointing to eight o'clock at rest (it turns clockwise)."""
    a = math.radians(210.0)
    tip = Vector((math.cos(a) * radius * 0.85, math.sin(a) * radius * 0.85, -0.004))
    tail = Vector((-math.cos(a) * radius * 0.15, -math.sin(a) * radius * 0.15, -0.004))
    d = tip - tail
    part.box(NEEDLE, (0.005, 0.003, d.length), part.origin + (tip + tail) * 0.5, along(d, (0, 0, 1)))
    part.lathe(BLACK, [(-0.006, 0), (-0.006, 0.01), (0.0, 0.01), (0.0, 0.0)], part.origin, rot(y=-90), segments=10)
