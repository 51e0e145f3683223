"""Writes candles.json: 400 hourly candles of a made-up instrument.

The series is a seeded random walk with a slow trend and volatility
regimes, generated with a fixed linear congruential generator so that the
file is the same on every machine. Run it only to regenerate the file.
"""
import json
import math
import pathlib

COUNT = 400
START_MS = 1_700_000_000_000
HOUR_MS = 3_600_000


class Lcg:
    """64-bit linear congruential generator (Knuth's MMIX constants)."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % 2**64
        return (self.state >> 11) / 2**53

    def normal(self):
        # Box-Muller; 1 - u keeps the logarithm finite.
        u, v = self.uniform(), self.uniform()
        return math.sqrt(-2.0 * math.log(1.0 - u)) * math.cos(2.0 * math.pi * v)


def candles():
    rng = Lcg(20261214)
    close = 100.0
    out = []
    for i in range(COUNT):
        vol = 0.006 if (i // 80) % 2 == 0 else 0.012
        drift = 0.0008 * math.sin(2.0 * math.pi * i / 160.0)
        open_ = close
        close = open_ * math.exp(drift + vol * rng.normal())
        high = max(open_, close) * (1.0 + vol * 0.6 * rng.uniform())
        low = min(open_, close) * (1.0 - vol * 0.6 * rng.uniform())
        volume = 800.0 + 1200.0 * rng.uniform() + 4000.0 * abs(close - open_) / open_ / vol * 0.1
        out.append({
            "time": START_MS + i * HOUR_MS,
            "open": round(open_, 2),
            "high": round(high, 2),
            "low": round(low, 2),
            "close": round(close, 2),
            "volume": round(volume, 1),
        })
        close = round(close, 2)
    for c in out:  # rounding must not break the bar's own order
        c["high"] = max(c["high"], c["open"], c["close"])
        c["low"] = min(c["low"], c["open"], c["close"])
    return out


if __name__ == "__main__":
    path = pathlib.Path(__file__).with_name("candles.json")
    rows = ",\n".join(json.dumps(c, separators=(",", ":")) for c in candles())
    path.write_text("[\n" + rows + "\n]\n")
    print(f"wrote {COUNT} candles to {path}")
