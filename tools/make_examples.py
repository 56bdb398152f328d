#!/usr/bin/python3
"""Writes the shelf of example catalogues in examples/, each in the body
file's form, from a named source:

  MOON.CVN      the Earth, the Sun and the Moon at J2000.0 (PyEphem)
  INNER.CVN     the Sun and the four inner planets at J2000.0 (PyEphem)
  JUPITER.CVN   Jupiter and the four Galilean moons at J2000.0 (PyEphem)
  SATURN.CVN    Saturn and its seven large moons at J2000.0 (PyEphem)
  PLUTO.CVN     Pluto and Charon (Brozovic & Jacobson 2024; Buie et al. 2012)
  FIGURE8.CVN   the figure-eight orbit of three equal stars (Chenciner &
                Montgomery 2000)
  TROJANS.CVN   the Sun, Jupiter and a Trojan at each of L4 and L5 (PyEphem,
                Lagrange's equilateral solution)
  KEPLER16.CVN  the binary star Kepler-16 and its circumbinary planet (Doyle
                et al. 2011)
  TRAPPIST.CVN  TRAPPIST-1 and its seven planets (Agol et al. 2021)
  LAGRANGE.CVN  Lagrange's equilateral triangle of three equal stars
  FLYBY.CVN     the interstellar comet 2I/Borisov passing the Sun, with the
                Earth, Mars and Jupiter (JPL elements, PyEphem)

The sources of each system are given where its bodies are made, below. The
masses are GM divided by Corvalen's constant of gravitation, as in SOLAR.CVN,
so that the simulated orbits have the real periods; the velocities are
shifted so that the total momentum of each system is zero, and the positions
stay relative to the body named first in its comment.

Framing: the first body of a file is the centre of the view, and the last
enabled one sets the view's width (the program's rule), so each file starts
with the body the system is seen from and ends with one at its outer edge.

The places PyEphem gives are those of Debian 12's python3-ephem 4.1.4 (as for
SOLAR.CVN); another version may give other last digits.

Usage: tools/make_examples.py [output folder]   (default: examples/ at the root)
"""
import math
import os
import sys

import ephem

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_solar as solar  # noqa: E402  (beside this tool, not installed)

G = solar.G
AU = solar.AU
DAY = solar.DAY
J2000 = solar.J2000
GM_SUN = solar.GM_SUN
# IAU 2015 Resolution B3: nominal solar radius, and the nominal equatorial
# radii and GM of the Earth and of Jupiter, the units in which exoplanets
# and their stars are published.
R_SUN = 6.957e8
R_EARTH = 6.3781e6
GM_EARTH = 3.986004e14
R_JUPITER = 7.1492e7
GM_JUPITER = 1.2668653e17
KM = 1000.0
KM3 = 1e9                       # km^3 s^-2 in m^3 s^-2


# Vectors as lists of three floats.
def add(a, b):
    return [a[k] + b[k] for k in range(3)]


def sub(a, b):
    return [a[k] - b[k] for k in range(3)]


def scale(s, a):
    return [s * a[k] for k in range(3)]


def dot(a, b):
    return sum(a[k] * b[k] for k in range(3))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
            a[0] * b[1] - a[1] * b[0]]


def unit(a):
    return scale(1 / math.sqrt(dot(a, a)), a)


def turned(a, axis, angle):
    """a turned by an angle (radians) about a unit axis (Rodrigues)."""
    c, s = math.cos(angle), math.sin(angle)
    return add(add(scale(c, a), scale(s, cross(axis, a))),
               scale((1 - c) * dot(axis, a), axis))


def body(name, colour, mass, radius, r, v, enabled=True):
    return {"name": name, "enabled": enabled, "colour": colour, "mass": mass,
            "radius": radius, "r": list(r), "v": list(v)}


def into_plane(bodies, pole):
    """Every body referred to the plane whose north is `pole`, so that the
    orbits in that plane are seen face-on in the view: z along the pole, x
    towards the last body. The program sizes the first view by the larger of
    the last body's x and y distances from the first, so with all of its
    distance on x that view holds its whole orbit."""
    z = unit(pole)
    towards = sub(bodies[-1]["r"], bodies[0]["r"])
    x = unit(sub(towards, scale(dot(towards, z), z)))
    y = cross(z, x)
    for b in bodies:
        b["r"] = [dot(b["r"], x), dot(b["r"], y), dot(b["r"], z)]
        b["v"] = [dot(b["v"], x), dot(b["v"], y), dot(b["v"], z)]


