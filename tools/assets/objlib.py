"""Small mesh library: primitives composed into models, written as Wavefront OBJ + MTL.

Conventions: y up, metres, counter-clockwise front faces, triangles only.
Every primitive returns a Piece (positions, uvs, triangle indices); normals are
computed when the piece is added to a model, either flat (per face) or smooth
(averaged over vertices that share a position inside the piece).
"""
import math
import os

import numpy as np


class Piece:
    """Indexed triangle geometry with texture coordinates."""

    def __init__(self, v, uv, f, smooth=False):
        self.v = np.asarray(v, dtype=np.float64).reshape(-1, 3)
        self.uv = np.asarray(uv, dtype=np.float64).reshape(-1, 2)
        self.f = np.asarray(f, dtype=np.int64).reshape(-1, 3)
        self.smooth = smooth

    def copy(self):
        return Piece(self.v.copy(), self.uv.copy(), self.f.copy(), self.smooth)

    def apply(self, m):
        """Transforms the positions by a 4x4 matrix (a mirror flips the winding)."""
        h = np.hstack([self.v, np.ones((len(self.v), 1))])
        self.v = (h @ m.T)[:, :3]
        if np.linalg.det(m[:3, :3]) < 0:
            self.f = self.f[:, ::-1].copy()
        return self

    def move(self, x=0.0, y=0.0, z=0.0):
        return self.apply(translate(x, y, z))

    def scaled(self, sx, sy=None, sz=None):
        sy = sx if sy is None else sy
        sz = sx if sz is None else sz
        return self.apply(scale(sx, sy, sz))

    def rot(self, axis, deg):
        return self.apply(rotate(axis, deg))

    def flipped(self):
        """Same surface seen from the other side."""
        self.f = self.f[:, ::-1].copy()
        return self


def merge(pieces):
    v, uv, f, n = [], [], [], 0
    for p in pieces:
        v.append(p.v)
        uv.append(p.uv)
        f.append(p.f + n)
        n += len(p.v)
    return Piece(np.vstack(v), np.vstack(uv), np.vstack(f), pieces[0].smooth)


# ---------------------------------------------------------------- matrices

def translate(x, y, z):
    m = np.eye(4)
    m[:3, 3] = (x, y, z)
    return m


def scale(x, y, z):
    return np.diag([x, y, z, 1.0])


