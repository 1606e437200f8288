#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/corpus/<target>/.

Run from anywhere; needs Python 3 with Pillow and fontTools (python3-pil, python3-fonttools), only
to remake the seeds. The seeds are small on purpose: the fuzzer grows its own corpus from them.
"""

import io
import pathlib
import sqlite3
import struct
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
FONT = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")


def put(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def asset(name):
    return (ROOT / "assets" / name).read_bytes()


# MS-NRBF pieces: a length-prefixed string, and a file of one class record.
def lps(text):
    raw = text.encode()
    out, n = b"", len(raw)
    while True:
        byte = n & 0x7F
        n >>= 7
        out += bytes([byte | (0x80 if n else 0)])
        if not n:
            return out + raw


def nrbf(class_name, members):
    """members: (name, primitive type code or None for a string, packed value)."""
    out = b"\x00" + struct.pack("<iiii", 1, -1, 1, 0)
    out += b"\x0c" + struct.pack("<i", 2) + lps("HighwayThrottle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null")
    out += b"\x05" + struct.pack("<i", 1) + lps(class_name) + struct.pack("<i", len(members))
    out += b"".join(lps(name) for name, _, _ in members)
    out += bytes(0 if code is not None else 1 for _, code, _ in members)
    out += bytes(code for _, code, _ in members if code is not None)
    out += struct.pack("<i", 2)
    next_id = 3
    for _, code, value in members:
        if code is None:
            out += b"\x06" + struct.pack("<i", next_id) + lps(value)
            next_id += 1
        else:
            out += value
    return out + b"\x0b"


def null_nrbf():
    return b"\x00" + struct.pack("<iiii", 1, -1, 1, 0) + b"\x0a\x0b"


def image_bytes(fmt, size=(4, 3), mode="RGBA", **options):
    picture = Image.new(mode, size)
    for x in range(size[0]):
        for y in range(size[1]):
            value = (x * 60, y * 80, 200, 255)
            picture.putpixel((x, y), value[: len(mode)] if len(mode) > 1 else value[0] % 64)
    buffer = io.BytesIO()
    picture.save(buffer, fmt, **options)
    return buffer.getvalue()


def small_font():
    with tempfile.TemporaryDirectory() as tmp:
        out = pathlib.Path(tmp) / "small.ttf"
        subprocess.run([sys.executable, "-m", "fontTools.subset", str(FONT), "--text=Ag? é", "--layout-features=kern", "--notdef-outline",
                        "--no-hinting", "--output-file=" + str(out)], check=True)
        return out.read_bytes()


def prefs_db():
    with tempfile.TemporaryDirectory() as tmp:
        file = pathlib.Path(tmp) / "prefs.db"
        db = sqlite3.connect(file)
        db.execute("PRAGMA user_version = 1234567")
        db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
        db.executemany("INSERT INTO prefs VALUES (?, ?, ?)",
                       [("Coins", "int", 5300), ("MusicVolume", "float", struct.unpack("<I", struct.pack("<f", 0.5))[0]), ("PlayerName", "string", "Rider")])
        db.commit()
        db.close()
        return file.read_bytes()


def main():
    put("server_data", "common.json", asset("CommonData.txt"))
    put("server_data", "base.json", asset("BaseData.txt"))
    put("server_data", "empty_object.json", "{}")

    put("time_reply", "documented.txt", "18-12-2026#09:28:15")
    put("time_reply", "short.txt", "1-2-2030#3:4:5")
    put("time_reply", "leap_day.txt", "29-02-2024#23:59:59\n")

    put("game_data_file", "rated.dat", nrbf("GameData", [("isRated", 1, b"\x01")]))
    put("game_data_file", "not_rated.dat", nrbf("GameData", [("isRated", 1, b"\x00")]))
    put("game_data_file", "null.dat", null_nrbf())
    put("game_data_file", "every_type.dat", nrbf("Sample", [
        ("flag", 1, b"\x01"), ("count", 8, struct.pack("<i", -7)), ("ratio", 11, struct.pack("<f", 0.25)),
        ("amount", 6, struct.pack("<d", 1e10)), ("label", None, "grüß")]))

    lines = asset("MultiLanguageData").decode().split("\n")
    put("translation", "head.txt", "\n".join(lines[:8]) + "\n")
    put("translation", "two_languages.txt", "KEY\tEnglish\tGerman\r\nPLAY\tPLAY\tSPIELEN\r\nBACK\tBACK\n")

    put("bike_table", "bikes.json", asset("bikes.json"))

    put("json_records", "game_data.json", '{"isRated":true}')
    put("json_records", "deployment.json", asset("deployment.json"))
    put("json_records", "native_sandbox.json",
        '{"installedApps": ["com.whatsapp"], "exitPageTimeoutSeconds": 2.5, "exitPageMaxBytes": 4096}')
    put("json_records", "bikes.json", asset("bikes.json"))

    put("font", "small.ttf", small_font())

    put("image", "picture.png", image_bytes("PNG"))
    put("image", "gray.png", image_bytes("PNG", mode="L"))
    put("image", "picture.jpg", image_bytes("JPEG", size=(16, 9), mode="RGB", quality=50))
    put("image", "progressive.jpg", image_bytes("JPEG", size=(16, 9), mode="RGB", progressive=True))
    put("image", "gray.jpg", image_bytes("JPEG", size=(8, 8), mode="L"))
    put("image", "interlaced.png", image_bytes("PNG", mode="RGB", interlace=1))
    put("image", "palette.png", image_bytes("PNG", mode="P"))

    put("exit_page", "served.html", """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Leaving already?</title></head>
<body><main><section><h1>Leaving already?</h1><p>Thanks for riding!</p>
<p>Before you go: our street racer is free to play.</p>
<div class="buttons"><button data-action="com.example.racer">Get it</button>
<button data-action="rateit">Rate us</button><button data-action="no">Keep riding</button>
<button class="leave" data-action="close">Exit</button></div></section></main></body></html>
""")
    put("exit_page", "broken.html", "<title>Bye<p>One<p>Two <b>bold<a data-action=close>Exit")

    put("prefs_db", "prefs.db", prefs_db())


if __name__ == "__main__":
    main()
