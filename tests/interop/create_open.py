#!/usr/bin/python3
"""Peer side of the create/open interoperability test (python3-dbf and python3-dbfread).

  create_open.py make DIR       tables written by python3-dbf (dBase III, FoxPro, Visual FoxPro)
  create_open.py describe PATH  version, record count and fields as dbfread reads the header
  create_open.py accept PATH    python3-dbf and dbfread open the table and its memo file, a
                                record with memo text is added (python3-dbf) and read back
"""
import os
import shutil
import sys

import dbf
import dbfread

TABLES = {
    'db3': 'name C(20); qty N(8,2); born D; ok L; notes M',
    'fp': 'name C(20); qty N(8,2); rate F(10,3); born D; ok L; notes M; pic G',
    'vfp': 'name C(20); qty N(8,2); rate F(10,3); born D; ok L; notes M; pic G; cnt I; price Y; '
           'stamp T; dbl B',
}
MEMO_TEXT = 'memo text written by python3-dbf\r\nsecond line'


def make(directory):
    for kind, layout in TABLES.items():
        table = dbf.Table(os.path.join(directory, kind + '.dbf'), layout, dbf_type=kind)
        table.open(dbf.READ_WRITE)
        for i in range(3):
            table.append({'name': 'row %d' % i, 'qty': i + 0.5, 'born': dbf.Date(2000 + i, 1, 2),
                          'ok': i % 2 == 0, 'notes': MEMO_TEXT if i != 1 else ''})
        table.close()


def describe(path):
    table = dbfread.DBF(path, load=False, ignore_missing_memofile=False)
    print('version 0x%02x' % table.header.dbversion)
    print('records %d' % table.header.numrecords)
    for f in table.fields:
        print('field %s %s %d %d' % (f.name, f.type, f.length, f.decimal_count if f.type != 'C' else 0))


def accept(path):
    names = [f.name.upper() for f in dbfread.DBF(path, load=False, ignore_missing_memofile=False).fields]
    memo_fields = [f.name for f in dbfread.DBF(path, load=False).fields if f.type == 'M']
    with open(path, 'rb') as f:
        version = f.read(1)[0]
    if version in (0x04, 0x8B):
        # python3-dbf does not read dBase IV tables; dbfread alone speaks for the memo file.
        print('dbfread only (python3-dbf has no dBase IV support)')
        return
    table = dbf.Table(path)
    table.open(dbf.READ_WRITE)
    peer_names = [n.upper() for n in table.field_names]
    if peer_names != names:
        sys.exit('python3-dbf sees fields %r, dbfread %r' % (peer_names, names))
    if len(table) != 0:
        sys.exit('a new table should be empty, python3-dbf counts %d records' % len(table))
    table.append({m.lower(): MEMO_TEXT for m in memo_fields})
    table.close()

    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    for m in memo_fields:
        got = table[0][m.lower()]
        if got.rstrip() != MEMO_TEXT:
            sys.exit('python3-dbf reads back %r from %s' % (got, m))
    table.close()
    record = next(iter(dbfread.DBF(path, ignore_missing_memofile=False)))
    for m in memo_fields:
        if record[m] != MEMO_TEXT:
            sys.exit('dbfread reads back %r from %s' % (record[m], m))
    print('ok')


def main():
    command, target = sys.argv[1], sys.argv[2]
    {'make': make, 'describe': describe, 'accept': accept}[command](target)


if __name__ == '__main__':
    main()
