// The calculator's programming interface on the page: window.quardoReady, a promise of
// window.quardo once the WebAssembly module is running. The page uses only this.
//
//   quardo.modes()                       -> [{code, fluid, help, observations: [{name, optional}]}]:
//       help says in words what the observations that are no numbers take
//   quardo.report(mode, observations)    -> the report text of one inclusion, as the
//       interactive program writes it; observations by name (any case), texts or numbers,
//       e.g. report('h2o', {label: 'FI 1', TH: '150'}). A refused value throws an Error
//       whose `column` and `reason` say which value and why, and `warnings` what the
//       observations show that cannot be (as below).
//   quardo.warnings(mode, observations)  -> what the observations of one inclusion show that
//       cannot be: [{code, column, value, limit, label, reason}], column the observation's
//       name ('' for none), value and limit the temperatures (°C) the code names, reason the
//       physics in words; [] for possible observations
//   quardo.inclusions(mode, csvText, options) -> {table, summaryTable, errors, messages,
//       summary, status, outcome, problems}:
//       the table quardo-batch --csv writes for the rows of csvText (`,` or `;` between the
//       fields, the first line naming the columns), the summary --summary writes (a line per
//       inclusion and model, the input's own columns kept), and the lines it writes on
//       standard error: `errors` every one but the last, `summary` the last (rows, used, left
//       out).
//       `messages` are the warnings, the rows left out and the notes, in input order, as
//       {line, column, reason, text, note, code, name, words, warning}: `text` in the words
//       of the command line ("column 3 (Tm): ..."), `words` in the page's ("Line 4, column
//       Tm: ..."), `code` the kind of message, `name` the column's, `warning` null or one
//       warning as quardo.warnings() gives it (a warning is a note: it leaves no row out).
//       `outcome` is the summary in the page's words; `problems` what kept the run from
//       starting or from ending (an option, the standards, the table's header, a row that
//       needs a densimeter), as {code, words, control, line}: `control` the key of the
//       option to blame, 'standards' or 'table', `line` the line of the table or standards
//       where there is one (else 0).
//       Options, all optional, as on the command line:
//         models  'classic', 'modern', 'all' or model names (a text or a list)  --model
//         tstep, tmax                                                   --tstep, --tmax
//         host, sdTh, sdTm, draws, seed           --host, --sd-th, --sd-tm, --draws, --seed
//         densimeter (co2: a published densimeter's name), densimeterDegree, sdDelta
//                                     --densimeter, --densimeter-degree, --sd-delta
//         standards (co2: the CSV text of a calibration's standards, delta,rho or
//                    delta,T_C,P_bar, fitted instead of a published densimeter; '' for
//                    standards not yet pasted)
//         logP (true: a logarithmic pressure axis)                                --log-p
//         atT, pressureUnit, temperatureUnit         --at-t, --pressure-unit, --temperature-unit
//         reports (true: `reports` holds every row's report, as --reports writes them)
//         plot (true: `svg` holds the isochore plot, as --plot x.svg draws it)
//         narrowPlot (millimetres: the plot drawn that wide, its legend below it)
//       An option this build does not have (see quardo.options()) throws an Error.
//   quardo.options()   -> the names of the options inclusions() takes in this build
//   quardo.controls()  -> those of the command line as a form offers them, in the order of
//       its usage: [{key, name, kind, group, default, help, label, hint, choices}], key the
//       name inclusions() takes, name the command line's, kind 'flag', 'text', 'choice',
//       'number' or 'whole', choices [{value, text}] for a list to choose from, label and
//       hint the form's words
//   quardo.groups()    -> the groups of the controls in the order of a form:
//       [{name, title, hint}]
//   quardo.inapplicable(mode, options) -> the controls that do nothing with the options
//       (as inclusions() takes them) in that mode: [{key, code, words}], words saying why
//   quardo.examples()  -> a table of examples for each mode: {mode: csvText}
//   quardo.hosts()     -> the host minerals by name
//   quardo.columns()   -> every column of the tables: [{name, kind, meaning}], kind 'text',
//       'number', 'boolean' or 'count'; the meaning in words with the unit
//   quardo.column(name) -> the column a header name stands for, in any unit (P_MPa, T_K):
//       {name, kind, meaning, decimals}, decimals those a display rounds it to; null for none
//   quardo.densimeters() -> the published densimeters by name
'use strict';

