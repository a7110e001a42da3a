# The pixel rows of a picture the end-to-end runs read: the game's screenshot (a 24-bit BMP, rows
# bottom up, or top down for a negative height) or xprobe's grab (a binary PPM). load(name) gives
# (width, rows), each row width * 3 bytes in blue, green, red (BMP) or red, green, blue (PPM) order.
from pathlib import Path


def load(name):
    data = Path(name).read_bytes()
    if data[:2] == b"BM":
        off = int.from_bytes(data[10:14], "little")
        w = int.from_bytes(data[18:22], "little", signed=True)
        h = int.from_bytes(data[22:26], "little", signed=True)
        stride = (w * 3 + 3) & ~3
        return w, [data[off + (abs(h) - 1 - y if h > 0 else y) * stride:][:w * 3] for y in range(abs(h))]
    head = data.split(b"\n", 3)
    w, h = map(int, head[1].split())
    return w, [head[3][y * w * 3:(y + 1) * w * 3] for y in range(h)]