def rotate(axis, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    m = np.eye(4)
    if axis == 'x':
        m[1:3, 1:3] = [[c, -s], [s, c]]
    elif axis == 'y':
        m[0, 0], m[0, 2], m[2, 0], m[2, 2] = c, s, -s, c
    else:
        m[0:2, 0:2] = [[c, -s], [s, c]]
    return m


# ---------------------------------------------------------------- primitives

def quad_grid(corner, du, dv, nu, nv, uv_scale=(1.0, 1.0)):
    """A flat grid from corner spanning vectors du and dv; faces the side du x dv."""
    corner, du, dv = (np.asarray(a, dtype=np.float64) for a in (corner, du, dv))
    v, uv, f = [], [], []
    for j in range(nv + 1):
        for i in range(nu + 1):
            s, t = i / nu, j / nv
            v.append(corner + s * du + t * dv)
            uv.append((s * uv_scale[0], t * uv_scale[1]))
    w = nu + 1
    for j in range(nv):
        for i in range(nu):
            a = j * w + i
            f += [(a, a + 1, a + w + 1), (a, a + w + 1, a + w)]
    return Piece(v, uv, f)


def box(sx, sy, sz, uv_per_m=0.25, uv_fit=False):
    """Box centred on the origin. uv_fit maps each face to the whole texture."""
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    faces = [  # corner, du, dv
        ((hx, -hy, hz), (0, 0, -sz), (0, sy, 0)),    # +x
        ((-hx, -hy, -hz), (0, 0, sz), (0, sy, 0)),   # -x
        ((-hx, hy, hz), (sx, 0, 0), (0, 0, -sz)),    # +y
        ((-hx, -hy, -hz), (sx, 0, 0), (0, 0, sz)),   # -y
        ((-hx, -hy, hz), (sx, 0, 0), (0, sy, 0)),    # +z
        ((hx, -hy, -hz), (-sx, 0, 0), (0, sy, 0)),   # -z
    ]
    pieces = []
    for c, du, dv in faces:
        lu, lv = np.linalg.norm(du), np.linalg.norm(dv)
        sc = (1.0, 1.0) if uv_fit else (lu * uv_per_m, lv * uv_per_m)
        pieces.append(quad_grid(c, du, dv, 1, 1, sc))
    return merge(pieces)


def box_between(a, b, **kw):
    """Axis-aligned box from corner a to corner b."""
    a, b = np.asarray(a, float), np.asarray(b, float)
    s = np.abs(b - a)
    c = (a + b) / 2
    return box(*s, **kw).move(*c)


def lathe(profile, n=24, uv_v_per_m=0.25, u_repeat=1.0, cap_bottom=False, cap_top=False):
    """Surface of revolution about y; profile is a list of (radius, y) from bottom to top."""
    prof = np.asarray(profile, dtype=np.float64)
    m = len(prof)
    seg = np.concatenate([[0.0], np.cumsum(np.linalg.norm(np.diff(prof, axis=0), axis=1))])
    v, uv, f = [], [], []
    for j in range(m):
        r, y = prof[j]
        for i in range(n + 1):
            a = 2 * math.pi * i / n
            v.append((r * math.cos(a), y, -r * math.sin(a)))
            uv.append((u_repeat * i / n, seg[j] * uv_v_per_m))
    w = n + 1
    for j in range(m - 1):
        for i in range(n):
            a = j * w + i
            f += [(a, a + 1, a + w + 1), (a, a + w + 1, a + w)]
    p = Piece(v, uv, f, smooth=True)
    pieces = [p]
    if cap_bottom and prof[0][0] > 1e-9:
        pieces.append(disc(prof[0][0], n).flipped().move(0, prof[0][1], 0))
    if cap_top and prof[-1][0] > 1e-9:
        pieces.append(disc(prof[-1][0], n).move(0, prof[-1][1], 0))
    if len(pieces) == 1:
        return p
    return pieces


def disc(r, n=24):
    """Disc in the xz plane facing +y."""
    v, uv, f = [(0, 0, 0)], [(0.5, 0.5)], []
    for i in range(n + 1):
        a = 2 * math.pi * i / n
        v.append((r * math.cos(a), 0, -r * math.sin(a)))
        uv.append((0.5 + 0.5 * math.cos(a), 0.5 + 0.5 * math.sin(a)))
    for i in range(n):
        f.append((0, i + 1, i + 2))
    return Piece(v, uv, f)


def cylinder(r, h, n=16, caps=True, r_top=None, uv_v_per_m=0.25):
    """Cylinder (or frustum) along y from 0 to h."""
    rt = r if r_top is None else r_top
    parts = lathe([(r, 0), (rt, h)], n, uv_v_per_m, cap_bottom=caps, cap_top=caps)
    return parts if isinstance(parts, list) else [parts]


def along(pieces, a, b):
    """Turns y-axis pieces (from 0 to 1 in length) so that they run from point a to point b."""
    a, b = np.asarray(a, float), np.asarray(b, float)
    d = b - a
    length = np.linalg.norm(d)
    y = d / length
    helper = np.array([1.0, 0, 0]) if abs(y[0]) < 0.9 else np.array([0, 0, 1.0])
    x = np.cross(y, helper)
    x /= np.linalg.norm(x)
    z = np.cross(x, y)
    m = np.eye(4)
    m[:3, 0], m[:3, 1], m[:3, 2], m[:3, 3] = x, y * length, z, a
    for p in pieces:
        p.apply(m)
    return pieces


def rod(a, b, r, n=10, r_end=None):
    """A cylinder from point a to point b."""
    return along(cylinder(r, 1.0, n, True, r_end), a, b)


def sphere(r, nu=20, nv=12):
    prof = [(r * math.sin(math.pi * j / nv), -r * math.cos(math.pi * j / nv)) for j in range(nv + 1)]
    prof[0] = (0.0, -r)  # the pole triangles that collapse are left out by the writer
    prof[-1] = (0.0, r)
    return lathe(prof, nu, uv_v_per_m=1.0 / (math.pi * r))


def triangulate(poly):
    """Ear clipping of a simple polygon given counter-clockwise as (x, y) points."""
    pts = [tuple(p) for p in poly]
    idx = list(range(len(pts)))
    if _area(pts) < 0:
        idx.reverse()
    tris = []
    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = pts[i0], pts[i1], pts[i2]
            if _cross(a, b, c) <= 1e-12:
                continue
            if any(_inside(pts[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            tris.append((i0, i1, i2))
            idx.pop(k)
            break
        else:
            break
    if len(idx) == 3:
        tris.append(tuple(idx))
    return tris


def _area(p):
    return 0.5 * sum(p[i - 1][0] * p[i][1] - p[i][0] * p[i - 1][1] for i in range(len(p)))


def _cross(a, b, c):
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])


def _inside(p, a, b, c):
    return _cross(a, b, p) >= 0 and _cross(b, c, p) >= 0 and _cross(c, a, p) >= 0


def extrude(poly, h, uv_per_m=0.25, uv_fit=None):
    """Prism of a 2-d outline (x, -z seen from above, counter-clockwise) from y=0 to y=h.
    uv_fit=(x0, z0, x1, z1) maps the top and bottom faces onto the whole texture."""
    pts = [(float(x), float(zz)) for x, zz in poly]
    if _area(pts) < 0:
        pts.reverse()
    tris = triangulate(pts)
    pieces = []

    def cap_uv(x, zz):
        if uv_fit:
            x0, z0, x1, z1 = uv_fit
            return ((x - x0) / (x1 - x0), (zz - z0) / (z1 - z0))
        return (x * uv_per_m, zz * uv_per_m)

    # outline point (x, q) is world (x, y, -q): counter-clockwise seen from +y
    top = Piece([(x, h, -q) for x, q in pts], [cap_uv(x, q) for x, q in pts], tris)
    bottom = Piece([(x, 0, -q) for x, q in pts], [cap_uv(x, q) for x, q in pts], tris).flipped()
    pieces += [top, bottom]
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        ln = math.hypot(b[0] - a[0], b[1] - a[1])
        if ln < 1e-9:
            continue
        pieces.append(quad_grid((a[0], 0, -a[1]), (b[0] - a[0], 0, -(b[1] - a[1])), (0, h, 0), 1, 1,
                                (ln * uv_per_m, h * uv_per_m)))
    return pieces


def sail(width, height, bulge, nu=8, nv=8, holes=None, taper=0.0, rng=None, ragged=0.0):
    """Square sail hanging down from its yard at the origin: spans z in [-w/2, w/2], y in [-h, 0],
    and bellies toward +x. taper narrows the foot (negative widens it). holes: fraction of cells
    left out (a torn sail); ragged: random shortening of the bottom edge."""
    v, uv, f = [], [], []
    for j in range(nv + 1):
        t = j / nv
        half = width / 2 * (1 - taper * t)
        for i in range(nu + 1):
            s = i / nu
            zz = -half + 2 * half * s
            y = -height * t
            if ragged and j == nv and rng is not None:
                y += ragged * height * rng.uniform(0, 1)
            x = bulge * math.sin(math.pi * s) * math.sin(math.pi * min(1.0, t * 0.9 + 0.1))
            v.append((x, y, zz))
            uv.append((s, 1 - t))
    w = nu + 1
    for j in range(nv):
        for i in range(nu):
            if holes and rng is not None and j > 0 and rng.uniform() < holes:
                continue
            a = j * w + i
            # front face looks toward +x (the way the ship sails)
            f += [(a, a + w + 1, a + 1), (a, a + w, a + w + 1)]
    front = Piece(v, uv, f, smooth=True)
    back = front.copy().flipped()
    return [front, back]


def panel(width, depth, thickness=0.2):
    """Thin slab lying in the xz plane (top face +y, text up toward -z) for buttons and signs.
    Both large faces carry the whole texture; the rim uses its edge."""
    hx, hz, ht = width / 2, depth / 2, thickness / 2
    top = quad_grid((-hx, ht, hz), (width, 0, 0), (0, 0, -depth), 1, 1)
    bottom = quad_grid((-hx, -ht, -hz), (width, 0, 0), (0, 0, depth), 1, 1)  # reads right after a half turn
    rim = []
    for c, du in (((-hx, -ht, hz), (width, 0, 0)), ((hx, -ht, -hz), (-width, 0, 0)),
                  ((hx, -ht, hz), (0, 0, -depth)), ((-hx, -ht, -hz), (0, 0, depth))):
        q = quad_grid(c, du, (0, thickness, 0), 1, 1)
        q.uv[:] = (0.01, 0.01)
        rim.append(q)
    return [top, bottom] + rim


# ---------------------------------------------------------------- model and writer

class Model:
    """Pieces grouped by material; written as one OBJ with a sibling MTL."""

    def __init__(self, name):
        self.name = name
        self.groups = {}   # material -> list of (piece, smooth)
        self.materials = {}

    def material(self, name, texture=None, kd=(1, 1, 1), ks=(0.2, 0.2, 0.2), ns=32.0, d=1.0):
        self.materials[name] = dict(texture=texture, kd=kd, ks=ks, ns=ns, d=d)

    def add(self, mat, pieces, smooth=None):
        if isinstance(pieces, Piece):
            pieces = [pieces]
        for p in pieces:
            if isinstance(p, list):
                self.add(mat, p, smooth)
                continue
            self.groups.setdefault(mat, []).append((p, p.smooth if smooth is None else smooth))

    def apply(self, m):
        for lst in self.groups.values():
            for p, _ in lst:
                p.apply(m)
        return self

    def copy_into(self, other, m=None):
        """Adds copies of this model's pieces (optionally transformed) to another model."""
        for mat, lst in self.groups.items():
            other.materials.setdefault(mat, self.materials[mat])
            for p, sm in lst:
                q = p.copy()
                if m is not None:
                    q.apply(m)
                other.groups.setdefault(mat, []).append((q, sm))

    def triangle_count(self):
        return sum(len(p.f) for lst in self.groups.values() for p, _ in lst)

    def bounds(self):
        vs = np.vstack([p.v for lst in self.groups.values() for p, _ in lst])
        return vs.min(axis=0), vs.max(axis=0)

    def write(self, folder):
        os.makedirs(folder, exist_ok=True)
        obj_lines = ['# generated by tools/assets/make_meshes.py', 'mtllib %s.mtl' % self.name]
        vmap, tmap, nmap = {}, {}, {}
        vlines, tlines, nlines, flines = [], [], [], []

        def key(table, lines, prefix, text):
            k = table.get(text)
            if k is None:
                k = len(table) + 1
                table[text] = k
                lines.append(prefix + text)
            return k

        for mat in sorted(self.groups):
            flines.append('usemtl %s' % mat)
            for p, smooth in self.groups[mat]:
                normals = _normals(p, smooth)
                a, b, c = p.v[p.f[:, 0]], p.v[p.f[:, 1]], p.v[p.f[:, 2]]
                areas = np.linalg.norm(np.cross(b - a, c - a), axis=1)
                for t, tri in enumerate(p.f):
                    if areas[t] < 1e-10:
                        continue  # degenerate: nothing to draw
                    ns = normals[t]
                    if any(not np.all(np.isfinite(n)) for n in ns):
                        continue
                    refs = []
                    for i, n in zip(tri, ns):
                        vi = key(vmap, vlines, 'v ', _fmt(p.v[i]))
                        ti = key(tmap, tlines, 'vt ', _fmt(p.uv[i]))
                        ni = key(nmap, nlines, 'vn ', _fmt(n, 4))
                        refs.append('%d/%d/%d' % (vi, ti, ni))
                    flines.append('f ' + ' '.join(refs))
        with open(os.path.join(folder, self.name + '.obj'), 'w', newline='\n') as fh:
            fh.write('\n'.join(obj_lines + vlines + tlines + nlines + flines) + '\n')
        mtl = ['# generated by tools/assets/make_meshes.py']
        for mat in sorted(self.groups):
            m = self.materials[mat]
            mtl += ['newmtl %s' % mat, 'Ka 0.2 0.2 0.2', 'Kd %s' % _fmt(m['kd'], 3),
                    'Ks %s' % _fmt(m['ks'], 3), 'Ns %.1f' % m['ns'], 'd %.2f' % m['d'], 'illum 2']
            if m['texture']:
                mtl.append('map_Kd data/textures/%s' % m['texture'])
        with open(os.path.join(folder, self.name + '.mtl'), 'w', newline='\n') as fh:
            fh.write('\n'.join(mtl) + '\n')


def _fmt(vals, digits=4):
    out = []
    for x in vals:
        s = '%.*f' % (digits, x)
        if s.startswith('-') and float(s) == 0.0:
            s = s[1:]
        out.append(s)
    return ' '.join(out)


def _normals(p, smooth, crease_deg=60.0):
    """Normal of every face corner, shape (faces, 3, 3). Smooth pieces average the normals of the faces
    that meet at a position, but only those within the crease angle of the face, so sharp edges stay sharp."""
    a, b, c = p.v[p.f[:, 0]], p.v[p.f[:, 1]], p.v[p.f[:, 2]]
    fn = np.cross(b - a, c - a)
    ln = np.linalg.norm(fn, axis=1, keepdims=True)
    with np.errstate(invalid='ignore', divide='ignore'):
        unit = fn / ln
    unit[ln[:, 0] < 1e-12] = np.nan
    corners = np.repeat(unit[:, None, :], 3, axis=1)
    if not smooth:
        return corners
    keys = {}
    vid = np.empty(len(p.v), dtype=np.int64)
    for i, pos in enumerate(np.round(p.v, 5)):
        vid[i] = keys.setdefault(tuple(pos), len(keys))
    faces_at = [[] for _ in keys]
    for t, tri in enumerate(p.f):
        if ln[t, 0] >= 1e-12:
            for i in tri:
                faces_at[vid[i]].append(t)
    limit = math.cos(math.radians(crease_deg))
    for t, tri in enumerate(p.f):
        if ln[t, 0] < 1e-12:
            continue
        for k, i in enumerate(tri):
            near = np.asarray(faces_at[vid[i]])
            near = near[unit[near] @ unit[t] > limit]
            n = fn[near].sum(axis=0)
            corners[t, k] = n / np.linalg.norm(n)
    return corners
