#!/usr/bin/python3
"""Synthesises every sound effect (data/sfx/*.mp3) and the two music loops (data/music/).

Mono 16-bit at 22050 Hz. Effects are encoded at 64 kbit/s, the smallest rate whose first frame holds
lame's gapless tag, so decoders trim the encoder padding and loops keep their exact length.
Filtering is done in the frequency domain, which is circular: looping sounds are built from whole
periods, so their end joins their start without a click. lame runs with fixed options and no tags.
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data')
SR = 22050
PEAK = 0.7  # about -3 dBFS, leaves room for the MP3 decoder's overshoot


def t_axis(seconds):
    return np.arange(int(round(seconds * SR))) / SR


def white(n, seed):
    return np.random.default_rng(seed).standard_normal(n)


def band(x, lo=None, hi=None, slope=2.0):
    """Smooth band-pass in the frequency domain (circular)."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / SR)
    g = np.ones_like(f)
    if lo:
        g *= 1 / (1 + (lo / np.maximum(f, 1e-3)) ** (2 * slope))
    if hi:
        g *= 1 / (1 + (f / hi) ** (2 * slope))
    return np.fft.irfft(spec * g, len(x))


def env(t, attack, decay):
    """Fast attack, exponential decay."""
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    return a * np.exp(-np.maximum(t - attack, 0) / decay)


def fade_out(x, seconds=0.05):
    n = min(len(x), int(seconds * SR))
    x = x.copy()
    x[-n:] *= np.linspace(1, 0, n) ** 2
    return x


def sweep(t, f0, f1, k=6.0):
    """Sine whose pitch glides exponentially from f0 to f1."""
    f = f1 + (f0 - f1) * np.exp(-k * t)
    return np.sin(2 * np.pi * np.cumsum(f) / SR)


def normalise(x, peak=PEAK, drive=0.0):
    """Removes any offset and scales to the peak; drive > 0 saturates softly first (louder hits)."""
    x = x - np.mean(x)
    m = np.max(np.abs(x))
    if m == 0:
        return x
    x = x / m
    if drive > 0:
        x = np.tanh(drive * x)
    return x * (peak / np.max(np.abs(x)))


def boom(seconds, seed, low=55.0, cutoff=900.0, decay=0.45, crack=0.3):
    t = t_axis(seconds)
    n = len(t)
    noise = band(white(n, seed), 20, cutoff) * env(t, 0.004, decay)
    thump = sweep(t, low * 2.2, low * 0.7, 8) * env(t, 0.002, decay * 0.8)
    crackle = band(white(n, seed + 1), 2000, 7000) * env(t, 0.001, 0.05)
    return fade_out(noise * 1.0 + thump * 0.9 + crackle * crack)


def splash(seconds, seed, bright=3500.0):
    t = t_axis(seconds)
    n = len(t)
    s = band(white(n, seed), 300, bright) * env(t, 0.02, seconds * 0.25)
    drops = np.zeros(n)
    r = np.random.default_rng(seed + 7)
    for _ in range(25):
        k = int(r.uniform(0.05, seconds * 0.8) * SR)
        tt = t[:n - k]
        drops[k:] += np.sin(2 * np.pi * np.cumsum(r.uniform(600, 1400) * (1 + 3 * tt)) / SR) * np.exp(-tt / 0.02) * 0.3
    return fade_out(s + drops)


def clicks(seconds, rate, seed, centre, width=0.006):
    t = t_axis(seconds)
    out = np.zeros(len(t))
    r = np.random.default_rng(seed)
    k = 0.02
    while k < seconds - 0.05:
        i = int(k * SR)
        m = int(0.03 * SR)
        out[i:i + m] += band(white(m, int(r.integers(1 << 30))), centre * 0.6, centre * 1.6)[:len(out) - i] * \
            np.exp(-np.arange(m) / (width * SR))[:len(out) - i]
        k += 1.0 / rate * r.uniform(0.85, 1.15)
    return out


def bell(t, f, decay=0.6):
    partials = [(1.0, 1.0), (2.0, 0.5), (2.76, 0.35), (5.4, 0.2), (8.9, 0.1)]
    return sum(a * np.sin(2 * np.pi * f * p * t) * np.exp(-t * p / decay) for p, a in partials)


def place(out, sig, at):
    i = int(at * SR)
    j = min(len(out), i + len(sig))
    if j > i:
        out[i:j] += sig[:j - i]
    return out


