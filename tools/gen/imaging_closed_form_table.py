#!/usr/bin/python3
"""Rows of independent answers for halvenic-science/tests/imaging_crosscheck_test.cpp.

Random inputs (fixed seed) for every medical-imaging capability, each
answered here independently of the model:
  closed forms evaluated with mpmath at 40 digits (attenuation, Hounsfield
      units, Gaussian MTF, ultrasound wavelength, interface and matching
      layer, the MRI signal equations, Ernst angle, Larmor frequency, signal
      averaging with the exact ceiling of the exact square)
  the decay fits with scipy.stats.linregress on (x, ln S)
Inputs are written in SI units (factor 1), each number with 6 significant
digits, and read back from that text, so both sides start from the same
doubles. Prints one C++ row per answer: {key, inputs as JSON, {{output,
value}, ...}}, every value with 17 significant digits.

Run: /usr/bin/python3 tools/gen/imaging_closed_form_table.py
"""
import json
import math
import random

import mpmath as mp
from scipy import stats

mp.mp.dps = 40
rng = random.Random(20260518)


def num(x):
    return float("%.6g" % x)


def q(x, unit):
    """A quantity text and its value as the engine reads it."""
    v = num(x)
    return "%r %s" % (v, unit), v


def mpf(x):
    return mp.mpf(repr(float(x)))


def row(key, inputs, values, comment=None):
    outs = ", ".join('{"%s", %s}' % (k, repr(float(v))) for k, v in values)
    text = json.dumps(inputs, separators=(",", ":"))
    print('    {"%s",\n     R"j(%s)j",\n     {%s}},' % (key, text, outs))


def uniform(a, b):
    return rng.uniform(a, b)


PI = mp.pi
ROUNDS = 6

