#!/usr/bin/python3
"""Paints every texture the meshes name into data/textures/ (procedural, PNG without date chunks).

Text is drawn with the 5x7 block font below, scaled up; no font files are used.
"""
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_meshes import MENU_LABELS, PLATE_LABELS  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'textures')

FONT = {
    'A': ' ### #   ##   #######   ##   ##   #', 'B': '#### #   ##   ##### #   ##   ##### ',
    'C': ' ### #   ##    #    #    #   # ### ', 'D': '#### #   ##   ##   ##   ##   ##### ',
    'E': '######    #    #### #    #    #####', 'F': '######    #    #### #    #    #    ',
    'G': ' ### #   ##    # ####   ##   # ####', 'H': '#   ##   ##   #######   ##   ##   #',
    'I': ' ###   #    #    #    #    #   ### ', 'J': '  ###   #    #    # #  # #  #  ##  ',
    'K': '#   ##  # # #  ##   # #  #  # #   #', 'L': '#    #    #    #    #    #    #####',
    'M': '#   ### ### # ##   ##   ##   ##   #', 'N': '#   ###  ## # ##  ###   ##   ##   #',
    'O': ' ### #   ##   ##   ##   ##   # ### ', 'P': '#### #   ##   ##### #    #    #    ',
    'Q': ' ### #   ##   ##   ## # ##  #  ## #', 'R': '#### #   ##   ##### # #  #  # #   #',
    'S': ' #####    #     ###     #    ##### ', 'T': '#####  #    #    #    #    #    #  ',
    'U': '#   ##   ##   ##   ##   ##   # ### ', 'V': '#   ##   ##   ##   ##   # # #   #  ',
    'W': '#   ##   ##   ## # ## # ### ###   #', 'X': '#   ##   # # #   #   # # #   ##   #',
    'Y': '#   ##   # # #   #    #    #    #  ', 'Z': '#####    #   #   #   #   #    #####',
    '0': ' ### #   ##  ### # ###  ##   # ### ', '1': '  #   ##    #    #    #    #   ### ',
    '2': ' ### #   #    #   #   #   #   #####', '3': '#####   #   #     #     ##   # ### ',
    '4': '   #   ##  # # #  # #####   #    # ', '5': '######    ####     #    ##   # ### ',
    '6': '  ##  #   #    #### #   ##   # ### ', '7': '#####    #   #   #   #    #    #   ',
    '8': ' ### #   ##   # ### #   ##   # ### ', '9': ' ### #   ##   # ####    #   #  ##  ',
    ' ': ' ' * 35, ':': '       ##   ##        ##   ##      ', '.': ' ' * 25 + '   ##   ##',
    '-': ' ' * 15 + ' ### ' + ' ' * 15, '/': '    #    #   #   #   #   #    #    ',
    '+': '       #    #  #####  #    #       ', '!': '  #    #    #    #    #         #  ',
    ',': ' ' * 20 + ' ##    #   #   ', '(': '   #   #   #    #    #     #     # ',
    ')': ' #     #     #    #    #   #   #   ', "'": '  #    #   #' + ' ' * 23,
}


def text_mask(text, cell):
    """Boolean mask of text in the block font, each font pixel cell x cell."""
    w = len(text) * 6 - 1
    grid = np.zeros((7, max(w, 1)), dtype=bool)
    for k, ch in enumerate(text.upper()):
        g = FONT.get(ch, FONT[' ']).ljust(35)
        for r in range(7):
            for c in range(5):
                if g[r * 5 + c] == '#':
                    grid[r, k * 6 + c] = True
    return np.kron(grid, np.ones((cell, cell), dtype=bool))


