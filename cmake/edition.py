#!/usr/bin/env python3
"""Turns an edition folder (edition.txt, one .rows file per table) into what
the build compiles and the scripts read: Edition.h, ScheduleRows.cpp,
edition.cmake and edition.env. Everything a year changes is derived here once.

A definition or row that does not fit fails with the file and the line, so a
wrong amount stops the build instead of reaching an invoice.

    edition.py <edition folder> <output folder>
"""
import datetime
import pathlib
import re
import sys

# The form of each table the schedule fills: its own columns, code first, and
# what each may hold. SCHEDULE_DATE, IS_ACTIVE and TAG are the script's own.
ITEM_FLAGS = ["BINAURAL_ITEM", "FITTING_ITEM", "MANUAL_ITEM", "MAINTENANCE_ITEM", "NON_FOLLOW_UP_ITEM",
              "REHAB_ITEM", "REPLACEMENT_ITEM", "REPROGRAM_ITEM", "RELOCATION_ITEM", "RESET_MAINTENANCE_ITEM",
              "RETURN_ITEM", "SPARE_ITEM", "TEST_ITEM"]
TABLES = [
    ("ITEMS", [("ITEM", "Code"), ("DESCRIPTION", "Text"), ("ITEM_AMOUNT", "Amount"),
               ("ITEM_TAXABLE_AMOUNT", "Amount"), ("ITEM_TAX", "Amount"), ("ITEM_TOTAL", "Amount"),
               ("TAX_RATE", "Rate")] + [(flag, "Flag") for flag in ITEM_FLAGS]),
    ("TIERS", [("TIER", "Code"), ("DESCRIPTION", "Text"), ("TIER_AMOUNT", "Amount"), ("TIER_TAX", "Amount")]),
    ("HSP_FEES", [("FEE", "Code"), ("DESCRIPTION", "Text"), ("FEE_AMOUNT", "Amount"),
                  ("FEE_TAXABLE_AMOUNT", "Amount"), ("FEE_TAX", "Amount"), ("FEE_TOTAL", "Amount")]),
]
# The practice database's widths: VARCHAR(15) codes, VARCHAR(96) descriptions,
# NUMERIC(15, 2) amounts and NUMERIC(15, 5) rates.
TEXT_LENGTH = {"Code": 15, "Text": 96}
DECIMALS = {"Amount": 2, "Rate": 5}
PRECISION = 15

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]
KEYS = ["year", "schedule date", "program", "version", "script copy", "error log",
        "company", "copyright", "disclaimer", "note", "signature"]


class Unfit(Exception):
    pass


def printable(text):
    return all(32 <= ord(c) <= 126 for c in text)


def read_definition(path):
    values = {}
    for number, line in enumerate(path.read_text(encoding="ascii", errors="replace").splitlines(), 1):
        where = f"{path}:{number}: "
        if not line.strip() or line.startswith("#"):
            continue
        key, equals, value = line.partition(" = ")
        if not equals or key not in KEYS:
            raise Unfit(where + f"expected one of \"{', '.join(KEYS)}\", then \" = \" and the value")
        if key in values:
            raise Unfit(where + f"\"{key}\" is given twice")
        if not value or not printable(value):
            raise Unfit(where + f"\"{key}\" needs a value of printable ASCII characters")
        values[key] = (value, where)
    missing = [key for key in KEYS if key not in values]
    if missing:
        raise Unfit(f"{path}: missing {', '.join(missing)}")
    checks = {
        "year": (r"[0-9]{4}", "four digits"),
        "schedule date": (r"[0-9]{4}-[0-9]{2}-[0-9]{2}", "a date written YYYY-MM-DD"),
        "program": (r"[A-Za-z][A-Za-z0-9]*", "letters and digits"),
        "version": (r"[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+", "four numbers with dots between"),
        "script copy": (r"[^<>:\"/\\|?*]+", "a file name without a folder"),
        "error log": (r"[^<>:\"/\\|?*]+", "a file name without a folder"),
        # Texts of the exe's version resource, written between quotes there.
        "company": (r"[^\"\\]+", "a text without quotes or backslashes"),
        "copyright": (r"[^\"\\]+", "a text without quotes or backslashes"),
    }
    for key, (form, described) in checks.items():
        value, where = values[key]
        if not re.fullmatch(form, value):
            raise Unfit(where + f"\"{key}\" must be {described}")
    date, where = values["schedule date"]
    try:
        day = datetime.date.fromisoformat(date)
    except ValueError:
        raise Unfit(where + f"{date} is not a day of the calendar") from None
    if str(day.year) != values["year"][0]:
        raise Unfit(where + f"the schedule date is not in the year {values['year'][0]}")
    program, where = values["program"]
    # The program names its tables in the practice database after itself:
    # PROGRAM_KEPT_HSP_FEES within the 31 characters of Firebird 2.5 and 3.
    if len(program) > 17:
        raise Unfit(where + "\"program\" must be at most 17 characters: the tables it keeps rows in are named after it")
    for key in ("disclaimer", "note", "signature"):
        value, where = values[key]
        if "*/" in value:
            raise Unfit(where + "\"*/\" would end the script's comment early")
    return {key: value for key, (value, _) in values.items()}


