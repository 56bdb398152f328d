#!/usr/bin/python3
"""Writes SOLAR.CVN, Corvalen's default catalogue: the Sun, the eight planets,
Earth's Moon and Pluto as they stood at J2000.0 (2000 January 1, 12:00 TT),
heliocentric and referred to the ecliptic and equinox of J2000, followed by
Halley's comet (disabled).

Sources
- Places of the planets, Pluto and the Moon: PyEphem (Debian's python3-ephem,
  built on libastro): the heliocentric ecliptic longitude, latitude and
  distance of each planet and of Pluto, the Earth's from the Sun's, and the
  Moon's astrometric geocentric right ascension, declination and distance.
  PyEphem's heliocentric places are referred to the ecliptic and equinox of
  their own date; each is turned back to J2000 by the general precession in
  longitude (IAU 1976), which is all that matters over the few hours or days
  between the places a velocity is taken from.
- Velocities: from four places around J2000 (a four-point central
  difference, a four-hundredth of the body's period between places), which
  keeps both the error of the difference and the rounding of PyEphem's
  single-precision heliocentric places to a few parts in a million. The
  places of the giant planets and Pluto are those of their systems'
  centres of mass, which suits their masses (the systems' too).
- Halley: JPL small-body solution JPL#74 (perihelion 1986 Feb 8.198 TDB),
  propagated as a two-body orbit to J2000.
- Masses: the IAU 2009 system of astronomical constants (heliocentric
  gravitational constant and the Sun-to-planet mass ratios, the Moon-to-Earth
  ratio). Radii: IAU nominal equatorial values (Sun 695700 km).

The shipped file was written with Debian 12's python3-ephem 4.1.4; another
version of PyEphem may give other last digits.

PyEphem counts its dates in Universal Time; J2000.0 is on Terrestrial Time,
so each instant is shifted by PyEphem's own Delta T (63.8 s at J2000).

The velocities are shifted so that the total momentum of the enabled bodies is
zero; the positions stay heliocentric.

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

import ephem

G = 6.6726e-11                  # m^3 kg^-1 s^-2, as in the simulation
AU = 149597870700.0             # m
DAY = 86400.0                   # s
J2000 = 2451545.0               # JD (TT)
DUBLIN_JD = 2415020.0           # PyEphem's day 0
GM_SUN = 1.32712440041e20       # m^3 s^-2
MOON_EARTH_RATIO = 0.0123000371
# General precession in longitude, arcseconds per Julian century and century^2.
PRECESSION = (5029.0966, 1.11113)
# Obliquity of the ecliptic of J2000, arcseconds.
OBLIQUITY_J2000 = 84381.448

# name, Sun/body mass ratio, radius m, colour, period in days (for the spacing
# of the places the velocity is taken from)
PLANETS = [
    ("Mercury", 6023597.400017, 2.4405e6, 8, 87.97),
    ("Venus", 408523.718655, 6.0518e6, 15, 224.70),
    ("Earth", 328900.559708, 6.3781e6, 9, 365.26),  # the Earth-Moon system
    ("Mars", 3098703.59, 3.39619e6, 4, 686.98),
    ("Jupiter", 1047.348644, 7.1492e7, 12, 4332.59),
    ("Saturn", 3497.9018, 6.0268e7, 6, 10759.22),
    ("Uranus", 22902.98, 2.5559e7, 11, 30685.4),
    ("Neptune", 19412.26, 2.4764e7, 1, 60189.0),
    ("Pluto", 1.36566e8, 1.1883e6, 13, 90560.0),
]
MOON_PERIOD = 27.32                 # days
MOON_RADIUS = 1.7374e6
MOON_COLOUR = 7

# Halley: q AU, e, i deg, node deg, argument of perihelion deg, perihelion JD
HALLEY = (0.575157544193894, 0.9679221169240834, 162.1951462980701,
          59.07198712310091, 112.2128395742619, 2446469.6983372075)
HALLEY_MASS = 2.2e14
HALLEY_RADIUS = 5.5e3
HALLEY_COLOUR = 3


def ephem_date(jd_tt):
    """PyEphem's date (Universal Time) of an instant given in TT."""
    tt = jd_tt - DUBLIN_JD
    date = tt
    for _ in range(4):
        date = tt - ephem.delta_t(ephem.Date(date)) / DAY
    return ephem.Date(date)


def from_spherical(lon, lat, distance):
    return [distance * math.cos(lat) * math.cos(lon),
            distance * math.cos(lat) * math.sin(lon),
            distance * math.sin(lat)]


