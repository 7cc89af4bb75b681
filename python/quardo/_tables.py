"""Inclusions in tables: the reports, quardo-batch, its summary and quardo-cross on pandas
DataFrames.

The work is done in C++ by the programs' own code; this part turns keyword arguments into
the texts and command lines the programs read, and their CSV output into DataFrames.
"""

import csv as _csv
import io
import numbers
import os
import re
import textwrap
import warnings as _warnings

import numpy as np
import pandas as pd

from . import _quardo

# code -> (system, [(observation, optional)], [models], help on the observations)
_MODES = {code: (system, columns, models, help)
          for code, system, columns, models, help in _quardo.modes()}


def _mode(mode):
    if not isinstance(mode, str) or mode not in _MODES:
        raise ValueError(
            "no mode %s; the modes are %s" % (
                '"%s"' % mode if isinstance(mode, str) else _shown(mode), ", ".join(_MODES)))
    return _MODES[mode]


def _shown(value):
    text = repr(value)
    return text if len(text) <= 40 else text[:40] + "..."


def _number_text(value):
    """A number as a person would type it: no exponent, every digit that tells it apart."""
    if isinstance(value, (bool, np.bool_)):
        raise TypeError("an observation is a text or a number, not %s" % _shown(value))
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, numbers.Real):
        if isinstance(value, np.floating):
            x = value
        else:
            x = float(value)
        if not np.isfinite(x):
            return ""
        return np.format_float_positional(x, unique=True, trim="0")
    raise TypeError("an observation is a text or a number, not %s" % _shown(value))


def _text(value):
    """An observation's text: strings as they are, numbers as typed, None and NaN empty."""
    if value is None:
        return ""
    if isinstance(value, str):
        return value
    return _number_text(value)


def _utf8(text, what):
    """The text as the C++ part takes it: ValueError naming `what` (and the line, for a text
    of several) where a string holds a lone surrogate, which UTF-8 cannot hold."""
    if not isinstance(text, str):
        return text
    try:
        text.encode("utf-8")
    except UnicodeEncodeError as e:
        where = ""
        if "\n" in text:
            where = " on line %d" % (text.count("\n", 0, e.start) + 1)
        raise ValueError("%s: the lone surrogate %s%s cannot be written as UTF-8"
                         % (what, ascii(text[e.start:e.end]), where)) from None
    return text


class ObservationWarning(UserWarning):
    """An observation of an inclusion that cannot be, as quardo.report sees it: code (the
    kind, such as "ice_below_eutectic"), label (the inclusion's), column (the observation's
    name, None where the warning concerns the report's table) and reason (the physics in
    words). quardo.inclusions gives the same warnings in result.notes."""

    def __init__(self, code, label, column, reason):
        where = ", ".join(part for part in (
            'inclusion "%s"' % label if label else "", column or "") if part)
        super().__init__((where + ": " if where else "") + reason)
        self.code = code
        self.label = label
        self.column = column
        self.reason = reason


def report(mode, **observations):
    """The classic report of one inclusion, as the interactive program writes it.

    report(mode, **observations) -> str

    mode is one of {modes}; the observations are named as the
    columns of quardo-batch's input for that mode (any case):

{observations}

    e.g.

        quardo.report("h2o", label="FI 1", TH=150)
        quardo.report("hal", label="FI 2", solid="ice", Tm=-10, TH=100)

    Values are texts or numbers (a number is read as the text a person would type for it);
    a missing observation is empty. The text is byte for byte the report file the program
    `quardo` writes for the same answers. An observation that cannot be (ice melting below
    the H2O-NaCl eutectic, say) gives a quardo.ObservationWarning through the warnings
    module and changes nothing in the report. ValueError naming the observation and the
    reason for a value the mode refuses, a name that is no observation of the mode, or an
    unknown mode.
    """
    _, columns, _, _ = _mode(mode)
    names = [name for name, _ in columns]
    texts = [""] * len(names)
    for key, value in observations.items():
        matches = [k for k, name in enumerate(names) if name.lower() == key.lower()]
        if not matches:
            raise ValueError("%s: not an observation of mode %s (%s)"
                             % (key, mode, ", ".join(names)))
        texts[matches[0]] = _utf8(_text(value), key)
    text, refusal, warned = _quardo.report(mode, texts)
    label = texts[0].strip() if names and names[0] == "label" else ""
    for code, column, reason in warned:
        _warnings.warn(ObservationWarning(code, label, column, reason), stacklevel=2)
    if text is None:
        raise ValueError(refusal)
    return text


