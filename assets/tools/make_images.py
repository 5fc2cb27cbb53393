#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the game's images and rasterises them to PNG.

The regular sets (the 54 card faces on one sheet, the suit tiles of the call panel and the info bar,
the score digits and the text buttons) are written here as SVG into a work folder; the one-off pieces
(backgrounds, panels, portraits, badges) are hand-made SVG files under assets/svg/. Every SVG is then
rasterised with rsvg-convert into the asset tree:

    make_images.py --svg assets/svg --work build/assets-svg --out build/assets [--rsvg rsvg-convert]

Images with words in them are drawn twice: in Chinese under their own names and in English under an
"en" folder beside them ("images/en/restart.png"), from the same drawing with the English words, at the
same size. An English word too long for its room is drawn smaller until it fits, never cut.

Only the Python standard library is used.
"""

import argparse
import concurrent.futures
import math
import os
import re
import shutil
import subprocess
import sys

FONT = "WenQuanYi Micro Hei"

# One palette for every image of the game.
RED = "#d32f2f"
BLACK = "#1f2328"
GOLD = "#f2c14e"
GOLD_DARK = "#b8862b"
INK = "#14202b"

# Suit symbols drawn in a 100 x 100 box centred on (50, 50).
SUIT_PATHS = {
    "heart": "M50,91 C45,86 7,61 7,34 C7,18 19,8 32,8 C41,8 47,13 50,21 C53,13 59,8 68,8 "
    "C81,8 93,18 93,34 C93,61 55,86 50,91 Z",
    "diamond": "M50,4 C61,21 75,37 90,50 C75,63 61,79 50,96 C39,79 25,63 10,50 C25,37 39,21 50,4 Z",
    "spade": "M50,5 C55,15 93,38 93,61 C93,75 83,83 71,83 C63,83 57,79 54,73 C55,83 59,90 67,95 "
    "L33,95 C41,90 45,83 46,73 C43,79 37,83 29,83 C17,83 7,75 7,61 C7,38 45,15 50,5 Z",
    "club": "M50,7 A19,19 0 0 1 66,37 A19,19 0 1 1 56,70 C57,81 60,89 67,95 L33,95 C40,89 43,81 44,70 "
    "A19,19 0 1 1 34,37 A19,19 0 0 1 50,7 Z",
}

# Sheet rows by suit number: 0 diamonds, 1 clubs, 2 hearts, 3 spades.
ROW_SUITS = ["diamond", "club", "heart", "spade"]
SUIT_COLOUR = {"diamond": RED, "heart": RED, "club": BLACK, "spade": BLACK}
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]

CARD_W, CARD_H = 103, 136

# The English words of the drawings, by their Chinese ones.
ENGLISH = {
    "大王": "BIG", "小王": "SMALL", "无主": "NT", "重选": "Reselect", "出牌": "Play", "扣底": "Bury",
    "上一轮": "Last trick", "看底牌": "Bottom",
}


def fitted_size(text, font_size, room, letter_spacing=0.0):
    """The font size at which `text` fits in `room` pixels: the size itself when it fits already.

    Chinese words keep their size. Widths are estimated on the generous side (a Latin letter of the bold face is taken as 0.62 of the
    size, a Chinese character as a whole one), so a fitted word never reaches its edges."""
    if not text or any(ord(c) > 0x2E80 for c in text):
        return font_size  # the Chinese drawings keep the sizes they were made with
    units = sum(1.0 if ord(c) > 0x2E80 else 0.62 for c in text)
    width = units * font_size + letter_spacing * (len(text) - 1)
    if width <= room:
        return font_size
    return round(font_size * (room - letter_spacing * (len(text) - 1)) / width, 2)


def words(text, lang):
    return ENGLISH.get(text, text) if lang == "en" else text


def svg_doc(width, height, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n'
    )


def suit_defs():
    return "".join(f'<path id="{name}" d="{d}"/>' for name, d in SUIT_PATHS.items())


def pip(suit, cx, cy, size, flip=False, fill=None):
    """One suit symbol of the given size centred on (cx, cy); flipped pips point down."""
    scale = size / 100.0
    rot = " rotate(180 50 50)" if flip else ""
    colour = fill or SUIT_COLOUR[suit]
    return (
        f'<use href="#{suit}" fill="{colour}" '
        f'transform="translate({cx - size / 2:.2f},{cy - size / 2:.2f}) scale({scale:.4f}){rot}"/>'
    )


# Pip positions for the number cards; columns and rows in card pixels, lower half drawn upside down.
COL = {"L": 34.0, "M": 51.5, "R": 69.0}
TOP, BOTTOM = 22.0, 114.0
MID = (TOP + BOTTOM) / 2
ROW4 = [TOP + (BOTTOM - TOP) * i / 3 for i in range(4)]
PIP_LAYOUT = {
    2: [("M", TOP), ("M", BOTTOM)],
    3: [("M", TOP), ("M", MID), ("M", BOTTOM)],
    4: [("L", TOP), ("R", TOP), ("L", BOTTOM), ("R", BOTTOM)],
    5: [("L", TOP), ("R", TOP), ("M", MID), ("L", BOTTOM), ("R", BOTTOM)],
    6: [("L", TOP), ("R", TOP), ("L", MID), ("R", MID), ("L", BOTTOM), ("R", BOTTOM)],
    7: [("L", TOP), ("R", TOP), ("M", (TOP + MID) / 2), ("L", MID), ("R", MID), ("L", BOTTOM), ("R", BOTTOM)],
    8: [
        ("L", TOP), ("R", TOP), ("M", (TOP + MID) / 2), ("L", MID), ("R", MID),
        ("M", (MID + BOTTOM) / 2), ("L", BOTTOM), ("R", BOTTOM),
    ],
    9: [("L", y) for y in ROW4] + [("R", y) for y in ROW4] + [("M", MID)],
    10: [("L", y) for y in ROW4] + [("R", y) for y in ROW4]
    + [("M", (ROW4[0] + ROW4[1]) / 2), ("M", (ROW4[2] + ROW4[3]) / 2)],
}


def card_base():
    return (
        f'<rect x="1" y="1" width="{CARD_W - 2}" height="{CARD_H - 2}" rx="7" fill="url(#paper)" '
        f'stroke="#8f8a80" stroke-width="1.2"/>'
        f'<rect x="3" y="3" width="{CARD_W - 6}" height="{CARD_H - 6}" rx="5.5" fill="none" '
        f'stroke="#ffffff" stroke-width="1"/>'
    )


def corner_index(rank, suit):
    """Rank and small pip in the top-left corner; the same turned round in the bottom-right corner.

    The corner fits in the left 30 pixels: that is all that shows of a card in the hand."""
    colour = SUIT_COLOUR[suit]
    if rank == "10":
        text = (
            f'<text x="0" y="0" font-family="{FONT}" font-weight="bold" font-size="23" fill="{colour}" '
            f'text-anchor="middle" letter-spacing="-1.5" transform="translate(14.5,26) scale(0.82,1)">10</text>'
        )
    else:
        text = (
            f'<text x="14.5" y="26" font-family="{FONT}" font-weight="bold" font-size="24" '
            f'fill="{colour}" text-anchor="middle">{rank}</text>'
        )
    one = text + pip(suit, 14.5, 40, 17)
    return one + f'<g transform="rotate(180 {CARD_W / 2} {CARD_H / 2})">{one}</g>'


def court_emblem(rank, colour):
    """A small headpiece above the court letter: a crown for the king, a tiara for the queen and a
    plumed cap for the jack. Drawn in a 40 x 26 box whose top-left corner is (0, 0)."""
    if rank == "K":
        return (
            f'<path d="M2,24 L0,6 L10,14 L20,0 L30,14 L40,6 L38,24 Z" fill="{GOLD}" stroke="{GOLD_DARK}" '
            f'stroke-width="1.2" stroke-linejoin="round"/>'
            f'<circle cx="20" cy="18" r="3" fill="{colour}"/>'
            f'<circle cx="9" cy="19" r="2" fill="{colour}"/><circle cx="31" cy="19" r="2" fill="{colour}"/>'
        )
    if rank == "Q":
        return (
            f'<path d="M3,24 C4,16 2,10 1,7 C8,12 12,12 14,5 C16,11 18,12 20,3 C22,12 24,11 26,5 '
            f'C28,12 32,12 39,7 C38,10 36,16 37,24 Z" fill="{GOLD}" stroke="{GOLD_DARK}" '
            f'stroke-width="1.2" stroke-linejoin="round"/>'
            f'<circle cx="20" cy="3" r="2.6" fill="{colour}"/><circle cx="1" cy="6" r="2" fill="{colour}"/>'
            f'<circle cx="39" cy="6" r="2" fill="{colour}"/><circle cx="20" cy="18" r="2.6" fill="{colour}"/>'
        )
    return (
        f'<path d="M4,24 C4,14 11,8 20,8 C29,8 36,14 36,24 Z" fill="{colour}" stroke="{GOLD_DARK}" '
        f'stroke-width="1.2"/>'
        f'<path d="M21,9 C24,1 33,-1 39,2 C33,3 28,6 25,11 Z" fill="{GOLD}" stroke="{GOLD_DARK}" '
        f'stroke-width="1"/>'
        f'<rect x="3" y="20" width="34" height="5" rx="2" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1"/>'
    )


def court_face(rank, suit):
    colour = SUIT_COLOUR[suit]
    tint = "#fbe9e7" if colour == RED else "#e9edf2"
    x0, y0, w, h = 27, 11, 49, 114
    body = (
        f'<rect x="{x0}" y="{y0}" width="{w}" height="{h}" rx="4" fill="{tint}" stroke="{colour}" '
        f'stroke-width="1.2"/>'
        f'<rect x="{x0 + 3}" y="{y0 + 3}" width="{w - 6}" height="{h - 6}" rx="2.5" fill="none" '
        f'stroke="{GOLD}" stroke-width="1.4"/>'
        f'<g transform="translate({x0 + w / 2 - 17},{y0 + 12}) scale(0.85)">{court_emblem(rank, colour)}</g>'
        f'<text x="{x0 + w / 2}" y="{y0 + 77}" font-family="{FONT}" font-weight="bold" font-size="44" '
        f'fill="{colour}" text-anchor="middle">{rank}</text>'
        + pip(suit, x0 + w / 2, y0 + 95, 17)
    )
    return body


def number_face(rank, suit):
    if rank == "A":
        size = 54 if suit == "spade" else 46
        ring = ""
        if suit == "spade":
            ring = (
                f'<circle cx="{CARD_W / 2}" cy="{CARD_H / 2}" r="33" fill="none" stroke="{GOLD}" '
                f'stroke-width="2"/>'
            )
        return ring + pip(suit, CARD_W / 2, CARD_H / 2, size)
    n = int(rank)
    return "".join(pip(suit, COL[c], y, 19, flip=y > MID + 0.1) for c, y in PIP_LAYOUT[n])


def joker_face(big, lang="zh"):
    """Jokers: red letters and a coloured jester's cap for the big one, black and grey for the small."""
    letter = RED if big else BLACK
    caps = [RED, GOLD, "#2f6fc0"] if big else ["#3a3f45", "#9aa1a9", "#3a3f45"]
    bells = GOLD if big else "#c9ced4"
    frame_fill = "#fff6e0" if big else "#eef0f3"
    corner = "".join(
        f'<text x="11" y="{15 + 12.5 * i}" font-family="{FONT}" font-weight="bold" font-size="13" '
        f'fill="{letter}" text-anchor="middle">{c}</text>'
        for i, c in enumerate("JOKER")
    )
    star = (
        '<path d="M0,-9 L2.6,-2.8 L9,-2.8 L3.9,1.2 L5.6,7.6 L0,4 L-5.6,7.6 L-3.9,1.2 L-9,-2.8 L-2.6,-2.8 Z" '
        f'fill="{letter}" transform="translate(11,81)"/>'
    )
    one = corner + star
    corners = one + f'<g transform="rotate(180 {CARD_W / 2} {CARD_H / 2})">{one}</g>'
    cap = (
        f'<path d="M24,70 C20,50 10,38 6,30 C22,32 36,44 42,70 Z" fill="{caps[0]}"/>'
        f'<path d="M40,70 C40,46 46,26 50,12 C54,26 60,46 60,70 Z" fill="{caps[1]}"/>'
        f'<path d="M76,70 C80,50 90,38 94,30 C78,32 64,44 58,70 Z" fill="{caps[2]}"/>'
        f'<circle cx="6" cy="28" r="6" fill="{bells}" stroke="{INK}" stroke-width="1"/>'
        f'<circle cx="50" cy="10" r="6" fill="{bells}" stroke="{INK}" stroke-width="1"/>'
        f'<circle cx="94" cy="28" r="6" fill="{bells}" stroke="{INK}" stroke-width="1"/>'
        f'<rect x="20" y="68" width="60" height="14" rx="4" fill="{INK}"/>'
        + "".join(
            f'<path d="M{x},70 L{x + 5},75 L{x},80 L{x - 5},75 Z" fill="{bells}"/>' for x in (32, 50, 68)
        )
    )
    word = words("大王" if big else "小王", lang)
    word_size = fitted_size(word, 19, 48)
    body = (
        '<rect x="25" y="11" width="53" height="114" rx="4" '
        f'fill="{frame_fill}" stroke="{letter}" stroke-width="1.2"/>'
        f'<g transform="translate(29,30) scale(0.45)">{cap}</g>'
        f'<text x="51.5" y="100" font-family="{FONT}" font-weight="bold" font-size="{word_size}" fill="{letter}" '
        f'text-anchor="middle">{word}</text>'
    )
    return corners + body


