#!/usr/bin/env python3
"""Writes Tovik's API reference files from the Windows headers mingw-w64 installs.

    Const.dat    "Global Const NAME = value" lines under "''" headings, one per header
    decs.Dat     "Declare Sub/Function NAME Lib ..." lines (the names the browser lists)
    ApiDecs.Txt  the same declaration lines and nothing else (Copy matches substrings)

The headers go through the C preprocessor with -fdirectives-only: conditionals are resolved
for a 32-bit target (no _WIN64, ANSI names), and the text keeps its macros unexpanded, so the
import macro of a prototype (WINUSERAPI, ...) still tells its library. Only what can be written
exactly is written; every constant or declaration left out is counted and the counts printed.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys

# Library, the macro that marks its prototypes, and the headers read for it. The headers'
# constants go to Const.dat too, one heading per header.
DEFAULT_LIBS = [
    ("user32", "WINUSERAPI", ["winuser.h"]),
    ("kernel32", "WINBASEAPI", [
        "winbase.h", "fileapi.h", "handleapi.h", "processthreadsapi.h", "synchapi.h",
        "memoryapi.h", "heapapi.h", "libloaderapi.h", "errhandlingapi.h", "processenv.h",
        "sysinfoapi.h", "debugapi.h", "profileapi.h", "winnls.h", "stringapiset.h",
        "wincon.h", "ioapiset.h", "namedpipeapi.h", "timezoneapi.h", "interlockedapi.h",
        "jobapi.h", "threadpoolapiset.h", "utilapiset.h", "wow64apiset.h", "systemtopologyapi.h",
        "realtimeapiset.h", "securityappcontainer.h", "namespaceapi.h", "consoleapi.h",
    ]),
    ("gdi32", "WINGDIAPI", ["wingdi.h"]),
]

# Visual Basic's reserved words, which can name neither a parameter nor a constant.
VB_RESERVED = {
    w.lower() for w in """
    AddressOf Alias And Any As Boolean ByRef Byte ByVal Call Case CBool CByte CCur CDate CDbl
    CDec CInt CLng CLngLng CLngPtr Close Const CSng CStr Currency CVar CVErr Date Debug Decimal
    Declare DefBool DefByte DefCur DefDate DefDbl DefDec DefInt DefLng DefObj DefSng DefStr
    DefVar Dim Do Double Each Else ElseIf Empty End EndIf Enum Eqv Erase Error Event Exit False
    For Friend Function Get Global GoSub GoTo If Imp Implements In Input Integer Is Len Let Lib
    Like Line Lock Long Loop LSet Me Mod Name New Next Not Nothing Null Object On Open Option
    Optional Or ParamArray Preserve Print Private Property Public Put RaiseEvent ReDim Rem Resume Return
    RSet Seek Select Set Shared Single Spc Static Step Stop String Sub Tab Then To True Type
    TypeOf Until Variant Wend While With WithEvents Write Xor""".split()
}

TOKEN = re.compile(
    r"""\s*(?:
      (?P<str>L?"(?:\\.|[^"\\\n])*"?)
    | (?P<chr>L?'(?:\\.|[^'\\\n])*'?)
    | (?P<num>\.?\d[\w.]*)
    | (?P<id>[A-Za-z_$][\w$]*)
    | (?P<punct>\.\.\.|->|<<|>>|<=|>=|==|!=|&&|\|\||\S)
    )""", re.VERBOSE)

QUALIFIERS = {"const", "volatile", "NEAR", "FAR", "near", "far", "__unaligned", "UNALIGNED",
              "UNALIGNED64", "__restrict", "restrict", "__restrict__", "register", "extern",
              "static", "inline", "__inline", "__inline__", "__extension__", "__ptr32",
              "__ptr64", "_In_", "_Out_", "_Inout_", "_In_opt_", "_Out_opt_", "_Inout_opt_",
              "__MINGW_EXTENSION", "struct", "union", "enum"}
CALLING = {"__stdcall": "stdcall", "__cdecl": "cdecl", "__fastcall": "fastcall",
           "__thiscall": "thiscall"}


def strip_comments(text):
    """Blanks C comments out of text, outside string and character literals, keeping line ends
    (a literal ends at the end of its line, so a stray quote cannot swallow the file)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(" " + "\n" * text.count("\n", i, end))
            i = end
        elif c == "/" and i + 1 < n and text[i + 1] == "/":
            end = text.find("\n", i)
            i = n if end < 0 else end
            out.append(" ")
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n) if j < n and text[j] == c else j
            out.append(text[i:j])
            i = j
        else:
            j = i
            while j < n and text[j] not in "/\"'":
                j += 1
            if j == i:
                j = i + 1
            out.append(text[i:j])
            i = j
    return "".join(out)


