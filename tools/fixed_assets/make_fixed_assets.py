#!/usr/bin/python3
"""Writes the engine's fixed assets: the cube, plane and sphere meshes, the window icon, the fog sprite,
the sea noise and the six faces of the day and the night sky cube maps. Deterministic: running it again gives the same bytes.

Run from the repository root:  /usr/bin/python3 tools/fixed_assets/make_fixed_assets.py
"""
import math
import os

import numpy as np
from PIL import Image, ImageDraw

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MESHES = os.path.join(ROOT, "data", "meshes")
TEXTURES = os.path.join(ROOT, "data", "textures")
CUBEMAPS = os.path.join(TEXTURES, "cubemaps")

# ---------------------------------------------------------------------------------------------- meshes


def fmt(value):
    text = "%.6f" % value
    return "0.000000" if text == "-0.000000" else text


def check_outward(corners, centre=(0.0, 0.0, 0.0)):
    """Every triangle must be counter-clockwise seen from outside (its normal points away from centre)."""
    a, b, c = (np.array(p, dtype=float) for p in corners)
    normal = np.cross(b - a, c - a)
    mid = (a + b + c) / 3.0 - np.array(centre)
    return float(np.dot(normal, mid)) > 0.0


def write_obj(path, header, positions, uvs, normals, faces):
    """faces: triples of (position, uv, normal) indices counted from 1."""
    lines = ["# " + header]
    lines += ["v %s %s %s" % tuple(fmt(c) for c in p) for p in positions]
    lines += ["vt %s %s" % tuple(fmt(c) for c in t) for t in uvs]
    lines += ["vn %s %s %s" % tuple(fmt(c) for c in n) for n in normals]
    lines += ["f " + " ".join("%d/%d/%d" % corner for corner in face) for face in faces]
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


# The cube's triangles in the engine's primitive order, counter-clockwise seen from outside.
CUBE_TRIANGLES = [
    ((-1, -1, -1), (-1, -1, 1), (-1, 1, 1)), ((1, 1, -1), (-1, -1, -1), (-1, 1, -1)),
    ((1, -1, 1), (-1, -1, -1), (1, -1, -1)), ((1, 1, -1), (1, -1, -1), (-1, -1, -1)),
    ((-1, -1, -1), (-1, 1, 1), (-1, 1, -1)), ((1, -1, 1), (-1, -1, 1), (-1, -1, -1)),
    ((-1, 1, 1), (-1, -1, 1), (1, -1, 1)), ((1, 1, 1), (1, -1, -1), (1, 1, -1)),
    ((1, -1, -1), (1, 1, 1), (1, -1, 1)), ((1, 1, 1), (1, 1, -1), (-1, 1, -1)),
    ((1, 1, 1), (-1, 1, -1), (-1, 1, 1)), ((1, 1, 1), (-1, 1, 1), (1, -1, 1)),
]


def make_cube():
    positions, uvs, normals, faces = [], [], [], []

    def index(items, value):
        if value not in items:
            items.append(value)
        return items.index(value) + 1

    for triangle in CUBE_TRIANGLES:
        assert check_outward(triangle)
        a, b, c = (np.array(p, dtype=float) for p in triangle)
        n = np.cross(b - a, c - a)
        axis = int(np.argmax(np.abs(n)))
        normal = tuple(float(np.sign(n[i])) if i == axis else 0.0 for i in range(3))
        u_axis, v_axis = [i for i in range(3) if i != axis]
        face = []
        for corner in triangle:
            uv = ((corner[u_axis] + 1) / 2.0, (corner[v_axis] + 1) / 2.0)
            face.append((index(positions, tuple(float(c) for c in corner)), index(uvs, uv), index(normals, normal)))
        faces.append(face)
    write_obj(os.path.join(MESHES, "cube.obj"), "Cube from -1 to 1, 12 triangles, counter-clockwise from outside",
              positions, uvs, normals, faces)


def make_plane():
    positions = [(-1.0, -1.0, 0.0), (1.0, -1.0, 0.0), (1.0, 1.0, 0.0), (-1.0, 1.0, 0.0)]
    uvs = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]
    normals = [(0.0, 0.0, 1.0)]
    faces = [[(1, 1, 1), (2, 2, 1), (3, 3, 1)], [(1, 1, 1), (3, 3, 1), (4, 4, 1)]]
    for face in faces:
        tri = [positions[p - 1] for p, _, _ in face]
        assert np.cross(np.subtract(tri[1], tri[0]), np.subtract(tri[2], tri[0]))[2] > 0
    write_obj(os.path.join(MESHES, "plane.obj"), "Quad over [-1, 1] in the XY plane facing +Z, two triangles",
              positions, uvs, normals, faces)