for round_ in range(ROUNDS):
    # X-ray attenuation through layers.
    n = rng.randint(1, 6)
    mu_rho = [num(uniform(0.1, 5)) for _ in range(n)]
    rho = [num(uniform(0.2, 3)) for _ in range(n)]
    x = [num(uniform(0, 10 / n)) for _ in range(n)]
    I0t, I0 = q(uniform(1, 5000), "W/m^2")
    s = mp.fsum(mpf(a) * mpf(b) * mpf(c) for a, b, c in zip(mu_rho, rho, x))
    T = mp.exp(-s)
    row("hvnc_xray_attenuation_layers", {"I0": I0t, "mu_rho": mu_rho, "rho": rho, "x": x},
        [("T", T), ("I", mpf(I0) * T)])

    # Hounsfield units, with and without the air coefficient.
    mwt, mw = q(uniform(10, 30), "1/m")
    mut, mu = q(uniform(1, 60), "1/m")
    inputs = {"mu": mut, "mu_water": mwt}
    ma = 0.0
    if rng.random() < 0.5:
        mat, ma = q(uniform(0, 0.4 * mw), "1/m")
        inputs["mu_air"] = mat
    HU = 1000 * (mpf(mu) - mpf(mw)) / (mpf(mw) - mpf(ma))
    row("hvnc_hounsfield_units", inputs, [("HU", HU), ("mu_rel", mpf(mu) / mpf(mw))])

    # Gaussian point-spread function.
    ft, fwhm = q(10 ** uniform(-4, -2), "m")
    fqt, fq = q(uniform(0, 3) / fwhm, "1/m")
    sigma = mpf(fwhm) / (2 * mp.sqrt(2 * mp.log(2)))
    MTF = mp.exp(-2 * PI ** 2 * sigma ** 2 * mpf(fq) ** 2)
    row("hvnc_gaussian_psf_mtf", {"fwhm": ft, "f": fqt},
        [("MTF", MTF), ("f50", mp.sqrt(mp.log(2) / 2) / (PI * sigma))])

    # Ultrasound wavelength, with and without the speed of sound.
    fwt, fw = q(10 ** uniform(5, 7.3), "Hz")
    inputs = {"f": fwt}
    c = 1540.0
    if rng.random() < 0.5:
        ct, c = q(uniform(1400, 1700), "m/s")
        inputs["c"] = ct
    lam = mpf(c) / mpf(fw)
    row("hvnc_ultrasound_wavelength", inputs,
        [("wavelength", lam), ("wavelength_mm", lam * 1000), ("period", 1 / mpf(fw)), ("k", 2 * PI / lam)])

    # Ultrasound interface.
    z1t, z1 = q(10 ** uniform(2, 7.6), "kg/(m^2*s)")
    z2t, z2 = q(10 ** uniform(2, 7.6), "kg/(m^2*s)")
    Z1, Z2 = mpf(z1), mpf(z2)
    r = (Z2 - Z1) / (Z2 + Z1)
    row("hvnc_ultrasound_interface", {"Z1": z1t, "Z2": z2t},
        [("R", r * r), ("T", 4 * Z1 * Z2 / (Z1 + Z2) ** 2), ("r_p", r), ("t_p", 2 * Z2 / (Z1 + Z2))])

    # Ultrasound matching layer of any thickness.
    z1t, z1 = q(uniform(1e7, 4e7), "kg/(m^2*s)")
    zmt, zm = q(uniform(1e6, 1e7), "kg/(m^2*s)")
    z2t, z2 = q(uniform(1.3e6, 1.8e6), "kg/(m^2*s)")
    dt, d = q(uniform(5e-5, 1e-3), "m")
    cmt, cm = q(uniform(1500, 4000), "m/s")
    fmt_, fm = q(uniform(1e6, 1e7), "Hz")
    Z1, Zm, Z2 = mpf(z1), mpf(zm), mpf(z2)
    kd = 2 * PI * mpf(fm) / mpf(cm) * mpf(d)
    den = (Z1 + Z2) ** 2 * mp.cos(kd) ** 2 + (Zm + Z1 * Z2 / Zm) ** 2 * mp.sin(kd) ** 2
    row("hvnc_ultrasound_matching_layer", {"Z1": z1t, "Zm": zmt, "Z2": z2t, "d": dt, "c_m": cmt, "f": fmt_},
        [("T", 4 * Z1 * Z2 / den), ("kd", kd)])

    # MRI spin echo.
    M0 = num(uniform(0.5, 2))
    TRt, TR = q(uniform(0.1, 5), "s")
    TEt, TE = q(uniform(0.001, min(TR, 0.3)), "s")
    T1t, T1 = q(uniform(0.2, 3), "s")
    T2t, T2 = q(uniform(0.02, 0.5), "s")
    S = mpf(M0) * (1 - mp.exp(-mpf(TR) / mpf(T1))) * mp.exp(-mpf(TE) / mpf(T2))
    row("hvnc_mri_spin_echo_signal", {"M0": M0, "TR": TRt, "TE": TEt, "T1": T1t, "T2": T2t}, [("S", S)])

    # MRI spoiled gradient echo.
    M0 = num(uniform(0.5, 2))
    TRt, TR = q(uniform(0.002, 0.05), "s")
    TEt, TE = q(uniform(0.0005, TR * 0.9), "s")
    T1t, T1 = q(uniform(0.2, 3), "s")
    T2t, T2s = q(uniform(0.01, 0.1), "s")
    at, a = q(uniform(0.01, 1.5707), "rad")
    E1 = mp.exp(-mpf(TR) / mpf(T1))
    A = mpf(a)
    S = mpf(M0) * mp.sin(A) * (1 - E1) / (1 - mp.cos(A) * E1) * mp.exp(-mpf(TE) / mpf(T2s))
    row("hvnc_mri_spoiled_gradient_echo",
        {"M0": M0, "TR": TRt, "TE": TEt, "T1": T1t, "T2star": T2t, "alpha": at}, [("S", S)])

    # MRI inversion recovery.
    T1t, T1 = q(uniform(0.1, 4), "s")
    TRt, TR = q(uniform(0.5, 10), "s")
    TIt, TI = q(uniform(0.01, TR * 0.95), "s")
    E = mp.exp(-mpf(TR) / mpf(T1))
    row("hvnc_mri_inversion_recovery", {"T1": T1t, "TR": TRt, "TI": TIt},
        [("Mz_ratio", 1 - 2 * mp.exp(-mpf(TI) / mpf(T1)) + E), ("TI_null", mpf(T1) * mp.log(2 / (1 + E)))])

    # MRI Ernst angle.
    TRt, TR = q(uniform(0.001, 2), "s")
    T1t, T1 = q(uniform(0.1, 3), "s")
    E1 = mp.exp(-mpf(TR) / mpf(T1))
    al = mp.acos(E1)
    row("hvnc_mri_ernst_angle", {"TR": TRt, "T1": T1t},
        [("alpha", al), ("alpha_deg", al * 180 / PI), ("S_rel", mp.sqrt((1 - E1) / (1 + E1)))])

    # Decay fits: noisy mono-exponential signals, fitted by scipy.
    n = rng.randint(3, 10)
    TE = sorted(rng.sample(range(5, 300), n))
    T2 = uniform(20, 200)
    S = [num(1000 * math.exp(-t / T2) * uniform(0.95, 1.05)) for t in TE]
    fit = stats.linregress(TE, [math.log(v) for v in S])
    row("hvnc_mri_t2_fit", {"TE": TE, "S": S},
        [("T2", -1 / mp.mpf(fit.slope)), ("S0", mp.exp(mp.mpf(fit.intercept)))])
    n = rng.randint(2, 8)
    b = sorted(rng.sample(range(0, 3000, 50), n))
    adc = uniform(0.0003, 0.003)
    S = [num(1200 * math.exp(-v * adc) * uniform(0.97, 1.03)) for v in b]
    fit = stats.linregress(b, [math.log(v) for v in S])
    if fit.slope < 0:
        row("hvnc_mri_adc_fit", {"b": b, "S": S},
            [("ADC", -mp.mpf(fit.slope)), ("S0", mp.exp(mp.mpf(fit.intercept)))])

    # Larmor frequency, the proton's ratio or another nucleus'.
    Bt, B = q(uniform(0.1, 11.7), "T")
    inputs = {"B": Bt}
    g = mp.mpf("42.577478461")
    if rng.random() < 0.5:
        gv = num(uniform(-100, 100))
        inputs["gamma_bar"] = gv
        g = abs(mpf(gv))
    f = g * 1000000 * mpf(B)
    row("hvnc_larmor_frequency", inputs, [("f", f), ("f_MHz", f / 1000000), ("omega", 2 * PI * f)])

    # Signal averaging: from N, and from a target.
    SNR1 = num(uniform(1, 100))
    N = rng.randint(1, 10000000)
    row("hvnc_snr_averaging", {"SNR1": SNR1, "N": N},
        [("SNR", mpf(SNR1) * mp.sqrt(N)), ("gain", mp.sqrt(N)), ("N", N)])
    # The first rounds ask for between 9 and 10 million averages.
    target = num(SNR1 * (uniform(3000.5, 3162.2) if round_ < 2 else uniform(0.5, 3000)))
    sq = (mpf(target) / mpf(SNR1)) ** 2
    assert abs(sq - mp.nint(sq)) > 1e-11 * sq, "too near a whole number to tell"
    N = max(1, int(mp.ceil(sq)))
    row("hvnc_snr_averaging", {"SNR1": SNR1, "SNR_target": target},
        [("SNR", mpf(SNR1) * mp.sqrt(N)), ("gain", mp.sqrt(N)), ("N", N)])