def card_sheet(lang="zh"):
    """The sheet: rows by suit (diamonds, clubs, hearts, spades), columns ace to king, and the big and
    small jokers in the fourteenth column of the first two rows."""
    defs = suit_defs() + (
        '<linearGradient id="paper" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#f3f0e8"/></linearGradient>'
    )
    cells = []
    for row, suit in enumerate(ROW_SUITS):
        for col, rank in enumerate(RANKS):
            face = court_face(rank, suit) if rank in "JQK" else number_face(rank, suit)
            cells.append(
                f'<g transform="translate({col * CARD_W},{row * CARD_H})">'
                f"{card_base()}{face}{corner_index(rank, suit)}</g>"
            )
    for row, big in ((0, True), (1, False)):
        cells.append(
            f'<g transform="translate({13 * CARD_W},{row * CARD_H})">{card_base()}{joker_face(big, lang)}</g>'
        )
    return svg_doc(14 * CARD_W, 4 * CARD_H, "\n".join(cells), defs)


# Suit tiles: the call buttons (lit and unlit) and the info bar's trump icons share one drawing.
# The no-trump tile is 10 pixels taller, with the extra room on top, because the call panel and the
# info bar both place it a little higher than the suit tiles.
TILE = 46


def suit_tile(kind, lit, lang="zh"):
    extra = 10 if kind == "nt" else 0
    w, h = TILE, TILE + extra
    y0 = extra
    if lit:
        face = (
            f'<rect x="1" y="{y0 + 1}" width="{w - 2}" height="{TILE - 2}" rx="10" fill="url(#lit)" '
            f'stroke="{GOLD_DARK}" stroke-width="1.5"/>'
        )
    else:
        face = (
            f'<rect x="1" y="{y0 + 1}" width="{w - 2}" height="{TILE - 2}" rx="10" fill="#59636d" '
            f'fill-opacity="0.85" stroke="#7d8791" stroke-width="1.5"/>'
        )
    cx, cy = w / 2, y0 + TILE / 2
    if kind == "nt":
        colour = RED if lit else "#b5bcc3"
        word = words("无主", lang)
        symbol = (
            f'<text x="{cx}" y="{cy + 7.5}" font-family="{FONT}" font-weight="bold" '
            f'font-size="{fitted_size(word, 21, TILE - 8)}" fill="{colour}" text-anchor="middle">{word}</text>'
        )
    else:
        suit = {"s": "spade", "h": "heart", "c": "club", "d": "diamond"}[kind]
        colour = SUIT_COLOUR[suit] if lit else "#b5bcc3"
        symbol = pip(suit, cx, cy + 0.5, 30, fill=colour)
    defs = suit_defs() + (
        '<linearGradient id="lit" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#fffdf5"/><stop offset="1" stop-color="#f3e2b3"/></linearGradient>'
    )
    return svg_doc(w, h, face + symbol, defs)


