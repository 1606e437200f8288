# The rider, posed for one bike: seated on its seat, hands on its grips, feet on its pegs. Three
# nodes: "Rider" (pelvis, legs, boots; pivots at the seat) with "Arms" (which stay on the grips)
# and "Torso" (the chest, the part that tucks in; pivots at the pelvis) under it, and "Helmet"
# under the torso. The cockpit view hides the chest and helmet, which the eye sits in.

import math

from bike_parts import LEATHER_BLACK, Material, peg_point
from cockpit_parts import grip_points
from shapes import PAINT, Matrix, Part, Vector, rot, two_bone

VISOR = Material('Visor', (0.1, 0.14, 0.22), finish=PAINT)
THIGH, SHIN = 0.45, 0.44
UPPER_ARM, FOREARM = 0.29, 0.27
TORSO = 0.5
SHOULDER_HALF = 0.18


def frame_basis(direction, side):
    """Columns: lathe axis along `direction`, width along `side`, depth across both."""
    d = direction.normalized()
    w = (side - d * side.dot(d)).normalized()
    n = d.cross(w)
    return Matrix(((d.x, w.x, n.x), (d.y, w.y, n.y), (d.z, w.z, n.z)))


def pose(b):
    """The joints, in the bike's space."""
    pelvis = b.hip + Vector((0.0, 0.08, 0.0))
    grips = grip_points(b)
    lean = math.radians(b.s.get('lean', 15.0))
    # Lean forward until the hands reach the grips with the elbows a little bent.
    while lean < math.radians(70.0):
        up = Vector((0.0, math.cos(lean), math.sin(lean)))
        shoulders = [pelvis + up * TORSO + Vector((side * SHOULDER_HALF, 0.0, 0.0)) for side in (-1, 1)]
        if all((g - s).length <= (UPPER_ARM + FOREARM) * 0.94 for g, s in zip(grips, shoulders)):
            break
        lean += math.radians(2.0)
    up = Vector((0.0, math.cos(lean), math.sin(lean)))
    shoulders = [pelvis + up * TORSO + Vector((side * SHOULDER_HALF, 0.0, 0.0)) for side in (-1, 1)]
    neck = pelvis + up * (TORSO + 0.05)
    head = neck + Vector((0.0, 0.17, 0.05 + 0.08 * math.sin(lean)))
    return pelvis, up, shoulders, grips, head


def build(b, rider_part_origin):
    pelvis, up, shoulders, grips, head = pose(b)
    boots = LEATHER_BLACK
    rider = Part('Rider', rider_part_origin)
    rider.ellipsoid(b.suit, (0.17, 0.1, 0.13), pelvis, segments=14, rings=8)
    for i, side in enumerate((-1, 1)):
        hip_joint = pelvis + Vector((side * 0.1, -0.02, 0.02))
        peg = peg_point(b, side)
        ankle = peg + Vector((0.0, 0.07, -0.07))
        knee = two_bone(hip_joint, ankle, THIGH, SHIN, Vector((side * 0.25, 0.6, 1.0)))
        rider.tube(b.suit, hip_joint, knee, 0.09, 0.068, segments=12)
        rider.tube(b.suit, knee, ankle, 0.066, 0.05, segments=12)
        rider.ellipsoid(b.accent, (0.04, 0.05, 0.03), knee + Vector((side * 0.05, 0.0, 0.03)), segments=10, rings=6)
        # The boot, heel behind the peg and the ball of the foot on it.
        toe = peg + Vector((0.0, 0.02, 0.1))
        d = toe - ankle
        rider.tube(boots, ankle + Vector((0, 0.06, 0)), ankle - Vector((0, 0.02, 0)), 0.05, segments=10)
        rider.box(boots, (0.09, 0.07, d.length + 0.06), (ankle + toe) * 0.5 + Vector((0, -0.01, 0)),
                  frame_basis_z(d), bevel=0.03)

    torso = Part('Torso', pelvis)
    width = Vector((1.0, 0.0, 0.0))
    chest = [(0.0, 0.0), (0.0, 0.13), (0.12, 0.145), (0.3, 0.16), (0.42, 0.155), (0.5, 0.11), (0.54, 0.0)]
    torso.lathe(b.suit, chest, pelvis, frame_basis(up, width) @ Matrix.Diagonal(Vector((1.0, 1.3, 0.8))), segments=16)
    # A stripe down the back, the hump on racing leathers, shoulder armour.
    back = frame_basis(up, width).col[2]
    torso.box(b.accent, (0.06, TORSO * 0.8, 0.02), pelvis + up * (TORSO * 0.5) + back * 0.115,
              Matrix((width, up, width.cross(up))).transposed(), bevel=0.008)
    if b.s.get('hump'):
        torso.ellipsoid(b.accent, (0.08, 0.1, 0.07), pelvis + up * (TORSO * 0.85) + back * 0.1, segments=12, rings=6)
    torso.tube(b.suit, pelvis + up * TORSO, head - Vector((0.0, 0.08, 0.02)), 0.055, segments=10)
    arms = Part('Arms', pelvis)
    for side, shoulder, grip in zip((-1, 1), shoulders, grips):
        wrist = grip + Vector((0.0, 0.035, -0.06))
        elbow = two_bone(shoulder, wrist, UPPER_ARM, FOREARM, Vector((side * 0.8, -1.0, -0.2)))
        arms.ellipsoid(b.accent, (0.07, 0.06, 0.07), shoulder + Vector((0.0, 0.01, 0.0)), segments=12, rings=6)
        arms.tube(b.suit, shoulder, elbow, 0.066, 0.055, segments=10)
        arms.tube(b.suit, elbow, wrist, 0.052, 0.042, segments=10)
        arms.ellipsoid(LEATHER_BLACK, (0.04, 0.04, 0.04), elbow, segments=8, rings=5)

    helmet = Part('Helmet', head)
    helmet_mat = Material(b.name + ' helmet', b.s['helmet'], finish=PAINT)
    helmet.ellipsoid(helmet_mat, (0.135, 0.145, 0.16), head, segments=20, rings=12)
    helmet.ellipsoid(helmet_mat, (0.1, 0.06, 0.07), head + Vector((0.0, -0.09, 0.09)), segments=12, rings=6)
    # Visor across the front at eye level; a stripe over the top in the bike's colour.
    visor_basis = rot(z=90) @ Matrix.Diagonal(Vector((1.0, 0.9, 1.06)))
    helmet.lathe(VISOR, [(-0.06, 0.143), (0.05, 0.147), (0.05, 0.155), (-0.06, 0.151), (-0.06, 0.143)],
                 head, visor_basis, segments=16, start=15.0, sweep=150.0)
    stripe_basis = Matrix.Diagonal(Vector((1.0, 0.97, 1.07)))
    helmet.lathe(b.accent, [(-0.025, 0.15), (0.025, 0.15), (0.025, 0.154), (-0.025, 0.154), (-0.025, 0.15)], head,
                 stripe_basis, segments=14, start=-100.0, sweep=165.0)
    if b.s.get('hump'):
        helmet.box(helmet_mat, (0.12, 0.025, 0.06), head + Vector((0.0, 0.1, -0.13)), rot(x=20), bevel=0.01)
    return rider, torso, arms, helmet, head


def frame_basis_z(direction):
    """A rotation taking z onto `direction`, keeping x level."""
    d = direction.normalized()
    x = Vector((1.0, 0.0, 0.0))
    y = d.cross(x).normalized()
    if y.y < 0:
        y = -y
    x = y.cross(d).normalized()
    return Matrix(((x.x, y.x, d.x), (x.y, y.y, d.y), (x.z, y.z, d.z)))
