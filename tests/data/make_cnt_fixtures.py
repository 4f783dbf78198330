#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the configuration file fixtures from the controller's documented default tables.

standard.cnt is built byte by byte from the default tables, independently of the program's
own defaults code, so the command-line tool's `defaults` output can be checked against it.
sample.cnt is standard.cnt with a few fields and spare bits changed, for show and diff.
"""
import pathlib

HEADER = b"[GSMControllerConfiguration_v02.06]"


def checksum(block):
    x = 0
    for b in block:
        x ^= b
    return (0x100 - x) & 0xFF


def field8(text):
    raw = text.encode("cp1251")
    return (raw + b"\0" * 8)[:8]


def standard():
    main = bytearray()
    for _ in range(8):
        main += bytes([0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x80])
    for _ in range(7):
        main += bytes([0x00, 0xF0])
    main += bytes([0x87])                    # 94
    main += bytes([0x91, 0x73])              # 95-96 DTMF password 9173
    main += b"MAPLEFOX"                      # 97-104
    main += bytes([0x73, 0xFF, 0xFF, 0xFF])  # 105-108 PIN 73
    main += bytes([0xFF] * 9)                # 109-117 SMS centre empty
    main += bytes([0xCB, 0xFC, 0x94, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0xF9, 0x00])  # 118-127
    main += bytes([0xC0, 0x00] * 4)          # 128-135
    main += bytes([0x41, 0x80, 0x00, 0x00])  # 136-139
    main += bytes([0xFF] * 116)              # 140-255
    assert len(main) == 256

    phone = bytearray(256)
    for k in range(8):
        phone[16 * k:16 * k + 16] = bytes([0xA7] + [0xFF] * 8 + [0, 0, 0, 0, k * 32, 0, 0xFF])

    touch = bytearray(256)

    text = bytearray(256)
    for s in range(8):
        text[24 * s:24 * s + 24] = field8("SENSOR%d" % (s + 1)) + field8("ON") + field8("OFF")
    names = ["RELE1", "RELE2", "OUT1", "OUT2", "OUT3", "OUT4", "OUT5"]
    for k, name in enumerate(names):
        text[192 + 8 * k:200 + 8 * k] = field8(name)
    return main, phone, touch, text


def file_bytes(images):
    out = bytearray(HEADER)
    for image in images:
        out += image + bytes([checksum(image)])
    assert len(out) == 1063
    return bytes(out)


def sample():
    main, phone, touch, text = (bytearray(i) for i in standard())
    main[94] |= 0x20                              # radio silence on
    main[105:109] = bytes([0x12, 0x34, 0xFF, 0xFF])  # PIN 1234
    main[10 + 1] |= 0x80                          # input 2 enabled
    main[128], main[129] = 0xC5, 0x27             # test point 1: 07:05 every day
    main[82], main[83] = 5, 0xF1                  # relay 2: pulse 5 s, enabled
    main[123] &= 0x3F                             # spare bits of byte 123 cleared
    main[140] = 0x12                              # a byte no page uses
    phone[16:25] = bytes([0xA7, 0x91, 0x61, 0x23, 0x45, 0x67, 0xFF, 0xFF, 0xFF])  # +79161234567
    phone[16 + 14] = 61                           # connection 2: duration set by DTMF
    text[24:30] = "ДВЕРЬ".encode("cp1251") + b"\0"  # input 2 name; the "2" of SENSOR2 stays behind
    touch[0:8] = bytes([0, 0, 0, 0, 0, 0, 0, 1])  # key 1
    touch[8:13] = "Иван".encode("cp1251") + b"\0"
    return main, phone, touch, text


here = pathlib.Path(__file__).resolve().parent
(here / "standard.cnt").write_bytes(file_bytes(standard()))
(here / "sample.cnt").write_bytes(file_bytes(sample()))