def tokenize(text):
    tokens = []
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind:
            tokens.append((kind, m.group(kind)))
    return tokens


# ----------------------------------------------------------------------------------------------
# Reading the preprocessed text


class Source:
    """The preprocessed headers: #define lines and the text's statements, each with the base
    name of the header it came from."""

    def __init__(self, text):
        self.defines = []  # (file, name, params or None, body)
        self.statements = []  # (file, tokens)
        self.macros = {}  # object-like macro name -> body tokens
        self.function_macros = set()
        # Function-like macros that only hand their one parameter on, perhaps with an integer
        # suffix pasted on (mingw's __MSABI_LONG(x) is x ## l): name -> suffix.
        self.literal_wrappers = {}
        text = strip_comments(text.replace("\\\r\n", "").replace("\\\n", ""))
        current = ""
        chunks = []  # (file, line)
        for line in text.split("\n"):
            stripped = line.strip()
            marker = re.match(r'#\s*\d+\s+"([^"]*)"', stripped)
            if marker:
                current = os.path.basename(marker.group(1))
                continue
            if stripped.startswith("#"):
                d = re.match(r"#\s*define\s+([A-Za-z_]\w*)(\([^)]*\))?\s*(.*)$", stripped)
                if d:
                    name, params, body = d.group(1), d.group(2), d.group(3).strip()
                    self.defines.append((current, name, params, body))
                    if params is None:
                        self.macros[name] = [t for _, t in tokenize(body)]
                    else:
                        self.function_macros.add(name)
                        self._note_wrapper(name, params, body)
                continue
            if stripped:
                chunks.append((current, stripped))
        self._split_statements(chunks)

    def _note_wrapper(self, name, params, body):
        param = params[1:-1].strip()
        m = re.fullmatch(r"(\w+)(?:\s*##\s*([uUlL]+|[iI]64|[uU][iI]64))?", body)
        if re.fullmatch(r"[A-Za-z_]\w*", param) and m and m.group(1) == param:
            self.literal_wrappers[name] = m.group(2) or ""
        else:
            self.literal_wrappers.pop(name, None)

    def unwrap(self, body):
        """The body with each call of a literal wrapper replaced by what it expands to."""
        if not self.literal_wrappers:
            return body
        call = re.compile(r"\b(%s)\s*\(\s*([^()]*?)\s*\)"
                          % "|".join(map(re.escape, self.literal_wrappers)))
        while True:
            expanded = call.sub(lambda m: m.group(2) + self.literal_wrappers[m.group(1)], body)
            if expanded == body:
                return body
            body = expanded

    def _split_statements(self, chunks):
        tokens, file, depth = [], "", 0
        for chunk_file, line in chunks:
            for kind, tok in tokenize(line):
                if not tokens:
                    file = chunk_file
                tokens.append(tok)
                if tok == "{":
                    depth += 1
                elif tok == "}":
                    depth = max(0, depth - 1)
                    # A function body or a block ends its statement without a semicolon.
                    head = tokens[:tokens.index("{")]
                    if depth == 0 and not {"typedef", "struct", "union", "enum"} & set(head):
                        self.statements.append((file, tokens))
                        tokens = []
                elif tok == ";" and depth == 0:
                    self.statements.append((file, tokens[:-1]))
                    tokens = []


