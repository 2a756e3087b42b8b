# SPDX-License-Identifier: MIT
# Helpers, sourced by other scripts, that drive the program's windows on an X display (Xvfb)
# from outside, as a user would: nothing in the program knows it is being driven.

# Succeeds for a dialog window, such as a message box.
isdialog() {
    xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG
}

# Prints the id of a visible window whose title is exactly $1, waiting up to ten seconds; any
# further arguments are ids to pass over (a window that is closing). Fails when none appears.
waitwindow() {
    local title=$1
    shift
    local id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null); do
            [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    echo "no window \"$title\" appeared" >&2
    return 1
}

# Gives a window the keyboard focus and types keys into it.
presskeys() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" key --delay 20 "$@"
}

# Starts a program and walks from the welcome window through the project details window to the
# input window with the keyboard. The input window loads the installation and cable type tables
# before it shows itself; a table it cannot find is reported in a message box that blocks it, so
# reaching the input window shows that the program found its tables. Leaves the program running
# and prints its pid and the input window's id.
walktoinput() {
    "$1" >&2 &
    local pid=$! welcome details input
    welcome=$(waitwindow "Velmora Select")
    presskeys "$welcome" Return
    details=$(waitwindow Velmora)
    presskeys "$details" Return
    input=$(waitwindow Velmora "$details")
    if isdialog "$input"; then
        echo "a message box opened instead of the input window" >&2
        kill "$pid"
        return 1
    fi
    echo "$pid $input"
}
