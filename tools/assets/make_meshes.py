#!/usr/bin/python3
"""Builds every game mesh (OBJ + MTL) into data/meshes/.

Ships sail toward +x with the waterline at y = 0 and are drawn at scale 1 (about 30 m long).
Ship parts are separate files whose origin is their pivot; PART_OFFSETS gives the position
in ship coordinates where each part belongs (the part archetypes use it as the local offset).
"""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from objlib import (Model, Piece, box, box_between, cylinder, disc, extrude, lathe, merge, panel,  # noqa: E402
                    quad_grid, rod, rotate, scale, sail, sphere, translate)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'meshes')

# part name -> (mesh, offset in ship coordinates)
PART_OFFSETS = {
    'GalleonRudder': ('galleon_rudder.obj', (-13.0, 11.8, 0.0)),
    'GalleonBackSail': ('galleon_sail_back.obj', (-9.0, 20.0, 0.0)),
    'GalleonMidLowSail': ('galleon_sail_mid_low.obj', (0.5, 18.0, 0.0)),
    'GalleonMidHighSail': ('galleon_sail_mid_high.obj', (0.5, 27.0, 0.0)),
    'GalleonFrontLowSail': ('galleon_sail_front_low.obj', (9.5, 16.8, 0.0)),
    'GalleonFrontHighSail': ('galleon_sail_front_high.obj', (9.5, 24.0, 0.0)),
    'PhantomRudder': ('phantom_rudder.obj', (-9.3, 10.0, 0.0)),
    'PhantomBackSail': ('phantom_sail_back.obj', (-15.0, 23.0, 0.0)),
    'PhantomMidLowSail': ('phantom_sail_mid_low.obj', (-1.6, 17.5, 1.2)),
    'PhantomMidHighSail': ('phantom_sail_mid_high.obj', (-2.8, 25.0, 1.8)),
    'PhantomFrontLowSail': ('phantom_sail_front_low.obj', (13.4, 15.5, -0.8)),
    'PhantomFrontHighSail': ('phantom_sail_front_high.obj', (15.2, 22.0, -1.2)),
    'FrigateHelixLeft': ('frigate_helix_left.obj', (-14.6, -1.6, 2.2)),
    'FrigateHelixRight': ('frigate_helix_right.obj', (-14.6, -1.6, -2.2)),
    'FrigateSonar': ('frigate_sonar.obj', (-1.0, 15.5, 0.0)),
    'JunkFrontSail': ('junk_sail_front.obj', (9.0, 5.0, 0.0)),
    'JunkMidSail': ('junk_sail_mid.obj', (0.5, 5.0, 0.0)),
    'JunkBackSail': ('junk_sail_back.obj', (-9.0, 7.5, 0.0)),
    'JunkRudder': ('junk_rudder.obj', (-13.6, 1.5, 0.0)),
}
# The game eases the x and y scale of the galleon's and the phantom galleon's sails between 0.0035 and 0.12 (z
# stays 1), so their meshes are stored this much larger in x and y: at scale 0.1 a sail shows at its natural
# size (the menu ships use them unscaled).
SAIL_STORE_SCALE = 10.0
# the trireme's oars are placed by code at (12 - 1.67 i, 5, -4) and mirrored to z = 4
TRIREME_OARS = [((12 - 1.67 * i, 5.0, side * 4.0), 0 if side < 0 else 180) for side in (-1, 1) for i in range(12)]

# menu display meshes: the menus draw them at these scales, so they are stored 1/scale larger
MENU_SHIPS = {
    'galleon_with_sails': ('galleon', 0.15),
    'phantom_with_sails': ('phantom', 0.15),
    'frigate': ('frigate', 2.0),
    'our_trirreme': ('trireme', 0.016),
    'junk_with_sails': ('junk', 0.15),
}


def moved(pieces, x, y, z):
    return [p.move(x, y, z) for p in pieces]


def rng(seed):
    return np.random.default_rng(seed)


# ---------------------------------------------------------------- hulls

def fan_cap(ring, outward):
    """Closes a ring of points with a fan from its centroid, facing outward."""
    ring = np.asarray(ring, float)
    c = ring.mean(axis=0)
    v = np.vstack([c, ring])
    f = [(0, i + 1, (i + 1) % len(ring) + 1) for i in range(len(ring))]
    p = Piece(v, np.c_[v[:, 2] * 0.15, v[:, 1] * 0.15], f)
    a, b, cc = p.v[p.f[:, 0]], p.v[p.f[:, 1]], p.v[p.f[:, 2]]
    n = np.cross(b - a, cc - a).sum(axis=0)
    if np.dot(n, outward) < 0:
        p.flipped()
    return p


def hull(x0, x1, half_beam, sheer, draft, nx=24, nb=9, ns=4, tumble=0.12):
    """Lofted hull from stern x0 to bow x1. half_beam, sheer and draft are functions of t in [0, 1].
    Returns (sides, deck, transom); the deck is the surface between the two gunwales."""
    rings = []
    for j in range(nx + 1):
        t = j / nx
        x = x0 + (x1 - x0) * t
        w, top, d = half_beam(t), sheer(t), draft(t)
        ring = []
        for k in range(ns, 0, -1):  # port side, top down
            y = top * k / ns
            ring.append((x, y, w * (1 - tumble * y / max(top, 1e-6))))
        for k in range(nb + 1):  # bilge, port to starboard
            a = math.pi / 2 - math.pi * k / nb
            ring.append((x, -d * math.cos(a), w * math.sin(a)))
        for k in range(1, ns + 1):  # starboard side, bottom up
            y = top * k / ns
            ring.append((x, y, -w * (1 - tumble * y / max(top, 1e-6))))
        rings.append(ring)
    rings = np.asarray(rings)
    m = rings.shape[1]
    v = rings.reshape(-1, 3)
    uv = np.c_[v[:, 0] * 0.125, v[:, 1] * 0.125]
    f = []
    for j in range(nx):
        for k in range(m - 1):
            a, b = j * m + k, j * m + k + 1
            c, d = (j + 1) * m + k + 1, (j + 1) * m + k
            f += [(a, b, c), (a, c, d)]
    sides = Piece(v, uv, f, smooth=True)
    port, star = rings[:, 0, :], rings[:, -1, :]
    dv = np.vstack([port, star])
    duv = np.c_[dv[:, 0] * 0.125, dv[:, 2] * 0.125]
    n = nx + 1
    df = []
    for j in range(nx):
        df += [(j, n + j + 1, n + j), (j, j + 1, n + j + 1)]
    deck = Piece(dv, duv, df)
    transom = fan_cap(list(rings[0]), (-1, 0, 0))
    return sides, deck, transom


def smoothstep(a, b, t):
    u = min(1.0, max(0.0, (t - a) / (b - a)))
    return u * u * (3 - 2 * u)


def rail(points, r=0.12, n=6):
    out = []
    for a, b in zip(points[:-1], points[1:]):
        out += rod(a, b, r, n)
    return out


# ---------------------------------------------------------------- galleon family