(function () {
  const page = document.currentScript ? document.currentScript.src : location.href;
  // A page opened from a file may not fetch a .wasm file: there the module that carries its
  // WebAssembly inside is loaded instead.
  const moduleFile = location.protocol === 'file:' ? 'quardo-single.js' : 'quardo.js';

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = new URL(src, page).href;
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + src));
      document.head.appendChild(script);
    });
  }

  // The options of inclusions() that ask for the reports and the plot beside the table, and
  // the plot's width on a narrow screen.
  const kOutputs = ['reports', 'plot', 'narrowPlot'];
  // The option of inclusions() that holds pasted standards, and the name the messages give
  // them: the command line's --densimeter FILE with FILE's text handed over.
  const kStandards = 'standards';

  function refusal(column, reason) {
    const e = new Error(column ? column + ': ' + reason : reason);
    e.column = column;
    e.reason = reason;
    return e;
  }

  function build(module) {
    const modes = module.modes();
    const columns = module.columns();
    // The command line's options the page offers, by the name inclusions() takes.
    const controls = module.batchOptions();
    const byKey = new Map(controls.map((c) => [c.key, c]));
    // Pasted standards stand for a densimeter where this build has one.
    const kOptions = [...controls.map((c) => c.key), ...kOutputs,
      ...(byKey.has('densimeter') ? [kStandards] : [])];
    const byCode = new Map(modes.map((m) => [m.code, m]));

    function modeOf(code) {
      const mode = byCode.get(String(code));
      if (!mode) {
        throw refusal('', 'no mode "' + String(code) + '"; the modes are ' +
                      modes.map((m) => m.code).join(', '));
      }
      return mode;
    }

    function text(value) {
      if (value === undefined || value === null) return '';
      if (typeof value === 'number' || typeof value === 'string') return String(value);
      throw new TypeError('an observation is a text or a number, not ' + typeof value);
    }

    // The report of one inclusion from its observations by name: {report, warnings}, or
    // {column, reason, warnings} for a refused value.
    function reportOf(code, observations) {
      const mode = modeOf(code);
      const names = mode.observations.map((o) => o.name);
      const texts = names.map(() => '');
      for (const [key, value] of Object.entries(observations || {})) {
        const k = names.findIndex((n) => n.toLowerCase() === key.toLowerCase());
        if (k < 0) {
          throw refusal(key, 'not an observation of mode ' + mode.code + ' (' +
                        names.join(', ') + ')');
        }
        texts[k] = text(value);
      }
      return module.report(mode.code, texts);
    }

    function report(code, observations) {
      const r = reportOf(code, observations);
      if (r.report === undefined) {
        const e = refusal(r.column, r.reason);
        e.warnings = r.warnings;
        throw e;
      }
      return r.report;
    }

    const warnings = (code, observations) => reportOf(code, observations).warnings;

    // The command line arguments of the options; absent, null or empty ones are left out.
    function commandLine(options) {
      const args = [];
      for (const [key, value] of Object.entries(options)) {
        if (!kOptions.includes(key)) {
          throw refusal('', 'no option "' + key + '"; the options are ' + kOptions.join(', '));
        }
        // Standards pasted, even none, stand for the densimeter "standards".
        if (key === kStandards) {
          if (value === undefined || value === null || value === false) continue;
          if (typeof value !== 'string') throw new TypeError('the standards must be a CSV text');
          if (options.densimeter) {
            throw refusal('', 'give standards or a published densimeter, not both');
          }
          args.push(byKey.get('densimeter').name, kStandards);
          continue;
        }
        if (value === undefined || value === null || value === '' || value === false) continue;
        if (key === 'narrowPlot') continue;
        const control = byKey.get(key);
        if (!control || control.kind === 'flag') {
          if (value !== true) throw new TypeError('option ' + key + ' is true or false');
          if (control) args.push(control.name);
          continue;
        }
        const words = Array.isArray(value) ? value.map(text).join(',') : text(value);
        args.push(control.name, words);
      }
      return args;
    }

    function inclusions(code, csvText, options) {
      const mode = modeOf(code);
      if (typeof csvText !== 'string') throw new TypeError('the CSV text must be a string');
      const o = options || {};
      const narrow = o.narrowPlot === undefined || o.narrowPlot === null ? 0 : Number(o.narrowPlot);
      if (!(narrow === 0 || (narrow >= 20 && narrow <= 1000))) {
        throw refusal('', 'narrowPlot is a width of 20 to 1000 millimetres');
      }
      const r = module.inclusions(mode.code, csvText, commandLine(o), o.reports === true,
                                  o.plot === true, typeof o[kStandards] === 'string',
                                  typeof o[kStandards] === 'string' ? o[kStandards] : '', narrow);
      const out = { table: r.table, summaryTable: r.summaryTable, errors: r.errors,
                    messages: r.messages, summary: r.summary, status: r.status,
                    outcome: r.outcome, problems: r.problems };
      if (o.reports === true) out.reports = r.reports;
      if (o.plot === true) out.svg = r.svg;
      return out;
    }

    // The controls that do nothing with the options given: the command line's rules.
    function inapplicable(code, options) {
      const mode = modeOf(code);
      return module.inapplicable(mode.code, commandLine(options || {}));
    }

    const groups = module.optionGroups();
    const examples = module.examples();
    const options = () => [...kOptions];
    const copy = (c) => ({ ...c, choices: c.choices.map((x) => ({ value: x.value, text: x.text })) });

    return Object.freeze({
      modes: () => modes.map((m) => ({ code: m.code, fluid: m.fluid, help: m.help,
        observations: m.observations.map((o) => ({ name: o.name, optional: o.optional })) })),
      report,
      warnings,
      inclusions,
      options,
      controls: () => controls.map(copy),
      hosts: () => module.hosts(),
      columns: () => columns.map((c) => ({ name: c.name, kind: c.kind, meaning: c.meaning })),
      column: (name) => {
        const c = module.columnNamed(String(name));
        return c === null ? null : { name: c.name, kind: c.kind, meaning: c.meaning, decimals: c.decimals };
      },
      densimeters: () => module.densimeters(),
      groups: () => groups.map((g) => ({ name: g.name, title: g.title, hint: g.hint })),
      inapplicable,
      examples: () => ({ ...examples }),
    });
  }

  window.quardoReady = loadScript(moduleFile)
    .then(() => createQuardo())
    .then((module) => {
      window.quardo = build(module);
      return window.quardo;
    });
})();