def loop_noise(seconds, seed, lo, hi, lfo_cycles=(), depth=0.5):
    """Filtered noise of an exact length with whole-cycle amplitude wobble: a seamless loop."""
    n = int(round(seconds * SR))
    x = band(white(n, seed), lo, hi)
    x /= np.std(x)
    ph = np.arange(n) / n
    am = np.ones(n)
    for k, cyc in enumerate(lfo_cycles):
        am += depth / (k + 1) * np.sin(2 * np.pi * cyc * ph + k)
    return x * np.maximum(am, 0.05)


# ---------------------------------------------------------------- the effects

def effects():
    out = {}
    t = t_axis(0.6)
    out['Aim_Cannon'] = clicks(0.6, 14, 1, 1800) + 0.4 * band(white(len(t), 2), 150, 600) * env(t, 0.05, 0.25)
    out['Aim_Mortar'] = clicks(0.6, 20, 3, 3200) + 0.3 * np.sin(2 * np.pi * 220 * t) * env(t, 0.01, 0.1)
    out['Barrel_Explosion'] = boom(2.0, 4, low=45, cutoff=1500, decay=0.55, crack=0.6)
    t = t_axis(0.8)
    out['Barrel_Shooting'] = fade_out(sweep(t, 320, 70, 10) * env(t, 0.003, 0.12) + 0.6 * splash(0.8, 5))
    out['Cannon_Shoot'] = boom(1.5, 6, low=60, cutoff=1100, decay=0.35)
    t = t_axis(1.0)
    ch = np.zeros(len(t))
    for k, f in enumerate((659.25, 783.99, 987.77, 1318.5)):
        ch = place(ch, bell(t_axis(1.0 - 0.08 * k), f, 0.35), 0.08 * k)
    out['Challice_Pickup'] = fade_out(ch)
    t = t_axis(0.8)
    out['Damaged'] = fade_out(band(white(len(t), 7), 200, 2500) * env(t, 0.003, 0.12)
                              + 0.8 * sweep(t, 140, 50, 12) * env(t, 0.002, 0.15)
                              + 0.5 * clicks(0.8, 30, 8, 1200, 0.003) * env(t, 0.0, 0.3))
    t = t_axis(1.2)
    whistle = np.sin(2 * np.pi * np.cumsum(900 + 1500 * (t / 1.2) + 40 * np.sin(2 * np.pi * 18 * t)) / SR)
    out['Firework'] = fade_out(0.6 * whistle * np.clip(t / 0.05, 0, 1) * np.clip((1.2 - t) / 0.3, 0, 1)
                               + band(white(len(t), 9), 1000, 6000) * env(t, 0.002, 0.06)
                               + 0.3 * boom(1.2, 10, decay=0.08))
    # loops: whole periods only
    n = 2 * SR
    ph = np.arange(n) / SR
    hum = sum(np.sin(2 * np.pi * 45 * h * ph) / h for h in range(1, 8))
    out['Frigate_moving'] = hum * (1 + 0.2 * np.sin(2 * np.pi * 4 * ph)) + 0.6 * loop_noise(2.0, 11, 40, 400, (2,), 0.2)
    out['Guardian_Shoot'] = boom(1.2, 12, low=70, cutoff=1300, decay=0.3, crack=0.5)
    out['Junk_FlameThrower'] = loop_noise(2.0, 13, 150, 2500, (6, 14, 23), 0.35) + \
        0.4 * loop_noise(2.0, 14, 2000, 6000, (10,), 0.6)
    t = t_axis(1.2)
    out['Mortar_Shoot'] = fade_out(sweep(t, 160, 40, 6) * env(t, 0.003, 0.3)
                                   + 0.7 * band(white(len(t), 15), 30, 600) * env(t, 0.005, 0.25))
    t = t_axis(1.5)
    wh = white(len(t), 16)
    descend = sum(band(wh, 200 + 1800 * (1 - k / 6), 600 + 2400 * (1 - k / 6)) *
                  np.exp(-((t - 0.2 * k) / 0.12) ** 2) for k in range(7))
    bub = np.zeros(len(t))
    r = np.random.default_rng(17)
    for _ in range(30):
        bub = place(bub, np.sin(2 * np.pi * np.cumsum(np.linspace(r.uniform(300, 700), r.uniform(900, 1600), 600)) / SR)
                    * np.exp(-np.arange(600) / 150), r.uniform(0.3, 1.4))
    out['Phantom_Dive'] = fade_out(descend + 0.5 * bub)
    n = 3 * SR
    ph = np.arange(n) / SR
    drone = np.sin(2 * np.pi * 55 * ph) + 0.5 * np.sin(2 * np.pi * 82.5 * ph + np.sin(2 * np.pi * ph / 3))
    bub = np.zeros(n + 800)
    for k in range(18):
        at = (k + r.uniform(0, 0.8)) / 6.0
        rise = np.sin(2 * np.pi * np.cumsum(np.linspace(400, 1200, 700)) / SR)
        bub = place(bub, rise * np.exp(-np.arange(700) / 180), at)
    bub[:800] += bub[n:]
    out['Phantom_UnderWater'] = drone + 0.6 * loop_noise(3.0, 18, 60, 500, (1, 2), 0.3) + 0.4 * bub[:n]
    t = t_axis(1.0)
    flap = band(white(len(t), 19), 200, 3000) * (0.5 + 0.5 * np.sin(2 * np.pi * 11 * t) ** 2)
    out['Sail_Initial'] = fade_out(flap * env(t, 0.05, 0.35) + 0.5 * creak(1.0, 20))
    t = t_axis(0.8)
    out['Sails'] = fade_out(band(white(len(t), 21), 250, 3500) * (0.4 + 0.6 * np.sin(2 * np.pi * 14 * t) ** 2)
                            * env(t, 0.03, 0.25))
    out['Sailing'] = loop_noise(3.0, 22, 80, 900, (1, 2, 3), 0.45) + 0.3 * loop_noise(3.0, 23, 1500, 5000, (2,), 0.8)
    out['Tilt'] = fade_out(creak(0.8, 24))
    out['torpedo_beeps'] = beeps(1.0, 1250, (0.0, 0.25))
    out['Torpedo_Beeps'] = beeps(1.2, 980, (0.0,), echo=True)
    out['Torpedo_Explosion'] = fade_out(boom(2.2, 25, low=38, cutoff=700, decay=0.7, crack=0.2)
                                        + 0.4 * splash(2.2, 26, 2500))
    t = t_axis(1.0)
    out['Torpedo_Launch'] = fade_out(band(white(len(t), 27), 400, 4000) * env(t, 0.01, 0.18)
                                     + 0.6 * place(np.zeros(len(t)), splash(0.7, 28), 0.25))
    n = 2 * SR
    pad = np.zeros(n + SR)
    for k in range(4):  # four strokes in two seconds
        pad = place(pad, splash(0.5, 29 + k, 2500) * 0.8, k * 0.5)
        pad = place(pad, sweep(t_axis(0.2), 120, 60, 10) * env(t_axis(0.2), 0.002, 0.05), k * 0.5 + 0.02)
    pad[:SR] += pad[n:]
    out['Trirreme_Paddling'] = pad[:n] + 0.25 * loop_noise(2.0, 33, 100, 800, (4,), 0.5)
    t = t_axis(0.6)
    out['Turret_Shoot'] = fade_out(band(white(len(t), 34), 500, 8000) * env(t, 0.001, 0.05)
                                   + 0.7 * sweep(t, 220, 80, 25) * env(t, 0.001, 0.08))
    out['Wind'] = loop_noise(3.0, 35, 300, 1400, (1, 2), 0.6) + 0.5 * loop_noise(3.0, 36, 900, 2600, (3,), 0.7)
    t = t_axis(1.5)
    out['Carraca'] = fade_out(creak(1.5, 37) + 0.5 * bell(t, 523.25, 0.5) * (t < 1.5))
    t = t_axis(0.5)
    out['Change_Cannon'] = fade_out(bell(t, 310, 0.08) * 0.6
                                    + band(white(len(t), 38), 1500, 5000) * env(t, 0.001, 0.03))
    t = t_axis(1.0)
    out['Wick'] = fade_out(band(white(len(t), 39), 3000, 9000) * (0.6 + 0.4 * np.abs(white(len(t), 40)) ** 3 / 8)
                           * np.clip(t / 0.05, 0, 1))
    t = t_axis(0.12)
    out['Menu_move'] = fade_out(np.sin(2 * np.pi * 880 * t) * env(t, 0.002, 0.03), 0.02)
    t = t_axis(0.3)
    sel = place(np.sin(2 * np.pi * 660 * t) * env(t, 0.002, 0.06),
                np.sin(2 * np.pi * 990 * t) * env(t, 0.002, 0.08), 0.08)
    out['Menu_select'] = fade_out(sel, 0.03)
    t = t_axis(0.25)
    back = place(np.sin(2 * np.pi * 700 * t) * env(t, 0.002, 0.05),
                 np.sin(2 * np.pi * 470 * t) * env(t, 0.002, 0.07), 0.07)
    out['Menu_back'] = fade_out(back, 0.03)
    return out