def galleon_hull_model(name, tex):
    """Hull, castles, masts and rigging of the galleon."""
    m = Model(name)
    m.material('hull', tex['hull'], kd=(1, 1, 1))
    m.material('deck', tex['deck'])
    m.material('spar', tex['spar'])
    m.material('iron', 'iron.png', kd=(0.6, 0.6, 0.6))
    m.material('trim', tex['trim'])

    def hb(t):
        return 5.0 * (0.78 + 0.22 * math.sin(math.pi * min(1, t * 1.15))) * (1 - smoothstep(0.72, 1.0, t) * 0.97)

    def sheer(t):
        return 5.2 + 1.8 * (1 - t) ** 3 + 1.6 * smoothstep(0.75, 1.0, t)

    def draft(t):
        return 2.8 * (1 - 0.5 * smoothstep(0.85, 1.0, t))

    sides, deck, transom = hull(-13.0, 17.0, hb, sheer, draft, tumble=0.16)
    m.add('hull', sides)
    m.add('deck', deck.move(0, -0.6, 0))
    m.add('hull', transom)
    # stern castle and forecastle
    m.add('hull', box_between((-13.6, 5.5, -4.1), (-6.0, 9.8, 4.1)))
    m.add('deck', box_between((-13.9, 9.8, -4.3), (-5.8, 10.1, 4.3)))
    m.add('trim', box_between((-14.2, 10.1, -4.4), (-5.8, 10.9, -4.1)))
    m.add('trim', box_between((-14.2, 10.1, 4.1), (-5.8, 10.9, 4.4)))
    m.add('trim', box_between((-14.3, 5.0, -3.8), (-13.6, 10.9, 3.8)))  # stern gallery
    m.add('spar', box_between((-12.6, 10.1, -0.3), (-12.0, 11.8, 0.3)))  # pedestal of the wheel
    m.add('hull', box_between((10.0, 5.5, -3.2), (15.0, 8.2, 3.2)))
    m.add('deck', box_between((9.8, 8.2, -3.4), (15.2, 8.5, 3.4)))
    # lanterns at the stern
    for zz in (-3.0, 0.0, 3.0):
        m.add('trim', moved(cylinder(0.3, 1.0, 8, True, 0.15), -14.4, 11.0, zz))
    # gun ports on both sides, at the two broadside heights
    for zs in (-1, 1):
        for xx in (12, 6, 2, -2, -6, -12):
            for y in (2.5, 6.5):
                if y == 6.5 and xx == -6:
                    continue
                w = hb((xx + 13.0) / 30.0) * (1 - 0.16 * y / sheer((xx + 13.0) / 30.0))
                if xx == -12 and y == 6.5:
                    w = 4.1
                m.add('iron', box_between((xx - 0.6, y - 0.55, zs * (w - 0.15)), (xx + 0.6, y + 0.55, zs * (w + 0.12))))
                m.add('iron', rod((xx, y, zs * w), (xx, y, zs * (w + 1.0)), 0.28, 8))
    # masts, yards, bowsprit
    masts = [(9.5, 27.5, 0.45), (0.5, 31.0, 0.55), (-9.0, 23.0, 0.4)]
    for x, h, r in masts:
        m.add('spar', rod((x, 4.0, 0), (x, h, 0), r, 10, r * 0.6))
        m.add('spar', box_between((x - 1.0, h * 0.62 - 0.2, -1.2), (x + 1.0, h * 0.62 + 0.2, 1.2)))  # top
    for x, y, half in ((0.5, 18.0, 8.6), (0.5, 27.0, 6.6), (9.5, 16.8, 7.6), (9.5, 24.0, 5.8)):
        m.add('spar', rod((x + 0.4, y, -half), (x + 0.4, y, half), 0.22, 8))
    m.add('spar', rod((-9.0, 20.0, 0), (-17.0, 13.0, 0), 0.18, 8))  # mizzen gaff
    m.add('spar', rod((15.0, 7.0, 0), (24.0, 11.5, 0), 0.3, 8, 0.15))  # bowsprit
    # rigging: stays from mast tops to bow, stern and the sides
    lines = [((9.5, 27.0, 0), (23.5, 11.3, 0)), ((0.5, 30.5, 0), (9.5, 26.5, 0)), ((-9.0, 22.5, 0), (0.5, 29.5, 0)),
             ((-9.0, 22.5, 0), (-14.0, 10.8, 0))]
    for x, h, _ in masts:
        for zs in (-1, 1):
            lines.append(((x, h * 0.6, 0), (x - 1.5, 5.5, zs * 4.4)))
            lines.append(((x, h * 0.6, 0), (x + 1.5, 5.5, zs * 4.4)))
    for a, b in lines:
        m.add('spar', rod(a, b, 0.06, 4))
    # rails along the waist
    for zs in (-1, 1):
        pts = [(x, sheer((x + 13.0) / 30.0) + 0.5, zs * hb((x + 13.0) / 30.0) * 0.86) for x in np.linspace(-6, 10, 6)]
        m.add('trim', rail(pts, 0.14, 6))
        for p in pts:
            m.add('trim', rod((p[0], p[1] - 0.8, p[2]), p, 0.08, 4))
    # figurehead
    m.add('trim', sphere(0.7, 10, 6).scaled(1.3, 1, 0.8).move(17.3, 7.2, 0))
    # flag on the mizzen
    m.add('trim', quad_grid((-9.0, 22.8, 0), (-3.0, 0, 0), (0, 1.8, 0), 4, 1))
    m.add('trim', quad_grid((-12.0, 22.8, 0), (3.0, 0, 0), (0, 1.8, 0), 4, 1))
    return m


def galleon_wheel(name, tex):
    """Ship's wheel; its axle runs along x so the steering turns it about x."""
    m = Model(name)
    m.material('spar', tex)
    m.add('spar', lathe([(1.3, -0.12), (1.45, -0.12), (1.45, 0.12), (1.3, 0.12), (1.3, -0.12)], 24).rot('z', -90))
    for k in range(8):
        a = 2 * math.pi * k / 8
        d = np.array([0, math.cos(a), math.sin(a)])
        m.add('spar', rod(d * 0.2, d * 1.85, 0.08, 5))
    m.add('spar', rod((-0.4, 0, 0), (0.4, 0, 0), 0.3, 10))
    return m


GALLEON_SAILS = {  # part: (width, height, taper, bulge)
    'mid_low': (16.0, 9.0, -0.08, 1.8),
    'mid_high': (12.0, 8.0, 0.0, 1.4),
    'front_low': (14.0, 8.0, -0.08, 1.6),
    'front_high': (10.5, 7.0, 0.0, 1.3),
}


def square_sail_model(name, tex, w, h, taper, bulge):
    m = Model(name)
    m.material('sail', tex, ks=(0.05, 0.05, 0.05), ns=8)
    m.add('sail', sail(w, h, bulge, 10, 8, taper=taper))
    return m


def back_sail_model(name, tex):
    """Gaff sail of the mizzen: hangs from the gaff behind the mast, in the ship's centre plane."""
    m = Model(name)
    m.material('sail', tex, ks=(0.05, 0.05, 0.05), ns=8)
    nu, nv = 8, 8
    v, uv, f = [], [], []
    for j in range(nv + 1):
        t = j / nv
        for i in range(nu + 1):
            s = i / nu
            top_x, top_y = -8.0 * s, -7.0 * s  # along the gaff
            foot_x, foot_y = -8.5 * s, -8.8  # clears the stern castle
            x = top_x + (foot_x - top_x) * t
            y = top_y + (foot_y - top_y) * t
            zz = 0.9 * math.sin(math.pi * s) * math.sin(math.pi * t)
            v.append((x, y, zz))
            uv.append((1 - s, 1 - t))
    w = nu + 1
    for j in range(nv):
        for i in range(nu):
            a = j * w + i
            f += [(a, a + 1, a + w + 1), (a, a + w + 1, a + w)]
    front = Piece(v, uv, f, smooth=True)
    m.add('sail', [front, front.copy().flipped()])
    return m


# ---------------------------------------------------------------- phantom galleon

# the phantom's braced, sagging yards: part -> (yard point, brace about y, droop about x, width, height)
PHANTOM_YARDS = {
    'mid_low': ((-1.6, 17.5, 1.2), 16.0, 6.0, 14.0, 9.0),
    'mid_high': ((-2.8, 25.0, 1.8), -14.0, -9.0, 10.5, 7.0),
    'front_low': ((13.4, 15.5, -0.8), -24.0, -5.0, 12.0, 7.5),
    'front_high': ((15.2, 22.0, -1.2), 28.0, 11.0, 8.5, 6.0),
}
PHANTOM_GAFF = (-15.0, 23.0, 0.0)  # where the shredded gaff sail hangs from the stern castle's staff


def yard_turn(brace, droop):
    """Turn of a yard (and of the sail under it) about its own point."""
    return rotate('y', brace) @ rotate('x', droop)


