"""Prints a dBase file as the Debian package python3-dbfread reads it.

Line 1: the date of last change, YYYY-MM-DD. Line 2: the fields as NAME:TYPE:LENGTH:DECIMALS.
Then one line per record, its values separated by blanks ("None" for a blank field).
"""
import sys

from dbfread import DBF

table = DBF(sys.argv[1], load=True)
print(table.date.isoformat())
print(" ".join(f"{f.name}:{f.type}:{f.length}:{f.decimal_count}" for f in table.fields))
for record in table.records:
    print(" ".join(repr(value) for value in record.values()))
