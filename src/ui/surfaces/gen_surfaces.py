#!/usr/bin/env python3
"""Turns surfaces.txt into the C++ classes of the UI's globals, window faces
and row records.

Usage: gen_surfaces.py <surfaces.txt> <output dir>
Writes ui/surfaces_gen.h, ui/surfaces_gen.cpp, ui/records_gen.h,
ui/records_gen.cpp, ui/objects_gen.h, ui/objects_gen.cpp under the output dir (only when their text changed, so a
rebuild does not recompile everything).
"""
import os
import re
import sys

CPP_TYPES = {
    "bool": "bool",
    "int": "int",
    "uint": "uint",
    "float": "double",
    "string": "QString",
    "colour": "QColor",
    "image": "QImage",
}
ARG_TYPES = {"bool": "bool", "int": "int", "float": "double", "string": "const QString&"}


class Member:
    def __init__(self, kind, type_, name, initial=None, args=None, row=None):
        self.kind = kind  # property computed constant signal invoke
        self.type = type_
        self.name = name
        self.initial = initial
        self.args = args or []
        self.row = row  # row record of a model, or the record of a record


class Surface:
    def __init__(self, what, name, slot):
        self.what = what  # global window record object
        self.name = name
        self.slot = slot
        self.members = []


def fail(lineno, message):
    sys.exit(f"surfaces.txt:{lineno}: {message}")


def parse_type(text, lineno):
    m = re.fullmatch(r"(model|record)\((\w+)\)", text)
    if m:
        return m.group(1), m.group(2)
    if text in CPP_TYPES:
        return text, None
    fail(lineno, f"unknown type {text}")


def parse_args(text, lineno):
    args = []
    text = text.strip()
    if not text:
        return args
    for part in text.split(","):
        bits = part.split()
        if len(bits) != 2 or bits[0] not in ARG_TYPES:
            fail(lineno, f"bad argument '{part}'")
        args.append((bits[0], bits[1]))
    return args


def parse(path):
    surfaces = []
    current = None
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip()
            # Whole-line comments only: '#' also starts colour values.
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            words = line.split()
            if not raw.startswith(" "):
                if words[0] == "global":
                    current = Surface("global", words[1], int(words[2]))
                elif words[0] in ("window", "record", "object"):
                    current = Surface(words[0], words[1], -1)
                else:
                    fail(lineno, f"unknown heading {words[0]}")
                surfaces.append(current)
                continue
            body = line.strip()
            m = re.fullmatch(r"signal (\w+)\((.*)\)", body)
            if m:
                current.members.append(Member("signal", None, m.group(1), args=parse_args(m.group(2), lineno)))
                continue
            m = re.fullmatch(r"invoke (\w+) (\w+)\((.*)\) = (.+)", body)
            if m:
                current.members.append(Member("invoke", m.group(1), m.group(2), initial=m.group(4),
                                              args=parse_args(m.group(3), lineno)))
                continue
            m = re.fullmatch(r"(\S+) (\w+)(?: (computed)| := (.+)| = (.+))?", body)
            if not m:
                fail(lineno, f"cannot read '{body}'")
            type_, row = parse_type(m.group(1), lineno)
            if m.group(3):
                kind, initial = "computed", None
            elif m.group(4) is not None:
                kind, initial = "constant", m.group(4)
            else:
                kind, initial = "property", m.group(5)
            current.members.append(Member(kind, type_, m.group(2), initial=initial, row=row))
    return surfaces


def cpp_type(member):
    if member.type == "model":
        return "QAbstractItemModel*"
    if member.type == "record":
        return f"::orv::ui::{member.row}"
    return CPP_TYPES[member.type]