def phantom_hull_model(tex):
    """Lower, longer, sagging wreck of a galleon: broken gunwale, holes and bare ribs, a tall curved stern
    castle with a lantern, masts leaning every way with the mizzen snapped, a long spiked bowsprit."""
    m = Model('phantom_hull')
    m.material('hull', tex['hull'])
    m.material('inner', tex['hull'], kd=(0.35, 0.4, 0.38))
    m.material('deck', tex['deck'])
    m.material('spar', tex['spar'])
    m.material('iron', 'iron.png', kd=(0.5, 0.55, 0.55))
    m.material('trim', tex['trim'])
    m.material('bone', 'white.png', kd=(0.8, 0.85, 0.76), ks=(0.1, 0.1, 0.1))
    m.material('glow', 'white.png', kd=(0.55, 1.0, 0.75), ks=(0.0, 0.0, 0.0))
    g = rng(12)
    x0, x1, nx, ns = -15.0, 16.5, 48, 5

    def t_of(x):
        return (x - x0) / (x1 - x0)

    def hb(t):
        return 4.1 * (0.8 + 0.2 * math.sin(math.pi * min(1, t * 1.1))) * (1 - smoothstep(0.7, 1.0, t) * 0.97)

    def sheer(t):  # sags amidships, rises at both ends
        return 4.6 + 2.0 * (1 - smoothstep(0.0, 0.4, t)) + 2.4 * smoothstep(0.7, 1.0, t)

    def draft(t):
        return 2.4 * (1 - 0.5 * smoothstep(0.85, 1.0, t))

    bites = np.zeros(nx + 1)
    j = 1
    while j < nx:  # runs of broken-out bulwark, splintered plank ends standing up, and sagging rail
        run = int(g.integers(1, 4))
        roll = g.uniform()
        for k in range(j, min(j + run, nx)):
            if roll < 0.35:
                bites[k] = -g.uniform(1.0, 1.9)
            elif roll < 0.55:
                bites[k] = g.uniform(0.7, 1.5) if k == j else -g.uniform(0.0, 0.4)
            else:
                bites[k] = -g.uniform(0.0, 0.35)
        j += run

    def jagged(t):
        return sheer(t) + bites[int(round(t * nx))]

    tumble = 0.14
    sides, _, transom = hull(x0, x1, hb, jagged, draft, nx=nx, ns=ns, tumble=tumble)
    _, deck, _ = hull(x0, x1, hb, sheer, draft, nx=nx, ns=ns, tumble=tumble)
    # holes: upper strakes knocked out here and there, the near side's waist opened down to its ribs
    segs = 2 * ns + 9
    waist = (-3.5, 5.0)
    keep = np.ones(len(sides.f), dtype=bool)

    def drop(j, k):
        keep[2 * (j * segs + k)] = keep[2 * (j * segs + k) + 1] = False

    for j in range(nx):
        x = x0 + (x1 - x0) * (j + 0.5) / nx
        if waist[0] < x < waist[1]:
            for k in range(3):
                drop(j, k)
        for side_k in (1, segs - 3):
            if 3 <= j < nx - 6 and g.uniform() < 0.07:
                for dj in range(3):
                    drop(j + dj, side_k)
                    drop(j + dj, side_k + 1)
    sides.f = sides.f[keep]
    m.add('hull', sides)
    m.add('inner', sides.copy().flipped())
    m.add('deck', deck.move(0, -0.6, 0))
    m.add('hull', transom)
    # bare ribs curving up past the broken gunwale at the open waist
    for x in np.arange(waist[0] + 0.5, waist[1], 1.1):
        t = t_of(x)
        top, w = sheer(t), hb(t)
        pts = [(x, y, w * (1 - tumble * y / top)) for y in (1.0, 2.0, 3.0, top)]
        pts += [(x + 0.1, top + 0.9, w * 0.82), (x + 0.25, top + 1.6 + 0.3 * g.uniform(), w * 0.6)]
        m.add('bone', rail(pts, 0.14, 6))
    m.add('bone', rail([(x, sheer(t_of(x)) * 0.55, hb(t_of(x)) * 0.93) for x in np.linspace(waist[0], waist[1], 5)],
                       0.1, 5))
    # tall, narrow stern castle stepping back and up like a hooked tower
    levels = []
    for i in range(12):
        u = i / 11
        levels.append((4.0 + 1.1 * i, 5.1 + 1.1 * i, -15.3 - 1.5 * u ** 0.7, -8.5 - 5.3 * u ** 1.3, 3.4 - 2.3 * u))
    for i, (y0, y1, bx0, bx1, hz) in enumerate(levels):
        m.add('hull', box_between((bx0, y0, -hz), (bx1, y1, hz)))
        if i % 3 != 2:
            continue
        m.add('deck', box_between((bx0 - 0.25, y1, -hz - 0.25), (bx1 + 0.25, y1 + 0.25, hz + 0.25)))
        for cx in (bx0 - 0.1, bx1 + 0.1):
            for zs in (-1, 1):
                m.add('trim', rod((cx, y1 + 0.25, zs * (hz + 0.1)), (cx - 0.15, y1 + 1.3, zs * (hz + 0.25)), 0.12, 5,
                                  0.01))
    for y0, y1, bx0, _, hz in levels[1:10:2]:  # lit stern windows
        for zs in (-1, 1):
            m.add('glow', box_between((bx0 - 0.1, y0 + 0.2, zs * hz * 0.2), (bx0 + 0.3, y1 - 0.2, zs * hz * 0.6)))
    m.add('spar', box_between((-10.0, 8.4, -0.3), (-9.5, 10.2, 0.3)))  # pedestal of the wheel
    # staff on the castle top carrying the gaff of the shredded back sail
    gx, gy, _ = PHANTOM_GAFF
    m.add('spar', rod((gx, 17.3, 0), (gx, gy, 0), 0.28, 8, 0.22))
    m.add('spar', rod((gx, gy, 0), (-15.4, 28.0, 0), 0.22, 8, 0.03))
    m.add('spar', rod((gx, gy, 0), (gx - 5.5, gy - 3.5, 0), 0.15, 6))
    # stern lantern on a bent iron arm
    m.add('iron', rod((-16.7, 15.0, 0), (-18.4, 16.4, 0), 0.1, 5))
    m.add('iron', rod((-18.4, 16.4, 0), (-18.6, 15.6, 0), 0.05, 4))
    m.add('glow', moved(cylinder(0.45, 1.0, 8, True, 0.35), -18.6, 14.5, 0))
    m.add('iron', moved(cylinder(0.5, 0.3, 8, True, 0.05), -18.6, 15.5, 0))
    # gun ports at the low broadside height and two guns in the castle
    for zs in (-1, 1):
        for xx in (12, 8, -7, -11):
            t = t_of(xx)
            w = hb(t) * (1 - tumble * 2.5 / sheer(t))
            m.add('iron', box_between((xx - 0.6, 1.95, zs * (w - 0.15)), (xx + 0.6, 3.05, zs * (w + 0.12))))
            m.add('iron', rod((xx, 2.5, zs * w), (xx, 2.5, zs * (w + 0.9)), 0.26, 8))
        m.add('iron', rod((-12.0, 6.5, zs * 3.3), (-12.0, 6.5, zs * 4.4), 0.26, 8))
    # masts: the fore leans out over the bow, the main back and to one side, the mizzen is a snapped stump
    fore = [(10.5, 4.5, 0.0), PHANTOM_YARDS['front_low'][0], PHANTOM_YARDS['front_high'][0], (16.6, 27.5, -1.6)]
    main = [(0.5, 4.0, 0.0), PHANTOM_YARDS['mid_low'][0], PHANTOM_YARDS['mid_high'][0], (-3.9, 30.0, 2.2)]
    for pts, r in ((fore, 0.42), (main, 0.5)):
        for k, (a, b) in enumerate(zip(pts[:-1], pts[1:])):
            m.add('spar', rod(a, b, r * (1 - 0.15 * k), 10, r * (0.85 - 0.15 * k)))
        platform = np.asarray(pts[1]) * 0.6 + np.asarray(pts[0]) * 0.4  # the mast's top
        m.add('spar', box_between(platform - (0.9, 0.2, 1.0), platform + (0.9, 0.2, 1.0)))
    m.add('spar', rod((-6.0, 4.2, 0), (-6.2, 10.5, 0), 0.42, 10, 0.38))
    for k in range(5):  # splinters of the break
        a = 2 * math.pi * k / 5
        base = (-6.2 + 0.22 * math.cos(a), 10.3, 0.22 * math.sin(a))
        tip = (base[0] + 0.15 * math.cos(a), 10.8 + g.uniform(0.2, 1.4), base[2] + 0.15 * math.sin(a))
        m.add('spar', rod(base, tip, 0.12, 4, 0.01))
    m.add('spar', rod((-5.6, 11.0, -0.4), (-0.5, 4.4, -5.6), 0.34, 8, 0.26))  # its fallen top across the rail
    # yards, braced and drooping every which way, each with the sail part under it
    for part, (pos, brace, droop, w, _) in PHANTOM_YARDS.items():
        turn = yard_turn(brace, droop)
        a = (turn @ np.array([0, 0, -w / 2 - 0.6, 1]))[:3] + pos
        b = (turn @ np.array([0, 0, w / 2 + 0.6, 1]))[:3] + pos
        m.add('spar', rod(a, b, 0.2, 8, 0.12))
    # long bowsprit, spiked and broken off at its tip, a snapped jib boom hanging from it
    m.add('spar', rod((14.5, 6.4, 0), (28.0, 10.8, 0), 0.34, 8, 0.12))
    for k, s in enumerate((0.3, 0.5, 0.7, 0.88)):
        p = np.array((14.5, 6.4, 0)) + s * np.array((13.5, 4.4, 0))
        tip = p + (0.4, 1.6 - 0.2 * k, (-1) ** k * 0.9)
        m.add('iron', rod(p, tip, 0.12, 5, 0.01))
    for dz, dy in ((0.25, 0.6), (-0.3, 0.3), (0.05, -0.5)):
        m.add('spar', rod((27.6, 10.7, 0), (29.6, 10.9 + dy, dz), 0.1, 4, 0.01))
    m.add('spar', rod((23.5, 9.3, 0), (26.5, 5.8, 0.6), 0.16, 6, 0.08))
    # figurehead: a skull at the stem
    m.add('bone', sphere(0.9, 10, 6).move(16.4, 6.4, 0))
    for zz in (-0.35, 0.35):
        m.add('glow', sphere(0.22, 6, 4).move(17.15, 6.6, zz))
    # a few slack stays, broken shrouds and lines hanging from the yards
    lines = [(fore[3], (27.0, 10.5, 0)), (main[3], fore[2]), (main[2], (-14.8, 25.5, 0)),
             ((16.0, 24.0, -1.3), (22.0, 8.6, 0))]
    for pts in (fore, main):
        for zs in (-1, 1):
            lines.append((pts[1], (pts[0][0] - 1.4, 4.6, zs * 3.6)))
    for part, (pos, brace, droop, w, h) in PHANTOM_YARDS.items():
        end = (yard_turn(brace, droop) @ np.array([0, 0, w / 2 + 0.4, 1]))[:3] + pos
        lines.append((end, end + (0.3, -h * 0.8, 0.4)))
    for a, b in lines:
        m.add('spar', rod(a, b, 0.06, 4))
    # tattered pennant on the staff
    m.add('trim', quad_grid((-15.3, 26.6, 0), (-3.2, -0.6, 0), (0, 1.0, 0), 4, 1))
    m.add('trim', quad_grid((-18.5, 26.0, 0), (3.2, 0.6, 0), (0, 1.0, 0), 4, 1))
    return m


