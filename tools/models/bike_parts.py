# The pieces a bike is made of, each drawn for one of the ten styles. Every function adds to a
# Part in the bike's own space: origin at riding height over the middle of the wheelbase, the
# road at y = -0.43, the front wheel towards +z.

import math

from shapes import METAL, PAINT, SATIN, Material, Part, Vector, along, rot

GROUND = -0.43

CHROME = Material('Chrome', (0.78, 0.79, 0.82), finish=METAL)
ALLOY = Material('Alloy', (0.55, 0.56, 0.58), finish=METAL)
ENGINE = Material('Engine', (0.16, 0.16, 0.17), finish=METAL)
BLACK = Material('Black', (0.025, 0.025, 0.028), finish=SATIN)
RUBBER = Material('Rubber', (0.02, 0.02, 0.022), finish=SATIN)
GLASS = Material('Screen', (0.08, 0.1, 0.12), finish=PAINT, alpha=0.35)
MIRROR = Material('Mirror', (0.3, 0.34, 0.38), finish=METAL)
HEADLAMP = Material('Headlamp', (1.0, 0.97, 0.85), emission=(1.0, 0.95, 0.8), strength=1.0)
TAILLAMP = Material('Taillamp', (0.6, 0.02, 0.02), emission=(0.85, 0.03, 0.02), strength=1.0)
INDICATOR = Material('Indicator', (0.9, 0.45, 0.02), emission=(0.35, 0.16, 0.0), strength=1.0)
DIAL = Material('Dial', (0.9, 0.9, 0.86), emission=(0.2, 0.2, 0.18), strength=1.0)
SCREEN = Material('Display', (0.03, 0.08, 0.12), emission=(0.03, 0.14, 0.22), strength=1.0)
NEEDLE = Material('Needle', (0.9, 0.08, 0.02), emission=(0.5, 0.04, 0.0), strength=1.0)
GOLD = Material('Gold', (0.83, 0.6, 0.18), finish=METAL)
LEATHER_BLACK = Material('Boots', (0.03, 0.03, 0.035), finish=SATIN)
SEAT = Material('Seat', (0.05, 0.045, 0.045), finish=SATIN)
BROWN_SEAT = Material('Brown seat', (0.2, 0.09, 0.035), finish=SATIN)
WHITE = Material('Plate', (0.85, 0.86, 0.87), finish=SATIN)


class Bike:
    """One bike's measurements (from the tuning table) and its look (from its style)."""

    def __init__(self, row, style):
        self.s = style
        self.name = row['name']
        self.r = row['wheelRadius']
        self.wb = row['wheelBase']
        self.tank_length = row['tankLength']
        self.rear_axle = Vector((0.0, GROUND + self.r, -self.wb * 0.5))
        self.front_axle = Vector((0.0, GROUND + self.r, self.wb * 0.5))
        self.lift = Vector((0.0, GROUND, -self.wb * 0.5))
        self.hip = Vector((0.0, GROUND + row['seatHeight'], -self.wb * 0.17 + style.get('seat_shift', 0.0)))
        self.bar = Vector((0.0, GROUND + row['handlebarHeight'], self.wb * 0.5 - 0.28 + style.get('bar_shift', 0.0)))
        self.head_tube = Vector((0.0, self.bar.y - 0.12 - style.get('riser', 0.0), self.bar.z - 0.05))
        self.paint = Material(row['name'] + ' paint', style['paint'], finish=PAINT)
        self.trim = Material(row['name'] + ' trim', style['trim'], finish=PAINT)
        self.suit = Material(row['name'] + ' leathers', style['suit'], finish=SATIN)
        self.accent = Material(row['name'] + ' stripe', style['accent'], finish=SATIN)
        self.engine_y = GROUND + self.r + 0.06
        self.swing_pivot = Vector((0.0, GROUND + self.r + 0.1, -0.12))
        self.peg = style.get('peg', 'mid')
        self.half_bar = style.get('half_bar', 0.36)


# --- wheels -----------------------------------------------------------------------------------------