def angular_momentum(bodies, around):
    """Of every body but `around`, about it."""
    total = [0.0, 0.0, 0.0]
    for b in bodies:
        if b is not around:
            total = add(total, scale(b["mass"], cross(sub(b["r"], around["r"]),
                                                     sub(b["v"], around["v"]))))
    return total


def relative_to(bodies, centre):
    """Positions relative to the centre body; velocities with no drift."""
    origin = list(centre["r"])
    for b in bodies:
        b["r"] = sub(b["r"], origin)
    solar.remove_drift(bodies)
    return bodies


def solar_bodies(*names):
    """Bodies of SOLAR.CVN at J2000, by name, exactly as make_solar.py makes
    them."""
    everything = {b["name"]: b for b in solar.make_bodies()}
    return [everything[name] for name in names]


# The Earth, the Sun and the Moon: the bodies of SOLAR.CVN. The view is the
# Earth's, framed by the Moon, whose orbit the Sun's pull visibly bends.
def earth_moon():
    earth, sun, moon = solar_bodies("Earth", "Sun", "Moon")
    return relative_to([earth, sun, moon], earth)


# The Sun and the four inner planets of SOLAR.CVN, the Earth with the Moon's
# mass at their barycentre (there is no Moon here to carry it).
def inner_planets():
    sun, mercury, venus, earth, moon, mars = solar_bodies(
        "Sun", "Mercury", "Venus", "Earth", "Moon", "Mars")
    total = earth["mass"] + moon["mass"]
    barycentre = body("Earth", earth["colour"], total, earth["radius"],
                      scale(1 / total, add(scale(earth["mass"], earth["r"]),
                                           scale(moon["mass"], moon["r"]))),
                      scale(1 / total, add(scale(earth["mass"], earth["v"]),
                                           scale(moon["mass"], moon["v"]))))
    return relative_to([sun, mercury, venus, barycentre, mars], sun)


def moon_offset(moon_class, planet_class, jd_tt):
    """A moon's place relative to its planet in PyEphem's planet radii, on
    the ecliptic and equinox of J2000. PyEphem gives it as seen from the
    Earth: x towards the east, y towards the south and z towards the Earth,
    about the planet's astrometric place."""
    date = solar.ephem_date(jd_tt)
    moon, planet = moon_class(date), planet_class(date)
    ra, dec = float(planet.a_ra), float(planet.a_dec)
    east = [-math.sin(ra), math.cos(ra), 0.0]
    north = [-math.sin(dec) * math.cos(ra), -math.sin(dec) * math.sin(ra), math.cos(dec)]
    away = [math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)]
    offset = add(add(scale(moon.x, east), scale(-moon.y, north)), scale(-moon.z, away))
    return solar.ecliptic_of(offset)


def mean_distance(moon_class, planet_class, period_days):
    """The moon's mean distance in PyEphem's radii, over 20 of its periods."""
    samples = 1000
    return sum(math.sqrt(dot(p, p)) for p in (
        moon_offset(moon_class, planet_class, J2000 + k * 20 * period_days / samples)
        for k in range(samples))) / samples


def moon_system(planet, planet_class, moons):
    """A planet and its moons at J2000, in the plane of the moons' orbits.
    The places and the directions of motion are PyEphem's. Its planet
    radius, the unit of its places, is not the IAU radius (about 71,345 km
    for Jupiter and 60,020 km for Saturn here): it is taken as the published
    mean semi-major axes divided by the moons' mean distances in PyEphem's
    radii, the mean over the system's moons. The speeds are those of the
    vis-viva law for the published semi-major axis: PyEphem's own, from its
    places, are good to some 0.2 % for Saturn's moons, which would make
    their orbits 0.4 % too small and their months 0.6 % too short."""
    name, colour, gm, radius = planet
    centre = body(name, colour, gm * KM3 / G, radius * KM, [0.0] * 3, [0.0] * 3)
    ratios = [a * KM / mean_distance(moon_class, planet_class, period)
              for moon_class, _, _, _, a, period in moons]
    length = sum(ratios) / len(ratios)
    bodies = [centre]
    for moon_class, colour, gm, radius, a, period in moons:
        r, v = solar.state_at(lambda jd: moon_offset(moon_class, planet_class, jd), J2000, period)
        r = scale(length, r)
        mu = G * centre["mass"] + gm * KM3
        speed = math.sqrt(mu * (2 / math.sqrt(dot(r, r)) - 1 / (a * KM)))
        bodies.append(body(moon_class.__name__, colour, gm * KM3 / G, radius * KM,
                           r, scale(speed, unit(v))))
    into_plane(bodies, angular_momentum(bodies, centre))
    return relative_to(bodies, centre)