def make_sphere(stacks=16, slices=32):
    positions, uvs = [], []
    for i in range(stacks + 1):
        theta = math.pi * i / stacks
        for j in range(slices + 1):
            phi = 2.0 * math.pi * j / slices
            positions.append((math.sin(theta) * math.cos(phi), math.cos(theta), -math.sin(theta) * math.sin(phi)))
            uvs.append((j / slices, 1.0 - i / stacks))
    def at(i, j):
        return i * (slices + 1) + j + 1
    faces = []
    for i in range(stacks):
        for j in range(slices):
            a, b, c, d = at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)
            # The bands at the poles have one triangle per slice, the others two.
            if i == 0:
                triangles = [(a, b, c)]
            elif i == stacks - 1:
                triangles = [(a, b, d)]
            else:
                triangles = [(a, b, d), (b, c, d)]
            for tri in triangles:
                corners = [positions[k - 1] for k in tri]
                if not check_outward(corners):
                    tri = (tri[0], tri[2], tri[1])
                    assert check_outward([positions[k - 1] for k in tri])
                faces.append([(k, k, k) for k in tri])
    write_obj(os.path.join(MESHES, "sphere.obj"), "Unit sphere, %d stacks by %d slices, triangles only" % (stacks, slices),
              positions, uvs, positions, faces)


# -------------------------------------------------------------------------------------------- textures


def value_noise(x, y, period, rng_seed):
    """Smooth value noise on a periodic lattice of period cells (tileable over period)."""
    lattice = np.random.default_rng(rng_seed).random((period, period))
    xi = np.floor(x).astype(np.int64)
    yi = np.floor(y).astype(np.int64)
    fx = x - xi
    fy = y - yi
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    x0, x1 = xi % period, (xi + 1) % period
    y0, y1 = yi % period, (yi + 1) % period
    top = lattice[y0, x0] * (1 - fx) + lattice[y0, x1] * fx
    bottom = lattice[y1, x0] * (1 - fx) + lattice[y1, x1] * fx
    return top * (1 - fy) + bottom * fy


def fbm(x, y, octaves, period, seed):
    total = np.zeros_like(x)
    amplitude, weight = 0.5, 0.0
    for octave in range(octaves):
        scale = 2 ** octave
        total += amplitude * value_noise(x * scale, y * scale, period * scale, seed + octave)
        weight += amplitude
        amplitude *= 0.5
    return total / weight


def save_png(array, path, mode):
    Image.fromarray(np.clip(np.rint(array), 0, 255).astype(np.uint8), mode).save(path, optimize=False)


def make_noise(size=256):
    coords = (np.arange(size) + 0.5) / size * 8.0
    x, y = np.meshgrid(coords, coords)
    channels = [fbm(x, y, 5, 8, seed) for seed in (11, 23, 37)]
    save_png(np.stack(channels, axis=-1) * 255.0, os.path.join(TEXTURES, "noise.png"), "RGB")


def make_fog(size=128):
    coords = (np.arange(size) + 0.5) / size * 2.0 - 1.0
    x, y = np.meshgrid(coords, coords)
    radius = np.sqrt(x * x + y * y)
    falloff = np.clip(1.0 - radius, 0.0, 1.0) ** 1.6
    texture = fbm((x + 1) * 3.0, (y + 1) * 3.0, 4, 6, 5)
    alpha = falloff * (0.55 + 0.45 * texture) * 255.0
    rgb = np.full(x.shape + (3,), 240.0) + 15.0 * texture[..., None]
    save_png(np.dstack([rgb, alpha]), os.path.join(TEXTURES, "fog.png"), "RGBA")


def make_logo(size=64, supersample=4):
    big = size * supersample
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = big / 64.0
    draw.ellipse([2 * s, 2 * s, 62 * s, 62 * s], fill=(20, 58, 110, 255), outline=(230, 200, 90, 255), width=int(3 * s))
    draw.polygon([(32 * s, 10 * s), (32 * s, 40 * s), (14 * s, 40 * s)], fill=(245, 242, 230, 255))
    draw.polygon([(35 * s, 16 * s), (35 * s, 40 * s), (49 * s, 40 * s)], fill=(225, 222, 210, 255))
    draw.rectangle([32 * s, 9 * s, 35 * s, 44 * s], fill=(120, 80, 40, 255))
    draw.polygon([(12 * s, 44 * s), (52 * s, 44 * s), (45 * s, 52 * s), (19 * s, 52 * s)], fill=(150, 95, 45, 255))
    image = image.resize((size, size), Image.LANCZOS)
    image.save(os.path.join(TEXTURES, "WindowLogo.png"), optimize=False)


# ------------------------------------------------------------------------------------------------- sky

# Towards the light of the default scene (its position is (1000, 50, 0)).
SUN = np.array([1000.0, 50.0, 0.0]) / np.linalg.norm([1000.0, 50.0, 0.0])


def face_directions(face, size):
    """Directions through the texel centres of one cube-map face, in GL's face order +X -X +Y -Y +Z -Z.
    Row 0 is the first row GL receives (t = 0)."""
    coords = (np.arange(size) + 0.5) / size * 2.0 - 1.0
    sc, tc = np.meshgrid(coords, coords)
    one = np.ones_like(sc)
    x, y, z = {
        0: (one, -tc, -sc),
        1: (-one, -tc, sc),
        2: (sc, one, tc),
        3: (sc, -one, -tc),
        4: (sc, -tc, one),
        5: (-sc, -tc, -one),
    }[face]
    d = np.stack([x, y, z], axis=-1)
    return d / np.linalg.norm(d, axis=-1, keepdims=True)


