#!/usr/bin/env python3
"""Writes runners.svg: the twelve running figures of the horse race, each in its own silks, with an
eight-frame gallop as elements runner<colour>_<frame>. Run it again after changing the drawing."""
import math

FRAMES = 8
W, H = 200, 140  # every frame's box, so a figure never jumps between frames

# Silks: twelve colours far apart, with a second colour for the sleeves and cap.
SILKS = [
    ("#E53935", "#FFFFFF"), ("#1E88E5", "#FFD54F"), ("#FDD835", "#263238"), ("#43A047", "#FFFFFF"),
    ("#FB8C00", "#1A237E"), ("#8E24AA", "#FFEB3B"), ("#00ACC1", "#FFFFFF"), ("#EC407A", "#212121"),
    ("#F5F5F5", "#D32F2F"), ("#7CB342", "#4A148C"), ("#283593", "#FF7043"), ("#6D4C41", "#80DEEA"),
]
# Coats: bay, chestnut, grey, black, dark bay, palomino, in turn.
COATS = [("#7B4A2A", "#4A2A16"), ("#A0522D", "#6B3418"), ("#9E9E9E", "#6E6E6E"),
         ("#2B2B2B", "#151515"), ("#5A3520", "#36200F"), ("#C9A15F", "#8F6C35")]


def leg(x, y, thigh, shin, a1, a2, colour, width):
    """A leg from its joint: the upper part at angle a1 from straight down (positive reaches
    forward, to the left), the lower part at a2, then a hoof."""
    kx = x - thigh * math.sin(a1)
    ky = y + thigh * math.cos(a1)
    hx = kx - shin * math.sin(a2)
    hy = ky + shin * math.cos(a2)
    return (f'<path d="M{x:.1f},{y:.1f} L{kx:.1f},{ky:.1f} L{hx:.1f},{hy:.1f}" fill="none" '
            f'stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<ellipse cx="{hx - 2:.1f}" cy="{hy + 1:.1f}" rx="5" ry="3" fill="#1B1B1B"/>')


def gallop(phase, offset, reach, fold):
    p = 2 * math.pi * (phase + offset)
    a1 = reach * math.sin(p)
    # The lower leg folds back while the leg swings forward off the ground.
    lift = max(0.0, math.cos(p))
    a2 = a1 - fold * lift
    return a1, a2


def runner(colour, frame):
    silk, trim = SILKS[colour]
    coat, shade = COATS[colour % len(COATS)]
    phase = frame / FRAMES
    bob = 3 * math.sin(2 * math.pi * phase * 2)
    out = [f'<g id="runner{colour}_{frame}">',
           f'<rect x="0" y="0" width="{W}" height="{H}" fill="#000000" fill-opacity="0"/>',
           f'<ellipse cx="104" cy="134" rx="62" ry="5" fill="#000000" fill-opacity="0.25"/>']
    out.append(f'<g transform="translate(0,{bob:.2f})">')
    # Far legs first, in the darker shade, behind the body.
    a1, a2 = gallop(phase, 0.25, 0.75, 1.4)
    out.append(leg(80, 84, 24, 28, a1, a2, shade, 8))
    a1, a2 = gallop(phase, 0.80, 0.65, -1.1)
    out.append(leg(146, 82, 26, 28, -a1, -a2, shade, 9))
    # Tail, streaming back.
    wave = 6 * math.sin(2 * math.pi * phase)
    out.append(f'<path d="M166,60 Q186,{58 + wave:.1f} 196,{74 + wave:.1f} Q184,{70 + wave:.1f} '
               f'170,70 Z" fill="{shade}"/>')
    # Body: barrel, shoulder and quarters.
    out.append(f'<ellipse cx="112" cy="70" rx="50" ry="20" fill="{coat}"/>')
    out.append(f'<circle cx="78" cy="72" r="21" fill="{coat}"/>')
    out.append(f'<circle cx="148" cy="66" r="23" fill="{coat}"/>')
    # Neck and head, stretched out at the gallop.
    out.append(f'<path d="M60,82 Q50,56 36,34 L52,24 Q70,44 96,58 Z" fill="{coat}"/>')
    out.append(f'<path d="M38,32 L12,44 Q6,48 10,53 L22,55 L48,40 Z" fill="{coat}"/>')
    out.append(f'<path d="M46,24 L50,12 L56,24 Z" fill="{shade}"/>')
    out.append(f'<path d="M52,24 Q70,42 94,54" fill="none" stroke="{shade}" stroke-width="5" '
               f'stroke-linecap="round"/>')
    out.append('<circle cx="34" cy="37" r="2.2" fill="#111111"/>')
    out.append(f'<path d="M12,50 L24,52" stroke="{shade}" stroke-width="2"/>')
    # Near legs over the body.
    a1, a2 = gallop(phase, 0.0, 0.75, 1.4)
    out.append(leg(74, 86, 24, 28, a1, a2, coat, 9))
    a1, a2 = gallop(phase, 0.55, 0.65, -1.1)
    out.append(leg(150, 84, 26, 28, -a1, -a2, coat, 10))
    # Saddle cloth in the silks, the saddle, the reins.
    out.append(f'<path d="M104,54 L134,54 L137,76 L106,76 Z" fill="#FAFAFA"/>')
    out.append(f'<path d="M104,70 L136,70 L137,76 L106,76 Z" fill="{silk}"/>')
    out.append('<path d="M100,50 Q116,44 130,50 L128,56 L102,56 Z" fill="#3E2723"/>')
    out.append('<path d="M40,40 L76,36" stroke="#5D4037" stroke-width="1.6" fill="none"/>')
    # The jockey, crouched forward: boot, thigh, body in silks, arm to the reins, cap.
    out.append('<path d="M112,46 L94,52" fill="none" stroke="#F5F5F5" stroke-width="8" '
               'stroke-linecap="round"/>')
    out.append('<path d="M94,52 L102,64" fill="none" stroke="#212121" stroke-width="6" '
               'stroke-linecap="round"/>')
    out.append(f'<ellipse cx="100" cy="38" rx="19" ry="10" fill="{silk}" '
               f'transform="rotate(-18 100 38)"/>')
    out.append(f'<path d="M96,36 L98,46" stroke="{trim}" stroke-width="4" stroke-linecap="round"/>')
    out.append(f'<path d="M90,40 L76,38" stroke="{silk}" stroke-width="6" stroke-linecap="round"/>')
    out.append(f'<path d="M82,39 L76,38" stroke="{trim}" stroke-width="6" stroke-linecap="round"/>')
    out.append('<circle cx="74" cy="38" r="3" fill="#F1C9A5"/>')
    out.append('<circle cx="84" cy="27" r="8" fill="#F1C9A5"/>')
    out.append(f'<path d="M76,26 A8,8 0 0 1 92,25 L92,22 Q84,14 76,22 Z" fill="{trim}"/>')
    out.append(f'<path d="M75,26 L70,27" stroke="{trim}" stroke-width="2.5" stroke-linecap="round"/>')
    out.append('</g></g>')
    return "".join(out)


def main():
    parts = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
             f'width="{W * FRAMES}" height="{H * 12}" viewBox="0 0 {W * FRAMES} {H * 12}">']
    for colour in range(12):
        for frame in range(FRAMES):
            parts.append(f'<g transform="translate({frame * W},{colour * H})">')
            parts.append(runner(colour, frame))
            parts.append('</g>')
    parts.append('</svg>')
    with open("runners.svg", "w", encoding="utf-8") as out:
        out.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
