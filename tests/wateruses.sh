# The eight uses as the shell tests and benchmarks know them
# (tests/wateruses.json), read with jq. Sourced: the table is
# tests/wateruses.json beside the folder of the script that sources this
# (tests/x11/, tests/windows/, ...), or wherever uses_table says. Places are
# in the window's own pixels.
uses_table=${uses_table:-$(dirname "$0")/../wateruses.json}

# use_at MARK: the middle of the mark's letters, "X Y".
use_at() {
    jq -r --arg mark "$1" '.uses[] | select(.mark == $mark) | "\(.x) \(.y)"' "$uses_table"
}

# use_notice MARK: what its notice says.
use_notice() {
    jq -r --arg mark "$1" '.uses[] | select(.mark == $mark) | .notice' "$uses_table"
}

# marks: the marks' letters, in the window's order.
marks() {
    jq -r '.uses[].mark' "$uses_table"
}

# reset_at: the middle of Reiniciar, "X Y".
reset_at() {
    jq -r '"\(.reset.x) \(.reset.y)"' "$uses_table"
}