def shredded_strips(width, height, bulge, r, strips=11, rows=6, keep=0.75):
    """Square sail torn into strips hanging from a band under its yard (origin), many of them gone;
    spans z in [-w/2, w/2], hangs in -y and bellies toward +x like sail()."""
    band = 0.14
    pieces = []
    cols = [(s, s + 1.0 / strips) for s in np.arange(strips) / strips]
    for i, (s0, s1) in enumerate(cols):
        full = r.uniform() < keep
        length = r.uniform(0.45, 1.0) if full else band
        flutter = r.uniform(-0.6, 0.6)
        gap = 0.06 / strips
        v, uv, f = [], [], []
        n = rows if full else 1
        for j in range(n + 1):
            t = length * j / n
            foot = j == n and full
            for s in (s0 + gap, s1 - gap):
                y = -height * t + (r.uniform(0, 0.08) * height if foot else 0.0)
                x = bulge * math.sin(math.pi * s) * math.sin(math.pi * min(1.0, t * 0.9 + 0.1)) + flutter * t * t
                v.append((x, y, -width / 2 + width * s))
                uv.append((s, 1 - t))
        for j in range(n):
            a = 2 * j
            f += [(a, a + 3, a + 1), (a, a + 2, a + 3)]
        pieces.append(Piece(v, uv, f, smooth=True))
    front = merge(pieces)
    return [front, front.copy().flipped()]


def phantom_sail_model(part, seed):
    """One of the phantom's square sails in strips, turned to follow its braced, drooping yard."""
    pos, brace, droop, w, h = PHANTOM_YARDS[part]
    m = Model('phantom_sail_' + part)
    m.material('sail', 'sail_phantom.png', ks=(0.05, 0.05, 0.05), ns=8)
    pieces = shredded_strips(w, h, 1.0, rng(seed))
    for p in pieces:
        p.apply(yard_turn(brace, droop))
    m.add('sail', pieces)
    return m


def phantom_back_sail_model(seed):
    """Shredded gaff sail: strips hanging straight down from the gaff that runs aft and down from its origin."""
    m = Model('phantom_sail_back')
    m.material('sail', 'sail_phantom.png', ks=(0.05, 0.05, 0.05), ns=8)
    r = rng(seed)
    strips, rows = 9, 5
    v, uv, f = [], [], []
    for i in range(strips):
        if r.uniform() > 0.75:
            continue
        s0, s1 = (i + 0.06) / strips, (i + 0.94) / strips
        length = (2.2 + 4.5 * (s0 + s1) / 2) * r.uniform(0.5, 1.0)
        base = len(v)
        for j in range(rows + 1):
            t = j / rows
            for s in (s0, s1):
                y = -3.5 * s - length * t
                v.append((-5.5 * s, y, 0.5 * math.sin(math.pi * s) * math.sin(math.pi * t * 0.8)))
                uv.append((1 - s, 1 - t * length / 6.7))
        for j in range(rows):
            a = base + 2 * j
            f += [(a, a + 1, a + 3), (a, a + 3, a + 2)]
    front = Piece(v, uv, f, smooth=True)
    m.add('sail', [front, front.copy().flipped()])
    return m


# ---------------------------------------------------------------- frigate

def frigate_hull_model():
    m = Model('frigate_hull')
    m.material('hull', 'frigate_hull.png')
    m.material('deck', 'frigate_deck.png')
    m.material('steel', 'steel_grey.png')
    m.material('dark', 'steel_dark.png')

    def hb(t):
        return 4.2 * (1 - smoothstep(0.55, 1.0, t) ** 1.2 * 0.98)

    def sheer(t):
        return 3.4 + 1.4 * smoothstep(0.6, 1.0, t)

    def draft(t):
        return 2.4 * (0.7 + 0.3 * smoothstep(0.0, 0.3, t))

    sides, deck, transom = hull(-15.0, 17.0, hb, sheer, draft, tumble=-0.08, nx=28)
    m.add('hull', sides)
    m.add('deck', deck)
    m.add('hull', transom)
    # superstructure: bridge block, stepped, with windows band
    m.add('steel', box_between((-6.0, 3.3, -3.0), (5.0, 7.0, 3.0)))
    m.add('steel', box_between((-1.0, 7.0, -2.6), (4.5, 10.0, 2.6)))
    m.add('dark', box_between((3.0, 8.4, -2.65), (4.6, 9.4, 2.65)))  # bridge windows
    m.add('steel', box_between((-0.5, 10.0, -3.4), (4.0, 10.3, 3.4)))  # bridge wings roof
    # funnel
    m.add('steel', box_between((-5.5, 7.0, -1.3), (-2.5, 11.5, 1.3)))
    m.add('dark', box_between((-5.4, 11.5, -1.1), (-2.6, 11.8, 1.1)))
    # lattice mast carrying the sonar dish
    m.add('steel', rod((-1.0, 10.0, 0), (-1.0, 15.5, 0), 0.25, 8))
    m.add('steel', rod((-1.0, 13.0, -1.6), (-1.0, 13.0, 1.6), 0.1, 6))
    for zs in (-1, 1):
        m.add('steel', rod((-1.0, 10.2, zs * 1.8), (-1.0, 14.5, 0), 0.1, 6))
    # forward gun turret (fixed mount, the fast shots come from here)
    m.add('steel', moved(cylinder(1.9, 1.3, 20, True, 1.6), 10.0, 4.0, 0))
    m.add('steel', box_between((9.0, 5.3, -1.3), (11.6, 6.3, 1.3)))
    for zz in (-0.45, 0.45):
        m.add('dark', rod((11.0, 5.7, zz), (15.5, 5.9, zz), 0.18, 8))
    # aft missile/torpedo box and railings
    m.add('dark', box_between((-12.0, 3.3, -2.2), (-8.0, 4.8, 2.2)))
    for zs in (-1, 1):
        pts = [(x, sheer((x + 15) / 32) + 0.9, zs * hb((x + 15) / 32) * 0.95) for x in np.linspace(-14.5, 14, 7)]
        m.add('steel', rail(pts, 0.07, 4))
    # propeller shafts and skeg
    for zz in (-2.2, 2.2):
        m.add('dark', rod((-8.0, -1.2, zz * 0.6), (-14.2, -1.6, zz), 0.18, 6))
    m.add('hull', box_between((-14.0, -2.6, -0.15), (-6.0, -1.0, 0.15)))
    # hull number plate
    return m


def helix_model(name, hand):
    """Three-bladed propeller turning about x; hand mirrors the blade pitch."""
    m = Model(name)
    m.material('bronze', 'bronze.png', ks=(0.6, 0.5, 0.3), ns=64)
    m.add('bronze', lathe([(0.01, -0.5), (0.35, -0.4), (0.4, 0.3), (0.05, 0.6)], 12).rot('z', -90))
    for k in range(3):
        blade = box(0.12, 1.6, 0.7, uv_fit=True).move(0, 1.1, 0)
        blade.rot('y', hand * 25).rot('x', 120 * k)
        m.add('bronze', blade)
    return m


def sonar_model():
    """Rotating sonar/radar dish; turns about y."""
    m = Model('frigate_sonar')
    m.material('steel', 'steel_grey.png')
    m.material('dark', 'steel_dark.png')
    m.add('steel', cylinder(0.4, 0.8, 10, True))
    dish = lathe([(0.01, 0), (0.9, 0.15), (1.6, 0.5), (2.0, 0.95), (1.95, 1.0), (1.55, 0.58), (0.85, 0.25),
                  (0.01, 0.1)], 20)
    m.add('dark', dish.rot('z', 90).move(-0.4, 1.6, 0))
    m.add('steel', box_between((-0.2, 0.8, -2.6), (0.2, 1.2, 2.6)))  # bar antenna
    m.add('steel', rod((-0.2, 1.6, 0), (1.6, 1.6, 0), 0.08, 6))
    return m


# ---------------------------------------------------------------- trireme

