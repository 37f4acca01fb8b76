"""Desktop entry files, and files of the same form such as Trash entries, read as the
freedesktop.org formats define them."""

import configparser


def parse_exec(line):
    """The arguments of a desktop entry's Exec value: double-quoted arguments with the four
    escapes, field codes dropped, '%%' kept as '%'."""
    args, current, quoted, started, i = [], "", False, False, 0
    while i < len(line):
        c = line[i]
        if quoted:
            if c == "\\" and i + 1 < len(line) and line[i + 1] in '"`$\\':
                current += line[i + 1]
                i += 1
            elif c == '"':
                quoted = False
            else:
                current += c
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started or current:
                args.append(current)
            current, started = "", False
        elif c == "%" and i + 1 < len(line):
            if line[i + 1] == "%":
                current += "%"
            i += 1  # a field code stands for nothing here
        else:
            current += c
        i += 1
    if quoted:
        raise ValueError(f"unterminated quote in Exec={line!r}")
    if started or current:
        args.append(current)
    return args


def read_desktop_entry(path, group="Desktop Entry"):
    """One group of a desktop entry file (or a file of the same form, such as a Trash entry),
    with the general string escapes (\\s \\n \\t \\r \\\\) undone."""
    parser = configparser.RawConfigParser(interpolation=None, delimiters=("=",))
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}

    def unescape(value):
        out, i = "", 0
        while i < len(value):
            if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in escapes:
                out += escapes[value[i + 1]]
                i += 2
            else:
                out += value[i]
                i += 1
        return out

    return {k: unescape(v) for k, v in parser[group].items()}