def smoothstep(low, high, x):
    t = np.clip((x - low) / (high - low), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def sky_colour(d):
    """A function of the direction alone, so neighbouring faces agree along their shared edges."""
    elevation = d[..., 1]
    horizon = np.array([0.80, 0.87, 0.93])
    zenith = np.array([0.22, 0.45, 0.80])
    below = np.array([0.52, 0.62, 0.72])
    up = np.sqrt(np.clip(elevation, 0.0, 1.0))[..., None]
    colour = horizon * (1 - up) + zenith * up
    down = np.clip(-elevation * 4.0, 0.0, 1.0)[..., None]
    colour = colour * (1 - down) + below * down

    # Soft clouds on a layer overhead, seen in perspective, thinning towards the horizon.
    height = np.clip(elevation, 0.0, 1.0) + 0.12
    u = d[..., 0] / height * 1.6 + 40.0
    v = d[..., 2] / height * 1.6 + 40.0
    shape = fbm(u, v, 6, 16, 101)
    detail = fbm(u * 2.0, v * 2.0, 4, 32, 202)
    cover = smoothstep(0.48, 0.72, shape) * smoothstep(0.0, 0.18, elevation)
    cloud = np.array([0.97, 0.97, 0.98])[None, None, :] * (0.82 + 0.18 * detail)[..., None]
    colour = colour * (1 - 0.85 * cover[..., None]) + cloud * (0.85 * cover[..., None])

    # A warm glow around the sun.
    facing = np.clip(d @ SUN, 0.0, 1.0)
    glow = (0.55 * facing ** 200 + 0.12 * facing ** 12)[..., None]
    colour = colour + glow * np.array([1.0, 0.9, 0.7])
    return np.clip(colour, 0.0, 1.0) * 255.0


def save_cube_map(prefix, colour_of, size):
    """The six faces prefix0.png .. prefix5.png of a sky whose colour is a function of the direction."""
    for face in range(6):
        rows = colour_of(face_directions(face, size))
        # The engine flips every decoded image vertically before the upload, so the file is stored upside
        # down: its last row is what GL receives first.
        save_png(rows[::-1], os.path.join(CUBEMAPS, "%s%d.png" % (prefix, face)), "RGB")


def make_sky(size=512):
    save_cube_map("sky_", sky_colour, size)


# The night sky: a dark gradient, a fixed set of stars and a moon with its halo.
MOON = np.array([-0.5, 0.35, -0.8]) / np.linalg.norm([-0.5, 0.35, -0.8])


def night_stars(count=400, seed=77):
    rng = np.random.default_rng(seed)
    directions = rng.normal(size=(count, 3))
    directions /= np.linalg.norm(directions, axis=-1, keepdims=True)
    directions[:, 1] = np.abs(directions[:, 1])
    directions /= np.linalg.norm(directions, axis=-1, keepdims=True)
    brightness = 0.35 + 0.65 * rng.random(count) ** 3
    return directions.astype(np.float32), brightness.astype(np.float32)


def night_colour(d, stars):
    elevation = d[..., 1]
    horizon = np.array([0.10, 0.13, 0.22])
    zenith = np.array([0.01, 0.02, 0.06])
    below = np.array([0.03, 0.05, 0.09])
    up = np.sqrt(np.clip(elevation, 0.0, 1.0))[..., None]
    colour = horizon * (1 - up) + zenith * up
    down = np.clip(-elevation * 4.0, 0.0, 1.0)[..., None]
    colour = colour * (1 - down) + below * down

    directions, brightness = stars
    flat = d.reshape(-1, 3).astype(np.float32)
    closeness = np.clip(flat @ directions.T, -1.0, 1.0)
    # Stars a few texels across: a narrow bump in the angle to each star's direction.
    angle = np.arccos(closeness)
    light = (np.exp(-(angle / 0.004) ** 2) * brightness).sum(axis=-1).reshape(elevation.shape)
    light *= smoothstep(0.0, 0.08, elevation)
    colour = colour + light[..., None] * np.array([0.95, 0.95, 1.0])

    facing = np.clip(d @ MOON, 0.0, 1.0)
    disc = smoothstep(0.9988, 0.9992, facing)[..., None]
    halo = (0.25 * facing ** 300 + 0.06 * facing ** 20)[..., None]
    colour = colour + halo * np.array([0.7, 0.75, 0.9])
    colour = colour * (1 - disc) + np.array([0.93, 0.93, 0.86]) * disc
    return np.clip(colour, 0.0, 1.0) * 255.0


def make_night_sky(size=256):
    stars = night_stars()
    save_cube_map("night_", lambda d: night_colour(d, stars), size)


def main():
    for folder in (MESHES, CUBEMAPS):
        os.makedirs(folder, exist_ok=True)
    make_cube()
    make_plane()
    make_sphere()
    make_noise()
    make_fog()
    make_logo()
    make_sky()
    make_night_sky()


if __name__ == "__main__":
    main()