# Jupiter and the Galilean moons. GM (km^3 s^-2) and mean radii (km): JPL
# Solar System Dynamics, planetary satellite physical parameters (JUP310);
# mean semi-major axes (km) and sidereal periods (days): JPL planetary
# satellite mean elements.
JUPITER = ("Jupiter", 12, 126686531.9, 71492.0)
GALILEAN_MOONS = [
    # class, colour, GM, radius, a, period
    (ephem.Io, 14, 5959.916, 1821.49, 421800.0, 1.769),
    (ephem.Europa, 15, 3202.739, 1560.8, 671100.0, 3.551),
    (ephem.Ganymede, 7, 9887.834, 2631.2, 1070400.0, 7.155),
    (ephem.Callisto, 6, 7179.289, 2410.3, 1882700.0, 16.690),
]

# Saturn and its seven large moons; the same sources (SAT427).
SATURN = ("Saturn", 6, 37931206.234, 60268.0)
SATURN_MOONS = [
    (ephem.Mimas, 7, 2.5026, 198.2, 185540.0, 0.942),
    (ephem.Enceladus, 15, 7.2027, 252.1, 238040.0, 1.370),
    (ephem.Tethys, 11, 41.2067, 531.0, 294670.0, 1.888),
    (ephem.Dione, 10, 73.1146, 561.4, 377420.0, 2.737),
    (ephem.Rhea, 9, 153.9426, 763.5, 527070.0, 4.518),
    (ephem.Titan, 14, 8978.1382, 2574.73, 1221870.0, 15.945),
    (ephem.Iapetus, 13, 120.5038, 735.6, 3560840.0, 79.331),
]


# Pluto and Charon. GM: Brozovic & Jacobson 2024, AJ 167, 256 (869.3 and
# 106.1 km^3 s^-2). Charon's orbit about Pluto: a = 19591.4 km, circular
# (Buie, Tholen & Grundy 2012, AJ 144, 15). Radii: Nimmo et al. 2017, Icarus
# 287, 12 (1188.3 and 606.0 km). Frame: Charon's orbit, Charon on the x axis.
def pluto_charon():
    gm_pluto, gm_charon, a = 869.3 * KM3, 106.1 * KM3, 19591.4 * KM
    speed = math.sqrt((gm_pluto + gm_charon) / a)
    pluto = body("Pluto", 13, gm_pluto / G, 1188.3 * KM, [0.0] * 3, [0.0] * 3)
    charon = body("Charon", 7, gm_charon / G, 606.0 * KM, [a, 0.0, 0.0], [0.0, speed, 0.0])
    return relative_to([pluto, charon], pluto)


def marker_above(size):
    """A massless body far above the centre of mass of a system at rest there:
    it pulls nothing, and the system pulls it only towards its plane (the
    sideways pull is of the order of (size/height)^4), so as the first body
    it keeps the view centred on the centre of mass, where the classic
    pictures of these orbits are drawn."""
    return body("Centre of mass", 15, 0.0, 0.0, [0.0, 0.0, 1000 * size], [0.0] * 3)


def sun_like(name, colour, r, v):
    return body(name, colour, GM_SUN / G, R_SUN, r, v)


# The figure-eight: three equal masses chasing each other round one eight.
# Initial conditions of Chenciner & Montgomery 2000, Annals of Mathematics
# 152, 881 (computed by C. Simo), in units of G = 1 and unit masses: x1 =
# -x2 = (0.97000436, -0.24308753), x3 = 0, v3 = -2 v1 = -2 v2 = (-0.93240737,
# -0.86473146); period 6.32591398. Here the masses are the Sun's and the unit
# of length is the astronomical unit, so that the unit of time is
# sqrt(au^3 / GM_sun), 58.13 days, and the period 367.7 days.
FIGURE_EIGHT = ((0.97000436, -0.24308753), (-0.93240737, -0.86473146), 6.32591398)