def cpp_value(member, value, context):
    """C++ expression of an initial value from the table."""
    t = member.type
    if value is None:
        return {"bool": "false", "int": "0", "uint": "0u", "float": "0.0", "string": "QString()",
                "colour": "QColor(0, 0, 0, 0)", "image": "QImage()", "model": "nullptr"}.get(t, "{}")
    m = re.fullmatch(r'tr\("(.*)"\)', value)
    if m:
        return f'QCoreApplication::translate("{context}", "{m.group(1)}")'
    if t == "string":
        return f"QStringLiteral({value})"
    if t == "colour":
        m = re.fullmatch(r"#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})?", value)
        r, g, b, a = (int(x, 16) if x else 255 for x in m.groups())
        return f"QColor({r}, {g}, {b}, {a})"
    if t == "float":
        return value if "." in value else value + ".0"
    return value


def dump_initial(member):
    """The initial value as the member table records it (a JSON text)."""
    if member.initial is None:
        return ""
    value = member.initial
    m = re.fullmatch(r'tr\((".*")\)', value)
    if m:
        return m.group(1)
    return value


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def args_decl(args):
    return ", ".join(f"{ARG_TYPES[t]} {n}" for t, n in args)


def args_types(args):
    return ", ".join(ARG_TYPES[t] for t, n in args)


def args_names(args):
    return ", ".join(n for t, n in args)


def snake(name):
    return re.sub(r"(?<!^)([A-Z])", r"_\1", name).lower()


def gen_records(records):
    h = ["// Generated by gen_surfaces.py from surfaces.txt: do not edit.",
         "#pragma once", "#include \"ui/surface_support.h\"", "", "namespace orv::ui {", ""]
    for rec in records:
        h.append(f"struct {rec.name} {{")
        h.append("  Q_GADGET")
        h.append(f"  QML_VALUE_TYPE({rec.name[0].lower() + rec.name[1:]})")
        for m in rec.members:
            h.append(f"  Q_PROPERTY({cpp_type(m)} {m.name} MEMBER {m.name})")
        h.append(" public:")
        for m in rec.members:
            h.append(f"  {cpp_type(m)} {m.name} = {cpp_value(m, m.initial, rec.name)};")
        h.append(f"  bool operator==(const {rec.name}& other) const;")
        h.append("};")
        h.append("")
    h.append("// A list model of `row` records (a record name, or \"string\" for texts)")
    h.append("// filled from maps of field values; null for an unknown name.")
    h.append("QAbstractItemModel* new_record_model(const QString& row, const QVariantList& rows, QObject* parent);")
    h.append("// A record value made from a map of field values; invalid for an unknown name.")
    h.append("QVariant record_from_map(const QString& record, const QVariantMap& fields);")
    h.append("")
    h.append("}  // namespace orv::ui")
    c = ["// Generated by gen_surfaces.py from surfaces.txt: do not edit.",
         "#include \"ui/records_gen.h\"", "#include \"ui/record_model.h\"", "", "namespace orv::ui {", ""]
    for rec in records:
        c.append(f"bool {rec.name}::operator==(const {rec.name}& other) const {{")
        c.append("  return " + "\n      && ".join(
            f"same_value({m.name}, other.{m.name})" for m in rec.members) + ";")
        c.append("}")
        c.append("")
    c.append("QVariant record_from_map(const QString& record, const QVariantMap& fields) {")
    for rec in records:
        c.append(f"  if (record == u\"{rec.name}\") return QVariant::fromValue(record_of<{rec.name}>(fields));")
    c.append("  return {};")
    c.append("}")
    c.append("")
    c.append("}  // namespace orv::ui")
    return "\n".join(h) + "\n", "\n".join(c) + "\n"


MODEL_CLASSES = {"string": "TextListModel", "ListRow": "ListRowModel"}


def model_class(row):
    return MODEL_CLASSES.get(row, f"RecordListModel<{row}>")


