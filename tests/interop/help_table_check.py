#!/usr/bin/python3
"""Checks the built help table against the program's sources.

Every context number the code passes to a window (message boxes, pick lists, dialogs,
WaitKey, the text editor) must have a topic, so a new dialog without a topic fails here.
Titles are unique, texts are ASCII, non-empty and fit the help window on 80 columns.

usage: help_table_check.py HELP.dbf SOURCE_DIR
"""
import os
import re
import sys

import dbfread

MAX_LINE = 68  # the help window's text width on an 80-column screen

# Calls that take a context number, and which argument (0-based; -1 the last) it is.
CONTEXT_ARGUMENT = {
    "MessageBox": -1,
    "PickList": 1,
    "PickPath": -1,
    "WaitKey": 0,
    "DialogBox": 4,
    "EditTextFile": 1,
    "RunTextViewer": 1,
    "ShowHelp": 0,
}

# Contexts the help system names for windows built elsewhere (the questions, the menus,
# the editors), required whether or not their code is written yet.
NAMED_CONTEXTS = set(range(1, 11)) | {33, 34, 35, 36, 37, 40, 46, 50, 51, 52, 53, 54, 55,
                                      69, 70, 71, 100} | set(range(60, 67))


def sources(root):
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    yield os.path.join(folder, name), f.read()


def strip_comments_and_strings(text):
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", "''", text)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r"/\*.*?\*/", "", text, flags=re.S)


def call_arguments(text, start):
    """The top-level arguments of the call whose '(' is at start, or None."""
    depth, args, current = 0, [], ""
    for i in range(start, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
            if depth == 1:
                continue
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(current.strip())
                return args
        elif c == "," and depth == 1:
            args.append(current.strip())
            current = ""
            continue
        current += c
    return None


def gather_contexts(root):
    texts = [(path, strip_comments_and_strings(text)) for path, text in sources(root)]
    constants = {}
    for _, text in texts:
        for decl in re.finditer(r"constexpr\s+int\s+([^;]+);", text):
            for name, value in re.findall(r"(\w+)\s*=\s*(\d+)", decl.group(1)):
                constants.setdefault(name, set()).add(int(value))
    found = {}

    def note(value, where):
        if value > 0:
            found.setdefault(value, where)

    for path, text in texts:
        # Constants named as help topics or contexts count wherever they are used.
        for name, values in constants.items():
            if re.search(r"(Help|Context|HelpTopic|Dialog)$", name) and re.search(r"\b%s\b" % name, text):
                for v in values:
                    note(v, "%s: %s" % (os.path.relpath(path, root), name))
        for call in re.finditer(r"\b(%s)\s*\(" % "|".join(CONTEXT_ARGUMENT), text):
            args = call_arguments(text, call.end() - 1)
            if not args:
                continue
            index = CONTEXT_ARGUMENT[call.group(1)]
            if index >= len(args):
                continue
            arg = args[index]
            where = "%s: %s(...%s)" % (os.path.relpath(path, root), call.group(1), arg)
            if re.fullmatch(r"\d+", arg):
                note(int(arg), where)
            elif arg in constants:
                for v in constants[arg]:
                    note(v, where)
            else:
                # "kMenuHelp + menu": a base number and the menus counted from it.
                base = re.fullmatch(r"(\d+|\w+)\s*\+\s*\w+", arg)
                if base:
                    b = base.group(1)
                    values = {int(b)} if b.isdigit() else constants.get(b, set())
                    for v in values:
                        note(v, where)
    return found


def main():
    table_path, source_dir = sys.argv[1], sys.argv[2]
    failures = []
    topics = {}
    titles = set()
    table = dbfread.DBF(table_path, char_decode_errors="strict", encoding="ascii")
    names = [f.name for f in table.fields]
    if len(names) < 4 or table.fields[0].type != "N" or table.fields[1].type != "C" \
            or "ORDER" not in names or not any(f.type == "M" for f in table.fields):
        failures.append("fields: %s" % names)
    memo = next(f.name for f in table.fields if f.type == "M")
    for record in table:
        number, title, text = record[names[0]], record[names[1]], record[memo]
        if number in topics:
            failures.append("topic %s twice" % number)
        topics[number] = title
        if not title or title in titles:
            failures.append("title %r empty or used twice" % title)
        titles.add(title)
        if not text or not text.strip():
            failures.append("topic %s (%s) has no text" % (number, title))
            continue
        for n, line in enumerate(text.split("\r\n"), 1):
            if any(ord(c) < 0x20 or ord(c) > 0x7E for c in line):
                failures.append("topic %s line %d: not printable ASCII" % (number, n))
            if len(line) > MAX_LINE:
                failures.append("topic %s line %d: %d wide" % (number, n, len(line)))
    contexts = gather_contexts(source_dir)
    for number in NAMED_CONTEXTS:
        contexts.setdefault(number, "a context the help system names")
    for number, where in sorted(contexts.items()):
        if number not in topics:
            failures.append("context %d has no topic (%s)" % (number, where))
    for f in failures:
        print("FAIL:", f)
    print("%d topics, %d contexts in use" % (len(topics), len(contexts)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
