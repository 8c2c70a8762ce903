#!/usr/bin/python3
"""Every export format loaded by its consumer (run by export_consumers.sh).

  export_consumers.py ZELT WORKDIR

Two tables with awkward values (, " ' & < > --, a CR LF memo, Cyrillic text in cp866 and
cp1251, a blank date and a blank number, a field named ORDER, a deleted record) are written
by python3-dbf, exported by `zelt --export=...`, and loaded by sqlite3 (SQL), xmllint and
ElementTree (XML), the csv module (CSV), html.parser (HTML), python3-dbfread and ogrinfo
(table file), and a small reader of Clipper/FoxPro string expressions (program source).
The values each consumer reads must equal what python3-dbfread reads from the source.
"""
import csv
import datetime
import html.parser
import io
import os
import re
import sqlite3
import subprocess
import sys
import xml.etree.ElementTree as ET

import dbf
import dbfread

ZELT, WORK = sys.argv[1], sys.argv[2]
FAILURES = []

ROWS = [
    {'name': 'a,b "q" \'x\'', 'order': 1, 'day': dbf.Date(2020, 1, 31),
     'notes': 'line1\r\nline2 & <tag> -- end', 'flag': True, 'price': 12.5},
    {'name': '<&> -- x', 'order': 2, 'notes': '', 'flag': False},
    {'name': 'Привет, мир', 'order': 3, 'day': dbf.Date(1999, 12, 1), 'notes': 'Тест "кавычки" ]\'',
     'flag': True, 'price': -3.25},
    {'name': 'deleted one', 'order': 4, 'flag': False},
]
LAYOUT = 'name C(24); order N(5,0); day D; notes M; flag L; price N(8,2)'
TABLES = {'awk866': ('fp', 'cp866'), 'awk1251': ('db3', 'cp1251')}


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print('FAIL', what)


def make(name, kind, codepage):
    path = os.path.join(WORK, name + '.dbf')
    table = dbf.Table(path, LAYOUT, dbf_type=kind, codepage=codepage)
    table.open(dbf.READ_WRITE)
    for row in ROWS:
        table.append(row)
    dbf.delete(table[len(ROWS) - 1])
    table.close()
    return path


def normal(value):
    """A value as the exports write it: text, ISO dates, numbers as floats, None for none."""
    if value is None or value == '':
        return None
    if isinstance(value, bool):
        return 'T' if value else 'F'
    if isinstance(value, (int, float)):
        return float(value)
    if isinstance(value, datetime.date):
        return value.isoformat()
    return value


def expected_rows(path, **options):
    return [{k: normal(v) for k, v in r.items()} for r in dbfread.DBF(path, **options)]


def as_number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return text


def same_rows(got, want, what):
    check(len(got) == len(want), '%s: %d rows, expected %d' % (what, len(got), len(want)))
    for n, (g, w) in enumerate(zip(got, want)):
        for key, value in w.items():
            have = g.get(key)
            if isinstance(value, float):
                have = as_number(have)
            check(have == value, '%s row %d %s: got %r, expected %r' % (what, n + 1, key, have, value))


def zelt(*args, output=None):
    command = [ZELT] + list(args)
    if output:
        command.insert(1, '--output=' + output)
    result = subprocess.run(command, capture_output=True)
    check(result.returncode == 0, '%s: exit %d, %s' % (' '.join(args), result.returncode, result.stderr))
    return result.stdout


def from_text(values, names):
    return [{n: (None if v == '' else v) for n, v in zip(names, row)} for row in values]


def check_csv(path, want, names):
    data = zelt('--export=csv', path).decode('utf-8')
    rows = list(csv.reader(io.StringIO(data, newline='')))
    check(rows[0] == names, 'csv header %r' % rows[0])
    same_rows(from_text(rows[1:], names), want, 'csv ' + path)


def check_sql(path, want, names, base):
    script = os.path.join(WORK, base + '.sql')
    zelt('--export=sql', '--structure', path, output=script)
    database = os.path.join(WORK, base + '.db')
    with open(script, 'rb') as f:
        loaded = subprocess.run(['sqlite3', database], stdin=f, capture_output=True)
    check(loaded.returncode == 0 and not loaded.stderr, 'sqlite3 loads %s: %s' % (script, loaded.stderr))
    count = subprocess.run(['sqlite3', database, 'SELECT count(*) FROM "%s"' % base], capture_output=True)
    check(count.stdout.strip() == str(len(want)).encode(), 'sqlite3 count %r' % count.stdout)
    # The sqlite3 shell drops the CR of every line it reads, also inside a string literal;
    # the library itself, given the script's bytes, keeps the values whole.
    connection = sqlite3.connect(':memory:')
    with open(script, 'rb') as f:
        connection.executescript(f.read().decode('utf-8'))
    cursor = connection.execute('SELECT * FROM "%s"' % base)
    columns = [d[0] for d in cursor.description]
    check(columns == names, 'sql columns %r' % columns)
    rows = []
    for row in cursor.fetchall():
        r = dict(zip(columns, row))
        r['FLAG'] = {1: 'T', 0: 'F'}.get(r['FLAG'])
        rows.append({k: (None if v == '' else v) for k, v in r.items()})
    same_rows(rows, want, 'sql ' + path)