def wheel(b, part, front):
    s = b.s
    r = b.r
    width = s['tyre_front'] if front else s['tyre_rear']
    half = width * 0.5
    # Tyre: a round-shouldered band; knobbly tyres get blocks on the tread.
    tyre = [(-half * 0.55, r * 0.74), (-half, r * 0.8), (-half, r * 0.9), (-half * 0.7, r * 0.98), (0.0, r),
            (half * 0.7, r * 0.98), (half, r * 0.9), (half, r * 0.8), (half * 0.55, r * 0.74)]
    part.lathe(RUBBER, tyre, part.origin, segments=24)
    if s.get('knobbly'):
        for i in range(20):
            a = 2 * math.pi * i / 20
            for side in (-1, 1):
                c = part.origin + Vector((side * half * 0.45, math.cos(a) * r * 1.0, math.sin(a) * r * 1.0))
                part.box(RUBBER, (half * 0.6, 0.035, 0.05), c, rot(x=-math.degrees(a) + (side * 8)), bevel=0.008)
    rim_mat = CHROME if s['wheels'] == 'spoked' else s.get('rim', BLACK)
    rim = [(-half * 0.6, r * 0.7), (-half * 0.6, r * 0.76), (half * 0.6, r * 0.76), (half * 0.6, r * 0.7),
           (half * 0.45, r * 0.66), (-half * 0.45, r * 0.66)]
    part.lathe(rim_mat, rim + [rim[0]], part.origin, segments=24)
    hub = [(-0.07, 0.0), (-0.07, 0.045), (-0.04, 0.06), (0.04, 0.06), (0.07, 0.045), (0.07, 0.0)]
    part.lathe(ALLOY, hub, part.origin, segments=12)
    if s['wheels'] == 'spoked':
        for i in range(28):
            a = 2 * math.pi * i / 28
            side = 1 if i % 2 else -1
            inner = part.origin + Vector((side * 0.05, math.cos(a + 0.35) * 0.05, math.sin(a + 0.35) * 0.05))
            outer = part.origin + Vector((side * half * 0.3, math.cos(a) * r * 0.68, math.sin(a) * r * 0.68))
            part.tube(CHROME, inner, outer, 0.004, segments=4, round_ends=False)
    else:
        count = s.get('spokes', 5)
        split = s.get('split_spokes', False)
        for i in range(count):
            a = 2 * math.pi * i / count
            for off in ((-0.09, 0.09) if split else (0.0,)):
                inner = part.origin + Vector((0.0, math.cos(a) * 0.05, math.sin(a) * 0.05))
                outer = part.origin + Vector((0.0, math.cos(a + off) * r * 0.68, math.sin(a + off) * r * 0.68))
                d = outer - inner
                part.box(rim_mat, (0.03, 0.028 if split else 0.04, d.length), (inner + outer) * 0.5,
                         along(d, (0.0, 0.0, 1.0)), bevel=0.008)
    # Brake disc on the left (front: both sides on the big bikes).
    sides = (-1, 1) if front and s.get('twin_discs') else (-1,)
    for side in sides:
        disc = [(side * (half * 0.55) - 0.003, r * 0.35), (side * (half * 0.55) - 0.003, r * 0.6),
                (side * (half * 0.55) + 0.003, r * 0.6), (side * (half * 0.55) + 0.003, r * 0.35)]
        part.lathe(ALLOY, disc + [disc[0]], part.origin, segments=20)


# --- frame, engine, running gear ---------------------------------------------------------------


