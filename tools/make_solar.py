#!/usr/bin/env python3
"""Writes SOLAR.CVN, Corvalen's default catalogue: the Sun, the eight planets,
Earth's Moon and Pluto at the J2000 epoch (2000 January 1.5 TT), heliocentric
and referred to the mean ecliptic and equinox of J2000, followed by Halley's
comet (disabled).

Sources
- Planets: JPL Solar System Dynamics, "Planetary Mean Orbits (J2000)" (the
  mean elements a, e, i, node, longitude of perihelion and mean longitude at
  J2000; the "Earth" row is the Earth-Moon barycentre).
- Moon: mean geocentric elements at J2000 (mean longitude, mean anomaly and
  argument of latitude as in Simon et al. 1994 / Meeus, "Astronomical
  Algorithms", ch. 47), inclination 5.145396 deg, eccentricity 0.0549, mean
  distance 384399 km.
- Halley: JPL small-body solution JPL#74 (perihelion 1986 Feb 8.198 TDB),
  propagated as a two-body orbit to J2000.
- Masses: the IAU 2009 system of astronomical constants (heliocentric
  gravitational constant and the Sun-to-planet mass ratios, the Moon-to-Earth
  ratio). Radii: IAU nominal equatorial values (Sun 695700 km).

Each body is placed by solving Kepler's equation for its two-body orbit
around the Sun (the Moon around the Earth), and the velocities are then
shifted so that the total momentum of the enabled bodies is zero.

Masses are GM divided by Corvalen's constant of gravitation, 6.6726e-11, so
that the simulated orbits have the real periods.

The file is written exactly as Corvalen's own writer writes a catalogue:
eleven lines per body with comments, CR LF line ends, reals in the
23-character scientific form (15 significant digits: the 18 exact digits
rounded to nearest, then a first dropped digit of 5 or more rounds up).

Usage: tools/make_solar.py [output path]   (default: SOLAR.CVN at the root)
"""
import math
import os
import sys

G = 6.6726e-11                  # m^3 kg^-1 s^-2, as in the simulation
AU = 149597870700.0             # m
DAY = 86400.0                   # s
J2000 = 2451545.0               # JD
GM_SUN = 1.32712440041e20       # m^3 s^-2
MOON_EARTH_RATIO = 0.0123000371

# name, Sun/body mass ratio, radius m, colour,
# a AU, e, i deg, node deg, longitude of perihelion deg, mean longitude deg
PLANETS = [
    ("Mercury", 6023597.400017, 2.4405e6, 8,
     0.38709893, 0.20563069, 7.00487, 48.33167, 77.45645, 252.25084),
    ("Venus", 408523.718655, 6.0518e6, 15,
     0.72333199, 0.00677323, 3.39471, 76.68069, 131.53298, 181.97973),
    ("Earth", 328900.559708, 6.3781e6, 9,   # the Earth-Moon barycentre
     1.00000011, 0.01671022, 0.00005, -11.26064, 102.94719, 100.46435),
    ("Mars", 3098703.59, 3.39619e6, 4,
     1.52366231, 0.09341233, 1.85061, 49.57854, 336.04084, 355.45332),
    ("Jupiter", 1047.348644, 7.1492e7, 12,
     5.20336301, 0.04839266, 1.30530, 100.55615, 14.75385, 34.40438),
    ("Saturn", 3497.9018, 6.0268e7, 6,
     9.53707032, 0.05415060, 2.48446, 113.71504, 92.43194, 49.94432),
    ("Uranus", 22902.98, 2.5559e7, 11,
     19.19126393, 0.04716771, 0.76986, 74.22988, 170.96424, 313.23218),
    ("Neptune", 19412.26, 2.4764e7, 1,
     30.06896348, 0.00858587, 1.76917, 131.72169, 44.97135, 304.88003),
    ("Pluto", 1.36566e8, 1.1883e6, 13,
     39.48168677, 0.24880766, 17.14175, 110.30347, 224.06676, 238.92881),
]

# Moon: a m, e, i deg, node deg, longitude of perigee deg, mean longitude deg
MOON = (3.84399e8, 0.0549, 5.145396,
        218.3164477 - 93.2720950, 218.3164477 - 134.9633964, 218.3164477)
MOON_RADIUS = 1.7374e6
MOON_COLOUR = 7

# Halley: q AU, e, i deg, node deg, argument of perihelion deg, perihelion JD
HALLEY = (0.575157544193894, 0.9679221169240834, 162.1951462980701,
          59.07198712310091, 112.2128395742619, 2446469.6983372075)
HALLEY_MASS = 2.2e14
HALLEY_RADIUS = 5.5e3
HALLEY_COLOUR = 3


def solve_kepler(mean_anomaly, e):
    """Eccentric anomaly for a mean anomaly (radians), by Newton's method."""
    m = math.remainder(mean_anomaly, 2 * math.pi)
    big_e = m if e < 0.8 else math.copysign(math.pi, m)
    for _ in range(100):
        step = (big_e - e * math.sin(big_e) - m) / (1 - e * math.cos(big_e))
        big_e -= step
        if abs(step) < 1e-15:
            break
    return big_e