def trireme_hull_model():
    m = Model('trirreme_hull')
    m.material('hull', 'trireme_hull.png')
    m.material('deck', 'wood_deck.png')
    m.material('spar', 'wood_dark.png')
    m.material('bronze', 'bronze.png', ks=(0.6, 0.5, 0.3), ns=64)
    m.material('eye', 'trireme_eye.png')
    m.material('sail', 'sail_trireme.png', ks=(0.05, 0.05, 0.05), ns=8)

    def hb(t):
        return 4.0 * math.sin(math.pi * (0.08 + 0.84 * t)) ** 0.6

    def sheer(t):
        return 4.6 + 0.6 * (1 - t) + 0.3 * smoothstep(0.8, 1, t)

    def draft(t):
        return 1.6

    sides, deck, transom = hull(-13.0, 15.0, hb, sheer, draft, tumble=0.05, nx=28)
    m.add('hull', sides)
    m.add('deck', deck.move(0, -0.3, 0))
    m.add('hull', transom)
    # outrigger (oar box) along both sides where the oars pivot
    for zs in (-1, 1):
        m.add('hull', box_between((-7.5, 4.3, zs * 3.3), (13.0, 4.9, zs * 4.3)))
    # bronze ram at the waterline, three fins
    ram = lathe([(0.01, 0.0), (0.9, 0.4), (0.8, 2.0), (0.35, 3.6), (0.01, 4.0)], 12, uv_v_per_m=0.5)
    m.add('bronze', ram.rot('z', -90).move(14.0, 0.2, 0))
    for y in (0.9, -0.4):
        m.add('bronze', box_between((14.2, y - 0.12, -0.7), (16.6, y + 0.12, 0.7)))
    # curved stern post rising like a tail
    pts = []
    for k in range(9):
        a = math.radians(-10 + 150 * k / 8)
        pts.append((-13.0 - 3.0 * math.cos(a) + 2.0, 4.8 + 3.4 * math.sin(a) + 0.6 * k, 0))
    m.add('spar', rail(pts, 0.35, 8))
    # bow post and painted eyes
    m.add('spar', rod((14.8, 4.0, 0), (16.0, 7.8, 0), 0.3, 8, 0.18))
    for zs in (-1, 1):
        z0 = zs * (hb(0.93) * 1.02 + 0.05)
        q = quad_grid((12.2, 2.2, z0), (2.0, 0, 0), (0, 1.4, 0), 1, 1)
        if zs > 0:
            m.add('eye', q)
        else:
            m.add('eye', q.flipped())
    # mast with a furled sail and yard
    m.add('spar', rod((2.0, 4.5, 0), (2.0, 19.0, 0), 0.35, 10, 0.22))
    m.add('spar', rod((2.4, 17.5, -7.0), (2.4, 17.5, 7.0), 0.2, 8))
    m.add('sail', moved(sail(13.5, 8.5, 1.2, 8, 6, rng=rng(3)), 2.5, 17.4, 0))
    # shields along the rail
    for zs in (-1, 1):
        for x in np.linspace(-9, 11, 9):
            t = (x + 13.0) / 28.0
            d = disc(0.55, 10).rot('x', 90 * zs).move(x, sheer(t) + 0.3, zs * (hb(t) * 0.95 + 0.05))
            m.add('bronze', d)
    return m


def paddle_model():
    """One oar; its pivot is the oarlock and it reaches out along -z."""
    m = Model('trirreme_paddle')
    m.material('spar', 'wood_oar.png')
    m.add('spar', rod((0, 0, 1.2), (0, 0, -8.0), 0.13, 6))
    m.add('spar', box_between((-0.05, -0.5, -10.2), (0.05, 0.5, -7.8), uv_fit=True))
    return m


# ---------------------------------------------------------------- junk

def junk_hull_model():
    m = Model('junk_hull')
    m.material('hull', 'junk_hull.png')
    m.material('deck', 'wood_deck.png')
    m.material('spar', 'wood_dark.png')
    m.material('trim', 'junk_trim.png')

    def hb(t):
        return 4.6 * (0.75 + 0.25 * math.sin(math.pi * t)) * (1 - 0.45 * smoothstep(0.7, 1, t))

    def sheer(t):
        return 4.5 + 3.5 * (1 - t) ** 2 + 2.5 * smoothstep(0.7, 1, t) ** 2

    def draft(t):
        return 2.2 * (1 - 0.4 * smoothstep(0.75, 1, t))

    sides, deck, transom = hull(-13.0, 13.0, hb, sheer, draft, tumble=0.0, nx=24)
    m.add('hull', sides)
    m.add('deck', deck.move(0, -0.4, 0))
    m.add('hull', transom)
    bow_t = 1.0
    m.add('hull', fan_cap([(13.0, -draft(bow_t), 0), (13.0, 0, hb(bow_t)), (13.0, sheer(bow_t), hb(bow_t)),
                           (13.0, sheer(bow_t), -hb(bow_t)), (13.0, 0, -hb(bow_t))], (1, 0, 0)))
    # high aft house with a curved roof
    m.add('trim', box_between((-12.5, 6.0, -3.2), (-6.5, 9.0, 3.2)))
    m.add('spar', box_between((-13.2, 9.0, -3.8), (-6.0, 9.4, 3.8)))
    m.add('spar', box_between((-13.6, 9.4, -3.9), (-12.8, 10.6, 3.9)))
    # masts (the fore mast rakes forward)
    m.add('spar', rod((9.0, 3.0, 0), (9.8, 18.0, 0), 0.3, 8, 0.2))
    m.add('spar', rod((0.5, 3.0, 0), (0.5, 24.0, 0), 0.4, 8, 0.25))
    m.add('spar', rod((-9.0, 8.5, 0), (-9.0, 19.0, 0), 0.28, 8, 0.18))
    # eyes on the bow and lanterns
    for zs in (-1, 1):
        m.add('trim', disc(0.7, 12).rot('x', 90 * zs).move(11.8, 5.7, zs * (hb(0.95) + 0.08)))
    m.add('trim', moved(cylinder(0.45, 1.2, 8, True, 0.3), -13.0, 10.6, 0))
    return m


JUNK_SAILS = {  # name: (height, length fore of mast, length aft of mast, battens, seed)
    'front': (12.0, 1.5, 6.5, 6, 21),
    'mid': (17.0, 2.0, 9.0, 8, 22),
    'back': (10.0, 1.2, 5.5, 5, 23),
}


def junk_sail_model(name, height, fore, aft, battens, seed):
    """Battened lug sail: a fan of panels between battens, turning about the mast (y axis at the origin)."""
    m = Model(name)
    m.material('sail', 'sail_junk.png', ks=(0.05, 0.05, 0.05), ns=8)
    m.material('spar', 'wood_dark.png')
    r = rng(seed)
    ys = np.linspace(1.5, height, battens + 1)
    v, uv, f = [], [], []
    nu = 6
    rows = []
    for j, y in enumerate(ys):
        t = j / battens
        spread = 1.0 + 0.35 * (1 - t)  # the foot fans out
        x0, x1 = fore * spread * (0.6 + 0.4 * t), -aft * spread * (0.75 + 0.25 * (1 - t))
        row = []
        for i in range(nu + 1):
            s = i / nu
            x = x0 + (x1 - x0) * s
            yy = y + (0.9 * (1 - t)) * s + r.uniform(-0.05, 0.05)  # the panels rise toward the leech
            zz = 0.35 * math.sin(math.pi * s)
            row.append(len(v))
            v.append((x, yy, zz))
            uv.append((s, t))
        rows.append(row)
        m.add('spar', rod(v[row[0]], v[row[-1]], 0.09, 5))
    for j in range(battens):
        for i in range(nu):
            a, b, c, d = rows[j][i], rows[j][i + 1], rows[j + 1][i + 1], rows[j + 1][i]
            f += [(a, d, c), (a, c, b)]
    front = Piece(v, uv, f, smooth=True)
    m.add('sail', [front, front.copy().flipped()])
    return m


def junk_rudder_model():
    m = Model('junk_rudder')
    m.material('spar', 'wood_dark.png')
    m.material('trim', 'junk_trim.png')
    m.add('spar', rod((0, -3.5, 0), (0, 8.5, 0), 0.3, 8))
    blade = extrude([(0, 0), (-2.8, 0), (-3.4, -1.0), (-2.4, -5.0), (0, -5.0)], 0.35)
    m.add('trim', [p.rot('x', 90).move(0, 1.5, 0.17) for p in blade])
    m.add('spar', rod((0, 7.8, 0), (2.8, 8.1, 0), 0.15, 6))  # tiller
    return m


# ---------------------------------------------------------------- gameplay objects

def cup(m, x=0.0, y=0.0, z=0.0, s=1.0):
    prof = [(0.55, -1.0), (0.6, -0.92), (0.2, -0.8), (0.14, -0.5), (0.28, -0.35), (0.14, -0.2), (0.16, -0.05),
            (0.5, 0.2), (0.7, 0.55), (0.74, 1.0), (0.66, 1.0), (0.62, 0.6), (0.44, 0.3), (0.02, 0.12)]
    body = lathe([(r * s, yy * s) for r, yy in prof], 20, cap_bottom=True)
    for p in body:
        m.add('gold', p.move(x, y, z))
    for zs in (-1, 1):  # handles
        m.add('gold', rod((x, y + 0.75 * s, z + zs * 0.7 * s), (x, y + 0.2 * s, z + zs * 1.0 * s), 0.07 * s, 5))
        m.add('gold', rod((x, y + 0.2 * s, z + zs * 1.0 * s), (x, y - 0.05 * s, z + zs * 0.5 * s), 0.07 * s, 5))
    for k in range(3):  # jewels
        a = 2 * math.pi * k / 3 + 0.5
        m.add('gem', sphere(0.09 * s, 6, 4).move(x + 0.67 * s * math.cos(a), y + 0.7 * s, z - 0.67 * s * math.sin(a)))


def chalice_model(name, count):
    m = Model(name)
    m.material('gold', 'gold.png', kd=(1, 1, 1), ks=(0.9, 0.8, 0.4), ns=96)
    m.material('gem', 'gem.png', ks=(1, 1, 1), ns=128)
    layouts = {1: [(0, 0)], 2: [(-0.85, 0), (0.85, 0)], 3: [(-1.7, 0), (0, 0), (1.7, 0)],
               4: [(-0.85, 0), (0.85, 0), (-0.85, 2.4), (0.85, 2.4)],
               5: [(-1.7, 0), (0, 0), (1.7, 0), (-0.85, 2.4), (0.85, 2.4)],
               6: [(-1.7, 0), (0, 0), (1.7, 0), (-1.7, 2.4), (0, 2.4), (1.7, 2.4)]}
    pts = layouts[count]
    s = 1.0 if count == 1 else 0.85
    ymid = (max(p[1] for p in pts)) / 2
    for x, y in pts:
        cup(m, x * s, (y - ymid) * s, 0, s)
    return m