def digit(n):
    """Score digit: gold figure with a dark outline, transparent around it."""
    body = (
        f'<text x="30" y="72" font-family="{FONT}" font-weight="bold" font-size="88" text-anchor="middle" '
        f'fill="url(#gold)" stroke="{INK}" stroke-width="5" paint-order="stroke" '
        f'stroke-linejoin="round">{n}</text>'
    )
    defs = (
        '<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#fff3b0"/><stop offset="0.55" stop-color="#ffd54f"/>'
        '<stop offset="1" stop-color="#f0a500"/></linearGradient>'
    )
    return svg_doc(60, 80, body, defs)


# Text buttons. Colours: primary (orange), secondary (blue), start (large blue), disabled (grey).
BUTTON_STYLES = {
    "primary": ("#ffbf4d", "#f08a00", "#b86400"),
    "secondary": ("#5aa2f0", "#2f6fc0", "#1f4f8f"),
    "disabled": ("#a7afb7", "#838c95", "#666e76"),
}


def button_face(x, w, h, style, label, pressed, font_size, radius):
    top, bottom, edge = BUTTON_STYLES[style]
    if pressed:
        top, bottom = bottom, edge
    shift = 2 if pressed else 0
    text_colour = "#e4e8ec" if style == "disabled" else "#ffffff"
    grad = f"g{x}"
    defs = (
        f'<linearGradient id="{grad}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>'
    )
    body = (
        f'<rect x="{x + 2}" y="4" width="{w - 4}" height="{h - 6}" rx="{radius}" fill="{edge}"/>'
        f'<rect x="{x + 2}" y="{2 + shift}" width="{w - 4}" height="{h - 7}" rx="{radius}" fill="url(#{grad})" '
        f'stroke="{edge}" stroke-width="1"/>'
        f'<rect x="{x + 5}" y="{4 + shift}" width="{w - 10}" height="{(h - 7) / 2 - 2}" rx="{radius - 3}" '
        f'fill="#ffffff" fill-opacity="0.18"/>'
    )
    if label:
        font_size = fitted_size(label, font_size, w - 16)
        body += (
            f'<text x="{x + w / 2}" y="{h / 2 + font_size * 0.36 + shift}" font-family="{FONT}" '
            f'font-weight="bold" font-size="{font_size}" text-anchor="middle" fill="{text_colour}" '
            f'stroke="{edge}" stroke-width="2" paint-order="stroke">{label}</text>'
        )
    return defs, body