def gen_objects(objects, records):
    """Objects: stable QObjects whose model fields are sub-models they own."""
    h = ["// Generated by gen_surfaces.py from surfaces.txt: do not edit.",
         "#pragma once", "#include \"ui/display_models.h\"", "#include \"ui/records_gen.h\"", "",
         "namespace orv::ui {", ""]
    for ob in objects:
        h.append(f"class {ob.name} : public QObject {{")
        h.append("  Q_OBJECT")
        h.append("  QML_ELEMENT")
        h.append(f"  QML_UNCREATABLE(\"made by the application\")")
        for m in ob.members:
            if m.type == "model":
                h.append(f"  Q_PROPERTY(QAbstractItemModel* {m.name} READ {m.name} CONSTANT)")
            else:
                h.append(f"  ORV_PROP({cpp_type(m)}, {m.name})")
        h.append(" public:")
        h.append(f"  explicit {ob.name}(QObject* parent = nullptr);")
        h.append("  // Writes the fields a map names (the sub-models' rows from lists of maps).")
        h.append("  void fill(const QVariantMap& fields);")
        for m in ob.members:
            if m.type == "model":
                cls = model_class(m.row)
                h.append(f"  QAbstractItemModel* {m.name}() const {{ return m_{m.name}; }}")
                h.append(f"  {cls}* {m.name}_model() const {{ return m_{m.name}; }}")
        h.append(" private:")
        for m in ob.members:
            if m.type == "model":
                h.append(f"  {model_class(m.row)}* m_{m.name};")
        h.append("};")
        h.append(f"// What the object needs besides its fields (written by hand).")
        h.append(f"void init_object({ob.name}& object);")
        h.append("")
    h.append("}  // namespace orv::ui")
    c = ["// Generated by gen_surfaces.py from surfaces.txt: do not edit.",
         "#include \"ui/objects_gen.h\"", "#include \"ui/record_model.h\"", "", "namespace orv::ui {", ""]
    for ob in objects:
        inits = ", ".join(f"m_{m.name}(new {model_class(m.row)}(" + ("QStringList(), " if m.row == "string" else "") + "this))" for m in ob.members if m.type == "model")
        c.append(f"{ob.name}::{ob.name}(QObject* parent) : QObject(parent)" + (f", {inits}" if inits else "") + " {")
        for m in ob.members:
            if m.type != "model" and m.initial is not None:
                c.append(f"  m_{m.name} = {cpp_value(m, m.initial, ob.name)};")
        c.append("  init_object(*this);")
        c.append("}")
        c.append("")
        c.append(f"void {ob.name}::fill(const QVariantMap& fields) {{")
        c.append("  // Counters last, so that they find their parameters written.")
        for m in sorted(ob.members, key=lambda m: m.name.endswith("_serial")):
            c.append(f"  if (fields.contains(QStringLiteral(\"{m.name}\"))) {{")
            c.append(f"    const QVariant v = fields.value(QStringLiteral(\"{m.name}\"));")
            if m.type == "model" and m.row == "string":
                c.append(f"    m_{m.name}->set_rows(v.toStringList());")
            elif m.type == "model":
                c.append(f"    m_{m.name}->set_rows(records_of<{m.row}>(v.toList()));")
            elif m.type == "record":
                c.append(f"    set_{m.name}(record_of<{m.row}>(v.toMap()));")
            else:
                c.append(f"    set_{m.name}(v.value<{cpp_type(m)}>());")
            c.append("  }")
        c.append("}")
        c.append("")
    c.append("QAbstractItemModel* new_record_model(const QString& row, const QVariantList& rows, QObject* parent) {")
    c.append("  if (row == u\"string\") {")
    c.append("    QStringList texts;")
    c.append("    for (const QVariant& v : rows) texts.append(v.toString());")
    c.append("    return new TextListModel(texts, parent);")
    c.append("  }")
    for rec in records:
        c.append(f"  if (row == u\"{rec.name}\") return filled_model<{rec.name}>(rows, parent);")
    for ob in objects:
        c.append(f"  if (row == u\"{ob.name}\") {{")
        c.append(f"    auto* model = new ObjectListModel<{ob.name}>(parent);")
        c.append(f"    model->resize(static_cast<int>(rows.size()));")
        c.append(f"    for (qsizetype i = 0; i < rows.size(); ++i) model->at(static_cast<int>(i))->fill(rows[i].toMap());")
        c.append("    return model;")
        c.append("  }")
    c.append("  return nullptr;")
    c.append("}")
    c.append("")
    c.append("}  // namespace orv::ui")
    return "\n".join(h) + "\n", "\n".join(c) + "\n"