class Result(tuple):
    """What a table run gives: unpacks as (table, rejected).

    table     the output as a DataFrame, with the columns and values of the program's CSV
    rejected  the rows left out: a DataFrame of row, line, column, reason
    notes     remarks on rows (no fault of the row) and warnings on observations that
              cannot be: the same columns, and warning (its code; None for a remark)
    csv       the program's CSV output, as text
    errors    what the program writes on standard error
    status    the program's exit status: 0 every row used, 2 some left out or refused
    plot()    the isochore plot of the run, as the program's --plot draws it; a notebook
              shows it in place of the result
    """

    def __new__(cls, table, rejected, notes, csv, errors, status, draw=None, plot_options=()):
        self = super().__new__(cls, (table, rejected))
        self.table = table
        self.rejected = rejected
        self.notes = notes
        self.csv = csv
        self.errors = errors
        self.status = status
        self._draw = draw
        self._plot_options = plot_options
        self._svg = None
        return self

    def __repr__(self):
        return "Result(%d rows, %d rejected, status %d)" % (
            len(self.table), len(self.rejected), self.status)

    def plot(self, file=None, **options):
        """The isochore plot of the run, as the program's --plot draws it for the same rows
        and options: the same figure, computed again.

        plot(file=None, **options) -> str or None

        file     the file to write, its format by its suffix: .svg, .png (300 dots per inch)
                 or .pdf; written whole or not at all. None: the SVG document as text.
        options  the plot's own options, --name VALUE as name=VALUE: for quardo.inclusions
                 size="85x70" (width x height, mm), plot_tmax=C, plot_pmax=BAR and
                 log_p=True; quardo.cross has none.

        ValueError with the program's message (an option named by its keyword) for a bad
        option value or a file that cannot be written; TypeError for an option the plot does not take.
        """
        for key in options:
            if key not in self._plot_options:
                raise TypeError("plot() takes no option %s%s" % (
                    key, "; its options are " + ", ".join(self._plot_options)
                    if self._plot_options else ""))
        if self._draw is None:
            raise ValueError("this result has no plot")
        name = "" if file is None else os.fspath(file)
        out = self._draw(name, _option_arguments(options, _BATCH_OPTIONS))
        return out if file is None else None

    def _repr_svg_(self):
        """The plot, for a notebook to show."""
        if self._svg is None and self._draw is not None:
            try:
                self._svg = self.plot()
            except ValueError:
                return None
        return self._svg


def _float_column(column):
    """A column's numbers as text, every digit kept, no exponent; NaN empty."""
    values = column.to_numpy()
    out = np.empty(len(values), dtype=object)
    for k, x in enumerate(values):
        out[k] = "" if not np.isfinite(x) else np.format_float_positional(x, unique=True, trim="0")
    return out


def _csv_of_frame(frame):
    """A DataFrame as the CSV text a user's spreadsheet would save: the header, then one line
    per row; numbers with every digit and no exponent, missing values empty."""
    columns = []
    for k in range(frame.shape[1]):
        column = frame.iloc[:, k]
        if pd.api.types.is_float_dtype(column.dtype):
            columns.append(_float_column(column))
        elif pd.api.types.is_bool_dtype(column.dtype):
            columns.append(column.map(lambda b: "true" if b else "false").to_numpy(dtype=object))
        else:
            columns.append(np.array([_cell(v) for v in column.to_numpy()], dtype=object))
    texts = pd.DataFrame(dict(enumerate(columns)), index=range(frame.shape[0]))
    texts.columns = [str(c) for c in frame.columns]
    out = io.StringIO()
    texts.to_csv(out, index=False, lineterminator="\n")
    return out.getvalue()