def preprocess(cpp, include_lines, depfile=None):
    """The preprocessed text; depfile (file, target) also has every header read written as a
    make rule for target, so that the build runs the generator again when one changes."""
    source = "".join('#include "%s"\n' % h if os.path.isabs(h) else "#include <%s>\n" % h
                     for h in include_lines)
    command = shlex.split(cpp) + ["-E", "-dD", "-fdirectives-only", "-x", "c", "-"]
    if depfile:
        command += ["-MD", "-MF", depfile[0], "-MT", depfile[1]]
    run = subprocess.run(command, input=source, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("apigen: the preprocessor failed (%s):\n%s" % (" ".join(command), run.stderr))
    return run.stdout


# ----------------------------------------------------------------------------------------------
# Constants

INT_LITERAL = re.compile(r"^([-+]?)(0[xX][0-9A-Fa-f]+|\d+)(?:[uUlL]*|[iI]64|[uU][iI]64)$")
CHAR_LITERAL = re.compile(r"^L?'(\\[0-7]{1,3}|\\x[0-9A-Fa-f]+|\\.|[^'\\])'$")
ESCAPES = {"n": 10, "t": 9, "r": 13, "0": 0, "a": 7, "b": 8, "f": 12, "v": 11, "\\": 92,
           "'": 39, '"': 34, "?": 63}


def unparen(body):
    body = body.strip()
    while body.startswith("(") and body.endswith(")") and balanced(body[1:-1]):
        body = body[1:-1].strip()
    return body


def balanced(text):
    depth = 0
    for c in text:
        depth += c == "("
        depth -= c == ")"
        if depth < 0:
            return False
    return depth == 0


def char_value(literal):
    inner = CHAR_LITERAL.match(literal).group(1)
    if not inner.startswith("\\"):
        return ord(inner)
    if inner[1] == "x":
        return int(inner[2:], 16)
    if inner[1].isdigit():
        return int(inner[1:], 8)
    return ESCAPES.get(inner[1], ord(inner[1]))


def literal_value(body):
    """(value, written in hex) of an integer or character literal, or None."""
    text = unparen(body).replace(" ", "")
    m = INT_LITERAL.match(text)
    if m:
        digits = m.group(2)
        if digits[:2].lower() == "0x":
            value, hex_form = int(digits, 16), True
        elif len(digits) > 1 and digits[0] == "0":
            if not all(d in "01234567" for d in digits):
                return None  # no octal number
            value, hex_form = int(digits, 8), False
        else:
            value, hex_form = int(digits), False
        return (-value if m.group(1) == "-" else value), hex_form
    if CHAR_LITERAL.match(text):
        return char_value(text), False
    return None


def vb_value(value, hex_form):
    """The value as Visual Basic writes it, or None when it does not fit in 32 bits."""
    if value < -(1 << 31) or value > (1 << 32) - 1:
        return None
    if value == -(1 << 31):
        return "&H80000000"  # written in decimal, VB would read 2147483648 as a Double
    if value < 0:
        return str(value)
    if hex_form and value == 0:
        return "0"  # VB writes &H0 as 0
    if hex_form or value > (1 << 31) - 1:
        text = "&H%X" % value
        # &H8000 to &HFFFF alone read as negative Integers.
        return text + "&" if 0x8000 <= value <= 0xFFFF else text
    return str(value)


CAST = re.compile(r"\(\s*(?:const\s+)?([A-Za-z_]\w*)(?:\s+[A-Za-z_]\w*)*\s*\**\s*\)\s*[\w(\-~+'.]")


def classify_constant(body, values, left_out):
    """("value", VB text) or (category, None) for a left-out constant, or (None, None) when the
    macro is no constant at all (a type, an attribute, a function alias)."""
    if not body:
        return None, None
    literal = literal_value(body)
    if literal is not None:
        text = vb_value(*literal)
        return ("value", text) if text is not None else ("wider than 32 bits", None)
    tokens = tokenize(body)
    if any(kind == "str" for kind, _ in tokens):
        return "strings", None
    if re.fullmatch(r"[-+]?(\d+\.\d*|\.\d+)([eE][-+]?\d+)?[fFlL]?", unparen(body)):
        return "floating-point numbers", None
    inner = unparen(body)
    if re.fullmatch(r"[A-Za-z_]\w*", inner):
        if inner in values:
            return "value", values[inner]
        if inner in left_out:
            return left_out[inner], None
        return None, None
    names = [t for kind, t in tokens if kind == "id"]
    has_literal = any(kind in ("num", "chr") for kind, _ in tokens)
    refers = any(n in values or n in left_out for n in names)
    if not has_literal and not refers:
        return None, None
    for m in CAST.finditer(body):
        if m.group(1) not in values and m.group(1) not in left_out:
            return "casts", None
    return "expressions", None


RESERVED_NAME = "named by a reserved word"


def build_constants(source, headers):
    """Lines of Const.dat and the counts of left-out constants by category."""
    values, left_out, emitted = {}, {}, set()
    sections = {h: [] for h in headers}
    counts = {"expressions": 0, "casts": 0, "strings": 0, "wider than 32 bits": 0,
              "floating-point numbers": 0, RESERVED_NAME: 0}
    for file, name, params, body in source.defines:
        if params is not None:
            continue
        kind, text = classify_constant(source.unwrap(body), values, left_out)
        if kind == "value":
            values[name] = text
            left_out.pop(name, None)
        elif kind is not None:
            left_out[name] = kind
            values.pop(name, None)
        if file not in sections or kind is None or not re.match(r"[A-Za-z]\w*$", name):
            continue
        if name.upper() in emitted:
            continue
        emitted.add(name.upper())
        if kind == "value" and name.lower() in VB_RESERVED:
            counts[RESERVED_NAME] += 1  # "Global Const Error = 0" does not compile
        elif kind == "value":
            sections[file].append("Global Const %s = %s" % (name, text))
        else:
            counts[kind] += 1
    lines = []
    for header in headers:
        if sections[header]:
            lines.append("'' " + header)
            lines.extend(sections[header])
    return lines, sum(len(s) for s in sections.values()), counts


# ----------------------------------------------------------------------------------------------
# Types


class Types:
    """The typedefs of the text, resolved to what a Visual Basic declaration can pass."""

    def __init__(self, source):
        self.source = source
        self.typedefs = {}  # name -> (base tokens, pointers, kind)
        self.handles = set()
        for _, tokens in source.statements:
            self._scan_handles(tokens)
            tokens = self.drop_lead(tokens)
            if tokens and tokens[0] == "typedef":
                self._typedef(tokens[1:])

    def drop_lead(self, tokens):
        """A statement without what may come before its declaration: extension markers and
        function-like macro calls that stand alone (they end with no semicolon)."""
        i = 0
        while i < len(tokens):
            if tokens[i] in ("__MINGW_EXTENSION", "__extension__"):
                i += 1
            elif (tokens[i] in self.source.function_macros and i + 1 < len(tokens)
                  and tokens[i + 1] == "("):
                i = skip_group(tokens, i + 1)
            else:
                break
        return tokens[i:]

    def _scan_handles(self, tokens):
        for i in range(len(tokens) - 3):
            if tokens[i] == "DECLARE_HANDLE" and tokens[i + 1] == "(" and tokens[i + 3] == ")":
                self.handles.add(tokens[i + 2])

    def expand(self, tokens, depth=0):
        """Tokens with object-like macros replaced and attributes removed."""
        out, i = [], 0
        while i < len(tokens):
            tok = tokens[i]
            if tok in ("__declspec", "__attribute__", "__asm__", "__asm", "DECLSPEC_ALIGN") or (
                    tok in self.source.function_macros and i + 1 < len(tokens)
                    and tokens[i + 1] == "("):
                i = skip_group(tokens, i + 1)
                continue
            body = self.source.macros.get(tok)
            if (body is not None and depth < 8 and tok not in self.typedefs
                    and tok not in CALLING and tok not in QUALIFIERS):
                out.extend(self.expand(body, depth + 1))
            else:
                out.append(tok)
            i += 1
        return out

    def _typedef(self, tokens):
        tokens = self.expand(tokens)
        if not tokens:
            return
        base, kind = [], "named"
        i = 0
        if tokens[0] in ("struct", "union", "enum"):
            kind = "enum" if tokens[0] == "enum" else "struct"
            i = 1
            if i < len(tokens) and re.match(r"[A-Za-z_]\w*$", tokens[i]):
                base = [tokens[i]]
                i += 1
            if i < len(tokens) and tokens[i] == "{":
                i = skip_group(tokens, i)
            declarators = split_commas(tokens[i:])
        else:
            declarators = split_commas(tokens)
            first = declarators[0]
            if "(" in first:
                self._function_typedef(first)
                return
            names = [t for t in first if re.match(r"[A-Za-z_]\w*$", t) and t not in QUALIFIERS]
            if len(names) < 2:
                return
            cut = max(j for j, t in enumerate(first) if t == names[-1])
            base = [t for t in first[:cut] if t not in QUALIFIERS and t != "*"]
            declarators[0] = [t for t in first[:cut] if t == "*"] + first[cut:]
        for declarator in declarators:
            if "(" in declarator:
                self._function_typedef(declarator)
                continue
            names = [t for t in declarator if re.match(r"[A-Za-z_]\w*$", t)
                     and t not in QUALIFIERS]
            if not names:
                continue
            pointers = declarator.count("*")
            this_kind = "array" if "[" in declarator else kind
            if names[-1] not in self.typedefs and not is_fundamental(names[-1]):
                self.typedefs[names[-1]] = (tuple(base), pointers, this_kind)

    def _function_typedef(self, declarator):
        # typedef RESULT (CALLBACK *NAME)(...) names a pointer to a function;
        # typedef RESULT NAME(...) a function type.
        open_at = declarator.index("(")
        inner = declarator[open_at + 1:skip_group(declarator, open_at) - 1]
        before = declarator[open_at - 1] if open_at else ""
        if "*" not in inner:
            if re.match(r"[A-Za-z_]\w*$", before) and not is_fundamental(before):
                self.typedefs.setdefault(before, ((), 0, "function"))
            return
        names = [t for t in inner if re.match(r"[A-Za-z_]\w*$", t) and t not in CALLING
                 and t not in QUALIFIERS and not is_fundamental(t)]
        if names and "*" in inner:
            self.typedefs.setdefault(names[-1], ((), 0, "function pointer"))

    def resolve(self, base, pointers, seen=None):
        """(kind, size) with pointers: kind is int, float, char, wchar, void, handle, enum,
        function pointer, struct or unknown."""
        seen = seen or set()
        words = [w for w in base if w not in QUALIFIERS]
        if len(words) == 1:
            name = words[0]
            if name in ("wchar_t", "WCHAR"):
                return ("wchar", 2), pointers
            if name in self.handles:
                return ("handle", 4), pointers
            if name in self.typedefs and name not in seen:
                seen.add(name)
                tbase, tpointers, kind = self.typedefs[name]
                if kind in ("struct", "array"):
                    return ("struct", 0), pointers + tpointers
                if kind == "enum":
                    return ("enum", 4), pointers + tpointers
                if kind == "function pointer":
                    return ("function pointer", 4), pointers
                if kind == "function":
                    return ("unknown", 0), pointers
                resolved, total = self.resolve(tbase, pointers + tpointers, seen)
                # HANDLE, HGLOBAL and their like are void pointers passed by value.
                if (name.startswith("H") and resolved[0] == "void"
                        and total == pointers + 1):
                    return ("handle", 4), pointers
                return resolved, total
        return fundamental(words), pointers


FUNDAMENTAL = {"unsigned", "signed", "char", "short", "int", "long", "__int64", "__int8",
               "__int16", "__int32", "_Bool", "float", "double", "void"}


def is_fundamental(word):
    return word in FUNDAMENTAL


def fundamental(words):
    if not words:
        return ("unknown", 0)
    if all(w in FUNDAMENTAL for w in words):
        if "void" in words:
            return ("void", 0)
        if "float" in words:
            return ("float", 4)
        if "double" in words:
            return ("float", 8)
        if "char" in words or "__int8" in words or "_Bool" in words:
            return ("char" if words == ["char"] else "int", 1)
        if "short" in words or "__int16" in words:
            return ("int", 2)
        if words.count("long") >= 2 or "__int64" in words:
            return ("int", 8)
        return ("int", 4)
    return ("unknown", 0)


def skip_group(tokens, i):
    """Index after the bracketed group that opens at tokens[i] (or i when none opens there)."""
    if i >= len(tokens) or tokens[i] not in "({[":
        return i
    close = {"(": ")", "{": "}", "[": "]"}[tokens[i]]
    opening, depth = tokens[i], 0
    while i < len(tokens):
        if tokens[i] == opening:
            depth += 1
        elif tokens[i] == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def split_commas(tokens):
    parts, current, depth = [], [], 0
    for tok in tokens:
        if tok in "([{":
            depth += 1
        elif tok in ")]}":
            depth -= 1
        if tok == "," and depth == 0:
            parts.append(current)
            current = []
        else:
            current.append(tok)
    parts.append(current)
    return [p for p in parts if p]


# ----------------------------------------------------------------------------------------------
# Declarations

SCALAR = {("int", 1): "Byte", ("char", 1): "Byte", ("int", 2): "Integer", ("wchar", 2): "Integer",
          ("int", 4): "Long", ("enum", 4): "Long", ("handle", 4): "Long",
          ("function pointer", 4): "Long", ("float", 4): "Single", ("float", 8): "Double"}

UNMAPPABLE = "a type that cannot be mapped"
BY_POINTER = "a structure by pointer"


class LeftOut(Exception):
    pass


def vb_parameter(types, tokens, index):
    """The Visual Basic form of one parameter."""
    if "struct" in tokens or "union" in tokens:
        raise LeftOut(BY_POINTER if "*" in tokens else UNMAPPABLE)
    tokens = types.expand(tokens)
    if "(" in tokens:
        raise LeftOut(UNMAPPABLE)  # a function pointer written out in place
    pointers = tokens.count("*") + tokens.count("[")
    words = [t for t in tokens if re.match(r"[A-Za-z_]\w*$", t) and t not in QUALIFIERS]
    if not words:
        raise LeftOut(UNMAPPABLE)
    name = None
    if len(words) >= 2 and not is_fundamental(words[-1]):
        name = words.pop()
    (kind, size), pointers = types.resolve(words, pointers)
    if kind == "unknown":
        raise LeftOut(UNMAPPABLE)
    if kind == "struct":
        raise LeftOut(BY_POINTER if pointers else UNMAPPABLE)
    if pointers == 0:
        vb = SCALAR.get((kind, size))
        if vb is None:
            raise LeftOut(UNMAPPABLE)
        form = "ByVal %s As " + vb
    elif pointers == 1 and kind == "char":
        form = "ByVal %s As String"
    elif pointers == 1 and kind == "wchar":
        raise LeftOut(UNMAPPABLE)  # wide strings: the ANSI twin is declared instead
    elif pointers == 1 and kind == "void":
        form = "%s As Any"
    elif pointers == 1:
        vb = SCALAR.get((kind, size))
        if vb is None:
            raise LeftOut(UNMAPPABLE)
        form = "%s As " + vb
    else:
        form = "%s As Long"  # the address of a pointer
    return form % vb_name(name, index)


def vb_name(name, index):
    if name:
        name = name.lstrip("_")
    if not name:
        return "p%d" % index
    return name + "_" if name.lower() in VB_RESERVED else name


def vb_return(types, tokens):
    (kind, size), pointers = types.resolve(tokens, 0)
    if pointers:
        return "Long"  # an address
    if kind == "void":
        return None
    vb = SCALAR.get((kind, size))
    if vb is None:
        raise LeftOut(UNMAPPABLE)
    return vb


def parse_prototype(types, tokens):
    """(name, return tokens, parameter token lists, calling convention) or None."""
    if "(" not in tokens:
        return None
    open_at = tokens.index("(")
    if open_at < 1 or not re.match(r"[A-Za-z_]\w*$", tokens[open_at - 1]):
        return None
    close_at = skip_group(tokens, open_at)
    name = tokens[open_at - 1]
    head = types.expand(tokens[1:open_at - 1])
    calling = [CALLING[t] for t in head if t in CALLING]
    head = [t for t in head if t not in CALLING and t not in ("__declspec",)]
    parameters = split_commas(tokens[open_at + 1:close_at - 1])
    return name, head, parameters, calling


def declaration(types, lib, name, alias, head, parameters, calling):
    if calling != ["stdcall"]:
        raise LeftOut(UNMAPPABLE)  # only stdcall functions can be declared
    returns = vb_return(types, head)
    if len(parameters) == 1 and types.expand(parameters[0]) in (["void"], ["VOID"]):
        parameters = []
    if any(p == ["..."] for p in parameters):
        raise LeftOut(UNMAPPABLE)
    args = ", ".join(vb_parameter(types, p, i + 1) for i, p in enumerate(parameters))
    kind = "Sub" if returns is None else "Function"
    line = 'Declare %s %s Lib "%s"' % (kind, alias or name, lib)
    if alias:
        line = 'Declare %s %s Lib "%s" Alias "%s"' % (kind, alias, lib, name)
    line += " (%s)" % args
    if returns is not None:
        line += " As " + returns
    return line


def archive_symbols(path):
    """The entry points an import library (a GNU ar archive) exports: the names of its symbol
    table without the import prefix and, for 32-bit libraries, the decoration (_Name@8)."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"!<arch>\n") or data[8:24].rstrip() != b"/":
        sys.exit("apigen: %s is no import library with a symbol table" % path)
    size = int(data[56:66])
    table = data[68:68 + size]
    count = int.from_bytes(table[:4], "big")
    names = table[4 + 4 * count:].split(b"\0")[:count]
    entries = set()
    for raw in names:
        name = raw.decode("ascii", "replace")
        if name.startswith("__imp_"):
            name = name[6:]
            if "@" in name and name.startswith("_"):
                name = name[1:].split("@")[0]
            entries.add(name)
    return entries


def read_exports(path):
    """Entry points from an import library, or from a text file that lists one a line."""
    with open(path, "rb") as f:
        is_archive = f.read(8) == b"!<arch>\n"
    if is_archive:
        return archive_symbols(path)
    with open(path, encoding="ascii") as f:
        return {line.strip() for line in f if line.strip()}


def find_import_library(cpp, lib):
    """Where the toolchain keeps lib<lib>.a, or None."""
    command = shlex.split(cpp) + ["-print-file-name=lib%s.a" % lib]
    run = subprocess.run(command, capture_output=True, text=True)
    path = run.stdout.strip()
    return os.path.realpath(path) if run.returncode == 0 and os.path.isabs(path) else None


NOT_EXPORTED = "an entry point the library does not export"


def build_declarations(source, types, libs, exports):
    """Declaration lines, sorted by name, and the counts of those left out by reason. exports
    holds, for each library, the entry points its import library names."""
    found = []
    for lib, macro, headers in libs:
        for file, tokens in source.statements:
            tokens = types.drop_lead(tokens)
            if file in headers and tokens and tokens[0] == macro:
                proto = parse_prototype(types, tokens)
                if proto:
                    found.append((lib, proto))
    declared = {proto[0] for _, proto in found}
    counts = {UNMAPPABLE: 0, BY_POINTER: 0, NOT_EXPORTED: 0}
    lines, names = [], set()
    for lib, (name, head, parameters, calling) in found:
        if name.startswith("_") or name.upper() in names:
            continue
        alias = None
        if name.endswith("W") and name[:-1] + "A" in declared:
            continue  # the ANSI twin is declared under the common name
        if name.endswith("A") and name[:-1] + "W" in declared:
            alias = name[:-1]
        vb = alias or name
        if vb.upper() in names:
            continue
        names.add(name.upper())
        names.add(vb.upper())
        # A header's prototype may belong to another library (wgl* in wingdi.h is opengl32's)
        # or to none a program links with: only what the named library exports is declared.
        if name not in exports[lib]:
            counts[NOT_EXPORTED] += 1
            continue
        try:
            lines.append((vb.upper(), declaration(types, lib, name, alias, head, parameters,
                                                   calling)))
        except LeftOut as reason:
            counts[str(reason)] += 1
    lines.sort()
    return [line for _, line in lines], counts


# ----------------------------------------------------------------------------------------------


def write_lines(path, lines):
    with open(path, "w", encoding="ascii", newline="") as out:
        out.write("".join(line + "\r\n" for line in lines))


def parse_exports(text):
    lib, sep, path = text.partition("=")
    if not sep or not lib or not path:
        raise argparse.ArgumentTypeError("expected LIB=FILE: " + text)
    return lib, path


def parse_lib(text):
    # LIB=MACRO:header.h,header.h
    m = re.fullmatch(r"([\w.]+)=(\w+):(.+)", text)
    if not m:
        raise argparse.ArgumentTypeError("expected LIB=MACRO:HEADER[,HEADER...]: " + text)
    return m.group(1), m.group(2), m.group(3).split(",")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder for the three files")
    parser.add_argument("--cpp", required=True,
                        help="C compiler command that preprocesses for the 32-bit target")
    parser.add_argument("--include", action="append", default=[],
                        help="header to include (default windows.h); an absolute path as is")
    parser.add_argument("--lib", action="append", type=parse_lib, default=[],
                        help="LIB=MACRO:HEADER[,HEADER...] (default user32, kernel32, gdi32)")
    parser.add_argument("--exports", action="append", type=parse_exports, default=[],
                        help="LIB=FILE: the entry points of LIB, from an import library or a "
                        "list of names (default: the toolchain's lib<LIB>.a)")
    parser.add_argument("--depfile", help="write the headers read, as a make rule for OUTPUT, "
                        "into this file")
    args = parser.parse_args(argv)
    libs = args.lib or DEFAULT_LIBS
    export_files = dict(args.exports)
    exports = {}
    for lib, _, _ in libs:
        path = export_files.get(lib) or find_import_library(args.cpp, lib)
        if not path or not os.path.isfile(path):
            sys.exit("apigen: no import library for %s (give --exports %s=FILE)" % (lib, lib))
        exports[lib] = read_exports(path)
        print("apigen: the entry points of %s from %s" % (lib, path))
    depfile = None
    os.makedirs(args.out, exist_ok=True)
    if args.depfile:
        depfile = (args.depfile, os.path.join(args.out, "Const.dat"))
    source = Source(preprocess(args.cpp, args.include or ["windows.h"], depfile))
    types = Types(source)
    headers = [h for _, _, hs in libs for h in hs]
    const_lines, constants, const_counts = build_constants(source, headers)
    decs, dec_counts = build_declarations(source, types, libs, exports)

    write_lines(os.path.join(args.out, "Const.dat"), const_lines)
    heading = ["' Windows API declarations (32-bit) of %s" % ", ".join(l for l, _, _ in libs)]
    write_lines(os.path.join(args.out, "decs.Dat"), heading + decs)
    write_lines(os.path.join(args.out, "ApiDecs.Txt"), decs)

    def listing(counts):
        return ", ".join("%d %s" % (n, what) for what, n in counts.items())

    print("apigen: Const.dat: %d constants written; left out: %s"
          % (constants, listing(const_counts)))
    print("apigen: decs.Dat and ApiDecs.Txt: %d declarations written; left out: %s"
          % (len(decs), listing({"with " + k: v for k, v in dec_counts.items()})))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