def heliocentric_place(name, jd_tt):
    """Heliocentric ecliptic position (m) of J2000 at an instant."""
    date = ephem_date(jd_tt)
    if name == "Earth":
        # The Sun's heliocentric longitude and latitude are the Earth's.
        body = ephem.Sun(date)
        distance = body.earth_distance
    else:
        body = getattr(ephem, name)(date)
        distance = body.sun_distance
    t = (jd_tt - J2000) / 36525
    precession = math.radians((PRECESSION[0] * t + PRECESSION[1] * t * t) / 3600)
    return from_spherical(float(body.hlon) - precession, float(body.hlat),
                          distance * AU)


def geocentric_moon(jd_tt):
    """The Moon's geocentric ecliptic position (m) of J2000 at an instant."""
    moon = ephem.Moon()
    moon.compute(ephem_date(jd_tt), epoch=ephem.J2000)
    return ecliptic_of(from_spherical(float(moon.a_ra), float(moon.a_dec),
                                      moon.earth_distance * AU))


def ecliptic_of(equatorial):
    """A vector of the equator and equinox of J2000 on the ecliptic of J2000."""
    x, y, z = equatorial
    eps = math.radians(OBLIQUITY_J2000 / 3600)
    return [x, math.cos(eps) * y + math.sin(eps) * z,
            -math.sin(eps) * y + math.cos(eps) * z]


def state_at(place, jd_tt, period_days):
    """Position at an instant and the velocity from four places around it."""
    h = period_days / 400
    p = {k: place(jd_tt + k * h) for k in (-2, -1, 1, 2)}
    velocity = [(8 * (p[1][i] - p[-1][i]) - (p[2][i] - p[-2][i])) / (12 * h * DAY)
                for i in range(3)]
    return place(jd_tt), velocity


def state_at_j2000(place, period_days):
    return state_at(place, J2000, period_days)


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
    return oriented((xo, yo), (vxo, vyo), i_deg, node_deg, peri_arg_deg)


def oriented(place, motion, i_deg, node_deg, peri_arg_deg):
    """A place and a velocity in the orbit's plane (x towards the pericentre)
    turned into the reference frame of the inclination, node and argument."""
    xo, yo = place
    vxo, vyo = motion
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


def make_bodies():
    sun = {"name": "Sun", "enabled": True, "colour": 14, "mass": GM_SUN / G,
           "radius": 6.957e8, "r": [0.0, 0.0, 0.0], "v": [0.0, 0.0, 0.0]}
    bodies = [sun]
    for name, ratio, radius, colour, period in PLANETS:
        gm = GM_SUN / ratio
        r, v = state_at_j2000(lambda jd: heliocentric_place(name, jd), period)
        body = {"name": name, "enabled": True, "colour": colour, "mass": gm / G,
                "radius": radius, "r": r, "v": v}
        bodies.append(body)
        if name != "Earth":
            continue
        # The ratio gives the mass of the Earth and the Moon together.
        gm_earth = gm / (1 + MOON_EARTH_RATIO)
        body["mass"] = gm_earth / G
        moon_r, moon_v = state_at_j2000(geocentric_moon, MOON_PERIOD)
        bodies.append({"name": "Moon", "enabled": True, "colour": MOON_COLOUR,
                       "mass": (gm - gm_earth) / G, "radius": MOON_RADIUS,
                       "r": [r[k] + moon_r[k] for k in range(3)],
                       "v": [v[k] + moon_v[k] for k in range(3)]})

    q, e, i, node, peri_arg, perihelion_jd = HALLEY
    a = q / (1 - e)
    mu = GM_SUN + G * HALLEY_MASS
    mean_anomaly = math.sqrt(mu / (a * AU) ** 3) * (J2000 - perihelion_jd) * DAY
    r, v = state_from_elements(mu, a * AU, e, i, node, peri_arg, mean_anomaly)
    bodies.append({"name": "Halley's Comet", "enabled": False,
                   "colour": HALLEY_COLOUR, "mass": HALLEY_MASS,
                   "radius": HALLEY_RADIUS, "r": r, "v": v})

    remove_drift(bodies)
    return bodies


def remove_drift(bodies):
    """The simulated system must not drift: the enabled bodies' momentum is
    made zero by moving the frame, applied to every body alike."""
    enabled = [b for b in bodies if b["enabled"]]
    total_mass = sum(b["mass"] for b in enabled)
    drift = [sum(b["mass"] * b["v"][k] for b in enabled) / total_mass
             for k in range(3)]
    for b in bodies:
        b["v"] = [b["v"][k] - drift[k] for k in range(3)]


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