def button_sheet(label, style):
    """Three 123 x 58 frames side by side: normal, pressed, disabled."""
    defs, body = "", ""
    for i, (st, pressed) in enumerate(((style, False), (style, True), ("disabled", False))):
        d, b = button_face(123 * i, 123, 58, st, label, pressed, 26, 14)
        defs += d
        body += b
    return svg_doc(369, 58, body, defs)


def button(w, h, label, style, pressed, font_size, radius):
    defs, body = button_face(0, w, h, style, label, pressed, font_size, radius)
    return svg_doc(w, h, body, defs)


def pace_switch(fast):
    """The pace switch of the sound panel, 100 x 52: one arrow for the normal pace, two for twice as
    fast, four for four times as fast. Its words come from the word table, next to it."""
    colours = {1: ("#5aa2f0", "#2f6fc0", "#1f4f8f"), 2: ("#ffbf4d", "#f08a00", "#b86400"),
               4: ("#ff7a6b", "#d84335", "#9c2a20")}
    top, bottom, edge = colours[fast]
    defs = (
        f'<linearGradient id="p{fast}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>'
    )
    body = f'<rect x="2" y="4" width="96" height="44" rx="22" fill="url(#p{fast})" stroke="{edge}" stroke-width="2"/>'
    width = 14
    start = 50 - width * fast / 2
    for i in range(fast):
        x = start + width * i
        body += f'<path d="M{x + 2},15 L{x + 13},26 L{x + 2},37 Z" fill="#ffffff"/>'
    return svg_doc(100, 52, body, defs)