def creak(seconds, seed):
    """Wooden creak: a rough tone whose pitch wanders, through a resonant band."""
    t = t_axis(seconds)
    r = np.random.default_rng(seed)
    f = 90 + 60 * np.sin(2 * np.pi * r.uniform(0.6, 1.2) * t) + 20 * r.uniform()
    saw = 2 * ((np.cumsum(f) / SR) % 1.0) - 1
    grit = (np.abs(np.sin(2 * np.pi * np.cumsum(f) / SR)) > 0.97) * 1.0
    x = band(saw + grit, 300, 1400)
    return x * np.sin(np.pi * np.clip(t / seconds, 0, 1)) ** 0.7


def beeps(seconds, f, starts, echo=False):
    t = t_axis(seconds)
    out = np.zeros(len(t))
    b = t_axis(0.09)
    tone = np.sin(2 * np.pi * f * b) * np.sin(np.pi * b / 0.09)
    for s in starts:
        out = place(out, tone, s + 0.02)
        if echo:
            for k in range(1, 4):
                out = place(out, tone * 0.45 ** k, s + 0.02 + 0.22 * k)
    return out


# ---------------------------------------------------------------- music

def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def pluck(freq, seconds, seed, bright=0.5):
    """Karplus-Strong string."""
    n = int(seconds * SR)
    p = max(2, int(SR / freq))
    buf = np.random.default_rng(seed).uniform(-1, 1, p)
    out = np.empty(n)
    for i in range(n):
        out[i] = buf[i % p]
        buf[i % p] = 0.5 * (buf[i % p] + buf[(i + 1) % p]) * (0.996 + 0.003 * bright)
    return out * np.exp(-np.arange(n) / (SR * seconds * 0.6))