def simple(name, mat, tex, pieces, smooth=None, **kw):
    m = Model(name)
    m.material(mat, tex, **kw)
    m.add(mat, pieces, smooth)
    return m


def torpedo_model():
    m = Model('our_torpedo')
    m.material('body', 'torpedo.png', ks=(0.6, 0.6, 0.6), ns=64)
    m.material('dark', 'steel_dark.png')
    body = lathe([(0.01, -5.0), (0.45, -4.6), (0.8, -3.6), (0.8, 3.4), (0.6, 4.4), (0.2, 4.95), (0.01, 5.0)], 16,
                 uv_v_per_m=0.1)
    m.add('body', body.rot('z', -90))  # nose toward +x
    for k in range(4):
        fin = box_between((-4.9, 0.5, -0.06), (-3.6, 1.5, 0.06), uv_fit=True).rot('x', 90 * k)
        m.add('dark', fin)
    for k in range(4):
        blade = box(0.08, 0.55, 0.22, uv_fit=True).move(0, 0.32, 0).rot('y', 30).rot('x', 90 * k + 45).move(-5.1, 0, 0)
        m.add('dark', blade)
    return m


def mortar_model():
    m = Model('mortar_shell')
    m.material('iron', 'iron.png', ks=(0.5, 0.5, 0.5), ns=48)
    m.material('fuse', 'fuse.png')
    m.add('iron', sphere(1.5, 16, 10))
    m.add('iron', moved(cylinder(0.45, 0.5, 10, True), 0, 1.35, 0))
    m.add('fuse', rod((0, 1.8, 0), (0.3, 2.6, 0.1), 0.09, 5))
    return m


def firework_model():
    m = Model('firework_rocket')
    m.material('tube', 'firework.png')
    m.material('stick', 'wood_dark.png')
    m.add('tube', cylinder(0.4, 2.6, 12, True))
    m.add('tube', lathe([(0.45, 2.6), (0.01, 3.7)], 12, uv_v_per_m=0.5))
    m.add('stick', box_between((0.4, -2.5, -0.06), (0.52, 1.2, 0.06)))
    for k in range(3):
        m.add('tube', box_between((0.35, 0, -0.04), (0.9, 0.8, 0.04), uv_fit=True).rot('y', 120 * k))
    return m


def barrel_model():
    m = Model('explosive_barrel')
    m.material('barrel', 'barrel_red.png')
    m.material('iron', 'iron.png')
    prof = [(2.45, 0), (2.7, 1.0), (2.85, 4.0), (2.7, 7.0), (2.45, 8.0)]
    m.add('barrel', lathe(prof, 20, uv_v_per_m=0.125, cap_bottom=True, cap_top=True))
    for y in (0.8, 2.6, 5.4, 7.2):
        r = 2.45 + 0.4 * math.sin(math.pi * y / 8)
        m.add('iron', lathe([(r + 0.03, y - 0.15), (r + 0.08, y), (r + 0.03, y + 0.15)], 20))
    m.apply(translate(0, -4.0, 0))
    return m


def boid_model():
    """A gull gliding toward -z."""
    m = Model('boid_gull')
    m.material('bird', 'gull.png')
    body = lathe([(0.01, -1.4), (0.35, -1.0), (0.45, 0.0), (0.25, 1.0), (0.05, 1.5)], 10, uv_v_per_m=0.3)
    m.add('bird', body.rot('x', -90))  # head toward -z
    for xs in (-1, 1):
        wing = extrude([(0, 0.6), (0, -0.6), (xs * 1.6, -0.2), (xs * 3.2, -0.9), (xs * 3.0, 0.1), (xs * 1.4, 0.7)],
                       0.08,
                       uv_per_m=0.3)
        m.add('bird', [p.move(0, 0.1, 0).rot('z', -xs * 8) for p in wing])
    m.add('bird', extrude([(-0.5, -1.3), (0.5, -1.3), (0.0, -0.9)], 0.05))  # tail, behind
    return m


def follow_arrow_model():
    """Arrow hanging over a ship, pointing down at it."""
    m = Model('follow_arrow')
    m.material('arrow', 'white.png', ks=(0.3, 0.3, 0.3))
    m.add('arrow', lathe([(0.01, 0), (2.2, 2.4), (1.0, 2.4), (1.0, 6.0), (0.01, 6.0)], 16, uv_v_per_m=0.1))
    return m


def aim_marker_model(name, tex, inner, outer, spokes):
    """Flat target ring lying on the water (faces +y)."""
    m = Model(name)
    m.material('mark', tex, ks=(0, 0, 0))
    n = 32
    v, uv, f = [], [], []
    for i in range(n + 1):
        a = 2 * math.pi * i / n
        for r in (inner, outer):
            v.append((r * math.cos(a), 0.05, -r * math.sin(a)))
            uv.append((i / n, 0 if r == inner else 1))
    for i in range(n):
        a = 2 * i
        f += [(a, a + 3, a + 2), (a, a + 1, a + 3)]
    m.add('mark', Piece(v, uv, f))
    for k in range(spokes):
        bar = box_between((inner * 0.2, 0, -0.25), (outer * 1.15, 0.12, 0.25), uv_fit=True)
        bar.rot('y', 360 * k / spokes + 45)
        m.add('mark', bar)
    m.add('mark', cylinder(inner * 0.25, 0.12, 12, True))
    return m


def life_bar_model():
    m = Model('cube_not_centered')
    m.material('bar', 'white.png', ks=(0, 0, 0))
    m.add('bar', box_between((0, -0.5, -0.5), (1, 0.5, 0.5), uv_fit=True))
    return m


def hud_background_model():
    """Panel behind a player's HUD; lies in the yz plane facing -x (drawn turned 90 degrees about y)."""
    m = Model('hud_background')
    m.material('panel', 'hud_background.png', ks=(0, 0, 0))
    front = quad_grid((-0.5, -40, -104), (0, 0, 208), (0, 80, 0), 1, 1)  # faces -x, u along +z
    back = quad_grid((0.5, -40, 104), (0, 0, -208), (0, 80, 0), 1, 1)
    m.add('panel', [front, back])
    return m


def speed_arrow_model():
    """Chevron lying in the xz plane, pointing toward -z (up on screen once turned 90 degrees about x)."""
    m = Model('flecha')
    m.material('arrow', 'white.png', ks=(0, 0, 0))
    outline = [(-6, -1.5), (0, 2.5), (6, -1.5), (6, -4.0), (0, 0.0), (-6, -4.0)]
    m.add('arrow', [p.move(0, -0.3, 0) for p in extrude(outline, 0.6, uv_fit=(-6, -4, 6, 2.5))])
    return m


def hud_icon_model(name, tex):
    """Square icon in the xy plane facing +z, spanning -1 to 1."""
    m = Model(name)
    m.material('icon', tex, ks=(0, 0, 0))
    m.add('icon', quad_grid((-1, -1, 0), (2, 0, 0), (0, 2, 0), 1, 1))
    return m


# ---------------------------------------------------------------- arena props

def rock_piece(seed, radius, height, n=14, rings=6, flat_top=False):
    r = rng(seed)
    bumps = r.uniform(0.75, 1.25, size=(rings + 1, n))
    v, uv, f = [], [], []
    for j in range(rings + 1):
        t = j / rings
        y = -3.0 + (height + 3.0) * t
        rr = radius * (1.0 - 0.85 * t ** (1.6 if not flat_top else 4.0)) if j < rings else radius * 0.12
        for i in range(n):
            a = 2 * math.pi * i / n
            k = bumps[j, i]
            v.append((rr * k * math.cos(a), y + (r.uniform(-0.4, 0.4) * radius * 0.1 if 0 < j < rings else 0),
                      -rr * k * math.sin(a)))
            uv.append((4 * i / n, y * 0.1))
    for j in range(rings):
        for i in range(n):
            a, b = j * n + i, j * n + (i + 1) % n
            c, d = (j + 1) * n + (i + 1) % n, (j + 1) * n + i
            f += [(a, b, c), (a, c, d)]
    top = len(v)
    v.append((0, height + (0 if flat_top else radius * 0.05), 0))
    uv.append((0.5, 0.5))
    for i in range(n):
        f.append((rings * n + i, rings * n + (i + 1) % n, top))
    return Piece(v, uv, f, smooth=False)


def rock_model(name, seed, radius, height):
    m = Model(name)
    m.material('rock', 'rock.png', ks=(0.05, 0.05, 0.05), ns=4)
    m.add('rock', rock_piece(seed, radius, height))
    r = rng(seed + 100)
    for _ in range(2):
        a = r.uniform(0, 2 * math.pi)
        d = radius * r.uniform(0.8, 1.1)
        m.add('rock', rock_piece(seed + 7, radius * 0.4, height * 0.35).move(d * math.cos(a), 0, d * math.sin(a)))
    return m


