"""What a user might write instead of limity: the same job in plain Python."""
import re

NUMBER = re.compile(r"[ \t\n\v\f\r]*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)")

cells = {}
for s in range(2, 14):
    for t in range(5, 501, 5):
        path = f"./IS{s}_t{t}/limit.txt"
        try:
            with open(path) as f:
                text = f.read()
        except OSError:
            print(f"Pliku {path}nie mozna otworzyc ")
            cells[s, t] = 0.0
            continue
        parts = text.split("\n", 2)
        rest = parts[2] if len(parts) == 3 else ""
        equals = rest.find("=")
        match = NUMBER.match(rest, equals + 1) if equals >= 0 else None
        if match is None:
            print(f"W pliku {path} brak liczby ")
            cells[s, t] = 0.0
        else:
            cells[s, t] = 2 - float(match.group(1))

with open("limity.dat", "w") as out:
    for t in range(5, 501, 5):
        out.write("".join(f"{cells[s, t]:g} " for s in range(2, 14)) + "\n")