def engine(b, part):
    s = b.s
    kind = s['engine']
    y = b.engine_y
    if kind == 'single':
        part.box(ENGINE, (0.24, 0.24, 0.36), (0.0, y, 0.02), bevel=0.04)
        fins = []
        for i in range(7):
            fins += [(i * 0.04, 0.075), (i * 0.04 + 0.012, 0.105), (i * 0.04 + 0.028, 0.105), (i * 0.04 + 0.04, 0.075)]
        part.lathe(ALLOY, [(0.0, 0.0)] + fins + [(0.28, 0.0)], (0.0, y + 0.1, 0.1), along((0, 1, 0.35), (1, 0, 0)),
                   segments=12)
    elif kind == 'twin':
        part.box(ENGINE, (0.34, 0.26, 0.4), (0.0, y, 0.02), bevel=0.05)
        for side in (-1, 1):
            part.lathe(ALLOY, [(0.0, 0.0), (0.0, 0.07), (0.2, 0.065), (0.2, 0.0)], (side * 0.07, y + 0.1, 0.12),
                       along((0, 1, 0.25), (1, 0, 0)), segments=12)
        part.ellipsoid(CHROME, (0.03, 0.1, 0.1), (0.18, y, 0.05))
    elif kind == 'vtwin':
        part.box(ENGINE, (0.3, 0.26, 0.44), (0.0, y - 0.02, 0.0), bevel=0.06)
        for lean in (-0.6, 0.6):
            fins = []
            for i in range(8):
                fins += [(i * 0.035, 0.085), (i * 0.035 + 0.01, 0.115), (i * 0.035 + 0.025, 0.115),
                         (i * 0.035 + 0.035, 0.085)]
            part.lathe(CHROME if lean > 0 else ALLOY, [(0.0, 0.0)] + fins + [(0.28, 0.0)],
                       (0.0, y + 0.08, lean * 0.08), along((0, 1, lean), (1, 0, 0)), segments=12)
        part.ellipsoid(CHROME, (0.04, 0.13, 0.13), (0.17, y, 0.0))
        part.lathe(CHROME, [(0.0, 0.0), (0.0, 0.07), (0.12, 0.07), (0.12, 0.0)], (-0.26, y + 0.2, -0.05),
                   rot(z=0), segments=14)  # air cleaner
    else:  # 'four': inline four with a radiator in front
        part.box(ENGINE, (0.44, 0.3, 0.42), (0.0, y, 0.0), bevel=0.05)
        part.box(ENGINE, (0.36, 0.2, 0.2), (0.0, y + 0.2, 0.06), rot(x=-20), bevel=0.04)
        part.ellipsoid(ALLOY, (0.03, 0.09, 0.09), (0.23, y - 0.02, -0.02))
    if s.get('radiator'):
        part.box(BLACK, (0.36, 0.26, 0.05), (0.0, y + 0.2, 0.3), rot(x=-15), bevel=0.01)


def frame(b, part):
    s = b.s
    trim = b.trim if s.get('frame_paint') == 'trim' else (b.paint if s.get('frame_paint') == 'paint' else BLACK)
    head = b.head_tube
    seat_rail_end = Vector((0.0, b.hip.y - 0.06, b.rear_axle.z + 0.08))
    part.tube(trim, b.swing_pivot + Vector((0, 0.05, 0)), head + Vector((0, -0.04, -0.04)), 0.035)
    part.tube(trim, Vector((0.0, b.engine_y - 0.1, 0.26)), head + Vector((0, -0.08, 0.0)), 0.03)
    part.tube(trim, Vector((0.0, b.hip.y - 0.1, b.hip.z + 0.1)), seat_rail_end, 0.025)
    part.tube(trim, b.swing_pivot, seat_rail_end + Vector((0, -0.02, 0.05)), 0.02)
    part.lathe(trim, [(-0.08, 0.0), (-0.08, 0.045), (0.08, 0.045), (0.08, 0.0)], head, along((0, 1, -0.35), (1, 0, 0)),
               segments=10)
    # Swingarm to the rear axle, and the shock.
    for side in (-1, 1):
        a = b.swing_pivot + Vector((side * 0.1, 0.0, 0.0))
        c = b.rear_axle + Vector((side * 0.1, 0.0, 0.0))
        part.box(s.get('swingarm', ALLOY), (0.04, 0.07, (c - a).length), (a + c) * 0.5, along(c - a, (0, 0, 1)),
                 bevel=0.015)
    if s.get('twin_shocks'):
        for side in (-1, 1):
            lo = b.rear_axle + Vector((side * 0.12, 0.04, 0.06))
            hi = Vector((side * 0.12, b.hip.y - 0.08, b.rear_axle.z + 0.2))
            part.tube(CHROME, lo, hi, 0.018)
            coils = [(i * 0.02, 0.03 if i % 2 else 0.024) for i in range(12)]
            part.lathe(s.get('spring', CHROME), [(0.0, 0.0)] + coils + [(0.22, 0.0)], lo + (hi - lo) * 0.25,
                       along(hi - lo, (1, 0, 0)), segments=8)
    else:
        lo = b.swing_pivot + Vector((0.0, 0.02, -0.2))
        hi = Vector((0.0, b.hip.y - 0.1, b.hip.z + 0.05))
        coils = [(i * 0.018, 0.038 if i % 2 else 0.03) for i in range(11)]
        part.lathe(s.get('spring', GOLD), [(0.0, 0.0)] + coils + [(0.2, 0.0)], lo, along(hi - lo, (1, 0, 0)),
                   segments=8)
    # Fork legs from the axle up past the top yoke.
    top = Vector((0.0, b.bar.y - 0.02 - s.get('riser', 0.0) * 0.5, b.bar.z - 0.02))
    rake = (top - b.front_axle).normalized()
    for side in (-1, 1):
        low = b.front_axle + Vector((side * 0.09, 0.0, 0.0))
        high = top + Vector((side * 0.09, 0.0, 0.0))
        if s.get('usd_fork'):
            mid = low + rake * ((high - low).length * 0.42)
            part.tube(CHROME, low, mid, 0.022, segments=10)
            part.tube(GOLD, mid, high, 0.032, segments=10)
        else:
            mid = low + rake * ((high - low).length * 0.5)
            part.tube(ALLOY, low, mid, 0.03, segments=10)
            part.tube(CHROME, mid, high, 0.021, segments=10)
            if s.get('gaiters'):
                ribs = [(i * 0.018, 0.034 if i % 2 else 0.027) for i in range(10)]
                part.lathe(RUBBER, [(0.0, 0.0)] + ribs + [(0.18, 0.0)], mid - rake * 0.04, along(rake, (1, 0, 0)),
                           segments=8)
    part.box(ALLOY, (0.26, 0.035, 0.08), top + Vector((0, -0.02, 0)), bevel=0.01)
    part.box(ALLOY, (0.24, 0.03, 0.07), top - rake * 0.16, bevel=0.01)
    # Brake caliper on the left disc, and the chain run.
    part.box(s.get('caliper', GOLD), (0.04, 0.09, 0.06),
             b.front_axle + Vector((-s['tyre_front'] * 0.3, b.r * 0.4, -b.r * 0.25)), bevel=0.012)
    part.box(BLACK, (0.02, 0.03, (b.rear_axle - b.swing_pivot).length + 0.1),
             (b.rear_axle + b.swing_pivot) * 0.5 + Vector((0.14, 0.0, 0.0)),
             along(b.rear_axle - b.swing_pivot, (0, 0, 1)), bevel=0.008)