def _cell(value):
    if value is None or (isinstance(value, float) and not np.isfinite(value)):
        return ""
    if value is pd.NA or value is pd.NaT:
        return ""
    if isinstance(value, str):
        return value
    if isinstance(value, (numbers.Number, np.number)) and not isinstance(value, (bool, np.bool_)):
        return _number_text(value)
    # Dates and the like as their text: a column no mode reads passes through.
    return str(value)


def _input_text(table, what):
    """The CSV text of an input table and, where it is a DataFrame, its index (the labels of
    its rows in order). A path or file is read as it is, as the program would read it."""
    if isinstance(table, pd.DataFrame):
        return _csv_of_frame(table), table.index
    if isinstance(table, (str, os.PathLike)):
        with open(table, "rb") as f:
            return f.read(), None
    if hasattr(table, "read"):
        data = table.read()
        return data, None
    try:
        frame = pd.DataFrame(table)
    except Exception as e:
        raise TypeError("%s must be a DataFrame, a CSV file or what pandas.DataFrame takes, "
                        "not %s (%s)" % (what, type(table).__name__, e)) from None
    return _input_text(frame, what)


# The options of the programs, keyword -> the option as its program's table describes it.
_BATCH_OPTIONS = {o["keyword"]: o for o in _quardo.batch_options()}
_CROSS_OPTIONS = {o["keyword"]: o for o in _quardo.cross_options()}

# The plot's own options of quardo-batch, which result.plot takes.
_PLOT_OPTIONS = tuple(k for k, o in _BATCH_OPTIONS.items() if o["group"] == "plot")

# Why an option of a program is no keyword here: by keyword, else by the option's group.
_NOT_HERE = {
    "csv": "the table comes back as a DataFrame (and as text in .csv)",
    "reports": "quardo.report gives the report of one inclusion",
    "plot": "result.plot(file) draws it",
    "summary": "quardo.summary(mode, table) gives it as a DataFrame",
}
_NOT_HERE_BY_GROUP = {"plot": "give it to result.plot(%s=...)"}


def _refused(table, function, own=None):
    """The keywords of a program's options that the module's `function` does not take, with
    the reason (by keyword in `own`, else in the module's words): those of the options it
    leaves to the program, the name-derived keyword of an option whose keyword is another
    (--model is models=), help and version."""
    own = own or {}
    refused = {}
    for keyword, o in table.items():
        derived = o["name"].lstrip("-").replace("-", "_")
        if derived != keyword:
            refused[derived] = "write %s=" % keyword
        if not o["python"]:
            by_group = _NOT_HERE_BY_GROUP.get(o["group"], "not an option of the module")
            refused[keyword] = (own.get(keyword) or _NOT_HERE.get(keyword)
                                or by_group.replace("%s", keyword))
    refused.update({"help": "see help(quardo.%s)" % function, "version": "see quardo.__version__"})
    return refused


def _option_arguments(options, table, refused=()):
    """Keyword options as the program's command line, each the option its table names:
    tstep=5 -> --tstep 5, sd_th -> --sd-th; True a switch alone, False and None left out. A
    keyword of no option is passed on as one (--name for name), for the program to refuse."""
    args = []
    for key, value in options.items():
        if key in refused:
            raise ValueError("option %s: %s" % (key, refused[key]))
        name = table[key]["name"] if key in table else "--" + key.replace("_", "-")
        if value is None or value is False:
            continue
        if value is True:
            args.append(name)
            continue
        if isinstance(value, (list, tuple)):
            value = ",".join(_text(v) for v in value)
        args += [name, _utf8(_text(value), "option " + key)]
    return args


def _options_doc(table, indent, skip=()):
    """The lines of a docstring that list a program's keywords with their help."""
    lines = []
    for keyword, o in table.items():
        if not o["python"] or keyword == "models" or keyword in skip:
            continue
        head = "%s=%s" % (keyword, "True" if o["kind"] == "flag" else o["value"])
        lines += textwrap.wrap(o["help"], width=88, initial_indent=" " * indent + head.ljust(22),
                               subsequent_indent=" " * (indent + 22))
    return "\n".join(lines)


