#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpora of the fuzz targets (corpus/<target>/). Run from anywhere; the seeds
are committed, so this only needs running when a target's input layout changes."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
HEADER = b"[GSMControllerConfiguration_v02.06]"


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def checksum(block):
    x = 0
    for b in block:
        x ^= b
    return (256 - x) % 256


def cnt(blocks):
    return HEADER + b"".join(bytes(b) + bytes([checksum(b)]) for b in blocks)


with open(os.path.join(DATA, "sample.cnt"), "rb") as f:
    sample = f.read()
# main, phone, touch, text as the file holds them
sample_blocks = [sample[35 + 257 * i: 35 + 257 * i + 256] for i in range(4)]

# configuration file reader
write("config_file", "sample", sample)
write("config_file", "fresh", cnt([b"\xff" * 256, b"\0" * 256, b"\0" * 256, b"\0" * 256]))
write("config_file", "trailing", sample + b"tail")
write("config_file", "short", sample[:600])
bad = bytearray(sample)
bad[35 + 257 * 2 + 5] ^= 1
write("config_file", "bad_checksum", bytes(bad))
write("config_file", "bad_header", b"[GSMControllerConfiguration_v02.07]" + sample[35:])

# settings file reader
marker = struct.pack("<I", 0x20B84285)
write("program_settings", "com3", b"[DODIrevCfg]\x03" + marker)
write("program_settings", "number9", b"[DODIrevCfg]\x09" + marker)
write("program_settings", "named", b"[DODIrevCfg]\x02" + marker + b"/dev/ttyUSB0")
write("program_settings", "nul_in_name", b"[DODIrevCfg]\x02" + marker + b"tty\0S0")
write("program_settings", "bad_marker", b"[DODIrevCfg]\x01" + b"\x85\x42\xb8\x21")

# jobs: job code, configuration difference (odd: one byte differs), its position, then one
# fault byte per request (0 none, 4 silence, 5 cut, 6 changed character, 7 wrong echo/status)
for job, name in enumerate(["read", "program", "compare", "imei"]):
    write("transfer_jobs", name + "_clean", bytes([job, 0, 0]))
    write("transfer_jobs", name + "_differs", bytes([job, 5, 138 + job]))
    write("transfer_jobs", name + "_silent_once", bytes([job, 0, 0, 0, 4, 0, 4, 4, 0]))
    write("transfer_jobs", name + "_cut", bytes([job, 0, 0, 0, 5, 7, 0, 5, 0, 5, 3]))
    write("transfer_jobs", name + "_garbled", bytes([job, 0, 0, 0, 0, 6, 2, 0x61, 0, 7, 3, 1]))
write("transfer_jobs", "program_bad_status", bytes([1, 0, 0, 0, 0, 7, 5, 5]))
write("transfer_jobs", "program_ext_status", bytes([1, 0, 0] + [0] * 84 + [7, 5, 5]))

# text codecs: codec, record, typed length, typed text, then image bytes
texts = [b"12345678", b"+79161234567", b"MAPLEFOX", "Вход 1".encode(), b"0123456789ABCDEF",
         b"12:34", b"  9 1 ", b"\xc3\x28\xff", b""]
for codec in range(9):
    typed = texts[codec % len(texts)]
    write("text_codecs", "codec%d" % codec, bytes([codec, codec % 8, len(typed)]) + typed)
    write("text_codecs", "codec%d_image" % codec,
          bytes([codec, 3, 2]) + b"1 " + sample_blocks[[0, 0, 0, 0, 1, 2, 2, 3, 0][codec]])

# page pass: page type, then the sample's main, phone, touch and text images
for page in range(31):
    write("page_pass", "page%02d" % page, bytes([page]) + b"".join(sample_blocks))
write("page_pass", "fresh_main", bytes([1]) + b"\xff" * 256)

# per-unit table: CSV text as spreadsheets and people write it, good and refused
write("unit_table", "semicolons_bom",
      "\ufeffimei;connection.1.number;general.pin;key.1.code;key.1.name;input.2.name\r\n"
      "356938035643809;+79161234567;1234;0123456789ABCDEF;Иван;Дверь\r\n"
      "356938035643817;+79161234568;5678;;Пётр;\"Окно; 2\"\r\n".encode())
write("unit_table", "commas",
      "general.confirm_sms,power.battery_discharge_level,relay.1.switching,"
      "connection.2.dial.gps\n[x],30 %,\"импульс, 5 Сек.\",[~]\n0,80,уровень,[ ]\n".encode())
write("unit_table", "duplicate_imei", b"imei,general.pin\n356938035643809,1\n356938035643809,2\n")
write("unit_table", "quotes_unclosed", "key.1.name\n\"Ив\n\"\"ан\"\n\"open\n".encode())
write("unit_table", "unknown_key", b"general.pn;x\n1;2\n")
write("unit_table", "cp1251_text", b"key.1.name\n\xc8\xe2\xe0\xed\n")