def coral_model(name, seed):
    m = Model(name)
    m.material('coral', 'coral.png', ks=(0.1, 0.1, 0.1))
    m.material('rock', 'rock.png')
    r = rng(seed)
    m.add('rock', rock_piece(seed, 12.0, 0.6, n=16, rings=3, flat_top=True))
    for _ in range(26):
        x, zz = r.uniform(-9, 9, size=2)
        h = r.uniform(2.0, 5.5)
        base = np.array([x, 0.0, zz])
        tip = base + np.array([r.uniform(-1, 1), h, r.uniform(-1, 1)])
        m.add('coral', rod(base, tip, r.uniform(0.25, 0.5), 6, 0.12))
        for _ in range(2):
            mid = base + (tip - base) * r.uniform(0.3, 0.7)
            m.add('coral', rod(mid, mid + np.array([r.uniform(-1.5, 1.5), r.uniform(0.8, 2), r.uniform(-1.5, 1.5)]),
                               0.18, 5, 0.08))
    for _ in range(8):
        x, zz = r.uniform(-8, 8, size=2)
        m.add('coral', sphere(r.uniform(0.8, 1.6), 10, 6).scaled(1, 0.6, 1).move(x, 0.5, zz))
    return m


def ice_model(name, seed, radius, height, peak=0.0):
    m = Model(name)
    m.material('ice', 'ice.png', ks=(0.8, 0.9, 1.0), ns=64)
    r = rng(seed)
    n = 11
    outline = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = radius * r.uniform(0.7, 1.1)
        outline.append((rr * math.cos(a), rr * math.sin(a)))
    m.add('ice', [p.move(0, -2.0, 0) for p in extrude(outline, height + 2.0, uv_per_m=0.08)])
    if peak > 0:
        m.add('ice', rock_piece(seed + 3, radius * 0.55, peak, n=9, rings=4).move(0, height, 0))
    return m


def wind_marker_model():
    """Buoy with a striped windsock that points along +x (turn it to the wind)."""
    m = Model('wind_marker')
    m.material('buoy', 'buoy.png')
    m.material('sock', 'windsock.png', ks=(0, 0, 0))
    m.material('iron', 'iron.png')
    m.add('buoy', lathe([(0.01, -2.0), (2.0, -1.4), (2.4, 0.0), (2.0, 1.2), (0.6, 1.8), (0.01, 1.9)], 16,
                        uv_v_per_m=0.25))
    m.add('iron', rod((0, 1.5, 0), (0, 9.0, 0), 0.15, 6))
    sock = lathe([(1.0, 0), (0.9, 2.0), (0.6, 4.0), (0.45, 5.0)], 12, uv_v_per_m=0.2)
    m.add('sock', [sock.rot('z', -90).move(0.2, 8.2, 0)])
    m.add('sock', [sock.copy().flipped()])
    m.add('iron', lathe([(1.05, -0.1), (1.05, 0.1)], 12).rot('z', -90).move(0.2, 8.2, 0))
    return m


def island_model(name, seed, radius, palms, hut=False):
    m = Model(name)
    m.material('sand', 'sand.png', ks=(0.05, 0.05, 0.05), ns=4)
    m.material('grass', 'grass.png', ks=(0.05, 0.05, 0.05), ns=4)
    m.material('trunk', 'wood_dark.png')
    m.material('rock', 'rock.png')
    r = rng(seed)
    n = 28
    prof = [(radius * 1.05, -4.0), (radius, 0.0), (radius * 0.85, 1.2), (radius * 0.6, 2.2)]
    sandp = lathe(prof, n, uv_v_per_m=0.1)
    sandp.uv[:, 0] *= 6
    jitter = r.uniform(0.9, 1.1, size=n + 1)
    jitter[-1] = jitter[0]
    for j in range(len(prof)):
        sandp.v[j * (n + 1):(j + 1) * (n + 1), [0, 2]] *= jitter[:, None]
    m.add('sand', sandp)
    gprof = [(radius * 0.6, 2.2), (radius * 0.4, 4.0), (radius * 0.15, 5.5), (0.01, 5.8)]
    gp = lathe(gprof, n, uv_v_per_m=0.1)
    gp.uv[:, 0] *= 6
    for j in range(len(gprof)):
        gp.v[j * (n + 1):(j + 1) * (n + 1), [0, 2]] *= jitter[:, None]
    m.add('grass', gp)
    for _ in range(palms):
        a = r.uniform(0, 2 * math.pi)
        d = r.uniform(0.1, 0.45) * radius
        base = np.array([d * math.cos(a), 3.0, -d * math.sin(a)])
        top = base + np.array([r.uniform(-2, 2), r.uniform(9, 13), r.uniform(-2, 2)])
        m.add('trunk', rod(base, top, 0.45, 6, 0.3))
        for k in range(6):
            b = 2 * math.pi * k / 6 + r.uniform(0, 0.5)
            leaf_tip = top + np.array([4.5 * math.cos(b), -2.0, -4.5 * math.sin(b)])
            side = np.array([-math.sin(b), 0, -math.cos(b)]) * 0.9
            mid = (top + leaf_tip) / 2 + np.array([0, 0.8, 0])
            leaf = Piece([top, mid + side, leaf_tip, mid - side], [(0, 0), (1, 0.5), (1, 1), (0, 0.5)],
                         [(0, 1, 2), (0, 2, 3)])
            m.add('grass', [leaf, leaf.copy().flipped()])
    for _ in range(3):
        a = r.uniform(0, 2 * math.pi)
        m.add('rock', rock_piece(seed + 5, 2.0, 2.5, n=8, rings=3).move(radius * 0.95 * math.cos(a), 0,
                                                                        radius * 0.95 * math.sin(a)))
    if hut:
        m.add('trunk', box_between((-3, 4.5, -3), (3, 8.0, 3)))
        m.add('grass', lathe([(4.5, 8.0), (0.01, 11.0)], 4, uv_v_per_m=0.2, cap_bottom=True))
    return m


def turret_tower_model():
    """Stone tower of the turret enemy; the gun points along +x."""
    m = Model('turret_tower')
    m.material('stone', 'stone_tower.png', ks=(0.05, 0.05, 0.05), ns=4)
    m.material('iron', 'iron.png', ks=(0.5, 0.5, 0.5), ns=48)
    m.material('flag', 'turret_flag.png', ks=(0, 0, 0))
    m.add('stone', lathe([(9.0, -4.0), (8.0, 0.0), (6.0, 2.0), (5.5, 22.0), (6.8, 23.0), (6.8, 26.0)], 20,
                         uv_v_per_m=0.08, cap_top=True))
    for k in range(10):  # battlements
        a = 2 * math.pi * k / 10
        m.add('stone', box(2.0, 2.0, 1.4).rot('y', math.degrees(a)).move(6.2 * math.cos(a), 27.0, -6.2 * math.sin(a)))
    m.add('iron', moved(cylinder(2.2, 1.5, 14, True), 0, 26.0, 0))
    m.add('iron', rod((0, 28.2, 0), (7.5, 29.2, 0), 0.9, 12, 0.7))
    m.add('iron', box_between((-1.5, 27.5, -1.6), (1.5, 29.5, 1.6)))
    m.add('iron', rod((-3, 26, -3), (-3, 36, -3), 0.12, 5))
    m.add('flag', [quad_grid((-3, 33, -3), (0, 0, 4), (0, 2.8, 0), 3, 1),
                   quad_grid((-3, 33, 1), (0, 0, -4), (0, 2.8, 0), 3, 1)])
    return m


# ---------------------------------------------------------------- menu objects

def button_model(name, tex, w=24.0, d=6.0):
    """Menu button: a thin slab in the xz plane, readable from +y with its top toward -z.
    Turned 90 degrees about x (the menus' rest pose) it stands up facing +z."""
    m = Model(name)
    m.material('label', tex, ks=(0.1, 0.1, 0.1))
    m.add('label', panel(w, d, 0.3))
    return m


def marker_model(name, tex):
    """Player marker over a ship on the choice screen: a downward cone with a ring."""
    m = Model(name)
    m.material('mark', tex, ks=(0.4, 0.4, 0.4))
    m.add('mark', lathe([(0.01, 0), (3.0, 5.0), (1.2, 5.0), (1.2, 10.0), (0.01, 10.0)], 16, uv_v_per_m=0.1))
    return m


def choice_arrows_model():
    """Left and right arrows around a ship choice, flat in the xz plane like the buttons."""
    m = Model('menu_choice_arrows')
    m.material('arrow', 'menu_arrows.png', ks=(0.1, 0.1, 0.1))
    for xs in (-1, 1):
        tri = [(xs * 14, 0), (xs * 10, 3.5), (xs * 10, -3.5)]
        m.add('arrow', [p.move(0, -0.2, 0) for p in extrude(tri, 0.4, uv_fit=(-14, -3.5, 14, 3.5))])
    return m


# ---------------------------------------------------------------- build