def _observations_doc(indent):
    """The lines of a docstring that list each mode with its observations."""
    lines = []
    for code, (system, columns, _, help) in _MODES.items():
        names = ", ".join(name + ("?" if optional else "") for name, optional in columns)
        lines += textwrap.wrap("%s (%s): %s%s" % (code, system, names, "; " + help if help else ""),
                               width=88, initial_indent=" " * indent,
                               subsequent_indent=" " * (indent + 4))
    return "\n".join(lines + [" " * indent + "(? may be left out)"])


def _modes_doc():
    codes = ['"%s"' % code for code in _MODES]
    return ", ".join(codes[:-1]) + " or " + codes[-1]


_LEFT_OUT = re.compile(r"^(?P<source>.*?):(?P<line>\d+): (?P<rest>.*)$")
_COLUMN = re.compile(r"^column (?P<number>\d+)(?: \((?P<name>[^)]*)\))?: (?P<reason>.*)$")


# A remark of quardo-cross on a row: a note ("note: the isochore ... does not reach the
# geotherm ...") or a warning on an inclusion's observations ("warning: inclusion "A", column
# 8 (Tm_C): ...").
_CROSS_REMARK = re.compile(r'^(?:note|warning): (?:inclusion ".*?"(?:, |: (?!column )))?'
                           r'(?:column \d+ \((?P<name>[^)]*)\): )?(?P<reason>.*)$')


def _message_frame(rows):
    frame = pd.DataFrame(rows, columns=["row", "line", "column", "reason"])
    frame["line"] = frame["line"].astype("int64")
    return frame


def _row_of(line, starts, index):
    """The input row (index label, or position from 0) of the record starting on `line`."""
    if starts is None or line not in starts:
        return None
    k = starts[line]
    if index is not None:
        return index[k] if k < len(index) else None
    return k


def _record_starts(text):
    """The line on which each record after the header starts -> its position from 0, for a
    text as the programs read it."""
    return {line: k for k, line in enumerate(_quardo.record_lines(text)[1:])}


def _cross_messages(messages, sources, texts, indexes):
    rejected, notes = [], []
    starts = [None] * len(sources)
    for m in messages:
        note = m.startswith("quardo-cross: ")
        if note:
            rest = m[len("quardo-cross: "):]
            source = next((s for s in sources if rest.startswith(s + ": ")), None)
            notes.append((source, 0, None, rest[len(source) + 2:] if source else rest))
            continue
        found = _LEFT_OUT.match(m)
        source, line, rest = found["source"], int(found["line"]), found["rest"]
        remark = _CROSS_REMARK.match(rest)
        if remark:
            notes.append((source, line, remark["name"], remark["reason"]))
            continue
        k = sources.index(source)
        if starts[k] is None:
            starts[k] = _record_starts(texts[k])
        column = _COLUMN.match(rest)
        name = column["name"] if column else None
        reason = column["reason"] if column and name is not None else rest
        rejected.append((_row_of(line, starts[k], indexes[k]), line, name, reason, source))
    frame = pd.DataFrame(rejected, columns=["row", "line", "column", "reason", "table"])
    frame["line"] = frame["line"].astype("int64")
    return frame, pd.DataFrame(notes, columns=["table", "line", "column", "reason"])


# name -> kind ("text", "number", "boolean", "count") of every column of the programs'
# tables, and the suffixes of the columns of the two isochores of a pair, from their own list.
_COLUMNS, _PAIR_SIDES = _quardo.columns()
_KINDS = {name: kind for name, kind, _ in _COLUMNS}


def _kind(name):
    """The kind of a column of a program's table by its name, in any of its units (P_MPa,
    T_K); None for a name it does not list."""
    if name in _KINDS:
        return _KINDS[name]
    for side in _PAIR_SIDES:
        if name.endswith(side):
            kind = _quardo.column_kind(name[:-len(side)])
            if kind is not None:
                return kind
    return _quardo.column_kind(name)


def _read_output(csv):
    """A program's CSV output as a DataFrame: numbers as floats, true/false as booleans,
    empty fields NaN, texts as strings, each column as the programs' list of columns says."""
    frame = pd.read_csv(io.StringIO(csv), dtype=str, keep_default_na=False)
    for name in frame.columns:
        frame[name] = _typed(frame[name], _kind(name))
    return frame


