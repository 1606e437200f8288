# Geometry helpers for the model scripts, written in the game's own coordinates (x right, y up,
# z forward, metres) and converted to Blender's (z up, -y forward) as vertices are made, so the
# glTF exporter's y-up conversion and the game's mirror on load bring every point back to where
# it was written here.

import math

import bmesh
import bpy
from mathutils import Matrix, Vector


def to_blender(p):
    return Vector((-p[0], -p[2], p[1]))


def rot(x=0.0, y=0.0, z=0.0):
    """The game's Euler rotation in degrees: about z first, then x, then y."""
    rx = Matrix.Rotation(math.radians(x), 3, 'X')
    ry = Matrix.Rotation(math.radians(y), 3, 'Y')
    rz = Matrix.Rotation(math.radians(z), 3, 'Z')
    return ry @ rx @ rz


def along(direction, axis=(0.0, 1.0, 0.0)):
    """A rotation taking `axis` onto `direction`."""
    return Vector(axis).rotation_difference(Vector(direction).normalized()).to_matrix()


# Surface finishes (metallic, roughness). Few on purpose: the game draws the parts of a node that
# share a finish in one call, their colours carried by the vertices.
METAL = (1.0, 0.25)
PAINT = (0.35, 0.28)
SATIN = (0.0, 0.55)


class Material:
    def __init__(self, name, color, finish=SATIN, emission=None, strength=1.0, alpha=1.0):
        self.name = name
        self.color = color
        self.alpha = alpha
        self.metallic, self.roughness = finish
        self.emission = emission
        self.strength = strength
        self._made = None

    def made(self):
        if self._made is None:
            m = bpy.data.materials.new(self.name)
            m.use_nodes = True
            bsdf = m.node_tree.nodes['Principled BSDF']
            bsdf.inputs['Base Color'].default_value = (*self.color, 1.0)
            if self.alpha < 1.0:
                bsdf.inputs['Alpha'].default_value = self.alpha
                m.blend_method = 'BLEND'
            bsdf.inputs['Metallic'].default_value = self.metallic
            bsdf.inputs['Roughness'].default_value = self.roughness
            if self.emission is not None:
                bsdf.inputs['Emission'].default_value = (*self.emission, 1.0)
                bsdf.inputs['Emission Strength'].default_value = self.strength
            self._made = m
        return self._made