def pegs(b, part):
    for side in (-1, 1):
        p = peg_point(b, side)
        part.tube(ALLOY, p + Vector((-side * 0.03, 0, 0)), p + Vector((side * 0.06, 0, 0)), 0.014, segments=8)
        part.box(ALLOY, (0.02, 0.1, 0.05), p + Vector((-side * 0.03, 0.04, 0.02)), bevel=0.006)


def peg_point(b, side):
    kind = b.peg
    if kind == 'rear':
        return Vector((side * 0.17, GROUND + b.r + 0.14, b.hip.z + 0.02))
    if kind == 'forward':
        return Vector((side * 0.22, GROUND + b.r + 0.02, b.front_axle.z - 0.45))
    return Vector((side * 0.17, GROUND + b.r + 0.04, b.hip.z + 0.14))


# --- bodywork ---------------------------------------------------------------------------------------


def tank(b, part):
    s = b.s
    top = b.hip.y + 0.1 + s.get('tank_lift', 0.0)
    rear = b.hip.z + 0.2
    front = min(rear + b.tank_length, b.head_tube.z - 0.02)
    mid = (rear + front) * 0.5
    w = s.get('tank_width', 0.17)
    kind = s.get('tank', 'classic')
    if kind == 'teardrop':
        part.ellipsoid(b.paint, (w, 0.12, (front - rear) * 0.55), (0.0, top - 0.08, mid + 0.02), along((0, 0, 1), (1, 0, 0)))
        part.box(CHROME, (0.03, 0.01, (front - rear) * 0.8), (0.0, top + 0.04, mid), bevel=0.004)
        return
    sections = [
        (rear - 0.02, 0.0, top - 0.1, w * 0.55, 0.05, 3.0),
        (rear + 0.05, 0.0, top - 0.06, w * 0.85, 0.09, 3.0),
        (mid, 0.0, top - 0.07, w, 0.1 + (0.02 if kind == 'muscle' else 0.0), 3.0),
        (front - 0.05, 0.0, top - 0.08, w * 0.9, 0.09, 3.0),
        (front + 0.02, 0.0, top - 0.1, w * 0.6, 0.06, 3.0),
    ]
    if kind == 'long':
        sections[2] = (mid, 0.0, top - 0.05, w * 0.9, 0.1, 2.6)
    part.loft(b.paint, sections, segments=20)
    # Knee recesses and a stripe.
    if s.get('tank_stripe', True):
        part.box(b.accent, (0.04, 0.012, (front - rear) * 0.85), (0.0, top + 0.025, mid), rot(x=-4), bevel=0.005)
    part.lathe(CHROME if kind in ('classic', 'long') else BLACK, [(0.0, 0.0), (0.0, 0.03), (0.015, 0.03), (0.015, 0.0)],
               (0.0, top + 0.02, front - 0.1), rot(z=90), segments=10)