def _typed(column, kind):
    values = column.to_numpy(dtype=object)
    if kind == "text":
        return column
    given = [v for v in values if v != ""]
    if (kind in (None, "boolean") and given and all(v in ("true", "false") for v in given)
            and len(given) == len(values)):
        return column.map({"true": True, "false": False}).astype(bool)
    if kind == "boolean" and all(v in ("true", "false", "") for v in values):
        # Where a value may be missing (the summary's valid_at_T): True, False or NA.
        return pd.Series(pd.array([None if v == "" else v == "true" for v in values],
                                  dtype="boolean"), index=column.index)
    try:
        return pd.Series([float(v) if v != "" else np.nan for v in values],
                         index=column.index, dtype="float64")
    except ValueError:
        return column


_CROSS_REFUSED = _refused(_CROSS_OPTIONS, "cross",
                          {"csv": "the crossings come back as a DataFrame (and as text in .csv)"})


def cross(a, b=None, **options):
    """Where the isochores of tables of quardo.inclusions (or quardo-batch --csv) meet, as
    quardo-cross finds them.

    cross(a, b=None, **options) -> Result(table, rejected)

    a, b: DataFrames (such as the table of quardo.inclusions), CSV files or what
    pandas.DataFrame takes. With b, every isochore of a with every isochore of b; alone,
    every pair of isochores of a once, not two of one inclusion.
    Options, as quardo-cross's (--name VALUE as name=VALUE):
{options}
    The table has exactly the columns and values of quardo-cross's CSV output (result.csv
    holds that text, result.plot(file) draws the plot of quardo-cross --plot); rows left
    out come back in result.rejected (row, line, column, reason,
    table "a" or "b"), and in result.notes (table, line, column, reason) the program's
    remarks: the warnings on the observations of an inclusion of a table that cannot be, and
    with geotherm= the isochores that do not reach the geotherm. ValueError with quardo-cross's message for an unknown option or a bad
    value, or for an input it cannot use (no header, a missing column).
    """
    tables = [a] if b is None else [a, b]
    sources = ["a", "b"][:len(tables)]
    texts, indexes = [], []
    for source, table in zip(sources, tables):
        text, index = _input_text(table, source)
        texts.append(_utf8(text, source))
        indexes.append(index)
    args = _option_arguments(options, _CROSS_OPTIONS, _CROSS_REFUSED) + sources
    run = _quardo.cross(args, texts)
    if run["status"] == 1:
        raise ValueError(run["errors"].strip())
    rejected, notes = _cross_messages(run["messages"], sources, texts, indexes)

    def draw(file, plot_args):
        return _quardo.cross_plot(plot_args + args, texts, file)

    return Result(_read_output(run["csv"]), rejected, notes, run["csv"], run["errors"],
                  run["status"], draw)


# Options of quardo-batch that name files or draw: the module gives its table instead.
_BATCH_REFUSED = _refused(_BATCH_OPTIONS, "inclusions")

# The options of the summary alone, which quardo.inclusions does not take.
_SUMMARY_ONLY = {"at_t": "quardo.summary(mode, table, at_t=C) gives each isochore's pressure "
                         "at C"}
_INCLUSIONS_REFUSED = dict(_BATCH_REFUSED, **_SUMMARY_ONLY)
_SUMMARY_REFUSED = _refused(_BATCH_OPTIONS, "summary")