def level_switch(level):
    """The computer seats' level switch of the sound panel, 100 x 52: one star for the normal seats
    (普通), three for the expert (高手). Its words come from the word table, next to it."""
    colours = {0: ("#6fcf8a", "#2f9a55", "#1d6b39"), 1: ("#c58cff", "#8a46d8", "#5e2a9c")}
    top, bottom, edge = colours[level]
    defs = (
        f'<linearGradient id="l{level}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>'
    )
    body = f'<rect x="2" y="4" width="96" height="44" rx="22" fill="url(#l{level})" stroke="{edge}" stroke-width="2"/>'
    stars = 1 if level == 0 else 3
    for i in range(stars):
        cx = 50 + 22 * (i - (stars - 1) / 2)
        points = []
        for k in range(10):
            r = 10 if k % 2 == 0 else 4.2
            a = math.pi / 2 + k * math.pi / 5
            points.append(f"{cx + r * math.cos(a):.2f},{26 - r * math.sin(a):.2f}")
        body += f'<polygon points="{" ".join(points)}" fill="#ffffff"/>'
    return svg_doc(100, 52, body, defs)


def language_switch(word, colours):
    """One face of the language switch of the sound panel, 100 x 52: the language's name in itself."""
    top, bottom, edge = colours
    defs = (
        f'<linearGradient id="lang" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>'
    )
    size = fitted_size(word, 22, 80)
    body = (
        f'<rect x="2" y="4" width="96" height="44" rx="22" fill="url(#lang)" stroke="{edge}" stroke-width="2"/>'
        f'<text x="50" y="{26 + size * 0.36}" font-family="{FONT}" font-weight="bold" font-size="{size}" '
        f'text-anchor="middle" fill="#ffffff">{word}</text>'
    )
    return svg_doc(100, 52, body, defs)