def split_values(line):
    """The SQL literals of a row, split at the commas between them."""
    values, i = [], 0
    while True:
        while i < len(line) and line[i] == " ":
            i += 1
        start = i
        if line.startswith("'", i):
            i += 1
            while True:
                i = line.find("'", i)
                if i < 0:
                    raise Unfit("a quoted text is not closed")
                if line.startswith("''", i):
                    i += 2
                    continue
                i += 1
                break
            value = line[start:i]
            rest = line[i:].lstrip(" ")
            if rest and not rest.startswith(","):
                raise Unfit(f"the text {value} ends before its comma: double an apostrophe inside a text ('')")
        else:
            comma = line.find(",", i)
            i = len(line) if comma < 0 else comma
            value = line[start:i].strip()
        values.append(value)
        i = line.find(",", i)
        if i < 0:
            return values
        i += 1


def check_value(column, kind, value):
    if kind in TEXT_LENGTH:
        if not re.fullmatch(r"'([^']|'')*'", value):
            raise Unfit(f"{column} must be a text in apostrophes, not {value}")
        text = value[1:-1].replace("''", "'")
        if not printable(text) or not text.strip() or len(text) > TEXT_LENGTH[kind]:
            raise Unfit(f"{column} must be 1 to {TEXT_LENGTH[kind]} printable ASCII characters, not {value}")
    elif kind in DECIMALS:
        if kind == "Rate" and value == "Null":
            return
        number = re.fullmatch(r"(0|[1-9][0-9]*)(\.[0-9]*[1-9])?", value)
        if not number:
            raise Unfit(f"{column} must be a decimal number like 12.5 (no trailing zeros), not {value}")
        decimals = len(number.group(2) or ".") - 1
        if decimals > DECIMALS[kind]:
            raise Unfit(f"{column} {value} has {decimals} decimals; it takes at most {DECIMALS[kind]}")
        if len(number.group(1)) > PRECISION - DECIMALS[kind]:
            raise Unfit(f"{column} {value} is too large for the table")
    elif value not in ("'T'", "'F'"):
        raise Unfit(f"{column} must be 'T' or 'F', not {value}")