def _batch_arguments(mode, table, models, options, refused):
    """The CSV text of the table, its index, and what the C++ part takes for quardo-batch on
    it: the options as the command line and the densimeter's standards or handle."""
    _mode(mode)
    text, index = _input_text(table, "table")
    text = _utf8(text, "table")
    if not isinstance(models, str):
        models = ",".join(str(m) for m in models)
    models = _utf8(models, "models")
    standards, handle = None, None
    densimeter = options.pop("densimeter", None)
    if densimeter is not None:
        from ._raman import PRESETS, Densimeter
        if isinstance(densimeter, Densimeter):
            if options.get("densimeter_degree") is not None:
                raise ValueError("option densimeter_degree: the Densimeter was fitted with its "
                                 "own degree")
            handle = densimeter._handle
            densimeter = densimeter.name
        elif isinstance(densimeter, (str, os.PathLike)):
            densimeter = os.fspath(densimeter)
            if densimeter.lower() not in (p.lower() for p in PRESETS):
                try:
                    with open(densimeter, "rb") as f:
                        standards = f.read().decode("utf-8", "replace")
                except OSError as e:
                    raise ValueError("cannot read the densimeter's standards %s: %s"
                                     % (densimeter, e.strerror)) from None
        else:
            raise TypeError("densimeter must be a quardo.Densimeter, a published densimeter's "
                            "name or a file of standards, not %s" % type(densimeter).__name__)
        options["densimeter"] = densimeter
    model_args = ([_BATCH_OPTIONS["models"]["name"], models]
                  + _option_arguments(options, _BATCH_OPTIONS, refused))
    return text, index, model_args, standards, handle


def inclusions(mode, table, models="classic", **options):
    """Many inclusions of one mode, as quardo-batch computes them.

    inclusions(mode, table, models="classic", **options) -> Result(table, rejected)

    mode     {modes}
    table    the observations, one inclusion a row, in the columns of quardo-batch's input
             for the mode (names in any case, other columns ignored): a DataFrame, a CSV
             file (a path, read as the program reads it) or what pandas.DataFrame takes
    models   the equations of state, as quardo-batch --model: "classic" (the report's),
             "modern", "all", or model names, in a list or one text with commas
    options  quardo-batch's options, --name VALUE as name=VALUE (a dash as "_"), True a
             switch alone:
{options}
             For "chm" the table may have TH_total, the total homogenization, where the
             Duan-Zhang-2006 isochore starts; a row without it gets none from that model.
             For co2 rows with raman_delta, densimeter= may also be a quardo.Densimeter.

    The table has exactly the columns and values of `quardo-batch --csv` for the same
    input and options: numbers as floats, true/false as booleans, empty fields NaN;
    result.csv holds the program's CSV text itself, and result.plot("fig.svg") draws the
    plot of `quardo-batch --plot fig.svg` (see help(quardo.Result.plot)). Rows the batch leaves out, and models
    that refuse a row, come back in result.rejected: row (the input's index label; for a
    file, the record's position from 0), line (of the CSV text, as the program names it),
    column (its name, None for none), reason, and used (the row gave the other models'
    isochores). Remarks on used rows are in result.notes, with the warnings on observations
    that cannot be (ice melting below the H2O-NaCl eutectic, a homogenization below the
    triple point, ...): column warning holds a warning's code (see quardo.ObservationWarning),
    None for the other remarks, and a warning does not leave its row out. Nothing is raised
    for a bad row.

    ValueError with the program's message in the module's words (an option named by its
    keyword) for an unknown mode, model or option, a bad option value, or an input it cannot
    use (a column missing or named twice).
    """
    text, index, model_args, standards, handle = _batch_arguments(
        mode, table, models, options, _INCLUSIONS_REFUSED)
    run = _quardo.inclusions(mode, ["--csv", "-"] + model_args, text, standards, handle)
    if run["status"] == 1:
        raise ValueError(run["problems"].strip())
    starts = None
    rejected, notes = [], []
    for line, number, message, used, note, warning, warned_column, why in run["messages"]:
        if starts is None:
            starts = _record_starts(text)
        row = _row_of(line, starts, index)
        if warning is not None:
            notes.append((row, line, warned_column or None, why, used, warning))
            continue
        column = _COLUMN.match(message)
        if note:
            column = _COLUMN.match(message[len("note: "):])
        name = column["name"] if column and column["name"] is not None else None
        reason = column["reason"] if name is not None else message
        entry = (row, line, name, reason, used)
        (notes if note else rejected).append(entry + (None,) if note else entry)
    columns = ["row", "line", "column", "reason", "used"]
    rejected = pd.DataFrame(rejected, columns=columns).astype({"line": "int64", "used": bool})
    notes = pd.DataFrame(notes, columns=columns + ["warning"]).astype(
        {"line": "int64", "used": bool})

    def draw(file, plot_args):
        return _quardo.inclusions_plot(mode, model_args + plot_args, text, file, standards,
                                       handle)

    return Result(_read_output(run["table"]), rejected, notes, run["table"], run["errors"],
                  run["status"], draw, _PLOT_OPTIONS)