def check_xml(path, want, names, encoding):
    out = os.path.join(WORK, 'out-%s.xml' % encoding)
    zelt('--export=xml', '--structure', '--encoding=' + encoding, path, output=out)
    lint = subprocess.run(['xmllint', '--noout', out], capture_output=True)
    check(lint.returncode == 0, 'xmllint %s: %s' % (out, lint.stderr))
    count = subprocess.run(['xmllint', '--xpath', 'count(/Root/Information/Record)', out], capture_output=True)
    check(count.stdout.strip() == str(len(want)).encode(), 'xpath count %r' % count.stdout)
    fields = subprocess.run(['xmllint', '--xpath', 'count(/Root/Structure/Field)', out], capture_output=True)
    check(fields.stdout.strip() == str(len(names)).encode(), 'xpath fields %r' % fields.stdout)
    root = ET.parse(out).getroot()
    rows = [{e.tag: e.text for e in record} for record in root.iter('Record')]
    same_rows(rows, want, 'xml %s %s' % (encoding, path))


class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell = [], None

    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.rows.append([])
        elif tag == 'td':
            self.cell = ''

    def handle_endtag(self, tag):
        if tag == 'td':
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def squeeze(text):
    """Without blanks: the HTML text spaces its words and escapes differently."""
    return None if text is None else ''.join(text.replace('\xa0', ' ').split()) or None


def check_html(path, want, names):
    parser = Cells()
    parser.feed(zelt('--export=html', '--header', path).decode('utf-8'))
    check(parser.rows[0] == names, 'html titles %r' % parser.rows[0])
    rows = [{n: squeeze(v) for n, v in zip(names, r)} for r in parser.rows[1:]]
    squeezed = [{k: squeeze(v) if isinstance(v, str) else v for k, v in r.items()} for r in want]
    same_rows(rows, squeezed, 'html ' + path)


def check_dbf(path, want, base):
    for encoding, read_as in (('asis', None), ('utf-8', 'utf-8')):
        out = os.path.join(WORK, '%s-%s.dbf' % (base, encoding))
        zelt('--export=dbf', '--encoding=' + encoding, path, output=out)
        options = {'encoding': read_as} if read_as else {}
        same_rows(expected_rows(out, **options), want, 'dbf %s %s' % (encoding, path))
        info = subprocess.run(['ogrinfo', '-ro', '-al', '-so', out], capture_output=True)
        check(b'Feature Count: %d' % len(want) in info.stdout, 'ogrinfo %s: %s' % (out, info.stdout + info.stderr))


# Clipper and FoxPro string expressions: 'x', "x", [x] and CHR(n) joined by +.
PIECE = re.compile(r"'([^']*)'|\"([^\"]*)\"|\[([^\]]*)\]|CHR\((\d+)\)|(\+)")


def program_string(text):
    out, pos = '', 0
    while pos < len(text):
        m = PIECE.match(text, pos)
        if not m:
            return None
        if m.group(4):
            out += chr(int(m.group(4)))
        elif not m.group(5):
            out += next(g for g in m.groups()[:3] if g is not None)
        pos = m.end()
    return out


def check_program(path, want, fmt):
    text = zelt('--export=' + fmt, path).decode('utf-8')
    records, current = [], None
    for line in text.split('\r\n'):
        if line == 'APPEND BLANK':
            current = {}
            records.append(current)
        elif line.startswith('REPLACE ') and current is not None:
            name, _, value = line[8:].partition(' WITH ')
            current[name] = value
    check(len(records) == len(want), '%s records %d' % (fmt, len(records)))
    for n, (got, w) in enumerate(zip(records, want)):
        for key in ('NAME', 'NOTES'):
            value = program_string(got.get(key, ''))
            check(value == (w[key] or ''), '%s row %d %s: %r from %r' % (fmt, n + 1, key, value, got.get(key)))


for base, (kind, codepage) in TABLES.items():
    source = make(base, kind, codepage)
    want = expected_rows(source)
    names = [f.name for f in dbfread.DBF(source).fields]
    check(len(want) == 3, 'source rows')
    check_csv(source, want, names)
    check_sql(source, want, names, base)
    for encoding in ('utf-8', 'asis', 'ansi', 'oem'):
        check_xml(source, want, names, encoding)
    check_html(source, want, names)
    check_dbf(source, want, base)
    for fmt in ('clipper', 'foxpro'):
        check_program(source, want, fmt)

sys.exit(1 if FAILURES else 0)
