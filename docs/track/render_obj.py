#!/usr/bin/env python3
"""Renders a Wavefront OBJ to PNG with a tiny software rasteriser (no dependencies).

Front faces are lit grey-blue by their vertex normals; back faces are painted red, so a
flipped face or a normal pointing inwards shows up at once, and cracks show the sky.

    python3 docs/track/render_obj.py IN.obj OUT.png [--yaw DEG] [--pitch DEG] [--size WxH] [--zoom Z] [--only NAME]
"""
import argparse
import math
import struct
import zlib


def load_obj(path, only=None):
    verts, norms, faces = [], [], []
    keep = True
    with open(path) as f:
        for line in f:
            p = line.split()
            if not p:
                continue
            if p[0] == "o":
                keep = only is None or only in line
            elif p[0] == "v":
                verts.append(tuple(map(float, p[1:4])))
            elif p[0] == "vn":
                norms.append(tuple(map(float, p[1:4])))
            elif p[0] == "f" and keep:
                idx = [tuple(int(x) - 1 if x else -1 for x in (c.split("/") + ["", ""])[:3]) for c in p[1:]]
                for i in range(1, len(idx) - 1):
                    faces.append((idx[0], idx[i], idx[i + 1]))
    return verts, norms, faces


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    l = math.sqrt(dot(a, a)) or 1.0
    return (a[0] / l, a[1] / l, a[2] / l)


def write_png(path, w, h, rgb):
    raw = b"".join(b"\x00" + bytes(rgb[y * w * 3:(y + 1) * w * 3]) for y in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("obj")
    ap.add_argument("png")
    ap.add_argument("--yaw", type=float, default=35.0)
    ap.add_argument("--pitch", type=float, default=35.0)
    ap.add_argument("--size", default="1200x800")
    ap.add_argument("--zoom", type=float, default=1.0)
    ap.add_argument("--only", help="render only OBJ objects whose name contains this")
    a = ap.parse_args()
    W, H = map(int, a.size.split("x"))
    verts, norms, faces = load_obj(a.obj, a.only)
    used = sorted({c[0] for f in faces for c in f})
    lo = [min(verts[j][i] for j in used) for i in range(3)]
    hi = [max(verts[j][i] for j in used) for i in range(3)]
    centre = [(lo[i] + hi[i]) / 2 for i in range(3)]
    radius = max(hi[i] - lo[i] for i in range(3)) * 0.75 / a.zoom
    yaw, pitch = math.radians(a.yaw), math.radians(a.pitch)
    eye_dir = (math.cos(pitch) * math.sin(yaw), math.sin(pitch), math.cos(pitch) * math.cos(yaw))
    eye = tuple(centre[i] + eye_dir[i] * radius * 2.5 for i in range(3))
    fwd = norm(sub(centre, eye))
    right = norm(cross(fwd, (0, 1, 0)))
    up = cross(right, fwd)
    focal = 1.0 / math.tan(math.radians(25))
    light = norm((0.4, 0.9, 0.3))

    def project(p):
        d = sub(p, eye)
        x, y, z = dot(d, right), dot(d, up), dot(d, fwd)
        s = focal / max(z, 1e-4) * (H / 2)
        return (W / 2 + x * s, H / 2 - y * s, z)

    rgb = bytearray(W * H * 3)
    for y in range(H):  # sky gradient
        t = y / H
        c = (int(120 + 90 * t), int(170 + 60 * t), 255)
        rgb[y * W * 3:(y + 1) * W * 3] = bytes(c) * W
    zbuf = [float("inf")] * (W * H)
    proj = [project(v) for v in verts]
    back = 0
    for f in faces:
        (i0, _, n0), (i1, _, n1), (i2, _, n2) = f
        p0, p1, p2 = proj[i0], proj[i1], proj[i2]
        area = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1])
        if abs(area) < 1e-9:
            continue
        facing = area < 0  # counter-clockwise on screen (y down) is the front
        # Per-vertex colours, blended across the face (Gouraud), so smooth normals read smooth.
        if facing and n0 >= 0:
            cols = []
            for vi, ni in ((i0, n0), (i1, n1), (i2, n2)):
                n = norms[ni]
                lam = max(0.0, dot(n, light))
                # A front face whose normal points away from the viewer is wrong too: orange.
                if dot(n, norm(sub(eye, verts[vi]))) < -0.5:
                    cols.append((255, 140, 0))
                else:
                    cols.append((60 + 150 * lam, 70 + 150 * lam, 90 + 150 * lam))
        elif facing:
            cols = [(180, 180, 180)] * 3
        else:
            cols = [(230, 30, 30)] * 3
            back += 1
        minx, maxx = max(int(min(p0[0], p1[0], p2[0])), 0), min(int(max(p0[0], p1[0], p2[0])) + 1, W - 1)
        miny, maxy = max(int(min(p0[1], p1[1], p2[1])), 0), min(int(max(p0[1], p1[1], p2[1])) + 1, H - 1)
        for y in range(miny, maxy + 1):
            for x in range(minx, maxx + 1):
                px, py = x + 0.5, y + 0.5
                w0 = ((p1[0] - px) * (p2[1] - py) - (p2[0] - px) * (p1[1] - py)) / area
                w1 = ((p2[0] - px) * (p0[1] - py) - (p0[0] - px) * (p2[1] - py)) / area
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * p0[2] + w1 * p1[2] + w2 * p2[2]
                k = y * W + x
                if z < zbuf[k]:
                    zbuf[k] = z
                    rgb[k * 3:k * 3 + 3] = bytes(int(w0 * cols[0][c] + w1 * cols[1][c] + w2 * cols[2][c]) for c in range(3))
    write_png(a.png, W, H, rgb)
    red = sum(1 for k in range(W * H) if rgb[k * 3] == 230 and rgb[k * 3 + 1] == 30)
    print(f"{len(faces)} triangles, {back} facing away; {red} pixels show a back face")


if __name__ == "__main__":
    main()