def hex_color(text):
    text = text.lstrip('#')
    srgb = [int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    # The game shows material colours as they are; the exporter writes Blender's linear values.
    return tuple(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in srgb)


class Part:
    """One named node's mesh, built in the bike's space about the node's pivot `origin`."""

    def __init__(self, name, origin=(0.0, 0.0, 0.0)):
        self.name = name
        self.origin = Vector(origin)
        self.bm = bmesh.new()
        self.materials = []

    def _slot(self, material):
        if material not in self.materials:
            self.materials.append(material)
        return self.materials.index(material)

    def _v(self, p):
        return self.bm.verts.new(to_blender(Vector(p) - self.origin))

    def _face(self, verts, material):
        try:
            f = self.bm.faces.new(verts)
        except ValueError:
            return None
        f.material_index = self._slot(material)
        f.smooth = True
        return f

    # --- primitives -----------------------------------------------------------------------------

    def lathe(self, material, profile, at, basis=None, segments=16, start=0.0, sweep=360.0):
        """Turns `profile`, a list of (axial, radius) pairs, about the local x axis; the solid is
        placed at `at` with the rotation/scale `basis`. A radius of 0 closes the end on the axis;
        a partial sweep caps both ends."""
        basis = basis if basis is not None else Matrix.Identity(3)
        at = Vector(at)
        full = sweep >= 360.0
        steps = segments if full else segments + 1
        rings = []
        for i in range(steps):
            a = math.radians(start + sweep * i / segments)
            ring = []
            for axial, radius in profile:
                ring.append(self._v(at + basis @ Vector((axial, radius * math.cos(a), radius * math.sin(a)))))
            rings.append(ring)
        n = len(profile)
        for i in range(segments):
            r0, r1 = rings[i], rings[(i + 1) % steps]
            for j in range(n - 1):
                quad = [r0[j], r1[j], r1[j + 1], r0[j + 1]]
                unique = []
                for v in quad:
                    if all((v.co - u.co).length > 1e-7 for u in unique):
                        unique.append(v)
                if len(unique) >= 3:
                    self._face(unique, material)
        if not full:
            for ring in (rings[0], rings[-1]):
                self._face(ring, material)
        bmesh.ops.remove_doubles(self.bm, verts=[v for r in rings for v in r], dist=1e-6)

    def tube(self, material, a, b, r1, r2=None, segments=10, round_ends=True):
        """A tapered rod from a to b with rounded ends: limbs, frame rails, pipes."""
        r2 = r1 if r2 is None else r2
        a, b = Vector(a), Vector(b)
        length = (b - a).length
        if length < 1e-5:
            return
        basis = along(b - a, (1.0, 0.0, 0.0))
        if round_ends:
            profile = [(-r1, 0.0), (-0.7 * r1, 0.7 * r1), (0.0, r1), (length, r2), (length + 0.7 * r2, 0.7 * r2),
                       (length + r2, 0.0)]
        else:
            profile = [(0.0, 0.0), (0.0, r1), (length, r2), (length, 0.0)]
        self.lathe(material, profile, a, basis, segments)

    def box(self, material, size, at, basis=None, bevel=0.0):
        """A box of `size` centred at `at`, its edges rounded by `bevel`."""
        basis = basis if basis is not None else Matrix.Identity(3)
        before = set(self.bm.verts)
        result = bmesh.ops.create_cube(self.bm, size=1.0)
        verts = result['verts']
        # Scale in Blender's axes (game x, z, y).
        bmesh.ops.scale(self.bm, vec=Vector((size[0], size[2], size[1])), verts=verts)
        if bevel > 0.0:
            edges = list({e for v in verts for e in v.link_edges})
            limit = 0.49 * min(size)
            bmesh.ops.bevel(self.bm, geom=edges, offset=min(bevel, limit), offset_type='OFFSET', segments=2,
                            profile=0.5, affect='EDGES', clamp_overlap=True)
        piece = [v for v in self.bm.verts if v not in before]
        conv = Matrix(((-1, 0, 0), (0, 0, -1), (0, 1, 0)))
        m = (conv @ basis @ conv.inverted()).to_4x4()
        m.translation = to_blender(Vector(at) - self.origin)
        bmesh.ops.transform(self.bm, matrix=m, verts=piece)
        slot = self._slot(material)
        for v in piece:
            for f in v.link_faces:
                f.material_index = slot
                f.smooth = True

    def ellipsoid(self, material, radii, at, basis=None, segments=16, rings=10):
        basis = basis if basis is not None else Matrix.Identity(3)
        profile = []
        for i in range(rings + 1):
            t = math.pi * i / rings
            profile.append((-math.cos(t), math.sin(t)))
        scale = Matrix.Diagonal(Vector(radii))
        # The lathe turns about x; the ellipsoid's x radius stretches its axis.
        self.lathe(material, profile, at, basis @ scale, segments)

    def loft(self, material, sections, segments=16, basis=None, at=(0.0, 0.0, 0.0)):
        """A shell through cross-sections along z: (z, centre x, centre y, half width, half height,
        squareness 2 = ellipse, higher = rounder box). Both ends are closed."""
        basis = basis if basis is not None else Matrix.Identity(3)
        at = Vector(at)
        rings = []
        for z, cx, cy, hw, hh, p in sections:
            ring = []
            for i in range(segments):
                a = 2.0 * math.pi * i / segments
                c, s = math.cos(a), math.sin(a)
                x = cx + hw * math.copysign(abs(c) ** (2.0 / p), c)
                y = cy + hh * math.copysign(abs(s) ** (2.0 / p), s)
                ring.append(self._v(at + basis @ Vector((x, y, z))))
            rings.append(ring)
        for r0, r1 in zip(rings, rings[1:]):
            for i in range(segments):
                j = (i + 1) % segments
                self._face([r0[i], r0[j], r1[j], r1[i]], material)
        self._face(rings[0], material)
        self._face(list(reversed(rings[-1])), material)

    # --- output ---------------------------------------------------------------------------------

    def object(self, parent=None, parent_origin=None):
        bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces)
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.materials:
            mesh.materials.append(m.made())
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(40.0)
        return place_object(bpy.data.objects.new(self.name, mesh), self.origin, parent, parent_origin)


def empty(name, origin, parent=None, parent_origin=None):
    return place_object(bpy.data.objects.new(name, None), Vector(origin), parent, parent_origin)


def place_object(obj, origin, parent, parent_origin):
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
        obj.matrix_parent_inverse = Matrix.Identity(4)
        obj.location = to_blender(Vector(origin) - Vector(parent_origin))
    else:
        obj.location = to_blender(origin)
    return obj


def clear_scene():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj, do_unlink=True)
    for block in (bpy.data.meshes,):
        for item in list(block):
            block.remove(item)


def export(path):
    bpy.ops.export_scene.gltf(filepath=path, export_format='GLB', export_yup=True, export_apply=False,
                              export_normals=True, export_texcoords=False, export_colors=False,
                              export_materials='EXPORT', export_animations=False, export_cameras=False,
                              export_lights=False, export_extras=False)


def two_bone(a, c, l1, l2, hint):
    """The middle joint of a limb from a to c with segment lengths l1, l2, bent towards `hint`."""
    a, c, hint = Vector(a), Vector(c), Vector(hint)
    d = c - a
    dist = min(d.length, l1 + l2 - 1e-4)
    axis = d.normalized()
    # Distance along the limb to the joint's foot, and how far the joint stands out.
    x = (l1 * l1 - l2 * l2 + dist * dist) / (2.0 * dist)
    h = math.sqrt(max(l1 * l1 - x * x, 0.0))
    side = hint - axis * hint.dot(axis)
    side = side.normalized() if side.length > 1e-6 else Vector((0.0, 1.0, 0.0))
    return a + axis * x + side * h


__all__ = ['Matrix', 'Vector', 'Material', 'METAL', 'PAINT', 'SATIN', 'Part', 'empty', 'clear_scene', 'export', 'hex_color',
           'rot', 'along', 'two_bone', 'to_blender']