def figure_eight():
    (x, y), (vx, vy), _ = FIGURE_EIGHT
    speed = math.sqrt(GM_SUN / AU)          # the unit of velocity
    alpha = sun_like("Alpha", 14, [x * AU, y * AU, 0.0], [-vx / 2 * speed, -vy / 2 * speed, 0.0])
    beta = sun_like("Beta", 12, [-x * AU, -y * AU, 0.0], [-vx / 2 * speed, -vy / 2 * speed, 0.0])
    gamma = sun_like("Gamma", 11, [0.0] * 3, [vx * speed, vy * speed, 0.0])
    return [marker_above(AU), gamma, beta, alpha]


# Lagrange's equilateral solution of the three-body problem (J.-L. Lagrange,
# Essai sur le probleme des trois corps, 1772): three masses at the corners
# of an equilateral triangle turn about their centre of mass as a rigid
# figure, at the angular velocity sqrt(G M / L^3) for the total mass M and
# side L, whatever the masses. With three equal masses it is unstable (Routh
# 1875: stable only when one mass holds nearly all), so rounding alone breaks
# it up after a few turns. Here: three Suns, sides of one astronomical unit.
def lagrange_triangle():
    side = AU
    rate = math.sqrt(3 * GM_SUN / side ** 3)
    bodies = [marker_above(side)]
    for name, colour, corner in (("Alpha", 14, 0), ("Beta", 12, 1), ("Gamma", 11, 2)):
        angle = math.pi / 2 + corner * 2 * math.pi / 3
        r = [side / math.sqrt(3) * math.cos(angle), side / math.sqrt(3) * math.sin(angle), 0.0]
        bodies.append(sun_like(name, colour, r, [-rate * r[1], rate * r[0], 0.0]))
    return bodies


# The Sun and Jupiter of SOLAR.CVN with a massless Trojan at each triangular
# Lagrange point. The state of each, relative to the Sun, is Jupiter's turned
# by 60 degrees ahead (L4, the Greek camp) or behind (L5, the Trojan camp)
# about Jupiter's orbital pole: the equilateral solution, exact on Jupiter's
# ellipse too.
def trojans():
    sun, jupiter = solar_bodies("Sun", "Jupiter")
    r, v = sub(jupiter["r"], sun["r"]), sub(jupiter["v"], sun["v"])
    pole = unit(cross(r, v))
    camps = [body(name, colour, 0.0, 0.0, add(sun["r"], turned(r, pole, angle)),
                  add(sun["v"], turned(v, pole, angle)))
             for name, colour, angle in (("Greek camp at L4", 10, math.pi / 3),
                                         ("Trojan camp at L5", 11, -math.pi / 3))]
    return relative_to([sun, jupiter] + camps, sun)


def sky_state(mu, a, e, i_deg, node_deg, peri_arg_deg, mean_longitude_deg):
    """A two-body state in the sky frame of a transiting system: x, y in the
    sky, z towards the observer (Winn 2010, in Exoplanets, ed. Seager), in
    which the body passes in front at omega + f = 90 degrees."""
    mean_anomaly = math.radians(mean_longitude_deg - node_deg - peri_arg_deg)
    return solar.state_from_elements(mu, a, e, i_deg, node_deg, peri_arg_deg, mean_anomaly)


def mean_longitude_at_conjunction(e, peri_arg_deg):
    """The mean longitude at which the body passes in front (omega + f = 90
    degrees): the mean anomaly of that true anomaly, plus omega."""
    f = math.radians(90 - peri_arg_deg)
    big_e = 2 * math.atan(math.sqrt((1 - e) / (1 + e)) * math.tan(f / 2))
    return math.degrees(big_e - e * math.sin(big_e)) + peri_arg_deg


