# The eight uses as the shell tests and benchmarks know them
# (tests/shared/wateruses.json), read with jq. Sourced by a test one folder
# under tests/ (tests/x11/, tests/windows/, ...), which finds the table in
# tests/shared/; or wherever uses_table says. Places are
# in the window's own pixels.
uses_table=${uses_table:-$(dirname "$0")/../shared/wateruses.json}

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