def build_ships():
    ships = {}
    gal_tex = dict(hull='galleon_hull.png', deck='wood_deck.png', spar='wood_dark.png', trim='galleon_trim.png')
    ph_tex = dict(hull='phantom_hull.png', deck='phantom_deck.png', spar='phantom_spar.png', trim='phantom_trim.png')
    ships['galleon'] = [galleon_hull_model('galleon_hull', gal_tex), galleon_wheel('galleon_rudder', 'wood_dark.png'),
                        back_sail_model('galleon_sail_back', 'sail_galleon.png')]
    ships['phantom'] = [phantom_hull_model(ph_tex), galleon_wheel('phantom_rudder', 'phantom_spar.png'),
                        phantom_back_sail_model(seed=41)]
    for i, (part, (w, h, taper, bulge)) in enumerate(sorted(GALLEON_SAILS.items())):
        ships['galleon'].append(square_sail_model('galleon_sail_' + part, 'sail_galleon.png', w, h, taper, bulge))
        ships['phantom'].append(phantom_sail_model(part, seed=60 + i))
    ships['frigate'] = [frigate_hull_model(), helix_model('frigate_helix_left', 1),
                        helix_model('frigate_helix_right', -1),
                        sonar_model()]
    ships['trireme'] = [trireme_hull_model(), paddle_model()]
    ships['junk'] = [junk_hull_model(), junk_rudder_model()] + [
        junk_sail_model('junk_sail_' + k, *JUNK_SAILS[k]) for k in ('front', 'mid', 'back')]
    return ships


def assembled(ship, models, name):
    """Whole ship with every part at its place, for the menus."""
    out = Model(name)
    parts = {mesh[:-4]: off for mesh, off in PART_OFFSETS.values()}
    for mdl in models:
        if mdl.name in parts:
            mdl.copy_into(out, translate(*parts[mdl.name]))
        elif mdl.name == 'trirreme_paddle':
            for pos, yaw in TRIREME_OARS:
                mdl.copy_into(out, translate(*pos) @ rotate('y', yaw))
        else:
            mdl.copy_into(out)
    return out


def build_all():
    models = []
    ships = build_ships()
    for ship, lst in ships.items():
        models += lst
    for menu_name, (ship, s) in sorted(MENU_SHIPS.items()):
        mdl = assembled(ship, ships[ship], menu_name)
        mdl.apply(scale(1 / s, 1 / s, 1 / s))
        models.append(mdl)
    for mdl in ships['galleon'] + ships['phantom']:
        if '_sail_' in mdl.name:
            mdl.apply(scale(SAIL_STORE_SCALE, SAIL_STORE_SCALE, 1.0))
    for n in range(1, 7):
        models.append(chalice_model('KV_MR_Chalice' if n == 1 else 'KV_MR_Chalice_%d' % n, n))
    models.append(simple('cannon_ball', 'iron', 'iron.png', sphere(2.0, 16, 10), ks=(0.5, 0.5, 0.5), ns=48))
    models += [torpedo_model(), mortar_model(), firework_model(), barrel_model(), boid_model(), follow_arrow_model(),
               aim_marker_model('aim_marker', 'marker_red.png', 6.0, 8.0, 4),
               aim_marker_model('landing_marker', 'marker_orange.png', 9.0, 11.0, 8),
               life_bar_model(), hud_background_model(), speed_arrow_model()]
    for name, tex in (('CannonShotHUD', 'hud_cannon_shot.png'), ('MortarShotHUD', 'hud_mortar_shot.png'),
                      ('TrirremeBarrelHUD', 'hud_trireme_barrel.png'), ('TrirremeDashHUD', 'hud_trireme_dash.png'),
                      ('FrigateShotHUD', 'hud_frigate_shot.png'), ('FrigateTorpedoHUD', 'hud_frigate_torpedo.png'),
                      ('PhantomDiveHUD', 'hud_phantom_dive.png'), ('JunkFireworkHUD', 'hud_junk_firework.png'),
                      ('JunkFlamethrower', 'hud_junk_flamethrower.png')):
        models.append(hud_icon_model(name, tex))
    models += [rock_model('rock_small', 1, 5.0, 7.0), rock_model('rock_large', 2, 12.0, 18.0),
               rock_model('rock_spire', 3, 6.0, 26.0),
               coral_model('coral_reef', 4), coral_model('coral_reef_small', 5).apply(scale(0.6, 0.8, 0.6)),
               ice_model('ice_floe_small', 6, 7.0, 1.2), ice_model('ice_floe_large', 7, 16.0, 1.6),
               ice_model('iceberg', 8, 12.0, 3.0, peak=18.0),
               wind_marker_model(), island_model('island_small', 9, 20.0, 2),
               island_model('island_large', 10, 45.0, 6, hut=True), turret_tower_model()]
    for name, tex in MENU_BUTTONS:
        models.append(button_model(name, tex))
    for name, tex in MENU_PLATES:
        models.append(button_model(name, tex, 20.0, 5.0))
    for name, tex in MENU_BOARDS:
        models.append(button_model(name, tex, 40.0, 30.0))
    for n in range(1, 7):
        models.append(button_model('menu_level_%d' % n, 'level_%d.png' % n, 24.0, 16.0))
    models.append(button_model('menu_title', 'title.png', 80.0, 20.0))
    models.append(button_model('menu_splash', 'splash.png', 80.0, 45.0))
    models.append(button_model('menu_credits_board', 'credits.png', 60.0, 45.0))
    models.append(button_model('menu_bar', 'menu_bar.png', 37.0, 4.0))
    fill = box_between((0, -0.3, -1.5), (1, 0.3, 1.5), uv_fit=True)
    models.append(simple('menu_bar_fill', 'fill', 'white.png', fill))
    for colour in ('red', 'blue', 'yellow', 'green'):
        models.append(marker_model('menu_marker_' + colour, 'marker_%s.png' % colour))
    models.append(choice_arrows_model())
    return models


# buttons of the menus: (mesh, texture); the texture names match make_textures.py
MENU_LABELS = {
    'menu_quit': 'QUIT', 'menu_credits': 'CREDITS', 'menu_options': 'OPTIONS', 'menu_controls': 'CONTROLS',
    'menu_online_play': 'ONLINE PLAY', 'menu_multiplayer': 'MULTIPLAYER', 'menu_return': 'RETURN',
    'menu_audio': 'AUDIO', 'menu_resolution': 'RESOLUTION', 'menu_host_game': 'HOST GAME',
    'menu_join_game': 'JOIN GAME', 'menu_players_2': '2 PLAYERS', 'menu_players_3': '3 PLAYERS',
    'menu_players_4': '4 PLAYERS', 'menu_res_1280x720': '1280 X 720', 'menu_res_1600x900': '1600 X 900',
    'menu_res_1920x1080': '1920 X 1080', 'menu_res_3840x2160': '3840 X 2160',
    'menu_effects_volume': 'EFFECTS', 'menu_music_volume': 'MUSIC', 'menu_back': 'BACK',
    'VsyncOn': 'VSYNC: ON', 'VsyncOff': 'VSYNC: OFF', 'FullscreenOn': 'FULLSCREEN: ON',
    'FullscreenOff': 'FULLSCREEN: OFF', 'MuteMusicOn': 'MUSIC: MUTED', 'MuteMusicOff': 'MUSIC: ON',
    'MuteEffectsOn': 'EFFECTS: MUTED', 'MuteEffectsOff': 'EFFECTS: ON', 'ResumeGameOff': 'RESUME',
    'ReturnToMainMenuOff': 'MAIN MENU', 'RestartGameOff': 'RESTART',
}
MENU_BUTTONS = [(k, 'label_%s.png' % k.lower()) for k in sorted(MENU_LABELS)]
PLATE_LABELS = {'phantom_button': 'PHANTOM GALLEON', 'frigate_button': 'FRIGATE', 'galleon_button': 'GALLEON',
                'trirreme_button': 'TRIREME', 'junk_button': 'JUNK'}
MENU_PLATES = [(k, 'plate_%s.png' % k.split('_')[0]) for k in sorted(PLATE_LABELS)]
MENU_BOARDS = [('%s%s' % (s, kind), 'controls_%s_%s.png' % (s, kind.lower()))
               for s in ('phantom', 'frigate', 'galleon', 'trireme', 'junk') for kind in ('Controls', 'Keyboard')]


def check(model):
    lo, hi = model.bounds()
    if not (np.all(np.isfinite(lo)) and np.all(np.isfinite(hi))):
        raise SystemExit('%s: non-finite vertex' % model.name)


def main():
    offsets = dict(PART_OFFSETS.values())
    hangs = {'phantom_sail_%s.obj' % part: yard[0] for part, yard in PHANTOM_YARDS.items()}
    hangs['phantom_sail_back.obj'] = PHANTOM_GAFF
    for mesh, pos in hangs.items():  # the phantom's sails must hang where its hull puts their spars
        if offsets[mesh] != pos:
            raise SystemExit('%s: part offset %s is not at its spar %s' % (mesh, offsets[mesh], pos))
    models = build_all()
    names = [m.name for m in models]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        raise SystemExit('duplicate mesh names: %s' % sorted(dup))
    for mdl in models:
        check(mdl)
        mdl.write(OUT)
    print('meshes: %d models, %d triangles' % (len(models), sum(m.triangle_count() for m in models)))


if __name__ == '__main__':
    main()