def worded_images(lang):
    """The generated images that carry words, in one language, by their path in the asset tree."""
    out = {"cards/card.png": card_sheet(lang)}
    out["images/nt.png"] = suit_tile("nt", True, lang)
    out["images/nt_f.png"] = suit_tile("nt", False, lang)
    out["images/nt_a.png"] = out["images/nt.png"]
    out["images/rule_aux_reselect.png"] = button_sheet(words("重选", lang), "secondary")
    out["images/rule_aux_out_card.png"] = button_sheet(words("出牌", lang), "primary")
    bury = words("扣底", lang)
    out["images/presscard.png"] = button(123, 58, bury, "primary", False, 26, 14)
    out["images/presscard1.png"] = button(123, 58, bury, "primary", True, 26, 14)
    out["images/presscard2.png"] = button(123, 58, bury, "disabled", False, 26, 14)
    previous = words("上一轮", lang)
    out["images/pre.png"] = button(120, 52, previous, "secondary", False, 22, 13)
    out["images/pre1.png"] = button(120, 52, previous, "secondary", True, 22, 13)
    bottom = words("看底牌", lang)
    out["images/bottomcard.png"] = button(120, 52, bottom, "secondary", False, 22, 13)
    out["images/bottomcard1.png"] = button(120, 52, bottom, "secondary", True, 22, 13)
    return out


