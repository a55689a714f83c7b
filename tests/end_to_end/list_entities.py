#!/usr/bin/python3
"""Lists the model space of a DXF drawing, or the layout named, as ezdxf reads it: one JSON object per entity and
line, in file order.

Every entity gives its type and handle; texts also their content, layer, style, height, alignment and both points;
block references their attributes' tags and values.
An independent reader of what the stand-in host wrote: the tests compare its view before and after an update.

Usage: /usr/bin/python3 list_entities.py DRAWING.dxf [LAYOUT]
"""
import json
import sys

import ezdxf


def described(entity):
    item = {"type": entity.dxftype(), "handle": entity.dxf.handle}
    if entity.dxftype() == "TEXT":
        item.update({
            "text": entity.dxf.text,
            "layer": entity.dxf.layer,
            "style": entity.dxf.style,
            "height": entity.dxf.height,
            "halign": entity.dxf.halign,
            "valign": entity.dxf.valign,
            "insert": list(entity.dxf.insert)[:2],
            "align": list(entity.dxf.align_point)[:2] if entity.dxf.hasattr("align_point") else None,
        })
    if entity.dxftype() == "INSERT":
        item["attribs"] = [[attrib.dxf.tag, attrib.dxf.text] for attrib in entity.attribs]
    return item


def main():
    doc = ezdxf.readfile(sys.argv[1])
    space = doc.layouts.get(sys.argv[2]) if len(sys.argv) > 2 else doc.modelspace()
    for entity in space:
        print(json.dumps(described(entity), ensure_ascii=False))


if __name__ == "__main__":
    main()