def read_rows(path, columns):
    rows, codes, header = [], {}, None
    for number, line in enumerate(path.read_text(encoding="ascii", errors="replace").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        try:
            if header is None:
                header = [name.strip() for name in line.split(",")]
                if header != [name for name, _ in columns]:
                    raise Unfit("the first line names the columns: " + ", ".join(name for name, _ in columns))
                continue
            values = split_values(line)
            if len(values) != len(columns):
                raise Unfit(f"{len(values)} values where {path.stem} has {len(columns)} columns")
            for (column, kind), value in zip(columns, values):
                check_value(column, kind, value)
            if values[0] in codes:
                raise Unfit(f"the code {values[0]} is on line {codes[values[0]]} already")
            codes[values[0]] = number
            rows.append((number, values))
        except Unfit as unfit:
            raise Unfit(f"{path}:{number}: {unfit}") from None
    if not rows:
        raise Unfit(f"{path}: no rows")
    return rows


def derived(edition):
    """Every name and text of the edition, from the definition's values."""
    year, program = edition["year"], edition["program"]
    day = datetime.date.fromisoformat(edition["schedule date"])
    return {
        "year": year,
        "scheduleDate": edition["schedule date"],
        "scheduleDay": f"{day.day} {MONTHS[day.month - 1]} {day.year}",
        "program": program,
        "version": edition["version"],
        "scriptCopy": edition["script copy"],
        "errorLog": edition["error log"],
        "company": edition["company"],
        "copyright": edition["copyright"],
        "windowTitle": f"{year} Tallowmark",
        "installNote": f"This update will install the {year} HSP Fee schedule.",
        "applyLabel": f"Click the Install Update button to apply the {year} Tallowmark to your Database",
        "installMark": program.upper() + "_INSTALL",
        "iconName": program.lower(),
        "iconDigits": year[-2:],
        "disclaimer": edition["disclaimer"],
        "note": edition["note"],
        "signature": edition["signature"],
    }


def cpp(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def edition_header(names, source):
    lines = [f"// Generated from {source} by cmake/edition.py: edit that file, not this one.",
             "#pragma once", "", "#include <QString>", "", "namespace Edition {"]
    lines += [f"inline const QString {key} = QStringLiteral({cpp(value)});" for key, value in names.items()]
    return "\n".join(lines + ["} // namespace Edition", ""])


def rows_source(tables, source):
    lines = [f"// Generated from the rows in {source} by cmake/edition.py: edit those, not this file.",
             '#include "update/schedule/FeeScheduleData.h"', "", "namespace FeeSchedule {", "namespace {"]
    for (table, columns), (path, rows) in zip(TABLES, tables):
        lines.append(f"constexpr ColumnForm {table.lower()}Columns[] = {{")
        lines += [f"    {{{cpp(name)}, ValueKind::{kind}}}," for name, kind in columns]
        lines += ["};", f"constexpr std::string_view {table.lower()}Values[] = {{"]
        for number, values in rows:
            lines.append(f"    // {path.name}:{number}")
            lines.append("    " + " ".join(cpp(value) + "," for value in values))
        lines.append("};")
    lines += ["} // namespace", "", "const std::array<ScheduleRows, 3> scheduleRows = {{"]
    lines += [f"    {{{cpp(table)}, {table.lower()}Columns, {table.lower()}Values}}," for table, _ in TABLES]
    return "\n".join(lines + ["}};", "} // namespace FeeSchedule", ""])


def cmake_values(names, files):
    lines = ["# Generated by cmake/edition.py."]
    lines += [f"set(EDITION_{key} [==[{value}]==])" for key, value in names.items()]
    lines.append("set(EDITION_FILES " + " ".join(f"[==[{path}]==]" for path in files) + ")")
    return "\n".join(lines + [""])


def shell_values(names, tables):
    lines = ["# Generated by cmake/edition.py: the edition's names, and its rows per table, for the scripts."]
    lines += [f"EDITION_{key}='" + value.replace("'", "'\\''") + "'" for key, value in names.items()]
    lines += [f"EDITION_rows_{table}={len(rows)}" for (table, _), (_, rows) in zip(TABLES, tables)]
    return "\n".join(lines + [""])


def write_if_changed(path, text):
    if not path.exists() or path.read_text(encoding="ascii") != text:
        path.write_text(text, encoding="ascii", newline="\n")


def main(folder, output):
    folder, output = pathlib.Path(folder).resolve(), pathlib.Path(output)
    definition = folder / "edition.txt"
    names = derived(read_definition(definition))
    tables = [(folder / f"{table}.rows", read_rows(folder / f"{table}.rows", columns)) for table, columns in TABLES]
    output.mkdir(parents=True, exist_ok=True)
    write_if_changed(output / "Edition.h", edition_header(names, definition))
    write_if_changed(output / "ScheduleRows.cpp", rows_source(tables, folder))
    write_if_changed(output / "edition.cmake", cmake_values(names, [definition] + [path for path, _ in tables]))
    write_if_changed(output / "edition.env", shell_values(names, tables))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    try:
        main(*sys.argv[1:])
    except (Unfit, OSError) as failure:
        sys.exit(str(failure))