def seat(b, part):
    s = b.s
    kind = s.get('seat', 'bench')
    y = b.hip.y - 0.03
    z = b.hip.z
    material = BROWN_SEAT if s.get('brown_seat') else SEAT
    if kind == 'solo':
        part.loft(material, [(z - 0.2, 0, y, 0.11, 0.03, 3), (z, 0, y + 0.01, 0.13, 0.04, 3), (z + 0.2, 0, y, 0.1, 0.03, 3)])
        part.loft(b.paint, [(z - 0.5, 0, y + 0.02, 0.06, 0.05, 2.5), (z - 0.4, 0, y + 0.04, 0.12, 0.09, 2.5),
                            (z - 0.22, 0, y + 0.02, 0.13, 0.07, 2.5)])
        return
    if kind == 'sport':
        part.loft(material, [(z - 0.18, 0, y - 0.01, 0.1, 0.035, 3), (z + 0.15, 0, y, 0.13, 0.04, 3)])
        return
    if kind == 'low':
        part.loft(material, [(z - 0.22, 0, y + 0.04, 0.14, 0.06, 3), (z - 0.1, 0, y - 0.01, 0.17, 0.05, 3),
                             (z + 0.1, 0, y - 0.02, 0.15, 0.04, 3), (z + 0.2, 0, y + 0.02, 0.09, 0.03, 3)])
        return
    if kind == 'touring':
        part.loft(material, [(z - 0.62, 0, y + 0.06, 0.12, 0.05, 3), (z - 0.3, 0, y + 0.04, 0.16, 0.055, 3),
                             (z - 0.12, 0, y - 0.01, 0.17, 0.05, 3), (z + 0.2, 0, y, 0.14, 0.04, 3)])
        part.box(material, (0.3, 0.3, 0.08), (0, y + 0.22, z - 0.7), rot(x=-12), bevel=0.03)
        return
    length = s.get('seat_length', 0.75)
    part.loft(material, [(z - length + 0.22, 0, y + 0.015, 0.1, 0.035, 3.2), (z - 0.2, 0, y + 0.01, 0.13, 0.045, 3.2),
                         (z + 0.2, 0, y, 0.12, 0.04, 3.2)])


def tail(b, part):
    s = b.s
    kind = s.get('tail', 'plain')
    z0 = b.hip.z - 0.2
    y = b.hip.y - 0.06
    if kind == 'sport':
        tip = b.rear_axle.z - 0.18
        part.loft(b.paint, [(z0 + 0.1, 0, y - 0.02, 0.15, 0.08, 2.5), (z0 - 0.2, 0, y + 0.05, 0.12, 0.07, 2.5),
                            (tip, 0, y + 0.14, 0.05, 0.03, 2.5)], segments=16)
        part.box(TAILLAMP, (0.1, 0.03, 0.03), (0, y + 0.12, tip + 0.01), rot(x=-25), bevel=0.006)
        lamp_z = tip
    elif kind == 'rack':
        part.box(BLACK, (0.26, 0.02, 0.4), (0, y + 0.02, b.rear_axle.z - 0.05), bevel=0.008)
        part.box(b.paint, (0.22, 0.12, 0.4), (0, y - 0.06, b.rear_axle.z), bevel=0.03)
        lamp_z = b.rear_axle.z - 0.26
        part.box(TAILLAMP, (0.1, 0.05, 0.03), (0, y - 0.06, lamp_z), bevel=0.01)
    else:
        part.loft(b.trim if kind == 'cowl' else b.paint,
                  [(z0 + 0.05, 0, y - 0.04, 0.13, 0.06, 3), (b.rear_axle.z - 0.05, 0, y - 0.02, 0.1, 0.05, 3)])
        lamp_z = b.rear_axle.z - 0.08
        part.box(TAILLAMP, (0.1, 0.04, 0.03), (0, y - 0.03, lamp_z - 0.02), bevel=0.008)
    # Rear fender or hugger and the plate, with indicators.
    if s.get('rear_fender'):
        arc(part, b.paint if s['rear_fender'] == 'paint' else CHROME, b.rear_axle, b.r + 0.04, 0.16, 60, 200)
    plate_y = b.rear_axle.y + b.r * 0.55
    part.box(WHITE, (0.17, 0.11, 0.01), (0, plate_y, lamp_z - 0.12), rot(x=-15), bevel=0.003)
    part.tube(BLACK, (0, y - 0.04, lamp_z), (0, plate_y + 0.05, lamp_z - 0.1), 0.012, segments=6)
    for side in (-1, 1):
        p = Vector((side * 0.13, plate_y + 0.08, lamp_z - 0.06))
        part.tube(BLACK, p - Vector((side * 0.06, 0, 0)), p, 0.008, segments=6)
        part.ellipsoid(INDICATOR, (0.025, 0.018, 0.018), p + Vector((side * 0.015, 0, 0)))