def draw_text(img, text, centre, height, colour, shadow=(0, 0, 0), bold=True):
    """Draws text centred at centre with glyphs height pixels tall (drop shadow below right)."""
    cell = max(1, int(height / 7))
    mask = text_mask(text, cell)
    if bold:
        mask = mask | np.roll(mask, 1, axis=1)
    h, w = mask.shape
    x0, y0 = int(centre[0] - w / 2), int(centre[1] - h / 2)
    layer = Image.fromarray((mask * 255).astype(np.uint8), 'L')
    if shadow is not None:
        off = max(1, cell // 2)
        img.paste(Image.new('RGBA', layer.size, shadow + (255,)), (x0 + off, y0 + off), layer)
    img.paste(Image.new('RGBA', layer.size, tuple(colour) + (255,)), (x0, y0), layer)


def fit_text(img, text, box, colour, max_h):
    """Largest glyph height that fits the text into box (x0, y0, x1, y1), drawn centred."""
    x0, y0, x1, y1 = box
    h = max_h
    while h > 7 and (len(text) * 6 - 1) * int(h / 7) > (x1 - x0):
        h -= 1
    draw_text(img, text, ((x0 + x1) / 2, (y0 + y1) / 2), h, colour)


def noise(size, seed, scale_px=8, octaves=3):
    """Smooth value noise in [0, 1]."""
    r = np.random.default_rng(seed)
    out = np.zeros((size[1], size[0]))
    amp, total = 1.0, 0.0
    s = scale_px
    for _ in range(octaves):
        gw, gh = max(2, size[0] // s + 2), max(2, size[1] // s + 2)
        g = r.uniform(0, 1, (gh, gw))
        img = Image.fromarray((g * 255).astype(np.uint8), 'L').resize((gw * s, gh * s), Image.BICUBIC)
        out += amp * np.asarray(img, dtype=np.float64)[:size[1], :size[0]] / 255.0
        total += amp
        amp *= 0.5
        s = max(1, s // 2)
    return out / total


def tint(n, c0, c1):
    """Maps noise n in [0, 1] between two colours."""
    c0, c1 = np.asarray(c0, float), np.asarray(c1, float)
    return np.clip(c0 + (c1 - c0) * n[..., None], 0, 255)


def save(name, arr_or_img):
    img = arr_or_img if isinstance(arr_or_img, Image.Image) else Image.fromarray(np.uint8(np.clip(arr_or_img, 0, 255)))
    if img.mode not in ('RGB', 'RGBA'):
        img = img.convert('RGB')
    # rows of RGB images stay 4-byte aligned, so an upload with the default unpack alignment is not skewed
    assert img.width % 4 == 0, name
    img.save(os.path.join(OUT, name), optimize=True)


# ---------------------------------------------------------------- materials

def planks(name, seed, base, dark, plank_px=16, size=128, stripe=None, ports=False):
    n = noise((size, size), seed, 16)
    grain = noise((size, size // 4), seed + 1, 4)
    grain = np.asarray(Image.fromarray(np.uint8(grain * 255)).resize((size, size)), float) / 255
    a = tint(0.6 * n + 0.4 * grain, dark, base)
    rows = np.arange(size)
    a[rows % plank_px == 0] *= 0.55
    r = np.random.default_rng(seed)
    for j in range(0, size, plank_px):
        x = int(r.integers(0, size))
        a[j:j + plank_px, x:x + 1] *= 0.6
    if stripe is not None:
        y0, y1, col = stripe
        a[y0:y1] = a[y0:y1] * 0.3 + np.asarray(col, float) * 0.7
    save(name, a)


def metal(name, seed, base, var=20, rivets=False, size=128):
    n = noise((size, size), seed, 32)
    a = tint(n, np.asarray(base) - var, np.asarray(base) + var)
    if rivets:
        a[::32, :] *= 0.8
        a[:, ::32] *= 0.85
    save(name, a)


def cloth(name, seed, base, dark, pattern=None, size=128, alpha_holes=False):
    n = noise((size, size), seed, 32)
    weave = (np.indices((size, size)).sum(axis=0) % 2) * 0.05
    a = tint(0.85 * n + weave, dark, base)
    for k in range(0, size, size // 4):  # seams
        a[:, k:k + 1] *= 0.85
    img = Image.fromarray(np.uint8(a)).convert('RGBA')
    d = ImageDraw.Draw(img)
    if pattern == 'cross':
        c = (170, 30, 30, 255)
        d.rectangle((size * 0.42, size * 0.1, size * 0.58, size * 0.9), fill=c)
        d.rectangle((size * 0.12, size * 0.4, size * 0.88, size * 0.56), fill=c)
    elif pattern == 'stripes':
        for k in range(0, size, size // 4):
            d.rectangle((k, 0, k + size // 8, size), fill=(150, 40, 30, 255))
    elif pattern == 'battens':
        for k in range(0, size, size // 6):
            d.rectangle((0, k, size, k + 2), fill=(60, 30, 20, 255))
    elif pattern == 'skull':
        d.ellipse((size * 0.32, size * 0.25, size * 0.68, size * 0.6), fill=(30, 40, 35, 255))
        d.rectangle((size * 0.4, size * 0.55, size * 0.6, size * 0.7), fill=(30, 40, 35, 255))
        for x in (0.4, 0.53):
            d.ellipse((size * x, size * 0.35, size * (x + 0.09), size * 0.45), fill=(150, 230, 180, 255))
    save(name, img.convert('RGB'))


def flat(name, colour, size=16):
    save(name, np.full((size, size, 3), colour, float))


def materials():
    planks('wood_deck.png', 1, (196, 160, 110), (130, 95, 60))
    planks('wood_dark.png', 2, (110, 75, 45), (60, 40, 25), plank_px=32)
    planks('wood_oar.png', 3, (200, 170, 120), (150, 120, 80), plank_px=64)
    planks('galleon_hull.png', 4, (140, 90, 50), (80, 50, 28), stripe=(56, 64, (220, 180, 40)))
    planks('galleon_trim.png', 5, (200, 160, 50), (130, 90, 30), plank_px=32)
    planks('phantom_hull.png', 6, (80, 110, 100), (30, 45, 42), stripe=(56, 62, (140, 230, 190)))
    planks('phantom_deck.png', 7, (90, 110, 100), (40, 55, 50))
    planks('phantom_spar.png', 8, (70, 85, 80), (30, 40, 38), plank_px=32)
    planks('phantom_trim.png', 9, (150, 220, 190), (70, 120, 100), plank_px=32)
    planks('trireme_hull.png', 10, (215, 185, 130), (150, 115, 70), stripe=(40, 52, (40, 80, 170)))
    planks('junk_hull.png', 11, (120, 50, 35), (60, 25, 18), stripe=(48, 56, (230, 180, 60)))
    planks('junk_trim.png', 12, (190, 50, 40), (110, 25, 20), plank_px=32)
    metal('steel_grey.png', 13, (150, 155, 160), rivets=True)
    metal('steel_dark.png', 14, (60, 64, 70))
    metal('iron.png', 15, (55, 55, 58), var=15)
    metal('bronze.png', 16, (190, 130, 60), var=25)
    metal('gold.png', 17, (235, 185, 60), var=25)
    metal('gem.png', 18, (200, 30, 60), var=30)
    metal('frigate_deck.png', 19, (105, 110, 100), rivets=True)
    hull = noise((128, 128), 20, 32)
    a = tint(hull, (120, 126, 132), (150, 156, 162))
    a[:40] = tint(hull[:40], (120, 30, 30), (150, 40, 35))  # red below the waterline
    a[40:44] = (30, 30, 30)
    save('frigate_hull.png', a)
    cloth('sail_galleon.png', 21, (240, 232, 210), (200, 190, 165), 'cross')
    cloth('sail_phantom.png', 22, (170, 220, 195), (90, 130, 115), 'skull')
    cloth('sail_trireme.png', 23, (235, 225, 200), (190, 180, 150), 'stripes')
    cloth('sail_junk.png', 24, (215, 100, 50), (160, 60, 30), 'battens')
    eye = Image.new('RGB', (64, 64), (215, 185, 130))
    d = ImageDraw.Draw(eye)
    d.ellipse((4, 14, 60, 50), fill=(245, 245, 240), outline=(20, 20, 20), width=3)
    d.ellipse((22, 18, 50, 46), fill=(30, 60, 140))
    d.ellipse((30, 25, 42, 39), fill=(10, 10, 10))
    save('trireme_eye.png', eye)
    t = np.zeros((64, 256, 3))
    t[:] = (200, 190, 60)
    for k in range(0, 256, 32):
        t[:, k:k + 16] = (40, 40, 40)
    save('torpedo.png', t)
    b = tint(noise((128, 128), 25, 16), (150, 30, 25), (200, 45, 35))
    b[56:72] = (240, 200, 30)
    for k in range(0, 128, 16):
        b[56:72, k:k + 8] = (20, 20, 20)
    save('barrel_red.png', b)
    f = np.zeros((64, 64, 3))
    yy, xx = np.indices((64, 64))
    f[:] = np.where(((xx + yy) // 8) % 2 == 0, 1, 0)[..., None] * np.array([200, 30, 40]) + \
        np.where(((xx + yy) // 8) % 2 == 1, 1, 0)[..., None] * np.array([240, 240, 230])
    save('firework.png', f)
    flat('fuse.png', (180, 160, 120))
    save('gull.png', tint(noise((64, 64), 26, 16), (200, 200, 205), (250, 250, 250)))
    flat('white.png', (255, 255, 255))
    for name, col in (('marker_red.png', (230, 40, 30)), ('marker_orange.png', (250, 140, 20)),
                      ('marker_blue.png', (40, 90, 230)), ('marker_yellow.png', (240, 220, 40)),
                      ('marker_green.png', (40, 200, 70))):
        m = np.zeros((32, 32, 3))
        m[:] = col
        m[::8] = np.asarray(col) * 0.6
        save(name, m)
    save('rock.png', tint(noise((128, 128), 27, 16, 4), (80, 78, 74), (150, 145, 135)))
    c = tint(noise((128, 128), 28, 8, 4), (220, 90, 110), (255, 170, 120))
    save('coral.png', c)
    ice = tint(noise((128, 128), 29, 32), (190, 225, 245), (245, 252, 255))
    save('ice.png', ice)
    save('sand.png', tint(noise((128, 128), 30, 8, 4), (200, 180, 130), (240, 225, 170)))
    save('grass.png', tint(noise((128, 128), 31, 8, 4), (40, 110, 40), (100, 170, 60)))
    st = tint(noise((128, 128), 32, 16), (120, 115, 105), (170, 165, 150))
    for j in range(0, 128, 16):
        st[j:j + 2] *= 0.6
        off = 0 if (j // 16) % 2 == 0 else 16
        for k in range(off, 128, 32):
            st[j:j + 16, k:k + 2] *= 0.6
    save('stone_tower.png', st)
    ws = np.zeros((32, 64, 3))
    for k in range(0, 64, 16):
        ws[:, k:k + 8] = (230, 60, 30)
        ws[:, k + 8:k + 16] = (245, 245, 240)
    save('windsock.png', ws)
    bu = np.zeros((64, 64, 3))
    bu[:] = (230, 80, 20)
    bu[24:40] = (245, 245, 240)
    save('buoy.png', bu)
    tf = Image.new('RGB', (64, 48), (60, 20, 20))
    d = ImageDraw.Draw(tf)
    d.polygon([(32, 6), (44, 24), (32, 42), (20, 24)], fill=(230, 200, 40))
    save('turret_flag.png', tf)


# ---------------------------------------------------------------- HUD icons

def icon(name, painter):
    size = 128
    img = Image.new('RGBA', (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, size - 4, size - 4), fill=(20, 35, 60, 255), outline=(230, 200, 90, 255), width=6)
    painter(d, size)
    save(name, img)


def hud_icons():
    def cannon(d, s):
        d.rectangle((30, 58, 92, 74), fill=(60, 60, 65))
        d.ellipse((20, 54, 40, 78), fill=(60, 60, 65))
        d.ellipse((38, 72, 60, 94), fill=(120, 80, 40))
        for k in range(3):
            d.ellipse((92 + k * 0, 40 - k * 8, 104, 52 - k * 8), fill=(30, 30, 30))

    def mortar(d, s):
        d.polygon([(40, 96), (88, 96), (80, 60), (48, 60)], fill=(70, 70, 75))
        d.ellipse((50, 26, 78, 54), fill=(30, 30, 30))
        d.line((64, 28, 72, 14), fill=(250, 200, 60), width=4)

    def barrel(d, s):
        d.rounded_rectangle((42, 30, 86, 98), radius=10, fill=(190, 40, 30))
        d.rectangle((42, 56, 86, 70), fill=(240, 200, 30))

    def dash(d, s):
        for k in range(3):
            x = 30 + k * 22
            d.polygon([(x, 40), (x + 26, 64), (x, 88), (x + 10, 64)], fill=(250, 220, 60))

    def turret(d, s):
        d.rectangle((30, 70, 98, 92), fill=(140, 145, 150))
        d.rectangle((60, 56, 108, 64), fill=(140, 145, 150))
        for k in range(3):
            d.ellipse((24 - k * 0 + k * 14, 44, 32 + k * 14, 52), fill=(250, 220, 60))

    def torpedo(d, s):
        d.rounded_rectangle((24, 56, 100, 72), radius=8, fill=(200, 190, 60))
        d.polygon([(24, 64), (14, 52), (14, 76)], fill=(40, 40, 40))
        for k in range(3):
            d.arc((96 + k * 6, 48 - k * 6, 112 + k * 10, 80 + k * 6), -60, 60, fill=(120, 200, 255), width=3)

    def dive(d, s):
        d.polygon([(64, 100), (36, 64), (52, 64), (52, 28), (76, 28), (76, 64), (92, 64)], fill=(140, 230, 190))
        for y in (40, 52):
            d.arc((20, y, 108, y + 20), 200, 340, fill=(80, 160, 230), width=3)

    def firework(d, s):
        d.rectangle((58, 56, 70, 100), fill=(200, 30, 40))
        d.polygon([(56, 56), (72, 56), (64, 40)], fill=(240, 240, 230))
        for k in range(8):
            a = 2 * math.pi * k / 8
            d.line((64 + 12 * math.cos(a), 28 + 12 * math.sin(a), 64 + 24 * math.cos(a), 28 + 24 * math.sin(a)),
                   fill=(250, 220, 60), width=3)

    def flame(d, s):
        d.polygon([(30, 90), (44, 50), (56, 70), (64, 24), (76, 66), (86, 46), (98, 90)], fill=(250, 120, 20))
        d.polygon([(46, 90), (56, 66), (64, 78), (72, 56), (82, 90)], fill=(255, 220, 60))

    for name, p in (('hud_cannon_shot.png', cannon), ('hud_mortar_shot.png', mortar),
                    ('hud_trireme_barrel.png', barrel), ('hud_trireme_dash.png', dash),
                    ('hud_frigate_shot.png', turret), ('hud_frigate_torpedo.png', torpedo),
                    ('hud_phantom_dive.png', dive), ('hud_junk_firework.png', firework),
                    ('hud_junk_flamethrower.png', flame)):
        icon(name, p)
    bg = Image.new('RGBA', (256, 96), (10, 20, 40, 200))
    d = ImageDraw.Draw(bg)
    d.rectangle((0, 0, 255, 95), outline=(230, 200, 90, 255), width=3)
    save('hud_background.png', bg)


# ---------------------------------------------------------------- menus

def label(name, text, size=(256, 64), bg=(25, 50, 90), fg=(250, 235, 190)):
    img = Image.new('RGBA', size, bg + (255,))
    d = ImageDraw.Draw(img)
    w, h = size
    for y in range(h):  # vertical shade
        k = 1.0 - 0.35 * y / h
        d.line((0, y, w, y), fill=tuple(int(c * k) for c in bg) + (255,))
    d.rectangle((0, 0, w - 1, h - 1), outline=(230, 200, 90, 255), width=max(2, h // 20))
    fit_text(img, text, (h // 4, h // 6, w - h // 4, h - h // 6), fg, int(h * 0.55))
    save(name, img)


def board(name, title, lines, size=(384, 288)):
    """Panel with a title and lines of text, all lines at one glyph size."""
    img = Image.new('RGBA', size, (18, 36, 64, 255))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, size[0] - 1, size[1] - 1), outline=(230, 200, 90, 255), width=3)
    fit_text(img, title, (10, 8, size[0] - 10, 40), (250, 220, 120), 28)
    step = (size[1] - 60) // max(len(lines), 1)
    cell = max(1, min(step // 10, min((size[0] - 24) // (len(ln) * 6) for ln in lines)))
    y = 52
    for ln in lines:
        draw_text(img, ln, (size[0] / 2, y + step / 2), cell * 7, (235, 235, 235))
        y += step
    save(name, img)


CONTROLS = {
    'galleon': (['LT / RT: AIM A SIDE', 'OTHER TRIGGER: BROADSIDE', 'LB: MORTAR AIM', 'RB: FIRE MORTAR',
                 'R STICK: POWER'], ['LEFT / RIGHT: AIM A SIDE', 'N: BROADSIDE', 'SPACE: MORTAR AIM',
                                     'RELEASE SPACE: FIRE', 'UP / DOWN: POWER']),
    'phantom': (['LT / RT: AIM A SIDE', 'OTHER TRIGGER: BROADSIDE', 'Y: DIVE / SURFACE', 'R STICK: POWER'],
                ['LEFT / RIGHT: AIM A SIDE', 'N: BROADSIDE', 'SPACE: DIVE / SURFACE', 'UP / DOWN: POWER']),
    'frigate': (['X: TURRET SHOT', 'Y: TORPEDO', 'Y AGAIN: DETONATE', 'L STICK: STEER TORPEDO'],
                ['N: TURRET SHOT', 'SPACE: TORPEDO', 'SPACE AGAIN: DETONATE', 'A / D: STEER TORPEDO']),
    'trireme': (['X: DROP A BARREL', 'HOLD Y: DASH', 'RAM SHIPS WHILE DASHING'],
                ['N: DROP A BARREL', 'HOLD SPACE: DASH', 'RAM SHIPS WHILE DASHING']),
    'junk': (['LT: FIREWORK AIM', 'RT: FIRE VOLLEY', 'R STICK: RANGE', 'HOLD Y: FLAMES'],
             ['HOLD N: FIREWORK AIM', 'RELEASE N: FIRE', 'UP / DOWN: RANGE', 'HOLD SPACE: FLAMES']),
}
SHIP_TITLES = {'galleon': 'GALLEON', 'phantom': 'PHANTOM GALLEON', 'frigate': 'FRIGATE', 'trireme': 'TRIREME',
               'junk': 'JUNK'}


def level_tile(n, name, sea, land, seed):
    w, h = 192, 128
    a = tint(noise((w, h), 40 + seed, 16), np.asarray(sea) * 0.8, sea)
    img = Image.fromarray(np.uint8(a)).convert('RGBA')
    d = ImageDraw.Draw(img)
    r = np.random.default_rng(seed)
    for _ in range(land[1]):
        x, y = r.uniform(20, w - 20), r.uniform(30, h - 30)
        s = r.uniform(6, 16)
        d.ellipse((x - s, y - s * 0.7, x + s, y + s * 0.7), fill=land[0] + (255,))
    d.rectangle((0, 0, w - 1, h - 1), outline=(230, 200, 90, 255), width=4)
    d.rectangle((0, h - 30, w, h), fill=(10, 20, 40, 255))
    fit_text(img, '%d  %s' % (n, name), (8, h - 28, w - 8, h - 4), (250, 235, 190), 18)
    save('level_%d.png' % n, img)


def menus():
    for key, text in MENU_LABELS.items():
        label('label_%s.png' % key.lower(), text)
    for key, text in PLATE_LABELS.items():
        label('plate_%s.png' % key.split('_')[0], text, bg=(90, 40, 25))
    for ship, (pad, keys) in CONTROLS.items():
        common_pad = ['A / B: GEAR UP / DOWN', 'L STICK: STEER']
        common_keys = ['W / S: GEAR UP / DOWN', 'A / D: STEER']
        board('controls_%s_controls.png' % ship, SHIP_TITLES[ship] + ' - PAD', common_pad + pad)
        board('controls_%s_keyboard.png' % ship, SHIP_TITLES[ship] + ' - KEYS', common_keys + keys)
    for n, name, sea, land, seed in ((1, 'OPEN SEA', (30, 90, 160), ((200, 180, 130), 1), 1),
                                     (2, 'ROCKS', (30, 80, 140), ((110, 105, 100), 9), 2),
                                     (3, 'CORAL', (30, 150, 170), ((240, 120, 130), 7), 3),
                                     (4, 'ICE', (60, 110, 150), ((235, 245, 255), 8), 4),
                                     (5, 'WIND', (40, 100, 150), ((240, 240, 240), 4), 5),
                                     (6, 'BIG SEA', (20, 70, 130), ((90, 160, 70), 5), 6)):
        level_tile(n, name, sea, land, seed)
    title = Image.new('RGBA', (512, 128), (10, 25, 55, 255))
    d = ImageDraw.Draw(title)
    for y in range(128):
        k = y / 128
        d.line((0, y, 512, y), fill=(int(10 + 20 * k), int(25 + 50 * k), int(55 + 90 * k), 255))
    for x in range(0, 512, 4):  # waves along the foot
        yy = 112 + 6 * math.sin(x / 18.0)
        d.line((x, yy, x, 128), fill=(30, 110, 170, 255), width=4)
    fit_text(title, 'NAVAL BATTLE', (16, 8, 496, 104), (250, 215, 90), 56)
    save('title.png', title)
    splash = Image.new('RGBA', (512, 288), (8, 8, 16, 255))
    d = ImageDraw.Draw(splash)
    d.ellipse((196, 40, 316, 160), outline=(230, 200, 90, 255), width=6)
    d.polygon([(256, 60), (286, 140), (226, 140)], fill=(230, 200, 90, 255))
    draw_text(splash, 'VELQUOR', (256, 210), 42, (240, 240, 240))
    draw_text(splash, 'GAMES', (256, 252), 21, (200, 200, 200))
    save('splash.png', splash)
    board('credits.png', 'CREDITS', ['NAVAL BATTLE', 'A PARTY GAME AT SEA', 'GAME, ENGINE AND TOOLS',
                                     'MODELS, SOUNDS AND MUSIC', 'MADE BY OUR OWN GENERATORS', 'THANKS FOR PLAYING!'])
    bar = Image.new('RGBA', (296, 32), (20, 30, 50, 255))
    d = ImageDraw.Draw(bar)
    d.rectangle((0, 0, 295, 31), outline=(230, 200, 90, 255), width=3)
    for k in range(1, 10):
        d.line((k * 296 // 10, 6, k * 296 // 10, 25), fill=(90, 100, 120, 255), width=2)
    save('menu_bar.png', bar)
    arr = Image.new('RGBA', (64, 32), (250, 215, 90, 255))
    save('menu_arrows.png', arr)


def main():
    os.makedirs(OUT, exist_ok=True)
    materials()
    hud_icons()
    menus()
    print('textures: %d files' % len([f for f in os.listdir(OUT) if f.endswith('.png')]))


if __name__ == '__main__':
    main()