# Kepler-16: Doyle et al. 2011, Science 333, 1602, Table 1, at its reference
# epoch BJD 2455212.12316, a primary eclipse (star B in front of star A).
# Stars: M_A = 0.6897, M_B = 0.20255 solar masses; R_A = 0.6489, R_B =
# 0.22623 solar radii. Binary: P = 41.079220 d, a = 0.22431 au, e = 0.15944,
# omega = 263.464 deg, i = 90.3401 deg. Planet: M = 0.333 and R = 0.7538
# Jupiter's; P = 228.776 d, a = 0.7048 au, e = 0.0069, omega = 318 deg, i =
# 90.0322 deg, node 0.003 deg and mean longitude 106.51 deg at the epoch,
# about the stars' centre of mass (Jacobi elements). The binary's node is
# the origin of the nodes (0). The frame is the binary's orbit.
def kepler16():
    m_a, m_b = 0.6897 * GM_SUN / G, 0.20255 * GM_SUN / G
    m_p = 0.333 * GM_JUPITER / G
    e_bin, peri_bin = 0.15944, 263.464
    r_rel, v_rel = sky_state(G * (m_a + m_b), 0.22431 * AU, e_bin, 90.3401, 0.0, peri_bin,
                             mean_longitude_at_conjunction(e_bin, peri_bin))
    star_a = body("A (Kepler-16)", 14, m_a, 0.6489 * R_SUN,
                  scale(-m_b / (m_a + m_b), r_rel), scale(-m_b / (m_a + m_b), v_rel))
    star_b = body("B (Kepler-16)", 12, m_b, 0.22623 * R_SUN,
                  scale(m_a / (m_a + m_b), r_rel), scale(m_a / (m_a + m_b), v_rel))
    r_p, v_p = sky_state(G * (m_a + m_b + m_p), 0.7048 * AU, 0.0069, 90.0322, 0.003, 318.0, 106.51)
    planet = body("b (Kepler-16)", 11, m_p, 0.7538 * R_JUPITER, r_p, v_p)
    bodies = [star_a, star_b, planet]
    into_plane(bodies, cross(r_rel, v_rel))
    return relative_to(bodies, star_a)


# TRAPPIST-1: Agol et al. 2021, Planetary Science Journal 2, 1, Table 2: the
# star's mass 0.0898 and radius 0.1192 solar; each planet's mass (Earth
# masses), radius (Earth radii), period (days) and time of a transit (BJD_TDB
# - 2450000). The orbits are circular and coplanar, seen edge-on (the
# eccentricities are below 0.01 and the mutual inclinations below a tenth of
# a degree); a from Kepler's third law. Each planet is placed where its own
# transit times put it at the epoch, the transit of b.
TRAPPIST_PLANETS = [
    # letter, colour, mass, radius, period, transit
    ("b", 9, 1.374, 1.116, 1.510826, 7257.55044),
    ("c", 10, 1.308, 1.097, 2.421937, 7258.58728),
    ("d", 11, 0.388, 0.788, 4.049219, 7257.06768),
    ("e", 13, 0.692, 0.920, 6.101013, 7257.82771),
    ("f", 14, 1.039, 1.045, 9.207540, 7257.07426),
    ("g", 15, 1.321, 1.129, 12.352446, 7257.71462),
    ("h", 3, 0.326, 0.755, 18.772866, 7249.60676),
]


def trappist1():
    m_star = 0.0898 * GM_SUN / G
    star = body("TRAPPIST-1", 12, m_star, 0.1192 * R_SUN, [0.0] * 3, [0.0] * 3)
    bodies = [star]
    epoch = TRAPPIST_PLANETS[0][5]
    for letter, colour, mass, radius, period, transit in TRAPPIST_PLANETS:
        m = mass * GM_EARTH / G
        mu = G * (m_star + m)
        a = (mu * (period * DAY / (2 * math.pi)) ** 2) ** (1 / 3)
        # In front of the star, towards +y, at each of its transits.
        angle = math.pi / 2 + 2 * math.pi * (epoch - transit) / period
        r = [a * math.cos(angle), a * math.sin(angle), 0.0]
        speed = math.sqrt(mu / a)
        bodies.append(body(letter + " (TRAPPIST-1)", colour, m, radius * R_EARTH, r,
                           [-speed * math.sin(angle), speed * math.cos(angle), 0.0]))
    into_plane(bodies, [0.0, 0.0, 1.0])
    return relative_to(bodies, star)


def solve_hyperbolic(mean_anomaly, e):
    """Hyperbolic anomaly H of e sinh H - H = M, by Newton's method."""
    h = math.asinh(mean_anomaly / e)
    for _ in range(100):
        step = (e * math.sinh(h) - h - mean_anomaly) / (e * math.cosh(h) - 1)
        h -= step
        if abs(step) < 1e-15:
            break
    return h


def state_on_hyperbola(mu, q, e, i_deg, node_deg, peri_arg_deg, days_from_perihelion):
    a = q / (e - 1)                     # the semi-axis, taken positive
    h = solve_hyperbolic(math.sqrt(mu / a ** 3) * days_from_perihelion * DAY, e)
    root = math.sqrt(e * e - 1)
    r = a * (e * math.cosh(h) - 1)
    rate = math.sqrt(mu * a) / r
    return solar.oriented((a * (e - math.cosh(h)), a * root * math.sinh(h)),
                          (-rate * math.sinh(h), rate * root * math.cosh(h)),
                          i_deg, node_deg, peri_arg_deg)