def arc(part, material, centre, radius, width, a0, a1, thickness=0.012):
    """A curved guard about an axle, from angle a0 to a1 (degrees; 90 is straight up, 0 ahead)."""
    profile = [(-width * 0.5, radius), (width * 0.5, radius), (width * 0.5, radius + thickness),
               (-width * 0.5, radius + thickness)]
    # The lathe's 0 degrees points along +y; turn so that 0 points ahead.
    part.lathe(material, profile + [profile[0]], centre, rot(x=0), segments=14, start=90.0 - a1, sweep=a1 - a0)


def front_fender(b, part):
    s = b.s
    kind = s.get('front_fender', 'hugger')
    if kind == 'beak':
        top = b.head_tube + Vector((0, -0.14, 0.08))
        part.loft(s.get('fender_mat', b.paint), [(top.z - 0.2, 0, top.y + 0.02, 0.08, 0.015, 3),
                                                 (top.z + 0.1, 0, top.y, 0.09, 0.015, 3),
                                                 (top.z + 0.3, 0, top.y - 0.05, 0.06, 0.012, 3)])
    elif kind == 'full':
        arc(part, s.get('fender_mat', CHROME), b.front_axle, b.r + 0.035, s['tyre_front'] + 0.04, -30, 150)
    else:
        arc(part, s.get('fender_mat', b.paint), b.front_axle, b.r + 0.03, s['tyre_front'] + 0.03, 10, 120)


def headlight(b, part):
    s = b.s
    kind = s['lamp']
    if kind == 'none':
        return  # the fairing carries the lamps
    at = b.head_tube + Vector((0.0, -0.05, 0.17))
    if kind == 'round':
        size = s.get('lamp_size', 0.09)
        bucket = [(-0.1, 0.0), (-0.08, size * 0.7), (0.0, size), (0.02, size), (0.02, 0.0)]
        part.lathe(s.get('lamp_shell', CHROME), bucket, at, rot(y=-90), segments=16)
        part.lathe(HEADLAMP, [(0.0, 0.0), (0.0, size * 0.9), (0.01, size * 0.85), (0.025, 0.0)], at + Vector((0, 0, 0.02)),
                   rot(y=-90), segments=16)
        if s.get('grille'):
            for dx in (-0.04, 0.0, 0.04):
                part.box(BLACK, (0.006, size * 1.8, 0.006), at + Vector((dx, 0, 0.05)))
        brackets = (-1, 1)
        for side in brackets:
            part.tube(BLACK, at + Vector((side * size, 0, -0.02)), at + Vector((side * 0.1, 0.02, -0.12)), 0.008,
                      segments=6)
    elif kind == 'plate':
        # Supermoto number board with a small lamp in it.
        part.box(WHITE, (0.22, 0.26, 0.04), at + Vector((0, 0.05, 0.0)), rot(x=-15), bevel=0.03)
        part.box(HEADLAMP, (0.08, 0.05, 0.03), at + Vector((0, -0.02, 0.025)), rot(x=-15), bevel=0.01)
    # Front indicators.
    for side in (-1, 1):
        p = at + Vector((side * 0.16, 0.0, -0.06))
        part.tube(BLACK, p - Vector((side * 0.07, 0, 0)), p, 0.008, segments=6)
        part.ellipsoid(INDICATOR, (0.025, 0.018, 0.018), p + Vector((side * 0.015, 0, 0)))