def _records(text):
    """The records of a CSV text the programs wrote (commas, double quotes), as lists of
    strings."""
    return list(_csv.reader(io.StringIO(text, newline="")))


def summary(mode, table, models="classic", **options):
    """One line per inclusion and model (and isochore), as quardo-batch --summary writes it:
    what a paper's table of inclusions holds.

    summary(mode, table, models="classic", **options) -> DataFrame

    mode     {modes}
    table    the observations, as quardo.inclusions takes them: a DataFrame, a CSV file or
             what pandas.DataFrame takes
    models   the equations of state, as quardo.inclusions takes them
    options  quardo-batch's options, as quardo.inclusions takes them, and:
{options}

    The columns: row (the line of the CSV text the row was read from), every column of the
    table as it is (a DataFrame's own values and types; a file's as texts), model, isochore
    (h2o, co2, hal), the model's values at homogenization (composition, TH_C, Ph_bar,
    rho_gcm3, V_cm3mol), dPdT_bar_per_C (the isochore's slope there, from its model), with
    at_t the pressure there (P_at_T_bar, valid_at_T) and its host correction and band where
    asked, the salinity's and density's bands with draws, refused (why a model gives the row
    no values; a row quardo.inclusions leaves out has a line per model that says why) and
    warnings. The index is the table's: a DataFrame's own labels, repeated for each line of a
    row; a file's row positions from 0. The values are those of the first line of each
    isochore in quardo.inclusions' table. Pressure and temperature columns are named by
    pressure_unit and temperature_unit (P_at_T_MPa, TH_K).

    ValueError with the program's message in the module's words (an option named by its
    keyword) for an unknown mode, model or option, a bad option value, or an input it cannot
    use.
    """
    text, index, model_args, standards, handle = _batch_arguments(
        mode, table, models, options, _SUMMARY_REFUSED)
    run = _quardo.inclusions(mode, ["--summary", "-"] + model_args, text, standards, handle)
    if run["status"] == 1:
        raise ValueError(run["problems"].strip())
    names, *lines = _records(run["summary"])
    # The table's own columns stand between row and model.
    width = _quardo.header_width(text)
    starts = _record_starts(text)
    positions = [starts.get(int(line[0])) for line in lines]
    rows = pd.DataFrame({names[0]: pd.Series([int(line[0]) for line in lines], dtype="int64")})
    if isinstance(table, pd.DataFrame):
        own = table.iloc[positions].reset_index(drop=True)
    else:
        own = pd.DataFrame([line[1:1 + width] for line in lines], dtype=object,
                           columns=range(width))
        own.columns = names[1:1 + width]
    computed = pd.DataFrame([line[1 + width:] for line in lines], dtype=str,
                            columns=range(len(names) - 1 - width))
    computed = pd.concat([_typed(computed[k], _kind(names[1 + width + k])).rename(k)
                          for k in computed.columns], axis=1) if len(computed.columns) else computed
    computed.columns = names[1 + width:]
    out = pd.concat([rows, own, computed], axis=1)
    out.index = pd.Index([index[p] for p in positions] if index is not None else positions,
                         name=index.name if index is not None else None)
    return out


# The docstrings list the modes and options as the programs have them.
report.__doc__ = report.__doc__.format(modes=_modes_doc(), observations=_observations_doc(8))
inclusions.__doc__ = inclusions.__doc__.format(
    modes=_modes_doc(), options=_options_doc(_BATCH_OPTIONS, 13, skip=tuple(_SUMMARY_ONLY)))
summary.__doc__ = summary.__doc__.format(
    modes=_modes_doc(),
    options=_options_doc({k: o for k, o in _BATCH_OPTIONS.items() if k in _SUMMARY_ONLY}, 13))
cross.__doc__ = cross.__doc__.format(options=_options_doc(_CROSS_OPTIONS, 8))
