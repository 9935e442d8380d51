"""Where the shapes of a DXF drawing lie, placements and dimensions resolved, with ezdxf as reader.

    python3 dxf_placed.py FILE

One line per entity in drawing order: "OUTLINE x y x y ..." (its path flattened) or "TEXT x y bx by h":
the text's point, where its body lies from it (reading and up directions, each counted 1, 0 or -1
by the alignment), which a text read the other way round shares, and its height.
"""

import sys

from ezdxf import path, recover
from ezdxf.math import Vec3


def drawn(entities):
    for e in entities:
        if e.dxftype() in ("INSERT", "DIMENSION"):
            yield from drawn(e.virtual_entities())
        else:
            yield e


def text(point, h, v, direction, up, height):
    body = direction * h + up * v
    return "TEXT %.9g %.9g %.9g %.9g %.12g" % (point.x, point.y, body.x, body.y, height)


def main():
    doc, _auditor = recover.readfile(sys.argv[1])
    for e in drawn(doc.modelspace()):
        kind = e.dxftype()
        if kind == "TEXT":
            ocs, d = e.ocs(), e.dxf
            point = ocs.to_wcs(d.align_point if d.halign or d.valign else d.insert)
            h = {0: 1, 1: 0, 2: -1, 4: 0}.get(d.halign, 1)
            v = {0: 1, 1: 1, 2: 0, 3: -1}.get(d.valign, 1)
            directions = [ocs.to_wcs(Vec3.from_deg_angle(d.rotation + a)) for a in (0, 90)]
            print(text(point, h, v, *directions, d.height))
        elif kind == "MTEXT":
            a, direction = e.dxf.attachment_point, Vec3(e.dxf.text_direction).normalize()
            up = Vec3(e.dxf.extrusion).cross(direction).normalize()
            h, v = (1, 0, -1)[(a - 1) % 3], (-1, 0, 1)[(a - 1) // 3]
            print(text(Vec3(e.dxf.insert), h, v, direction, up, e.dxf.char_height))
        else:
            points = path.make_path(e).flattening(0.01, segments=8)
            print("OUTLINE", " ".join("%.9g %.9g" % (p.x, p.y) for p in points))


if __name__ == "__main__":
    main()