def fairing(b, part):
    s = b.s
    kind = s.get('fairing')
    if not kind:
        return
    head = b.head_tube
    if kind == 'tour':
        nose = head.z + 0.38
        part.loft(b.paint, [(head.z - 0.2, 0, head.y - 0.12, 0.32, 0.26, 3.2), (head.z + 0.1, 0, head.y - 0.08, 0.34, 0.26, 3.2),
                            (nose, 0, head.y - 0.14, 0.22, 0.16, 3.0)], segments=20)
        part.box(GLASS, (0.44, 0.36, 0.015), (0, head.y + 0.26, head.z + 0.17), rot(x=-30), bevel=0.05)
        for side in (-1, 1):
            part.box(HEADLAMP, (0.12, 0.05, 0.03), (side * 0.09, head.y - 0.08, nose + 0.005), rot(y=side * 10),
                     bevel=0.012)
            part.box(b.paint, (0.06, 0.05, 0.12), (side * 0.36, head.y + 0.02, head.z + 0.05), bevel=0.015)
            part.box(MIRROR, (0.01, 0.05, 0.09), (side * 0.36, head.y + 0.02, head.z - 0.005))
        # Lower panels down over the engine.
        for side in (-1, 1):
            part.loft(b.paint, [(head.z - 0.55, side * 0.2, b.engine_y + 0.1, 0.03, 0.14, 3),
                                (head.z - 0.05, side * 0.24, b.engine_y + 0.15, 0.04, 0.2, 3)], segments=12)
        return
    # Sport fairings: a pointed nose, a low screen, side panels to the belly.
    length = {'sport': 0.45, 'super': 0.5, 'hyper': 0.6}[kind]
    width = {'sport': 0.2, 'super': 0.21, 'hyper': 0.26}[kind]
    nose = head.z + length * 0.7
    part.loft(b.paint, [(head.z - 0.22, 0, head.y - 0.08, width + 0.04, 0.2, 2.6),
                        (head.z + 0.05, 0, head.y - 0.06, width, 0.2, 2.6),
                        (nose - 0.08, 0, head.y - 0.12, width * 0.7, 0.13, 2.4),
                        (nose, 0, head.y - 0.16, width * 0.3, 0.05, 2.2)], segments=20)
    part.box(GLASS, (width * 1.3, 0.02, 0.28), (0, head.y + 0.12, head.z + 0.05), rot(x=-28), bevel=0.008)
    for side in (-1, 1):
        lamp = Vector((side * width * 0.45, head.y - 0.1, nose - 0.09))
        part.box(HEADLAMP, (0.07, 0.025, 0.05), lamp, rot(x=-10, y=side * 25), bevel=0.008)
        part.loft(b.paint, [(head.z - 0.62, side * 0.2, b.engine_y + 0.02, 0.03, 0.16, 3),
                            (head.z - 0.3, side * 0.23, b.engine_y + 0.08, 0.04, 0.22, 3),
                            (head.z - 0.05, side * (width + 0.02), head.y - 0.16, 0.04, 0.16, 3)], segments=12)
        part.box(b.accent, (0.01, 0.05, 0.4), (side * 0.245, b.engine_y + 0.12, head.z - 0.32), rot(x=-18), bevel=0.004)
        if s.get('winglets'):
            part.box(BLACK, (0.12, 0.012, 0.12), (side * (width + 0.07), head.y - 0.12, head.z - 0.02),
                     rot(z=-side * 12), bevel=0.004)
        # Mirrors on the fairing.
        m = Vector((side * (width + 0.06), head.y + 0.06, head.z + 0.02))
        part.box(BLACK, (0.1, 0.045, 0.03), m, bevel=0.012)
    # Belly pan.
    part.loft(BLACK, [(-0.2, 0, b.engine_y - 0.14, 0.16, 0.05, 3), (0.25, 0, b.engine_y - 0.12, 0.18, 0.06, 3)])


