# SPDX-License-Identifier: MIT
# Copyright (c) 2026 The Trovelight developers
#
# Reshapes a program's --help into the layout help2man reads, so that the manual page is made
# from the very text the program prints: the usage lines as "Usage: ..." and "or: ...", a line
# carried over joined to the one it continues, the options under OPTIONS, and the exit
# statuses in a section of their own.

function flush() {
    if (pending != "") {
        print pending
        pending = ""
    }
}

# The usage block: "Usage:" alone, then one indented line a form, with deeper lines carrying
# a form over.
/^Usage:$/ { inUsage = 1; forms = 0; next }
inUsage && /^$/ { flush(); inUsage = 0; print; next }
inUsage && /^  [^ ]/ {
    flush()
    sub(/^  /, "")
    pending = (forms++ == 0 ? "Usage: " : "  or:  ") $0
    next
}
inUsage {
    sub(/^ +/, " ")
    pending = pending $0
    next
}

# The first heading of a list of options starts the OPTIONS section.
!optionsSeen && /^[A-Z].*[Oo]ptions.*:$/ { optionsSeen = 1; print "*Options*"; print "" }

/^Exit status: / {
    print ""
    print "*Exit status*"
    print ""
    sub(/^Exit status: /, "")
}

{ print }
