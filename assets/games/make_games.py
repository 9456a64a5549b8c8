#!/usr/bin/env python3
"""Draws the pictures that stand for each game (lobby cards, game-screen headers, the login
screen) from each game's own artwork, so that the lobby shows the wheel the game spins, the
horse race's own runner and the reel's own window and pictures.

Run from the repository root after changing a game's artwork:  python3 assets/games/make_games.py
"""
import re
import sys
from pathlib import Path

ASSETS = Path(__file__).resolve().parent.parent
OUT = Path(sys.argv[1]) if len(sys.argv) > 1 else ASSETS


def body(svg_text):
    """The drawing inside the root <svg> element, without the XML declaration and comments."""
    text = re.sub(r"<\?xml[^>]*\?>", "", svg_text)
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    start = text.index(">", text.index("<svg")) + 1
    end = text.rindex("</svg>")
    return text[start:end].strip()


def prefixed(drawing, prefix):
    """Ids and their references renamed, so that several drawings can share one file."""
    drawing = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', drawing)
    return re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", drawing)


def svg(view_box, content):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'viewBox="{view_box}">\n{content}\n</svg>\n'
    )


def read(name):
    return (ASSETS / name).read_text()


def wheel(prefix):
    """The wheel as the game draws it: its face (viewBox -300..300) and its pointer on top."""
    face = prefixed(body(read("wheel/wheel.svg")), prefix)
    pointer = prefixed(body(read("wheel/pointer.svg")), prefix + "p")
    return (
        f'<g transform="translate(160,124) scale(0.35)">{face}</g>'
        f'<g transform="translate(160,14) scale(0.4)">{pointer}</g>'
    )


def runner(prefix):
    """The horse race's own runner (horse and jockey), the first silks at its first stride."""
    sheet = read("horserace/runners.svg")
    start = sheet.index('<g id="runner0_0"')
    end = sheet.index('<g id="runner0_1"')
    group = sheet[start:end].strip()
    # Up to the next runner the sheet may close enclosing groups too: keep what this one opens.
    while group.count("<g") < group.count("</g>"):
        group = group[: group.rindex("</g>")]
    return prefixed(group, prefix)


def reel(prefix):
    """The reel's own window with three of its pictures, the middle one on the pay line."""
    window = prefixed(body(read("reel/window.svg")), prefix + "w")
    pictures = ""
    for row, number in enumerate((2, 7, 8)):
        picture = prefixed(body(read(f"reel/picture-{number}.svg")), f"{prefix}r{row}")
        pictures += f'<g transform="translate(70,{8 + row * 112})">{picture}</g>'
    return f'<g transform="translate(78,4) scale(0.68)">{pictures}{window}</g>'


SHADOW = '<ellipse cx="160" cy="232" rx="100" ry="6" fill="#000000" fill-opacity="0.35"/>'


def main():
    cards = {
        "wheel": SHADOW + wheel("wh"),
        "horse": SHADOW + '<g transform="translate(20,30) scale(1.4)">' + runner("hr") + "</g>",
        "reel": SHADOW + reel("rl"),
    }
    (OUT / "games").mkdir(parents=True, exist_ok=True)
    for name, content in cards.items():
        (OUT / "games" / f"{name}.svg").write_text(svg("0 0 320 240", content))

    # The login screen: the same three pictures, each in a round plate.
    plates = '<g fill="#15223F" stroke="#2C3E66" stroke-width="2">'
    plates += "".join(f'<circle cx="{x}" cy="80" r="68"/>' for x in (80, 240, 400)) + "</g>"
    # Each picture's centre on the card and the scale that fills a plate with it.
    fits = {"wheel": (124, 0.52), "horse": (128, 0.42), "reel": (120, 0.5)}
    for index, (name, content) in enumerate(cards.items()):
        x = 80 + 160 * index
        centre_y, scale = fits[name]
        inner = content.replace(SHADOW, "")
        plates += (
            f'<g transform="translate({x - 160 * scale:.1f},{80 - centre_y * scale:.1f}) '
            f'scale({scale})">' + prefixed(inner, f"l{index}") + "</g>"
        )
    (OUT / "brand").mkdir(parents=True, exist_ok=True)
    (OUT / "brand" / "login-games.svg").write_text(svg("0 0 480 160", plates))


if __name__ == "__main__":
    main()
