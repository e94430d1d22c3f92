#!/usr/bin/env python3
"""Reference values for halvenic-science/tests/seir_peak_rates_test.cpp.

The SEIR peak of the worked example (beta 0.5, sigma 0.2, gamma 0.1 per day,
s0 0.99, e0 0.008, i0 0.002) with beta and sigma from a tenth to 10^4 times
their values and beyond (beta = 1.5 1/s, sigma = 1 1/s), and the documented
edge inputs: the first zero of sigma e - gamma i after i has risen, and s, e,
i there.

Each row is integrated independently of the program: Taylor series of order
30 in s, e and i themselves (no logarithm of s, no slow series of e) at 34
significant digits, every step set so that the last term of each series is
1e-26 of its component, and the root of q e - i located by bisection on the
last step's series to 34 digits. The rates enter as the doubles the program
forms (R0 = beta / gamma and q = sigma / gamma rounded to doubles), and
t_peak is tau_peak / gamma. Where it is quick (R0 <= 50 and q <= 20), the
row is confirmed by mpmath's odefun (its own Taylor method and step control)
with findroot, to 1e-20.

The fastest rows take a few minutes (the reference follows s down to
1e-140000 with steps of 1/(R0 i)). Run: /usr/bin/python3
tools/gen/seir_peak_table.py > rows.txt (needs mpmath), then paste the rows
into kRows.
"""
import mpmath
from mpmath import mp, mpf

mp.dps = 34
ORDER = 30
TAIL = mpf("1e-26")

DAY = 86400.0
BETA, SIGMA, GAMMA = 0.5 / DAY, 0.2 / DAY, 0.1 / DAY  # the worked example in 1/s


def peak(R0, q, s0, e0, i0):
    """(tau_peak, s, e, i) of the scaled system at the first maximum of i."""
    R0, q = mpf(R0), mpf(q)
    s, e, i, tau = mpf(s0), mpf(e0), mpf(i0), mpf(0)
    rising = q * e - i > 0
    M = ORDER

    def value(c, x):
        return mp.fsum(c[k] * x**k for k in range(len(c)))

    while True:
        cs, ce, ci = [s], [e], [i]
        for k in range(M):
            conv = mp.fsum(cs[j] * ci[k - j] for j in range(k + 1))
            cs.append(-R0 * conv / (k + 1))
            ce.append((R0 * conv - q * ce[k]) / (k + 1))
            ci.append((q * ce[k] - ci[k]) / (k + 1))
        h = mpf(2)
        for c in (cs, ce, ci):
            if c[0] <= 0:
                continue
            tail = max(abs(c[M]), abs(c[M - 1]) ** (mpf(M) / (M - 1)))
            if tail > 0:
                h = min(h, (TAIL * c[0] / tail) ** (mpf(1) / M))
        D = [q * ce[k] - ci[k] for k in range(M + 1)]
        slope = value(D, h)
        if not rising and slope > 0:
            rising = True
        elif rising and slope <= 0:
            lo, hi = mpf(0), h
            for _ in range(130):
                mid = (lo + hi) / 2
                if value(D, mid) > 0:
                    lo = mid
                else:
                    hi = mid
            r = (lo + hi) / 2
            return tau + r, value(cs, r), value(ce, r), value(ci, r)
        s, e, i, tau = value(cs, h), value(ce, h), value(ci, h), tau + h
        if not rising and R0 * s <= 1:
            raise ValueError("never rises")
        if tau > 100000:
            raise ValueError("beyond the horizon")


def confirm(R0, q, s0, e0, i0, tau):
    """The same peak by mpmath's odefun and findroot."""
    R0, q = mpf(R0), mpf(q)
    y = mpmath.odefun(lambda t, y: [-R0 * y[0] * y[2], R0 * y[0] * y[2] - q * y[1], q * y[1] - y[2]],
                      0, [mpf(s0), mpf(e0), mpf(i0)])
    t = mpmath.findroot(lambda t: q * y(t)[1] - y(t)[2], tau)
    return t, *y(t)


def rows():
    out = []
    for fb, fs in [(1, 1), (10, 1), (100, 1), (1000, 1), (10000, 1), (1, 0.1), (1, 10), (1, 100), (1, 1000),
                   (1, 10000), (10, 10), (100, 100), (1000, 1000), (100, 10000), (10000, 100), (10000, 10000),
                   (0.5, 100), (100, 0.1)]:
        out.append((f"beta x{fb:g}, sigma x{fs:g}", BETA * fb, SIGMA * fs, GAMMA, 0.99, 0.008, 0.002))
    out.append(("beta = 1.5 1/s", 1.5, SIGMA, GAMMA, 0.99, 0.008, 0.002))
    out.append(("sigma = 1 1/s", BETA, 1.0, GAMMA, 0.99, 0.008, 0.002))
    out.append(("the fraction first falls, then peaks", 1.2, 2.0, 1.0, 0.99, 0.0, 0.01))
    out.append(("the second question", 0.3 / DAY, 0.5 / DAY, 0.15 / DAY, 0.95, 0.01, 0.005))
    return out


def main():
    for label, beta, sigma, gamma, s0, e0, i0 in rows():
        R0, q = beta / gamma, sigma / gamma  # as the program forms them, in doubles
        tau, s, e, i = peak(R0, q, s0, e0, i0)
        if R0 <= 50 and q <= 20:
            check = confirm(R0, q, s0, e0, i0, tau)
            for a, b in zip((tau, s, e, i), check):
                assert abs(a - b) <= mpf("1e-20") * abs(b), (label, a, b)
        t_peak = tau / mpf(gamma)
        inputs = (f'{{"beta":"{beta!r} 1/s","sigma":"{sigma!r} 1/s","gamma":"{gamma!r} 1/s",'
                  f'"s0":{s0!r},"e0":{e0!r},"i0":{i0!r}}}')
        values = ", ".join(repr(float(v)) for v in (t_peak, i, s, e))
        print(f'    {{"{label}", R"({inputs})", {values}}},', flush=True)


if __name__ == "__main__":
    main()
