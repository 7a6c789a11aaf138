#!/usr/bin/env python3
"""Draws the sample promotion's two pictures (made-up games of the same maker) into
samples/promo/: tumbletower.png and pocketorbit.jpg (the JPEG through cjpeg, Debian's
libjpeg-turbo-progs). Only needed to change the pictures; they are kept in the repository."""
import math
import os
import random
import struct
import subprocess
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "promo")
W, H = 300, 200

FONT = {  # 5 x 7 capitals
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "E": "11111100001000011110100001000011111", "K": "10001100101010011000101001001010001",
    "L": "10000100001000010000100001000011111", "M": "10001110111010110101100011000110001",
    "N": "10001110011010110011100011000110001", "O": "01110100011000110001100011000101110",
    "P": "11110100011000111110100001000010000", "R": "11110100011000111110101001001010001",
    "T": "11111001000010000100001000010000100", "U": "10001100011000110001100011000101110",
    "V": "10001100011000110001100010101000100", "W": "10001100011000110101101011101110001",
    "C": "01110100011000010000100001000101110", "I": "01110001000010000100001000010001110",
    " ": "0" * 35,
}


def canvas(colour):
    return [[colour] * W for _ in range(H)]


def rect(img, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            img[y][x] = c


def text(img, s, cx, y, scale, c, shadow=None):
    width = len(s) * 6 * scale - scale
    x = cx - width // 2
    for ch in s:
        bits = FONT[ch]
        for i, b in enumerate(bits):
            if b == "1":
                px, py = x + (i % 5) * scale, y + (i // 5) * scale
                if shadow:
                    rect(img, px + scale, py + scale, px + 2 * scale, py + 2 * scale, shadow)
                rect(img, px, py, px + scale, py + scale, c)
        x += 6 * scale


def write_png(img, path):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in img)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def tumble_tower():
    img = canvas((0, 0, 0))
    for y in range(H):  # a dusk sky in bands
        t = y / H
        rect(img, 0, y, W, y + 1, (int(255 - 60 * t), int(170 - 40 * t), int(110 + 60 * t)))
    rect(img, 0, 170, W, H, (70, 140, 70))
    rect(img, 0, 170, W, 172, (40, 100, 50))
    colours = [(230, 80, 70), (250, 200, 60), (80, 170, 230), (150, 110, 220), (90, 200, 120)]
    x, y = 200, 170
    for i in range(7):  # the tower, each block a little off the last
        bw, bh = 44 - 3 * i, 18
        x += (-1) ** i * (3 + i)
        y -= bh
        rect(img, x - bw // 2 - 1, y - 1, x + bw // 2 + 1, y + bh, (40, 30, 60))
        rect(img, x - bw // 2, y, x + bw // 2, y + bh - 1, colours[i % len(colours)])
        rect(img, x - bw // 2, y, x + bw // 2, y + 3, (255, 255, 230))
    rect(img, 236, 40, 262, 58, (40, 30, 60))  # the falling one
    rect(img, 237, 41, 261, 57, colours[0])
    text(img, "TUMBLE", 90, 40, 4, (255, 250, 235), (90, 50, 80))
    text(img, "TOWER", 90, 80, 4, (255, 250, 235), (90, 50, 80))
    text(img, "KELVARO", 90, 182, 2, (255, 255, 255))
    return img


def pocket_orbit():
    img = canvas((14, 12, 40))
    rng = random.Random(7)
    for _ in range(90):
        x, y = rng.randrange(W), rng.randrange(H)
        v = rng.choice([120, 180, 255])
        img[y][x] = (v, v, v)
    cx, cy, r = 220, 110, 42
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - cx, y - cy)
            e = math.hypot((x - cx) / 1.0, (y - cy) * 3.2)
            behind = y < cy
            if 68 < e < 80 and behind:
                img[y][x] = (230, 190, 120)
            if d < r:
                shade = 1 - 0.5 * max(0, (x - cx + y - cy) / (2 * r))
                band = (y // 9) % 2
                base = (240, 120, 90) if band else (250, 160, 110)
                img[y][x] = tuple(int(c * shade) for c in base)
            if 68 < e < 80 and not behind and d >= r - 2:
                img[y][x] = (230, 190, 120)
    for k in range(0, 360, 12):  # a rocket's dotted orbit
        a = math.radians(k)
        x, y = int(cx + 78 * math.cos(a)), int(cy + 62 * math.sin(a))
        rect(img, x, y, x + 2, y + 2, (200, 220, 255))
    rect(img, 150, 138, 162, 144, (240, 240, 250))  # the rocket, on its orbit
    rect(img, 162, 139, 166, 143, (255, 140, 60))
    text(img, "POCKET", 80, 50, 4, (255, 255, 255), (90, 60, 160))
    text(img, "ORBIT", 80, 90, 4, (255, 220, 120), (90, 60, 160))
    text(img, "KELVARO", 80, 182, 2, (200, 200, 255))
    return img


os.makedirs(OUT, exist_ok=True)
write_png(tumble_tower(), os.path.join(OUT, "tumbletower.png"))
img = pocket_orbit()
ppm = b"P6 %d %d 255\n" % (W, H) + bytes(v for row in img for p in row for v in p)
jpg = subprocess.run(["cjpeg", "-quality", "90"], input=ppm, capture_output=True, check=True).stdout
with open(os.path.join(OUT, "pocketorbit.jpg"), "wb") as f:
    f.write(jpg)
