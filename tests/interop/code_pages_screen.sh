#!/usr/bin/env bash
# Tables python3-dbf writes in seven code pages (DOS 437, 850, 852, 866 and Windows 1250,
# 1251, 1252), each with the letters of its language: the real zelt in tmux shows, read as
# UTF-8, exactly the text python3-dbfread decodes, in the grid and in the form, and the
# accented field title too. A table with a .cpg naming UTF-8 is shown, read-only.
set -u
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c "import dbf, dbfread" 2>/dev/null || { echo "python3-dbf or dbfread missing"; exit 77; }
source "${ZELT_SOURCE_DIR:?}/tests/e2e/viewer_lib.bash"

"$PY" - "$work" <<'PYEOF' || exit 1
import os, sys
import dbf
cases = [('cp437', 't437', 'Ñandú güero', 'CITÉ'), ('cp850', 't850', 'victòria Penès', 'CITÉ'),
         ('cp852', 't852', 'Łódź żółć', 'MĚSTO'), ('cp866', 't866', 'Привет мир', 'ГОРОД'),
         ('cp1250', 't1250', 'Příliš žluťoučký', 'MĚSTO'), ('cp1251', 't1251', 'Съешь же этих', 'ГОРОД'),
         ('cp1252', 't1252', 'Café crème brûlée', 'CITÉ')]
for codepage, name, text, title in cases:
    t = dbf.Table(os.path.join(sys.argv[1], name + '.dbf'), 'NAME C(24); %s C(6)' % title,
                  codepage=codepage, dbf_type='db3')
    t.open(dbf.READ_WRITE)
    t.append((text, 'x'))
    t.close()
# A table whose text is UTF-8, as a .cpg beside it says (the header carries no mark).
t = dbf.Table(os.path.join(sys.argv[1], 'tutf8.dbf'), 'NAME C(24)', codepage='utf8', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.append(('Señor Ørsted',))
t.close()
with open(os.path.join(sys.argv[1], 'tutf8.cpg'), 'w') as f:
    f.write('UTF-8\n')
PYEOF

# What dbfread decodes: "NAME|title of the second field" per table.
decoded() {
  "$PY" - "$1" <<'PYEOF'
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='utf-8' if sys.argv[1].endswith('tutf8.dbf') else None)
r = next(iter(t))
print(r['NAME'].rstrip() + '|' + (t.field_names[1] if len(t.field_names) > 1 else ''))
PYEOF
}

start_shell
for name in t437 t850 t852 t866 t1250 t1251 t1252 tutf8; do
  expected=$(decoded "$work/$name.dbf")
  text=${expected%%|*}
  title=${expected#*|}
  [ -n "$text" ] || { echo "FAIL: dbfread decoded nothing from $name"; failures=$((failures + 1)); continue; }
  before=$(md5sum < "$work/$name.dbf")
  run_zelt "$name.dbf"
  if [ "$name" = tutf8 ]; then
    wait_for "UTF-8" || continue
    keys Enter
  fi
  wait_for "[0]$name.dbf" || continue
  check "$name grid" "$text"
  [ -n "$title" ] && check "$name title" "$title"
  keys F2
  wait_for "Browse" >/dev/null
  check "$name form" "$text"
  [ -n "$title" ] && check "$name form label" "$title"
  keys Escape
  wait_for "zelt-exit:0" || continue
  [ "$(md5sum < "$work/$name.dbf")" = "$before" ] || { echo "FAIL: $name changed"; failures=$((failures + 1)); }
done
finish