# The hand-made drawings with words: for each file, (Chinese word, English word, room in pixels, and
# attributes to set on the English word's text element, such as a smaller letter spacing).
SVG_ENGLISH = {
    "banker": [("庄", "Decl", 44, {})],
    "caller": [("亮", "Call", 44, {})],
    "main": [("主", "Trump", 72, {})],
    "playerr": [("出牌不符合规则", "Play not allowed", 340, {})],
    "shuaipaisbai": [("甩牌失败", "Throw failed", 340, {})],
    "restart": [("下一局", "Next deal", 184, {})],
    "start_screen_text_start": [("开始游戏", "Start", 184, {})],
    "selectFalse": [("关", "OFF", 44, {})],
    "selectTures": [("开", "ON", 44, {})],
    "slts": [("适龄提示", "Age rating", 88, {})],
    "soundBackGround": [("声音设置", "Settings", 300, {}), ("音效", "Effects", 190, {}),
                        ("背景音乐", "Music", 190, {})],
    "groundBack": [("升级", "SHENGJI", 640, {"letter-spacing": "12"})],
    "readyBg": [("大王", "BIG", 80, {}), ("升级", "Shengji", 760, {"letter-spacing": "6"}),
                ("八十分 · 双副牌", "80 points · two decks", 640, {"letter-spacing": "2"})],
    # The trump slot's word sits between the separator (moved left, see SVG_ENGLISH_MOVES) and the first
    # of two trump tiles (from x 523), clear of both.
    "tractor_navigation": [("我方", "Us", 70, {}), ("对方", "Them", 70, {}), ("主", "Trump", 38, {"x": "499"}),
                           ("得分", "Points", 64, {}), ("升级", "Shengji", 108, {"letter-spacing": "1"}),
                           ("八十分", "80 points", 80, {"x": "180"})],
}

# Other parts of a hand-made drawing that the English words need elsewhere: (old text, new text).
SVG_ENGLISH_MOVES = {
    # The info bar's separator before the trump slot, moved left to make room for the longer word.
    "tractor_navigation": [('x1="488" y1="13" x2="488"', 'x1="474" y1="13" x2="474"')],
}


def english_svg(name, text):
    """The English drawing of a hand-made one: its words replaced, each fitted to its room."""
    for old, new in SVG_ENGLISH_MOVES.get(name, []):
        if old not in text:
            raise ValueError(f"{name}.svg: no {old}")
        text = text.replace(old, new)
    for zh, en, room, attrs in SVG_ENGLISH.get(name, []):
        end = text.find(f">{zh}</text>")
        if end < 0:
            raise ValueError(f"{name}.svg: no text {zh}")
        start = text.rfind("<text", 0, end)
        element = text[start:end]
        size_match = re.search(r'font-size="([0-9.]+)"', element)
        if size_match is None:  # the size comes from the group around it
            group = text.rfind("<g", 0, start)
            size_match = re.search(r'font-size="([0-9.]+)"', text[group:start])
        size = float(size_match.group(1))
        spacing = float(attrs.get("letter-spacing", "0"))
        spacing_match = re.search(r'letter-spacing="([0-9.]+)"', element)
        if "letter-spacing" not in attrs and spacing_match is not None:
            spacing = float(spacing_match.group(1))
        fitted = fitted_size(en, size, room, spacing)
        settings = dict(attrs)
        settings["font-size"] = f"{fitted:g}"
        for key, value in settings.items():
            if re.search(rf'\s{key}="[^"]*"', element):
                element = re.sub(rf'(\s){key}="[^"]*"', rf'\g<1>{key}="{value}"', element)
            else:
                element = element.replace("<text", f'<text {key}="{value}"', 1)
        text = text[:start] + element + f">{en}</text>" + text[end + len(f">{zh}</text>"):]
    return text


