#!/usr/bin/env python3
"""Writes the decompression-bomb seeds of the decal fuzz target into
fuzz/corpus/decal_decoder/. Each is a well-formed PNG whose compressed data inflates far
past what its header needs, kept small on disk (zeros compress about 1000:1).
The first byte of a seed picks the target's route: even for PNG bytes, odd for Base64."""
import base64
import pathlib
import struct
import zlib

MIB = 1 << 20
HERE = pathlib.Path(__file__).resolve().parent / "corpus" / "decal_decoder"


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def zeros_stream(mebibytes: int) -> bytes:
    packer = zlib.compressobj(9, zlib.DEFLATED, 15)
    block = bytes(MIB)
    return b"".join(packer.compress(block) for _ in range(mebibytes)) + packer.flush()


def png(width: int, height: int, interlaced: bool, idat: bytes, extra: bytes = b"") -> bytes:
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 1 if interlaced else 0)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra
    for at in range(0, len(idat), 64 * 1024):
        out += chunk(b"IDAT", idat[at:at + 64 * 1024])
    return out + chunk(b"IEND", b"")


def main() -> None:
    tiny_bomb = png(1, 1, True, zeros_stream(64))
    full_size_bomb = png(2048, 2048, False, zeros_stream(64))
    # A good 2 x 2 image with a zTXt comment that inflates to 64 MiB.
    good_rows = zlib.compress(bytes(2 * (1 + 2 * 4)))
    text_bomb = png(2, 2, False, good_rows, chunk(b"zTXt", b"Comment\0\0" + zeros_stream(64)))
    seeds = {
        "bomb-1x1-64MiB.png.seed": b"\0" + tiny_bomb,
        "bomb-2048x2048-64MiB.png.seed": b"\0" + full_size_bomb,
        "bomb-1x1-16MiB.base64.seed": b"1" + base64.b64encode(png(1, 1, True, zeros_stream(16))),
        "ztxt-bomb-2x2.png.seed": b"\0" + text_bomb,
    }
    for name, data in seeds.items():
        (HERE / name).write_bytes(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
