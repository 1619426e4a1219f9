#!/usr/bin/env bash
# The include rule: the folders are layers, app < macros < model < device <
# toolkit < mainwindow < program, and a file includes only headers of its own
# folder and of folders to its left; cli/ uses only the core (app, macros,
# model, device). No Qt header is included below the toolkit, nor in cli/.
# In mainwindow/, a section (*Section.h/.cpp) never includes the main
# window's header (sections know their dialog and the session), and no file
# includes an X11, Wayland or D-Bus header (those live in toolkit/desktop/).
# Prints every include that breaks the rule and exits 1 when there is one.
set -uo pipefail
cd "$(dirname "$0")/.."

layers=(app macros model device toolkit mainwindow program)
core=(app macros model device)
rank() { local i; for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && echo "$i" && return; done; echo -1; }

bad=0
while IFS= read -r file; do
    from=${file%%/*}
    from_rank=$(rank "$from")
    [ "$from" = cli ] || [ "$from_rank" -ge 0 ] || continue
    while IFS=: read -r line include; do
        target=$(sed -E 's/^#include *"([a-z_]+)\/.*/\1/' <<<"$include")
        if [ "$from" = mainwindow ]; then
            if [[ $include =~ ^#include\ *[\<\"](xcb/|X11/|wayland-|QDBus|QtDBus|qpa/|qguiapplication_platform|.*-protocol\.h) ]]; then
                echo "$file:$line: a platform header in mainwindow/ (it belongs in toolkit/desktop/): $include"
                bad=1
            fi
            if [[ $file =~ Section\.(h|cpp)$ ]] && [[ $include == *'"mainwindow/ZorvexDlg.h"'* ]]; then
                echo "$file:$line: a section includes the main window (it takes its dialog and the session): $include"
                bad=1
            fi
        fi
        if [[ $include =~ ^#include\ *\<Q ]]; then
            if [ "$from" = cli ] || [[ " ${core[*]} " == *" $from "* ]]; then
                echo "$file:$line: Qt below the toolkit: $include"
                bad=1
            fi
            continue
        fi
        [[ $include =~ ^#include\ *\" ]] || continue
        to_rank=$(rank "$target")
        if [ "$from" = cli ]; then
            if [ "$target" != cli ] && [[ " ${core[*]} " != *" $target "* ]]; then
                echo "$file:$line: cli/ uses only the core: $include"
                bad=1
            fi
        elif [ "$to_rank" -gt "$from_rank" ]; then
            echo "$file:$line: $from/ includes the layer above it: $include"
            bad=1
        fi
    done < <(grep -nE '^#include' "$file")
done < <(git ls-files --cached --others --exclude-standard '*.h' '*.cpp' '*.h.in')

if [ "$bad" = 0 ]; then
    echo "layers: every include points down (${layers[*]}; cli uses the core); no section includes the main window, no platform header in mainwindow/"
fi
exit "$bad"
