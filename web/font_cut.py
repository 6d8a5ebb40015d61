#!/usr/bin/python3
"""The web's copy of the UI fonts, cut to the characters the game can show.

The characters are printable ASCII (numbers and names made up while playing), every string
value in the data files (assets/*.json) and every string literal in the game's C++ sources.

  font_cut.py characters ROOT OUT        write the characters, UTF-8, to OUT
  font_cut.py cut ROOT FONT OUT          cut FONT to them into OUT, then check OUT
  font_cut.py check ROOT FONT...         fail, naming each character and where it is used,
                                         when a font lacks one

Runs with Debian's python3 (python3-fonttools).
"""

import json
import pathlib
import re
import sys

# The folders whose text can reach the screen; tests, tools and benchmarks cannot.
SOURCE_FOLDERS = ("engine", "core", "data", "services", "input", "presentation", "ads", "levels",
                  "game", "ui", "content", "app")
ALWAYS = {chr(c): "printable ASCII" for c in range(0x20, 0x7F)}

SIMPLE_ESCAPES = {"n": 0x0A, "t": 0x09, "r": 0x0D, "0": 0x00, "a": 0x07, "b": 0x08, "f": 0x0C,
                  "v": 0x0B, "\\": 0x5C, "'": 0x27, '"': 0x22, "?": 0x3F}


class SourceError(Exception):
    pass


def literal_text(body, where):
    """The text of a C++ string literal's body, its escapes decoded (as UTF-8 bytes)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1] if i + 1 < len(body) else ""
        if e in ("u", "U"):
            digits = 4 if e == "u" else 8
            code = body[i + 2:i + 2 + digits]
            if not re.fullmatch(r"[0-9a-fA-F]{%d}" % digits, code):
                raise SourceError(f"{where}: malformed \\{e} escape")
            out += chr(int(code, 16)).encode("utf-8")
            i += 2 + digits
        elif e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            if not m:
                raise SourceError(f"{where}: malformed \\x escape")
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        elif e in SIMPLE_ESCAPES:
            out.append(SIMPLE_ESCAPES[e])
            i += 2
        else:
            raise SourceError(f"{where}: unknown escape \\{e}")
    try:
        return out.decode("utf-8")
    except UnicodeDecodeError as error:
        raise SourceError(f"{where}: a string that is not UTF-8 ({error})") from None


def cpp_literals(text, path):
    """(line, text) of every string literal in a C++ source, comments and characters skipped."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise SourceError(f"{path}:{line}: a comment that never ends")
            line += text.count("\n", i, end)
            i = end + 2
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and not (i and (text[i - 1].isalnum() or text[i - 1] == "_") and text[i - 1] not in "8uUL"):
            m = re.match(r'R"([^()\\ ]{0,16})\(', text[i:])
            if not m:
                raise SourceError(f"{path}:{line}: a malformed raw string")
            close = ")" + m.group(1) + '"'
            start = i + len(m.group(0))
            end = text.find(close, start)
            if end < 0:
                raise SourceError(f"{path}:{line}: a raw string that never ends")
            yield line, text[start:end]
            line += text.count("\n", i, end)
            i = end + len(close)
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                if text[j] == "\n":
                    raise SourceError(f"{path}:{line}: a string that never ends")
                j += 2 if text[j] == "\\" else 1
            yield line, literal_text(text[i + 1:j], f"{path}:{line}")
            i = j + 1
        elif c == "'" and not (i and text[i - 1].isdigit()):
            # A character literal; a quote after a digit separates digits.
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        else:
            i += 1


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from json_strings(item)


def characters(root):
    """Every character the game can show, with the first place it is used."""
    found = dict(ALWAYS)

    def add(text, where):
        for ch in text:
            if ch.isprintable() and ch not in found:
                found[ch] = where

    for path in sorted((root / "assets").glob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, UnicodeDecodeError, json.JSONDecodeError) as error:
            raise SourceError(f"{path}: cannot be read as JSON ({error})") from None
        for text in json_strings(data):
            add(text, str(path.relative_to(root)))
    for folder in SOURCE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            relative = path.relative_to(root)
            try:
                text = path.read_text(encoding="utf-8")
            except (OSError, UnicodeDecodeError) as error:
                raise SourceError(f"{relative}: cannot be read ({error})") from None
            for line, literal in cpp_literals(text, relative):
                add(literal, f"{relative}:{line}")
    return found


def font_characters(font_path):
    from fontTools.ttLib import TTFont
    font = TTFont(font_path)
    return {chr(code) for code in font.getBestCmap()}


def check(root, fonts):
    wanted = characters(root)
    ok = True
    for font_path in fonts:
        have = font_characters(font_path)
        for ch, where in sorted(wanted.items()):
            if ch not in have:
                print(f"font_cut: {font_path} has no '{ch}' (U+{ord(ch):04X}), used in {where}",
                      file=sys.stderr)
                ok = False
    return ok


def main(argv):
    try:
        if len(argv) == 3 and argv[0] == "characters":
            text = "".join(sorted(characters(pathlib.Path(argv[1]))))
            pathlib.Path(argv[2]).write_text(text, encoding="utf-8")
            return 0
        if len(argv) == 4 and argv[0] == "cut":
            from fontTools import subset
            root, font, out = pathlib.Path(argv[1]), argv[2], pathlib.Path(argv[3])
            text = "".join(sorted(characters(root)))
            options = subset.Options()
            # The text drawer reads outlines, advances and kerning; hints it never uses.
            options.hinting = False
            options.legacy_kern = True
            loaded = subset.load_font(font, options)
            subsetter = subset.Subsetter(options)
            subsetter.populate(text=text)
            subsetter.subset(loaded)
            out.parent.mkdir(parents=True, exist_ok=True)
            partial = out.with_name(out.name + ".part")
            subset.save_font(loaded, str(partial), options)
            if not check(root, [partial]):
                partial.unlink()
                return 1
            partial.replace(out)
            return 0
        if len(argv) >= 3 and argv[0] == "check":
            return 0 if check(pathlib.Path(argv[1]), argv[2:]) else 1
    except SourceError as error:
        print(f"font_cut: {error}", file=sys.stderr)
        return 1
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
