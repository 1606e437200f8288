# Builds the ten garage bikes, each with its rider, and writes them as glTF binaries.
#
#   blender --background --factory-startup --python tools/models/build_bikes.py -- assets
#
# Measurements and paint come from assets/bikes.json (the same table the game rides by), the look
# of each bike from STYLES below, keyed by the model file the table names. Node names are the ones
# the game's bike template looks for; see src/content/bike_model.h.

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bike_parts as parts  # noqa: E402
import cockpit_parts as cockpit  # noqa: E402
import rider  # noqa: E402
from shapes import METAL, PAINT, Part, Vector, clear_scene, empty, export, hex_color  # noqa: E402

RED_SPRING = parts.Material('Red spring', (0.7, 0.05, 0.03), finish=PAINT)
BLUE_SPRING = parts.Material('Blue spring', (0.05, 0.2, 0.7), finish=PAINT)
CARBON = parts.Material('Carbon', (0.03, 0.035, 0.04), finish=PAINT)
TITANIUM = parts.Material('Titanium', (0.35, 0.33, 0.42), finish=METAL)

STYLES = {
    # A small single with a long flat seat, a rack, round lamp and wire wheels.
    'scout': dict(engine='single', wheels='spoked', tyre_front=0.09, tyre_rear=0.1, lamp='round', bars='tube',
                  half_bar=0.34, exhaust='low', tank='classic', seat='bench', seat_length=0.8, tail='rack',
                  front_fender='full', fender_mat=parts.CHROME, rear_fender='chrome', twin_shocks=True,
                  chrome_bars=True, clocks='round', lean=8, accent='#e8e8e8', helmet='#f2f2f2',
                  frame_paint='black', tank_width=0.14),
    # High pipe, knobbly tyres, braced bars, gaiters and a grille over the lamp.
    'scrambler': dict(engine='twin', wheels='spoked', tyre_front=0.11, tyre_rear=0.13, knobbly=True, lamp='round',
                      grille=True, bars='wide', half_bar=0.4, exhaust='high', tank='classic', seat='bench',
                      seat_length=0.72, tail='plain', front_fender='hugger', twin_shocks=True, gaiters=True,
                      clocks='round', lean=6, accent='#d9c9a3', helmet='#3b3b33', frame_paint='black',
                      brown_seat=True, tank_width=0.16, caliper=parts.ALLOY),
    # A muscular naked bike: cast wheels, round lamp, flat bars, short side can, radiator.
    'roadster': dict(engine='four', wheels='cast', spokes=5, tyre_front=0.12, tyre_rear=0.18, lamp='round',
                     lamp_shell=parts.BLACK, bars='tube', half_bar=0.37, exhaust='stub', tank='muscle', seat='bench',
                     seat_length=0.62, tail='cowl', front_fender='hugger', radiator=True, usd_fork=True,
                     clocks='twin', lean=14, accent='#f5f5f5', helmet='#1f3d73', frame_paint='trim',
                     tank_width=0.19, twin_discs=True),
    # Big screen, twin lamps, panniers and a top box, a wide two-up seat.
    'tourer': dict(engine='four', wheels='cast', spokes=6, tyre_front=0.13, tyre_rear=0.18, lamp='none',
                   fairing='tour', bars='tube', half_bar=0.35, exhaust='twin_low', tank='muscle', seat='touring',
                   tail='plain', front_fender='hugger', clocks='wide_tft', lean=6, accent='#d8d0c0',
                   helmet='#e6e2d8', panniers=True, bar_mirrors=False, tank_width=0.21, twin_discs=True,
                   seat_shift=0.02),
    # Tall and thin: beak guard, number board, wide bars, wire wheels with black rims, high can.
    'motard': dict(engine='single', wheels='spoked', tyre_front=0.11, tyre_rear=0.15, lamp='plate', bars='wide',
                   half_bar=0.4, exhaust='underseat', tank='classic', seat='bench', seat_length=0.85, tail='sport',
                   front_fender='beak', fender_mat=None, usd_fork=True, clocks='lcd', lean=10, accent='#f4f6f7',
                   helmet='#f39c12', radiator=True, bar_mirrors=False, tank_width=0.15, spring=RED_SPRING,
                   tank_stripe=False),
    # Long tank, clip-ons, solo seat with a hump, wire wheels, megaphone.
    'cafe_racer': dict(engine='twin', wheels='spoked', tyre_front=0.1, tyre_rear=0.13, lamp='round', lamp_size=0.1,
                       bars='clipons', half_bar=0.3, exhaust='megaphone', tank='long', seat='solo', tail='cowl',
                       front_fender='hugger', fender_mat=parts.CHROME, twin_shocks=True, peg='rear', clocks='twin',
                       lean=30, accent='#f3e6c4', helmet='#f3e6c4', frame_paint='black', brown_seat=True,
                       tank_width=0.16, bar_mirrors=False),
    # Low seat, pulled-back bars, forward pegs, teardrop tank, V-twin, two long chrome pipes.
    'cruiser': dict(engine='vtwin', wheels='cast', spokes=9, tyre_front=0.13, tyre_rear=0.22, lamp='round',
                    lamp_size=0.11, bars='pullback', half_bar=0.4, riser=0.08, exhaust='shotgun', tank='teardrop',
                    seat='low', tail='plain', front_fender='full', fender_mat=None, rear_fender='paint',
                    twin_shocks=True, peg='forward', clocks='nacelle', dial_radius=0.065, lean=0, accent='#b3261e',
                    helmet='#17181b', chrome_bars=True, tank_width=0.2, rim=parts.CHROME, seat_shift=-0.06,
                    caliper=parts.CHROME),
    # Full fairing, twin lamps, clip-ons, rear-sets, side can, three-spoke wheels.
    'sport': dict(engine='four', wheels='cast', spokes=3, tyre_front=0.12, tyre_rear=0.18, lamp='none',
                  fairing='sport', bars='clipons', half_bar=0.29, exhaust='side', tank='muscle', seat='sport',
                  tail='sport', front_fender='hugger', usd_fork=True, peg='rear', clocks='lcd', lean=38,
                  accent='#f4f6f7', helmet='#d62d20', hump=True, tank_width=0.19, twin_discs=True,
                  spring=RED_SPRING, tank_stripe=True),
    # Sharper and louder: winglets, gold forks, titanium can, split spokes, racing livery.
    'superbike': dict(engine='four', wheels='cast', spokes=5, split_spokes=True, tyre_front=0.12, tyre_rear=0.19,
                      lamp='none', fairing='super', winglets=True, bars='clipons', half_bar=0.28, exhaust='side_big',
                      can=TITANIUM, tank='muscle', seat='sport', tail='sport', front_fender='hugger', usd_fork=True,
                      peg='rear', clocks='tft', lean=42, accent='#1c2833', helmet='#f1c40f', hump=True,
                      tank_width=0.19, twin_discs=True, spring=BLUE_SPRING, rim=parts.GOLD),
    # Long, wide and low: big nose, twin cans, carbon wheels, wide display.
    'hyperbike': dict(engine='four', wheels='cast', spokes=7, tyre_front=0.13, tyre_rear=0.21, lamp='none',
                      fairing='hyper', winglets=True, bars='clipons', half_bar=0.29, exhaust='twin_side', can=CARBON,
                      tank='muscle', seat='sport', tail='sport', front_fender='hugger', usd_fork=True, peg='rear',
                      clocks='wide_tft', lean=44, accent='#9be7d8', helmet='#0b1f1a', hump=True, tank_width=0.21,
                      twin_discs=True, rim=CARBON, swingarm=parts.BLACK, spring=parts.GOLD),
}


