#!/usr/bin/python3
"""A screen reader's view of the program, through the accessibility bus.

  atspi_client.py tree                 prints the main window's tree
  atspi_client.py check-names          every focusable control of the main window has a role and a name
  atspi_client.py action NAME ACTION   runs an action of the control named NAME
  atspi_client.py set-value NAME VALUE sets the value of the control named NAME
  atspi_client.py focused              prints the focused control's role and name
  atspi_client.py menu-row NAME        presses the row named NAME of the open menu
"""
import sys
import time

import pyatspi


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for deadline in range(150):  # 30 s: a loaded machine registers the program late
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "tavrin":
                return app
        time.sleep(0.2)
    sys.exit("no application named tavrin on the accessibility bus")


def main_window(app):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == "Tavrin" and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    sys.exit("the application shows no window named Tavrin")


def controls(window):
    for i in range(window.childCount):
        child = window.getChildAtIndex(i)
        if child is not None:
            yield child


def describe(node):
    states = node.getState()
    marks = [name for name, state in (("focusable", pyatspi.STATE_FOCUSABLE), ("focused", pyatspi.STATE_FOCUSED),
                                      ("checked", pyatspi.STATE_CHECKED), ("visible", pyatspi.STATE_VISIBLE),
                                      ("expanded", pyatspi.STATE_EXPANDED), ("enabled", pyatspi.STATE_ENABLED))
             if states.contains(state)]
    text = f"{node.getRoleName()} \"{node.name}\" [{' '.join(marks)}]"
    try:
        value = node.queryValue()
        text += f" value {value.currentValue:g} ({value.minimumValue:g}..{value.maximumValue:g})"
    except NotImplementedError:
        pass
    try:
        action = node.queryAction()
        text += " actions " + ",".join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        pass
    return text


def find(window, name, usable):
    """The first visible control named NAME that USABLE accepts."""
    for node in controls(window):
        if node.name == name and node.getState().contains(pyatspi.STATE_VISIBLE):
            try:
                if usable(node):
                    return node
            except NotImplementedError:
                pass
    sys.exit(f"no visible control named {name!r} of the kind asked for")


def main(argv):
    window = main_window(application())
    command = argv[1] if len(argv) > 1 else "tree"
    if command == "tree":
        print(describe(window))
        for node in controls(window):
            print("  " + describe(node))
            for j in range(node.childCount):
                print("    " + describe(node.getChildAtIndex(j)))
    elif command == "check-names":
        missing = [describe(node) for node in controls(window)
                   if node.getState().contains(pyatspi.STATE_FOCUSABLE)
                   and node.getState().contains(pyatspi.STATE_VISIBLE) and not node.name.strip()]
        count = sum(1 for node in controls(window) if node.getState().contains(pyatspi.STATE_FOCUSABLE))
        print(f"{count} focusable controls")
        for line in missing:
            print("without a name: " + line)
        return 1 if missing or count == 0 else 0
    elif command == "action":
        node = find(window, argv[2], lambda n: n.queryAction().nActions > 0)
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if argv[3] not in names:
            sys.exit(f"{argv[2]!r} has no action {argv[3]!r} (it has {names})")
        action.doAction(names.index(argv[3]))
    elif command == "set-value":
        node = find(window, argv[2], lambda n: n.queryValue() is not None)
        node.queryValue().currentValue = float(argv[3])
    elif command == "menu-row":
        app = application()
        for i in range(app.childCount):
            menu = app.getChildAtIndex(i)
            if menu is None or menu.getRoleName() != "popup menu" or \
                    not menu.getState().contains(pyatspi.STATE_SHOWING):
                continue
            for j in range(menu.childCount):
                row = menu.getChildAtIndex(j)
                if row is not None and row.name == argv[2]:
                    row.queryAction().doAction(0)
                    return 0
        sys.exit(f"no open menu with a row named {argv[2]!r}")
    elif command == "focused":
        for node in controls(window):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                print(describe(node))
                return 0
        print("nothing focused")
        return 1
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
