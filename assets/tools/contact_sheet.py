#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lays every image of the asset tree out on one PNG, each with its path and pixel size.

    contact_sheet.py --assets build/assets --manifest assets/manifest.txt --out contact.png

Images are shown at their own size on a checkerboard (so transparent parts show), in manifest order,
wide ones on rows of their own. Only the Python standard library is used.
"""

import argparse
import base64
import html
import os
import struct
import subprocess
import sys

WIDTH = 1480
GAP = 24
LABEL = 18


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", required=True)
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--rsvg", default="rsvg-convert")
    args = ap.parse_args()

    items = []
    with open(args.manifest, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 4 and parts[0] == "image":
                items.append(parts[1])

    x, y, row_h, placed, missing = GAP, GAP, 0, [], []
    for rel in items:
        path = os.path.join(args.assets, rel)
        size = png_size(path) if os.path.isfile(path) else None
        if size is None:
            missing.append(rel)
            continue
        w, h = size
        if x + max(w, 7 * (len(rel) + 10)) > WIDTH - GAP and x > GAP:
            x, y, row_h = GAP, y + row_h + LABEL + GAP, 0
        placed.append((rel, path, x, y, w, h))
        x += max(w, 7 * (len(rel) + 10)) + GAP  # leave room for the label under narrow images
        row_h = max(row_h, h)
    height = y + row_h + LABEL + GAP

    body = []
    for rel, path, px, py, w, h in placed:
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        body.append(f'<rect x="{px}" y="{py}" width="{w}" height="{h}" fill="url(#check)"/>')
        body.append(f'<image x="{px}" y="{py}" width="{w}" height="{h}" href="data:image/png;base64,{data}"/>')
        body.append(
            f'<text x="{px}" y="{py + h + 14}" font-family="DejaVu Sans, sans-serif" font-size="12" '
            f'fill="#e8eef2">{html.escape(rel)}  {w}×{h}</text>'
        )
    svg = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height}">'
        '<defs><pattern id="check" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#5b6670"/><rect width="8" height="8" fill="#4a545d"/>'
        '<rect x="8" y="8" width="8" height="8" fill="#4a545d"/></pattern></defs>'
        f'<rect width="{WIDTH}" height="{height}" fill="#2b3238"/>' + "".join(body) + "</svg>"
    )
    tmp = args.out + ".svg"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(svg)
    proc = subprocess.run([args.rsvg, "-o", args.out, tmp], capture_output=True, text=True)
    os.remove(tmp)
    if proc.returncode != 0:
        print("contact_sheet: " + proc.stderr.strip(), file=sys.stderr)
        return 1
    for rel in missing:
        print(f"contact_sheet: missing or not a PNG: {rel}", file=sys.stderr)
    print(f"contact_sheet: {len(placed)} images in {args.out}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
