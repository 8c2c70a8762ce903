#!/bin/bash
# Help in a real terminal: F1 in the grid shows the browse topic, F1 in a question shows that
# question's topic, Shift+F1 lists the topics in their order and opens one; typing and F2
# inside help leave the help files as they were. The help table is the one built beside
# the binary. Without a help table F1 shows nothing and the program goes on.
source "$(dirname "$0")/viewer_lib.bash"
help_dir="$ZELT_BIN_DIR/help"
[ -f "$help_dir/english.dbf" ] || { echo "help table not built"; exit 1; }
before=$(cat "$help_dir/english.dbf" "$help_dir/english.dbt" | sha256sum)
cp "${ZELT_SOURCE_DIR:?}/data/sample.dbf" "${ZELT_SOURCE_DIR:?}/data/sample.dbt" "$work/"

start_shell
run_zelt sample.dbf
wait_for "Quit" || exit 1

# F1 in the grid: the browse topic, in a window titled with it.
keys F1
wait_for "Help: Browsing the table"
check grid-topic "The main window shows the current table"
# Typing changes nothing; F2 (save in an editor) only closes the topic.
keys x y z Enter BSpace
sleep 0.3
check typed-nothing "The main window shows the current table"
keys F2
sleep 0.3
check_not grid-closed "Help: Browsing the table"
check grid-back "Anna Karenina"

# Shift+F1: the list in the order of the source, the first entry "Using the help"; a
# chosen entry opens its topic, Esc goes back to the list, Esc again leaves.
keys S-F1
wait_for "Using the help"
check contents-order "Browsing the table"
keys Down Enter
wait_for "Help: Browsing the table"
keys Escape
sleep 0.3
check back-to-list "Append record"
keys Escape
sleep 0.3
check_not list-closed "Append record"

# F1 in a question: F5's question has the append topic; Esc answers it with no record added.
keys F5
wait_for "Do you wish to append record to database?"
keys F1
wait_for "Help: Append record"
keys Escape
sleep 0.3
check append-question-kept "Do you wish to append record to database?"
keys Escape
sleep 0.3
check no-record-added "1 / 8"

# The Help menu's two boxes have their own topics: Email support 34, Internet Homepage 33.
keys M-h
wait_for "Email support"
keys e
wait_for "issue list of the project"
keys F1
wait_for "Help: Support"
keys Escape
sleep 0.3
check email-box-kept "issue list of the project"
keys Enter
sleep 0.3
keys M-h
wait_for "Internet Homepage"
keys i
wait_for "Its home is the project"
keys F1
wait_for "Help: Replace question"
check homepage-topic "Internet Homepage box uses this topic too"
keys Escape
sleep 0.3
keys Enter
sleep 0.3
check menu-boxes-closed "Anna Karenina"

# The memo editor's save question has the memo editor's topic.
keys Space
wait_for "Memo editor"
keys q
keys Escape
wait_for "You've made changes since the last save."
keys F1
wait_for "Help: Memo editor"
keys Escape
sleep 0.3
check question-kept "You've made changes since the last save."
keys Right Enter  # Don't save
sleep 0.3
keys Escape
wait_for "zelt-exit:0"

after=$(cat "$help_dir/english.dbf" "$help_dir/english.dbt" | sha256sum)
[ "$before" = "$after" ] || { echo "FAIL: the help files changed"; failures=$((failures + 1)); }

# A HelpFile that names no table: F1 and Shift+F1 show nothing, the program goes on.
printf '[Options]\r\nHelpFile=missing.dbf\r\n' > "$work/home/zelt.ini"
run_zelt sample.dbf
wait_for "Quit" || exit 1
keys F1
sleep 0.3
check_not no-help "Help:"
keys S-F1
sleep 0.3
check_not no-list "Using the help"
keys Escape
wait_for "zelt-exit:0"
finish
