#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""The guard check on small sources: the faults it must find, and Qt's own
ways of commenting an #endif it must let pass."""
import runpy
import sys

faults = runpy.run_path(sys.argv[1])['faults']

CASES = [
    # name, source, the faults' line numbers
    ('nested, each closed by name',
     '#if QT_CONFIG(toolbar)\n#if QT_CONFIG(dockwidget)\n#endif // QT_CONFIG(dockwidget)\n#endif // QT_CONFIG(toolbar)\n', []),
    ('one closed after the next opened (the fault once in our Vista patch)',
     '#if QT_CONFIG(toolbar)\ncase A:\n#if QT_CONFIG(dockwidget)\n#endif // QT_CONFIG(toolbar)\ncase B:\n#endif // QT_CONFIG(dockwidget)\n',
     [4, 6]),
    ('the feature alone, as Qt often writes it', '#if QT_CONFIG(animation)\n#endif // animation\n', []),
    ('a C comment and spaces', '#if  QT_CONFIG( slider )\n#  endif /* QT_CONFIG(slider) */\n', []),
    ('#ifdef by its macro or as defined()', '#ifdef Q_OS_WIN\n#endif // Q_OS_WIN\n#ifndef X\n#endif // !defined(X)\n', []),
    ('#else and #elif keep the #if open',
     '#if QT_CONFIG(a)\n#elif QT_CONFIG(b)\n#else\n#endif // QT_CONFIG(a)\n', []),
    ('no comment names nothing', '#if QT_CONFIG(a)\n#endif\n', []),
    ('another feature named', '#if QT_CONFIG(spinbox)\n#endif // QT_CONFIG(slider)\n', [2]),
    ('an #endif too many', '#endif // QT_CONFIG(a)\n', [1]),
    ('an #if never closed', '#if QT_CONFIG(a)\n', [1]),
]

failed = 0
for name, source, expected in CASES:
    found = [int(fault.split(':')[1]) for fault in faults('case', source.splitlines())]
    if found != expected:
        print(f'{name}: faults on lines {found}, expected {expected}')
        failed += 1
sys.exit(1 if failed else 0)
