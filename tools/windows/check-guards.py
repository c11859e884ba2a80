#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""Checks that every #endif closes the #if its comment names.

    check-guards.py FILE...

An "#endif // QT_CONFIG(toolbar)" that closes an "#if QT_CONFIG(dockwidget)"
compiles while both features are on or both are off, and puts the wrong code
under a guard as soon as they differ. Prints each such #endif, and each
#endif or #if left without its partner; exits with 1 if there is one.
"""
import re
import sys

DIRECTIVE = re.compile(r'^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b(.*)$')
COMMENT = re.compile(r'^\s*(?://\s*(.*?)|/\*\s*(.*?)\s*\*/)\s*$')


def without_comment(text):
    return re.split(r'//|/\*', text)[0].strip()


def compact(text):
    return re.sub(r'\s+', '', text)


def names_of(keyword, condition):
    """What an #endif's comment may say of the #if it closes."""
    names = {compact(condition)}
    if keyword == 'ifdef':
        names.add(compact(f'defined({condition})'))
    elif keyword == 'ifndef':  # an include guard's macro, or the test written out
        names.update({compact(f'!defined({condition})'), compact(f'!{condition}')})
    # Qt's own comments often name just the feature: "#endif // animation".
    names.update(re.findall(r'QT_CONFIG\((\w+)\)', condition))
    return names


def faults(path, lines):
    opened = []  # (line number, keyword, condition)
    for number, line in enumerate(lines, 1):
        directive = DIRECTIVE.match(line)
        if not directive:
            continue
        keyword, rest = directive.groups()
        if keyword in ('if', 'ifdef', 'ifndef'):
            opened.append((number, keyword, without_comment(rest)))
        elif keyword == 'endif':
            if not opened:
                yield f'{path}:{number}: #endif without an #if'
                continue
            at, opening, condition = opened.pop()
            comment = COMMENT.match(rest)
            said = comment and (comment.group(1) or comment.group(2) or '').strip()
            if said and compact(said) not in names_of(opening, condition):
                yield f'{path}:{number}: "#endif {rest.strip()}" closes "#{opening} {condition}" of line {at}'
    for at, opening, condition in opened:
        yield f'{path}:{at}: "#{opening} {condition}" is never closed'


def main(paths):
    found = 0
    for path in paths:
        with open(path, encoding='utf-8', errors='replace') as source:
            for fault in faults(path, source.read().splitlines()):
                print(fault)
                found += 1
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