def exhaust(b, part):
    s = b.s
    kind = s['exhaust']
    y = b.engine_y
    port = Vector((0.1, y + 0.12, 0.2))

    def can(start, end, r0, r1, material, tip=CHROME):
        d = end - start
        profile = [(0.0, 0.0), (0.0, r0 * 0.7), (0.04, r0), (d.length - 0.03, r1), (d.length, r1 * 0.8),
                   (d.length, r1 * 0.55), (d.length - 0.01, 0.0)]
        part.lathe(material, profile, start, along(d, (1, 0, 0)), segments=14)
        part.lathe(tip, [(0, r1 * 0.55), (0.005, r1 * 0.6), (0.005, 0.0)], end, along(d, (1, 0, 0)), segments=14)

    if kind == 'low':
        bend = Vector((0.12, GROUND + b.r * 0.55, 0.05))
        part.tube(CHROME, port, bend, 0.022)
        can(bend + Vector((0.02, 0, -0.05)), Vector((0.16, GROUND + b.r * 0.7, b.rear_axle.z + 0.05)), 0.045, 0.05, CHROME)
    elif kind == 'high':
        bend = Vector((0.16, y + 0.02, 0.0))
        part.tube(CHROME, port, bend, 0.022)
        end = Vector((0.2, b.hip.y - 0.06, b.rear_axle.z + 0.05))
        part.tube(CHROME, bend, bend + (end - bend) * 0.3, 0.022)
        can(bend + (end - bend) * 0.25, end, 0.045, 0.045, BLACK)
    elif kind == 'stub':
        bend = Vector((0.1, GROUND + b.r * 0.5, -0.05))
        part.tube(CHROME, port, bend, 0.022)
        can(bend, Vector((0.17, GROUND + b.r + 0.12, b.rear_axle.z + 0.35)), 0.05, 0.055, ALLOY, BLACK)
    elif kind == 'twin_low':
        for side in (-1, 1):
            bend = Vector((side * 0.12, GROUND + b.r * 0.55, 0.0))
            part.tube(CHROME, Vector((side * 0.08, y + 0.1, 0.2)), bend, 0.022)
            can(bend + Vector((side * 0.05, 0.0, -0.1)), Vector((side * 0.2, GROUND + b.r * 0.9, b.rear_axle.z - 0.05)),
                0.05, 0.055, CHROME)
    elif kind == 'underseat':
        bend = Vector((0.08, GROUND + b.r * 0.6, -0.05))
        part.tube(ALLOY, port, bend, 0.022)
        part.tube(ALLOY, bend, Vector((0.1, b.hip.y - 0.14, b.rear_axle.z + 0.15)), 0.022)
        can(Vector((0.1, b.hip.y - 0.14, b.rear_axle.z + 0.15)), Vector((0.1, b.hip.y - 0.02, b.rear_axle.z - 0.2)),
            0.045, 0.05, ALLOY, BLACK)
    elif kind == 'megaphone':
        bend = Vector((0.12, GROUND + b.r * 0.6, 0.0))
        part.tube(CHROME, port, bend, 0.022)
        start = bend + Vector((0.02, 0.0, -0.05))
        end = Vector((0.16, GROUND + b.r + 0.05, b.rear_axle.z))
        d = end - start
        part.lathe(CHROME, [(0, 0), (0, 0.025), (d.length, 0.065), (d.length, 0.0)], start, along(d, (1, 0, 0)), segments=14)
    elif kind == 'shotgun':
        for i, dy in enumerate((0.0, 0.1)):
            startp = Vector((0.12, y + 0.1 + dy, 0.15 - dy))
            bend = Vector((0.16, GROUND + b.r * 0.6 + dy, -0.05))
            part.tube(CHROME, startp, bend, 0.024)
            part.tube(CHROME, bend, Vector((0.18, GROUND + b.r * 0.62 + dy * 1.2, b.rear_axle.z - 0.25 + i * 0.12)),
                      0.035, 0.04, segments=12)
    elif kind in ('side', 'side_big', 'twin_side'):
        sides = (-1, 1) if kind == 'twin_side' else (1,)
        for side in sides:
            bend = Vector((side * 0.08, GROUND + b.r * 0.45, -0.02))
            part.tube(ALLOY, Vector((side * 0.06, y, 0.22)), bend, 0.024)
            start = Vector((side * 0.17, GROUND + b.r * 0.75, -0.2))
            part.tube(ALLOY, bend, start, 0.026)
            r = 0.06 if kind != 'side' else 0.05
            can(start, Vector((side * 0.2, GROUND + b.r + 0.16, b.rear_axle.z + 0.12)), r, r * 1.05,
                s.get('can', ALLOY), BLACK)