def gen_surfaces(surfaces):
    globals_ = [s for s in surfaces if s.what == "global"]
    windows = [s for s in surfaces if s.what == "window"]
    h = ["// Generated by gen_surfaces.py from surfaces.txt: do not edit.",
         "#pragma once", "#include <QMetaMethod>", "#include <functional>", "#include <span>", "#include <string_view>",
         "#include \"ui/surface_support.h\"", "#include \"ui/records_gen.h\"", "",
         "namespace orv::ui {", "", "class SharedGlobals;", ""]
    # The globals in slot order, for the container.
    h.append("// X(Class, accessor, slot) for every global, in slot order.")
    h.append("#define ORV_UI_GLOBALS(X) \\")
    for g in sorted(globals_, key=lambda s: s.slot):
        h.append(f"  X({g.name}, {snake(g.name)}, {g.slot}) \\")
    h.append("")
    h.append("// The globals the application reaches (all but the UI's own palette and tooltip).")
    h.append("#define ORV_UI_EXPORTED_GLOBALS(X) \\")
    for g in sorted(globals_, key=lambda s: s.slot):
        if g.slot < 26:
            h.append(f"  X({g.name}, {snake(g.name)}, {g.slot}) \\")
    h.append("")
    for g in globals_ + windows:
        computed = [m for m in g.members if m.kind == "computed"]
        if computed:
            h.append(f"// The derived values of {g.name}, worked out in one place.")
            h.append(f"struct {g.name}Computed {{")
            for m in computed:
                h.append(f"  {cpp_type(m)} {m.name} = {cpp_value(m, None, g.name)};")
            h.append("};")
            h.append("")
        h.append(f"class {g.name} : public QObject {{")
        h.append("  Q_OBJECT")
        h.append("  QML_ANONYMOUS")
        for m in g.members:
            if m.kind in ("signal", "invoke"):
                continue
            t = cpp_type(m)
            if m.kind == "property":
                h.append(f"  ORV_PROP({t}, {m.name})")
            elif m.kind == "computed":
                h.append(f"  ORV_COMPUTED({t}, {m.name})")
            elif m.kind == "constant":
                h.append(f"  ORV_CONST({t}, {m.name}, {cpp_value(m, m.initial, g.name)})")
        h.append(" public:")
        h.append("  // Made by its window's container, which the markup reaches by the class's name.")
        h.append(f"  explicit {g.name}(QObject* parent);")
        if computed:
            h.append(f"  // Stores the derived values; changed ones notify.")
            h.append(f"  void apply(const {g.name}Computed& values);")
            h.append(f"  // Works the derived values out again from the inputs.")
            h.append(f"  void recompute();")
        for m in g.members:
            if m.kind == "invoke":
                rt = CPP_TYPES[m.type]
                h.append(f"  using {m.name}_handler = std::function<{rt}({args_types(m.args)})>;")
                h.append(f"  // Replaces the handler; without one the call answers {m.initial}.")
                h.append(f"  void set_{m.name}_handler({m.name}_handler handler) {{ m_{m.name}_handler = std::move(handler); }}")
                h.append(f"  Q_INVOKABLE {rt} {m.name}({args_decl(m.args)});")
        if any(m.kind in ("signal", "invoke") for m in g.members):
            h.append("  // Whether the callback of that name has a receiver (a signal) or a")
            h.append("  // handler (a callback with a result); false for any other name.")
            h.append("  bool wired(std::string_view member) const;")
            if any(m.kind == "signal" for m in g.members):
                h.append(" private:")
                h.append("  int counted_receivers(const QMetaMethod& signal) const;")
                h.append(" public:")
        if g.name == "MainWindow":
            h.append("  // The application's way to a window's globals (slots 0 to 25).")
            for gl in sorted(globals_, key=lambda s: s.slot):
                if gl.slot <= 25:
                    h.append(f"  {gl.name}* global_{snake(gl.name)}() const;")
        sigs = [m for m in g.members if m.kind == "signal"]
        if sigs:
            h.append(" signals:")
            for m in sigs:
                h.append(f"  void {m.name}({args_decl(m.args)});")
        invokes = [m for m in g.members if m.kind == "invoke"]
        if invokes:
            h.append(" private:")
            for m in invokes:
                h.append(f"  {m.name}_handler m_{m.name}_handler;")
        h.append("};")
        h.append("")
    h.append("// What the table says of each member, for the property dump and its tests.")
    h.append("struct MemberInfo {")
    h.append("  const char* name;")
    h.append("  const char* kind;     // property computed constant signal invoke")
    h.append("  const char* type;     // table type: bool int float string colour image model record")
    h.append("  const char* row;      // row record of a model or the record type; \"\" otherwise")
    h.append("  const char* initial;  // the table's initial value, \"\" for the type default")
    h.append("  const char* args;     // signal and invoke arguments as written")
    h.append("};")
    h.append("struct SurfaceInfo {")
    h.append("  const char* name;")
    h.append("  int slot;  // -1 for a window face")
    h.append("  const QMetaObject* meta;")
    h.append("  std::span<const MemberInfo> members;")
    h.append("};")
    h.append("// Installs on every callback with a result of a global or window face one")
    h.append("// handler that gets the callback's name and arguments (for test programs).")
    h.append("using GenericHandler = std::function<QVariant(const QString& name, const QVariantList& args)>;")
    h.append("void install_generic_handlers(QObject* surface, const GenericHandler& handler);")
    h.append("// Whether the surface's callback of that name has a receiver or a handler.")
    h.append("bool member_wired(const QObject* surface, std::string_view member);")
    h.append("// The 28 globals in slot order, then MainWindow and PictureWindow.")
    h.append("std::span<const SurfaceInfo> surface_table();")
    h.append("")
    h.append("}  // namespace orv::ui")

    c = ["// Generated by gen_surfaces.py from surfaces.txt: do not edit.",
         "#include \"ui/surfaces_gen.h\"", "#include <QCoreApplication>", "#include <QMetaMethod>",
         "#include \"ui/shared_globals.h\"", "", "namespace orv::ui {", ""]
    for g in globals_ + windows:
        inits = [m for m in g.members if m.kind == "property"]
        c.append(f"{g.name}::{g.name}(QObject* parent) : QObject(parent) {{")
        for m in inits:
            if m.initial is not None:
                c.append(f"  m_{m.name} = {cpp_value(m, m.initial, g.name)};")
        c.append("}")
        c.append("")
        computed = [m for m in g.members if m.kind == "computed"]
        if computed:
            c.append(f"void {g.name}::apply(const {g.name}Computed& v) {{")
            for m in computed:
                c.append(f"  assign_{m.name}(v.{m.name});")
            c.append("}")
            c.append("")
        for m in g.members:
            if m.kind == "invoke":
                rt = CPP_TYPES[m.type]
                c.append(f"{rt} {g.name}::{m.name}({args_decl(m.args)}) {{")
                c.append(f"  // A copy, so that the handler may replace itself while it runs.")
                c.append(f"  auto handler = m_{m.name}_handler;")
                c.append(f"  if (!handler) return {m.initial};")
                c.append(f"  return handler({args_names(m.args)});")
                c.append("}")
                c.append("")
        callbacks = [m for m in g.members if m.kind in ("signal", "invoke")]
        if any(m.kind == "signal" for m in callbacks):
            # receivers() counts exactly; isSignalConnected() may answer yes for a
            # signal that only shares a bit of the markup's connection mask.
            c.append(f"int {g.name}::counted_receivers(const QMetaMethod& signal) const {{")
            c.append("  return receivers(QByteArray(\"2\" + signal.methodSignature()).constData());")
            c.append("}")
            c.append("")
        if callbacks:
            c.append(f"bool {g.name}::wired(std::string_view member) const {{")
            for m in callbacks:
                if m.kind == "signal":
                    c.append(f"  if (member == \"{m.name}\") return counted_receivers(QMetaMethod::fromSignal(&{g.name}::{m.name})) > 0;")
                else:
                    c.append(f"  if (member == \"{m.name}\") return bool(m_{m.name}_handler);")
            c.append("  return false;")
            c.append("}")
            c.append("")
        if g.name == "MainWindow":
            for gl in sorted(globals_, key=lambda s: s.slot):
                if gl.slot <= 25:
                    c.append(f"{gl.name}* MainWindow::global_{snake(gl.name)}() const {{")
                    c.append(f"  return SharedGlobals::owning(this)->{snake(gl.name)}();")
                    c.append("}")
            c.append("")
    c.append("namespace {")
    for g in globals_ + windows:
        c.append(f"constexpr MemberInfo k{g.name}Members[] = {{")
        for m in g.members:
            args = ", ".join(f"{t} {n}" for t, n in m.args)
            c.append(f"    {{{c_string(m.name)}, {c_string(m.kind)}, {c_string(m.type or '')}, "
                     f"{c_string(m.row or '')}, {c_string(dump_initial(m))}, {c_string(args)}}},")
        c.append("};")
    c.append("}  // namespace")
    c.append("")
    c.append("void install_generic_handlers(QObject* surface, const GenericHandler& handler) {")
    for g in globals_ + windows:
        invokes = [m for m in g.members if m.kind == "invoke"]
        if not invokes:
            continue
        c.append(f"  if (auto* s = qobject_cast<{g.name}*>(surface)) {{")
        for m in invokes:
            conv = {"bool": ".toBool()", "int": ".toInt()", "string": ".toString()", "float": ".toDouble()"}[m.type]
            c.append(f"    s->set_{m.name}_handler([handler]({args_decl(m.args)}) {{")
            c.append(f"      return handler(QStringLiteral(\"{m.name}\"), QVariantList{{{args_names(m.args)}}}){conv};")
            c.append("    });")
        c.append("  }")
    c.append("}")
    c.append("")
    c.append("bool member_wired(const QObject* surface, std::string_view member) {")
    for g in globals_ + windows:
        if any(m.kind in ("signal", "invoke") for m in g.members):
            c.append(f"  if (auto* s = qobject_cast<const {g.name}*>(surface)) return s->wired(member);")
    c.append("  return false;")
    c.append("}")
    c.append("")
    c.append("std::span<const SurfaceInfo> surface_table() {")
    c.append("  static const SurfaceInfo table[] = {")
    for g in sorted(globals_, key=lambda s: s.slot) + windows:
        c.append(f"      {{{c_string(g.name)}, {g.slot}, &{g.name}::staticMetaObject, k{g.name}Members}},")
    c.append("  };")
    c.append("  return table;")
    c.append("}")
    c.append("")
    c.append("}  // namespace orv::ui")
    return "\n".join(h) + "\n", "\n".join(c) + "\n"


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    table, out = sys.argv[1], sys.argv[2]
    surfaces = parse(table)
    records = [s for s in surfaces if s.what == "record"]
    # A record used as a field comes before the records that hold it.
    used = {m.row for r in records for m in r.members if m.type == "record"}
    records = [r for r in records if r.name in used] + [r for r in records if r.name not in used]
    objects = [s for s in surfaces if s.what == "object"]
    rh, rc = gen_records(records)
    oh, oc = gen_objects(objects, records)
    sh, sc = gen_surfaces([s for s in surfaces if s.what not in ("record", "object")])
    write_if_changed(os.path.join(out, "ui", "records_gen.h"), rh)
    write_if_changed(os.path.join(out, "ui", "records_gen.cpp"), rc)
    write_if_changed(os.path.join(out, "ui", "objects_gen.h"), oh)
    write_if_changed(os.path.join(out, "ui", "objects_gen.cpp"), oc)
    write_if_changed(os.path.join(out, "ui", "surfaces_gen.h"), sh)
    write_if_changed(os.path.join(out, "ui", "surfaces_gen.cpp"), sc)


if __name__ == "__main__":
    main()