def generated_images():
    """Every generated SVG, by its path in the asset tree."""
    out = {"cards/card.png": card_sheet()}
    for kind in ("s", "h", "c", "d", "nt"):
        lit = suit_tile(kind, True)
        out[f"images/{kind}.png"] = lit  # info bar trump icon
        out[f"images/{kind}_f.png"] = suit_tile(kind, False)  # call button, unlit
        if kind != "c":
            out[f"images/{kind}_a.png"] = lit  # call button, lit (clubs uses images/c.png)
    for n in range(10):
        out[f"images/ck_{n}.png"] = digit(n)
    out["images/rule_aux_reselect.png"] = button_sheet("重选", "secondary")
    out["images/rule_aux_out_card.png"] = button_sheet("出牌", "primary")
    out["images/presscard.png"] = button(123, 58, "扣底", "primary", False, 26, 14)
    out["images/presscard1.png"] = button(123, 58, "扣底", "primary", True, 26, 14)
    out["images/presscard2.png"] = button(123, 58, "扣底", "disabled", False, 26, 14)
    out["images/pre.png"] = button(120, 52, "上一轮", "secondary", False, 22, 13)
    out["images/pre1.png"] = button(120, 52, "上一轮", "secondary", True, 22, 13)
    out["images/bottomcard.png"] = button(120, 52, "看底牌", "secondary", False, 22, 13)
    out["images/bottomcard1.png"] = button(120, 52, "看底牌", "secondary", True, 22, 13)
    # The buttons of the table's dialogs carry their word from the word table on top.
    out["images/dialog_ok.png"] = button(150, 60, "", "primary", False, 0, 16)
    out["images/dialog_ok1.png"] = button(150, 60, "", "primary", True, 0, 16)
    out["images/dialog_cancel.png"] = button(150, 60, "", "secondary", False, 0, 16)
    out["images/dialog_cancel1.png"] = button(150, 60, "", "secondary", True, 0, 16)
    for fast in (1, 2, 4):
        out[f"images/pace_{fast}.png"] = pace_switch(fast)
    for level in (0, 1):
        out[f"images/level_{level}.png"] = level_switch(level)
    out["images/start_screen_blue_btn.png"] = button(300, 88, "", "secondary", False, 0, 26)
    out["images/start_screen_blue_btn_down.png"] = button(300, 88, "", "secondary", True, 0, 26)
    out["images/language_zh.png"] = language_switch("中文", ("#ff7a6b", "#d84335", "#9c2a20"))
    out["images/language_en.png"] = language_switch("English", ("#5aa2f0", "#2f6fc0", "#1f4f8f"))
    for rel, text in worded_images("en").items():
        folder, base = rel.rsplit("/", 1)
        out[f"{folder}/en/{base}"] = text
    return out


def rasterise(rsvg, svg, png):
    os.makedirs(os.path.dirname(png), exist_ok=True)
    tmp = png + ".tmp"
    proc = subprocess.run([rsvg, "-f", "png", "-o", tmp, svg], capture_output=True, text=True)
    if proc.returncode != 0:
        return f"{svg}: {proc.stderr.strip() or 'rsvg-convert failed'}"
    os.replace(tmp, png)
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--svg", required=True, help="folder of the hand-made SVG sources")
    ap.add_argument("--work", required=True, help="folder for the generated SVG files")
    ap.add_argument("--out", required=True, help="root of the asset tree")
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    args = ap.parse_args()

    jobs = []  # (svg file, png path in the tree)
    for rel, text in generated_images().items():
        svg = os.path.join(args.work, rel[: -len(".png")] + ".svg")
        os.makedirs(os.path.dirname(svg), exist_ok=True)
        with open(svg, "w", encoding="utf-8") as f:
            f.write(text)
        jobs.append((svg, rel))
    for name in sorted(os.listdir(args.svg)):
        if name.endswith(".svg"):
            stem = name[: -len(".svg")]
            jobs.append((os.path.join(args.svg, name), "images/" + stem + ".png"))
            if stem in SVG_ENGLISH:
                with open(os.path.join(args.svg, name), encoding="utf-8") as f:
                    english = english_svg(stem, f.read())
                svg = os.path.join(args.work, "images", "en", name)
                os.makedirs(os.path.dirname(svg), exist_ok=True)
                with open(svg, "w", encoding="utf-8") as f:
                    f.write(english)
                jobs.append((svg, "images/en/" + stem + ".png"))

    if shutil.which(args.rsvg) is None and not os.path.isfile(args.rsvg):
        print(f"make_images: {args.rsvg} not found (Debian package librsvg2-bin)", file=sys.stderr)
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        errors = [
            e
            for e in pool.map(lambda j: rasterise(args.rsvg, j[0], os.path.join(args.out, j[1])), jobs)
            if e
        ]
    for e in errors:
        print("make_images: " + e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