def build(row, out_dir):
    stem = os.path.splitext(os.path.basename(row['model']))[0]
    style = dict(STYLES[stem])
    style['paint'] = hex_color(row['primaryColor'])
    style['trim'] = hex_color(row['secondaryColor'])
    style['suit'] = hex_color(row['riderColor'])
    style['accent'] = hex_color(style['accent'])
    style['helmet'] = hex_color(style['helmet'])
    if style.get('fender_mat', 1) is None:
        style.pop('fender_mat')
    b = parts.Bike(row, style)
    clear_scene()

    lift = empty('Lift', b.lift)
    body = Part('Frame', b.lift)
    for piece in (parts.engine, parts.frame, parts.pegs, parts.tank, parts.seat, parts.tail, parts.front_fender,
                  parts.headlight, parts.fairing, parts.exhaust):
        piece(b, body)
    if style.get('panniers'):
        for side in (-1, 1):
            body.box(b.paint, (0.2, 0.34, 0.5), (side * 0.33, b.hip.y - 0.2, b.rear_axle.z + 0.05), bevel=0.05)
            body.box(parts.TAILLAMP, (0.02, 0.03, 0.2), (side * 0.43, b.hip.y - 0.1, b.rear_axle.z - 0.1))
        body.box(b.paint, (0.38, 0.28, 0.36), (0.0, b.hip.y + 0.12, b.rear_axle.z - 0.12), bevel=0.06)
    body.object(lift, b.lift)
    for name, axle, front in (('RearWheel', b.rear_axle, False), ('FrontWheel', b.front_axle, True)):
        wheel = Part(name, axle)
        parts.wheel(b, wheel, front)
        wheel.object(lift, b.lift)

    bar = Part('Handlebar', b.bar)
    cockpit.handlebar(b, bar)
    bar_obj = bar.object(lift, b.lift)
    right_grip = cockpit.grip_points(b)[1]
    hand = empty('RightHand', right_grip, bar_obj, b.bar)
    grip = Part('Grip', right_grip)
    cockpit.throttle(b, grip)
    grip.object(hand, right_grip)

    dash_at = b.bar + cockpit.dash_point(b)
    dash = Part('Dash', dash_at)
    cockpit.dash(b, dash, dash_at)
    dash_obj = dash.object(bar_obj, b.bar)
    needle = empty('Needle', dash_at, dash_obj, dash_at)
    shape = Part('NeedleShape', dash_at)
    cockpit.needle_shape(shape, style.get('dial_radius', 0.07))
    shape.object(needle, dash_at)
    radius = style.get('dial_radius', 0.07)
    empty('SpeedText', dash_at + cockpit.to_dash((0.0, radius + 0.045, -0.004)), dash_obj, dash_at)

    rider_part, torso, arms, helmet, head = rider.build(b, b.hip)
    rider_obj = rider_part.object(lift, b.lift)
    torso_obj = torso.object(rider_obj, b.hip)
    arms.object(rider_obj, b.hip)
    helmet.object(torso_obj, torso.origin)

    empty('COM', Vector((0.0, parts.GROUND + b.r + 0.15, 0.0)))
    empty('CameraPivot', head + Vector((0.0, 0.06, -0.2)))
    export(os.path.join(out_dir, stem + '.glb'))


def main():
    args = sys.argv[sys.argv.index('--') + 1:] if '--' in sys.argv else ['assets']
    assets = args[0]
    with open(os.path.join(assets, 'bikes.json')) as f:
        table = json.load(f)['bikes']
    out_dir = os.path.join(assets, 'models')
    os.makedirs(out_dir, exist_ok=True)
    only = set(args[1:])
    for row in table:
        if only and row['name'] not in only:
            continue
        build(row, out_dir)
        print('built', row['model'])


main()
