"""JSON writing that keeps small objects and number lists on one line, so the files read well."""
import json

WIDTH = 160


def _scalar(v):
    return json.dumps(v, ensure_ascii=False)


def _inline(v):
    if isinstance(v, dict):
        return "{ " + ", ".join(f"{_scalar(k)}: {_inline(x)}" for k, x in v.items()) + " }" if v else "{}"
    if isinstance(v, list):
        return "[" + ", ".join(_inline(x) for x in v) + "]"
    return _scalar(v)


def _flat(v):
    """True for values simple enough to print on one line."""
    if isinstance(v, dict):
        return all(not isinstance(x, (dict, list)) or (isinstance(x, list) and all(
            not isinstance(y, (dict, list)) for y in x)) for x in v.values())
    if isinstance(v, list):
        return all(not isinstance(x, (dict, list)) for x in v)
    return True


def dumps(v, indent=0):
    pad = "  " * indent
    one = _inline(v)
    if _flat(v) and len(pad) + len(one) <= WIDTH:
        return one
    if isinstance(v, dict):
        inner = []
        for k, x in v.items():
            inner.append(f"{pad}  {_scalar(k)}: {dumps(x, indent + 1).lstrip()}")
        return "{\n" + ",\n".join(inner) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return one  # long number lists stay on one line
        return "[\n" + ",\n".join(pad + "  " + dumps(x, indent + 1) for x in v) + "\n" + pad + "]"
    return one


def write(path, value):
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(value) + "\n")


def r(x, nd=3):
    """Rounds for tidy files; -0.0 becomes 0."""
    y = round(float(x), nd)
    if y == int(y):
        return int(y)
    return y


def rv(v, nd=3):
    return [r(x, nd) for x in v]