def state_from_elements(mu, a, e, i_deg, node_deg, peri_arg_deg, mean_anomaly):
    """Position (m) and velocity (m/s) on a two-body ellipse around mu."""
    big_e = solve_kepler(mean_anomaly, e)
    n = math.sqrt(mu / a ** 3)
    root = math.sqrt(1 - e * e)
    xo = a * (math.cos(big_e) - e)
    yo = a * root * math.sin(big_e)
    rate = n * a / (1 - e * math.cos(big_e))
    vxo = -rate * math.sin(big_e)
    vyo = rate * root * math.cos(big_e)
    w, o, i = (math.radians(v) for v in (peri_arg_deg, node_deg, i_deg))
    p = (math.cos(w) * math.cos(o) - math.sin(w) * math.sin(o) * math.cos(i),
         math.cos(w) * math.sin(o) + math.sin(w) * math.cos(o) * math.cos(i),
         math.sin(w) * math.sin(i))
    q = (-math.sin(w) * math.cos(o) - math.cos(w) * math.sin(o) * math.cos(i),
         -math.sin(w) * math.sin(o) + math.cos(w) * math.cos(o) * math.cos(i),
         math.cos(w) * math.sin(i))
    position = [p[k] * xo + q[k] * yo for k in range(3)]
    velocity = [p[k] * vxo + q[k] * vyo for k in range(3)]
    return position, velocity


def from_mean_elements(mu, a, e, i, node, peri_long, mean_long):
    return state_from_elements(mu, a, e, i, node, peri_long - node,
                               math.radians(mean_long - peri_long))


def make_bodies():
    sun = {"name": "Sun", "enabled": True, "colour": 14, "mass": GM_SUN / G,
           "radius": 6.957e8, "r": [0.0, 0.0, 0.0], "v": [0.0, 0.0, 0.0]}
    bodies = [sun]
    for name, ratio, radius, colour, a, e, i, node, peri, mean in PLANETS:
        gm = GM_SUN / ratio
        r, v = from_mean_elements(GM_SUN + gm, a * AU, e, i, node, peri, mean)
        body = {"name": name, "enabled": True, "colour": colour, "mass": gm / G,
                "radius": radius, "r": r, "v": v}
        if name != "Earth":
            bodies.append(body)
            continue
        # The row is the Earth-Moon barycentre: split it along the Moon's
        # geocentric position and velocity.
        gm_earth = gm / (1 + MOON_EARTH_RATIO)
        gm_moon = gm - gm_earth
        moon_r, moon_v = from_mean_elements(gm, *MOON)
        share = gm_moon / gm
        body["mass"] = gm_earth / G
        body["r"] = [r[k] - share * moon_r[k] for k in range(3)]
        body["v"] = [v[k] - share * moon_v[k] for k in range(3)]
        moon = {"name": "Moon", "enabled": True, "colour": MOON_COLOUR,
                "mass": gm_moon / G, "radius": MOON_RADIUS,
                "r": [body["r"][k] + moon_r[k] for k in range(3)],
                "v": [body["v"][k] + moon_v[k] for k in range(3)]}
        bodies += [body, moon]

    q, e, i, node, peri_arg, perihelion_jd = HALLEY
    a = q / (1 - e)
    mu = GM_SUN + G * HALLEY_MASS
    mean_anomaly = math.sqrt(mu / (a * AU) ** 3) * (J2000 - perihelion_jd) * DAY
    r, v = state_from_elements(mu, a * AU, e, i, node, peri_arg, mean_anomaly)
    bodies.append({"name": "Halley's Comet", "enabled": False,
                   "colour": HALLEY_COLOUR, "mass": HALLEY_MASS,
                   "radius": HALLEY_RADIUS, "r": r, "v": v})

    # The simulated system must not drift: the enabled bodies' momentum is
    # made zero by moving the frame, applied to every body alike.
    enabled = [b for b in bodies if b["enabled"]]
    total_mass = sum(b["mass"] for b in enabled)
    drift = [sum(b["mass"] * b["v"][k] for b in enabled) / total_mass
             for k in range(3)]
    for b in bodies:
        b["v"] = [b["v"][k] - drift[k] for k in range(3)]
    return bodies


def real_to_text(x, width):
    """The scientific form of a real, exactly as Corvalen writes it."""
    n = min(max(width - 8, 2), 18)
    sign = "-" if math.copysign(1.0, x) < 0 else " "
    if x == 0:
        digits, exponent = "0" * 18, 0
    else:
        exact = "%.17e" % abs(x)          # 18 digits, rounded once, ties to even
        digits = exact[0] + exact[2:19]
        exponent = int(exact[20:])
    kept = list(digits[:n])
    if n < 18 and digits[n] >= "5":
        i = n - 1
        while i >= 0 and kept[i] == "9":
            kept[i] = "0"
            i -= 1
        if i >= 0:
            kept[i] = chr(ord(kept[i]) + 1)
        else:
            kept[0] = "1"
            exponent += 1
    text = "%s%s.%sE%s%04d" % (sign, kept[0], "".join(kept[1:]),
                               "-" if exponent < 0 else "+", abs(exponent))
    return text.rjust(width)


def record(body):
    lines = [body["name"],
             "1 ; enabled" if body["enabled"] else "0 ; disabled",
             "%d ; color" % body["colour"]]
    reals = [body["mass"], body["radius"]] + body["r"] + body["v"]
    comments = ["mass", "radius", "x position", "y position", "z position",
                "x velocity", "y velocity", "z velocity"]
    lines += ["%s ; %s" % (real_to_text(value, 23), comment)
              for value, comment in zip(reals, comments)]
    return "".join(line + "\r\n" for line in lines)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "SOLAR.CVN")
    text = "".join(record(b) for b in make_bodies())
    with open(path, "wb") as out:
        out.write(text.encode("latin-1"))


if __name__ == "__main__":
    main()
