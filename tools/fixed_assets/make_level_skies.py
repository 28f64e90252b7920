#!/usr/bin/python3
"""Writes the cube maps of the levels' skies beside the day sky: "CosmicCoolCloud_" (a cold violet dusk with
a haze of pale clouds, the icy level), "FluffballDay_" (a bright day of round white clouds), "MegaSun_" (a
hazy orange evening with a large sun), six faces each, as the sky choice of the editor offers them. Uses the
fixed-asset generator's cube-map writer and noise, so faces agree along their edges. Deterministic.
"""
import numpy as np

import make_fixed_assets as fa


def gradient(d, horizon, zenith, below):
    elevation = d[..., 1]
    up = np.sqrt(np.clip(elevation, 0.0, 1.0))[..., None]
    colour = np.array(horizon) * (1 - up) + np.array(zenith) * up
    down = np.clip(-elevation * 4.0, 0.0, 1.0)[..., None]
    return colour * (1 - down) + np.array(below) * down


def cloud_cover(d, scale, low, high, seed):
    elevation = d[..., 1]
    height = np.clip(elevation, 0.0, 1.0) + 0.12
    u = d[..., 0] / height * scale + 40.0
    v = d[..., 2] / height * scale + 40.0
    return fa.smoothstep(low, high, fa.fbm(u, v, 6, 16, seed)) * fa.smoothstep(0.0, 0.18, elevation)


def sun_glow(d, towards, tight, wide, strength):
    facing = np.clip(d @ towards, 0.0, 1.0)
    return (strength * facing ** tight + 0.5 * strength * facing ** wide)[..., None]


def cosmic_cool_cloud(d):
    colour = gradient(d, (0.62, 0.66, 0.82), (0.16, 0.12, 0.38), (0.40, 0.45, 0.58))
    cover = cloud_cover(d, 1.2, 0.42, 0.75, 303)[..., None]
    colour = colour * (1 - 0.7 * cover) + np.array([0.86, 0.88, 0.98]) * 0.7 * cover
    return np.clip(colour, 0.0, 1.0) * 255.0


def fluffball_day(d):
    colour = gradient(d, (0.78, 0.88, 0.96), (0.18, 0.50, 0.92), (0.50, 0.64, 0.76))
    cover = cloud_cover(d, 2.4, 0.52, 0.62, 404)[..., None]
    colour = colour * (1 - 0.95 * cover) + np.array([1.0, 1.0, 1.0]) * 0.95 * cover
    colour = colour + sun_glow(d, fa.SUN, 400, 16, 0.4) * np.array([1.0, 0.95, 0.8])
    return np.clip(colour, 0.0, 1.0) * 255.0


MEGA_SUN = np.array([0.3, 0.18, -0.94]) / np.linalg.norm([0.3, 0.18, -0.94])


def mega_sun(d):
    colour = gradient(d, (0.98, 0.62, 0.36), (0.36, 0.30, 0.52), (0.55, 0.40, 0.36))
    cover = cloud_cover(d, 1.8, 0.55, 0.80, 505)[..., None]
    colour = colour * (1 - 0.5 * cover) + np.array([0.95, 0.70, 0.55]) * 0.5 * cover
    facing = np.clip(d @ MEGA_SUN, 0.0, 1.0)
    disc = fa.smoothstep(0.990, 0.993, facing)[..., None]
    colour = colour + sun_glow(d, MEGA_SUN, 60, 6, 0.5) * np.array([1.0, 0.75, 0.4])
    colour = colour * (1 - disc) + np.array([1.0, 0.93, 0.7]) * disc
    return np.clip(colour, 0.0, 1.0) * 255.0


def main(size=256):
    fa.save_cube_map("CosmicCoolCloud_", cosmic_cool_cloud, size)
    fa.save_cube_map("FluffballDay_", fluffball_day, size)
    fa.save_cube_map("MegaSun_", mega_sun, size)


if __name__ == "__main__":
    main()