# 2I/Borisov, the first interstellar comet, a year before its perihelion.
# Elements: JPL Small-Body Database, osculating at 2020 January 5 (JD
# 2458853.5), ecliptic and equinox of J2000: q = 2.00652 au, e = 3.3565, i =
# 44.053 deg, node 308.15 deg, argument of perihelion 209.12 deg, perihelion
# 2019 December 8 13:33 UT (JD 2458826.0646 UT, 2458826.0654 TT). The hyperbola
# turns the comet's path by 2 arcsin(1/e), 34.7 degrees. The Earth, Mars and
# Jupiter from PyEphem at the same instant, as in SOLAR.CVN, for the scale of
# the inner solar system; the Sun is the centre of the view.
BORISOV = (2.00652, 3.3565, 44.053, 308.15, 209.12, 2458826.0654)
FLYBY_DAYS_BEFORE_PERIHELION = 365.0


def flyby():
    q, e, i, node, peri_arg, perihelion_jd = BORISOV
    epoch = perihelion_jd - FLYBY_DAYS_BEFORE_PERIHELION
    sun = body("Sun", 14, GM_SUN / G, R_SUN, [0.0] * 3, [0.0] * 3)
    bodies = [sun]
    for name, ratio, radius, colour, period in solar.PLANETS:
        if name not in ("Earth", "Mars", "Jupiter"):
            continue
        gm = GM_SUN / ratio            # the Earth's with the Moon's
        r, v = solar.state_at(lambda jd: solar.heliocentric_place(name, jd), epoch, period)
        bodies.append(body(name, colour, gm / G, radius, r, v))
    r, v = state_on_hyperbola(GM_SUN, q * AU, e, i, node, peri_arg, -FLYBY_DAYS_BEFORE_PERIHELION)
    bodies.append(body("2I/Borisov", 15, 0.0, 0.0, r, v))
    return relative_to(bodies, sun)


# file, what makes it, the time step (s) that suits it, what it holds
EXAMPLES = [
    ("MOON.CVN", earth_moon, 3600,
     "the Earth, the Sun and the Moon: the Moon's month seen from the Earth"),
    ("INNER.CVN", inner_planets, 21600,
     "the Sun and the inner planets, Mercury, Venus, the Earth and Mars"),
    ("JUPITER.CVN", lambda: moon_system(JUPITER, ephem.Jupiter, GALILEAN_MOONS), 600,
     "Jupiter and its four Galilean moons"),
    ("SATURN.CVN", lambda: moon_system(SATURN, ephem.Saturn, SATURN_MOONS), 600,
     "Saturn and its seven large moons"),
    ("PLUTO.CVN", pluto_charon, 1800,
     "Pluto and Charon, the double dwarf planet"),
    ("FIGURE8.CVN", figure_eight, 1800,
     "three equal stars chasing each other round one figure eight"),
    ("TROJANS.CVN", trojans, 864000,
     "the Sun and Jupiter with a Trojan at each of L4 and L5"),
    ("KEPLER16.CVN", kepler16, 3600,
     "the binary star Kepler-16 and its circumbinary planet"),
    ("TRAPPIST.CVN", trappist1, 600,
     "the red dwarf TRAPPIST-1 and its seven planets"),
    ("LAGRANGE.CVN", lagrange_triangle, 21600,
     "Lagrange's turning triangle of three equal stars, until it breaks up"),
    ("FLYBY.CVN", flyby, 86400,
     "the interstellar comet 2I/Borisov passing the Sun"),
]
INDEX_NAME = "INDEX"
INDEX_HEADING = ("The example catalogues: each file, the time step (dt, in seconds) that"
                 " suits it, and what it holds.")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "examples")
    os.makedirs(folder, exist_ok=True)
    index = [INDEX_HEADING]
    for file_name, make, dt, what in EXAMPLES:
        text = "".join(solar.record(b) for b in make())
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(text.encode("latin-1"))
        index.append("%-13s %6d  %s" % (file_name, dt, what))
    with open(os.path.join(folder, INDEX_NAME), "w", encoding="ascii") as out:
        out.write("\n".join(index) + "\n")


if __name__ == "__main__":
    main()