def tone(freq, seconds, kind='sine', decay=None):
    t = t_axis(seconds)
    ph = 2 * np.pi * freq * t
    if kind == 'sine':
        x = np.sin(ph) + 0.3 * np.sin(2 * ph)
    elif kind == 'square':
        x = sum(np.sin(k * ph) / k for k in (1, 3, 5, 7))
    elif kind == 'tri':
        x = sum(((-1) ** ((k - 1) // 2)) * np.sin(k * ph) / (k * k) for k in (1, 3, 5, 7))
    a = np.clip(t / 0.01, 0, 1) * np.clip((seconds - t) / 0.03, 0, 1)
    if decay:
        a *= np.exp(-t / decay)
    return x * a


def kick():
    t = t_axis(0.3)
    return sweep(t, 150, 45, 30) * env(t, 0.001, 0.12)


def snare(seed):
    t = t_axis(0.25)
    return (band(white(len(t), seed), 1200, 7000) * env(t, 0.001, 0.06)
            + 0.4 * np.sin(2 * np.pi * 190 * t) * env(t, 0.001, 0.04))


def hat(seed):
    t = t_axis(0.06)
    return band(white(len(t), seed), 6000, 10000) * env(t, 0.001, 0.015)


def render_loop(beats, beat_s, events):
    """events: (beat, signal). Tails that pass the end wrap to the start, so the loop is seamless."""
    n = int(round(beats * beat_s * SR))
    out = np.zeros(n + 4 * SR)
    for at, sig in events:
        place(out, sig, at * beat_s)
    out[:4 * SR] += out[n:n + 4 * SR]
    return out[:n]


def menu_music():
    """D minor sea tune, 105 beats a minute, 8 bars."""
    beat = 60 / 105
    chords = [(50, 53, 57), (46, 50, 53), (53, 57, 60), (48, 52, 55)] * 2  # Dm Bb F C
    melody = [(0, 69, 1.5), (1.5, 67, 0.5), (2, 65, 1), (3, 64, 1), (4, 62, 2), (6, 65, 1), (7, 69, 1),
              (8, 72, 1.5), (9.5, 70, 0.5), (10, 69, 1), (11, 67, 1), (12, 64, 2), (14, 67, 1), (15, 69, 1),
              (16, 74, 1.5), (17.5, 72, 0.5), (18, 70, 1), (19, 69, 1), (20, 65, 1), (21, 69, 1), (22, 67, 2),
              (24, 69, 1), (25, 67, 1), (26, 65, 1), (27, 64, 1), (28, 62, 3)]
    ev = []
    for bar, ch in enumerate(chords):
        b0 = bar * 4
        ev.append((b0, 0.5 * tone(midi(ch[0] - 12), beat * 2, 'tri', 1.2)))
        ev.append((b0 + 2, 0.45 * tone(midi(ch[0] - 12 + (7 if bar % 2 else 0)), beat * 2, 'tri', 1.2)))
        for k in range(4):
            for i, nn in enumerate(ch):
                ev.append((b0 + k + 0.5 + 0.08 * i, 0.12 * pluck(midi(nn), beat * 1.2, 100 * bar + 10 * k + i)))
        ev.append((b0, 0.5 * kick()))
        ev.append((b0 + 2, 0.4 * kick()))
        for k in range(8):
            ev.append((b0 + k / 2, 0.08 * hat(bar * 8 + k)))
    for at, nn, ln in melody:
        ev.append((at, 0.32 * pluck(midi(nn), beat * ln + 0.4, 1000 + int(at * 4), 0.9)))
    return band(render_loop(32, beat, ev), 30, 5000)  # soften the string attacks


def combat_music():
    """A minor battle loop, 140 beats a minute, 8 bars."""
    beat = 60 / 140
    roots = [45, 41, 43, 40] * 2  # Am F G E
    lead = [(0, 69), (0.5, 72), (1, 76), (2, 74), (2.5, 72), (3, 71), (4, 72), (5, 69), (6, 71), (7, 67),
            (8, 67), (8.5, 71), (9, 74), (10, 72), (10.5, 71), (11, 69), (12, 68), (13, 71), (14, 76), (15, 75),
            (16, 76), (17, 74), (18, 72), (19, 71), (20, 72), (21, 74), (22, 76), (23, 77),
            (24, 76), (25, 74), (26, 72), (27, 71), (28, 68), (29, 71), (30, 69)]
    ev = []
    for bar, root in enumerate(roots):
        b0 = bar * 4
        for k in range(8):
            nn = root - 12 + (12 if k % 4 == 3 else 0)
            ev.append((b0 + k / 2, 0.35 * tone(midi(nn), beat * 0.45, 'square', 0.2)))
        for k in range(4):
            ev.append((b0 + k, 0.7 * kick()))
        for k in (1, 3):
            ev.append((b0 + k, 0.45 * snare(bar * 4 + k)))
        for k in range(8):
            ev.append((b0 + k / 2 + 0.25, 0.1 * hat(300 + bar * 8 + k)))
    for i, (at, nn) in enumerate(lead):
        nxt = lead[i + 1][0] if i + 1 < len(lead) else 32
        ev.append((at, 0.22 * tone(midi(nn), beat * (nxt - at) * 0.9, 'square', 0.6)))
        ev.append((at, 0.12 * tone(midi(nn + 12), beat * (nxt - at) * 0.9, 'sine', 0.3)))
    return band(render_loop(32, beat, ev), 30, 8000)


# ---------------------------------------------------------------- writing

def write_wav(path, x):
    pcm = np.round(np.clip(x, -1, 1) * 32767).astype('<i2')
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def write_mp3(path, x, kbps):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 'in.wav')
        write_wav(wav, x)
        subprocess.run(['lame', '--quiet', '-m', 'm', '--cbr', '-b', str(kbps), '-q', '2', '--noreplaygain',
                        wav, path], check=True)


def main():
    sfx = os.path.join(ROOT, 'sfx')
    music = os.path.join(ROOT, 'music')
    os.makedirs(sfx, exist_ok=True)
    os.makedirs(music, exist_ok=True)
    for name, x in sorted(effects().items()):
        write_mp3(os.path.join(sfx, name + '.mp3'), normalise(x, drive=1.8), 64)
    write_mp3(os.path.join(music, 'Main_Menu.mp3'), normalise(menu_music(), 0.6), 64)
    write_wav(os.path.join(music, 'Combat.wav'), normalise(combat_music(), 0.6))
    print('sounds written')


if __name__ == '__main__':
    sys.exit(main())
