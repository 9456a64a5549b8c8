#!/usr/bin/env python3
"""Writes the horse race's course artwork: track.svg (the side-view track under the race) and
gates.svg (the starting stalls, closed and open). Lanes and stalls follow HorseRaceLayout."""

WIDTH, HEIGHT = 1366, 672
LANE_TOP, LANE_PITCH, LANES = 200, 34, 12
TRACK_TOP, TRACK_BOTTOM = 176, LANE_TOP + LANE_PITCH * LANES + 28


def track():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
           f'width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">',
           '<defs>',
           '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#0E2A5C"/><stop offset="1" stop-color="#3D7CC9"/>'
           '</linearGradient>',
           '<linearGradient id="stand" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#1B2945"/><stop offset="1" stop-color="#2A3B5F"/>'
           '</linearGradient>',
           '<linearGradient id="turf" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#2E7D32"/><stop offset="1" stop-color="#1B5E20"/>'
           '</linearGradient>',
           '</defs>',
           f'<rect x="0" y="0" width="{WIDTH}" height="{TRACK_TOP}" fill="url(#sky)"/>']
    # The grandstand: a long roof on posts, tiers of crowd, floodlights.
    out.append(f'<rect x="0" y="104" width="{WIDTH}" height="{TRACK_TOP - 104}" fill="url(#stand)"/>')
    out.append(f'<path d="M0,104 L{WIDTH},104 L{WIDTH},92 L0,98 Z" fill="#C9D3E6"/>')
    for x in range(40, WIDTH, 160):
        out.append(f'<rect x="{x}" y="104" width="4" height="{TRACK_TOP - 104}" fill="#8A97B2"/>')
    colours = ["#F5B700", "#E53935", "#F5F7FA", "#38BDF8", "#22C55E", "#EC407A", "#A9B4CC"]
    seed = 7
    for row, y in enumerate(range(116, TRACK_TOP - 10, 12)):
        for x in range(6 + (row % 2) * 5, WIDTH, 11):
            seed = (seed * 1103515245 + 12345) % (1 << 31)
            if seed % 5 == 0:
                continue
            colour = colours[seed % len(colours)]
            out.append(f'<circle cx="{x}" cy="{y}" r="3.2" fill="{colour}" fill-opacity="0.55"/>')
    for x in (150, 560, 980, 1300):
        out.append(f'<rect x="{x - 2}" y="24" width="4" height="70" fill="#5B6B8C"/>')
        out.append(f'<rect x="{x - 18}" y="16" width="36" height="12" rx="3" fill="#DCE6F5"/>')
        out.append(f'<circle cx="{x}" cy="22" r="26" fill="#FFFFFF" fill-opacity="0.08"/>')
    # The turf with its mown bands and the lane marks.
    out.append(f'<rect x="0" y="{TRACK_TOP}" width="{WIDTH}" height="{HEIGHT - TRACK_TOP}" '
               f'fill="url(#turf)"/>')
    for i, x in enumerate(range(0, WIDTH, 92)):
        if i % 2 == 0:
            out.append(f'<rect x="{x}" y="{TRACK_TOP}" width="92" height="{TRACK_BOTTOM - TRACK_TOP}" '
                       f'fill="#FFFFFF" fill-opacity="0.05"/>')
    for lane in range(LANES + 1):
        y = LANE_TOP + lane * LANE_PITCH + 4
        out.append(f'<rect x="0" y="{y}" width="{WIDTH}" height="1" fill="#FFFFFF" '
                   f'fill-opacity="0.10"/>')
    # Rails: the far one along the stand, the near one in front.
    for y in (TRACK_TOP - 6, TRACK_BOTTOM):
        out.append(f'<rect x="0" y="{y}" width="{WIDTH}" height="5" fill="#F5F7FA"/>')
        for x in range(0, WIDTH, 48):
            out.append(f'<rect x="{x}" y="{y}" width="3" height="16" fill="#DDE3EE"/>')
    out.append(f'<rect x="0" y="{TRACK_BOTTOM + 16}" width="{WIDTH}" height="{HEIGHT - TRACK_BOTTOM - 16}" '
               f'fill="#14451A"/>')
    # Distance posts along the near rail.
    for x, label in ((1060, "800"), (800, "600"), (540, "400"), (300, "200")):
        out.append(f'<rect x="{x}" y="{TRACK_BOTTOM - 22}" width="6" height="26" fill="#F5F7FA"/>')
        out.append(f'<rect x="{x - 10}" y="{TRACK_BOTTOM - 36}" width="26" height="16" rx="3" '
                   f'fill="#B71C1C"/>')
    out.append('</svg>')
    return "\n".join(out) + "\n"


def gates():
    height = LANE_PITCH * LANES + 40
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
           f'width="300" height="{height}" viewBox="0 0 300 {height}">']
    for name, x0, opened in (("gate_closed", 0, False), ("gate_open", 150, True)):
        out.append(f'<g id="{name}">')
        out.append(f'<rect x="{x0}" y="0" width="150" height="{height}" fill="#000000" '
                   f'fill-opacity="0"/>')
        # Frame: a green steel frame over the stalls.
        out.append(f'<rect x="{x0 + 10}" y="0" width="130" height="10" rx="3" fill="#0F5132"/>')
        for lane in range(LANES):
            y = 14 + lane * LANE_PITCH
            out.append(f'<rect x="{x0 + 10}" y="{y}" width="130" height="{LANE_PITCH - 6}" '
                       f'fill="#E8F5E9" fill-opacity="0.18"/>')
            out.append(f'<rect x="{x0 + 10}" y="{y + LANE_PITCH - 8}" width="130" height="3" '
                       f'fill="#0F5132"/>')
            if opened:
                # Doors swung back along the stall.
                out.append(f'<path d="M{x0 + 12},{y} L{x0 + 40},{y + 4} L{x0 + 40},{y + 24} '
                           f'L{x0 + 12},{y + LANE_PITCH - 8} Z" fill="#F5B700" fill-opacity="0.85"/>')
            else:
                out.append(f'<rect x="{x0 + 8}" y="{y}" width="10" height="{LANE_PITCH - 6}" '
                           f'fill="#F5B700"/>')
                out.append(f'<rect x="{x0 + 10}" y="{y + 10}" width="6" height="6" fill="#0F5132"/>')
            out.append(f'<rect x="{x0 + 134}" y="{y}" width="6" height="{LANE_PITCH - 6}" '
                       f'fill="#0F5132"/>')
        out.append(f'<rect x="{x0 + 10}" y="{height - 14}" width="130" height="10" rx="3" '
                   f'fill="#0F5132"/>')
        out.append('</g>')
    out.append('</svg>')
    return "\n".join(out) + "\n"


def main():
    with open("track.svg", "w", encoding="utf-8") as out:
        out.write(track())
    with open("gates.svg", "w", encoding="utf-8") as out:
        out.write(gates())


if __name__ == "__main__":
    main()
